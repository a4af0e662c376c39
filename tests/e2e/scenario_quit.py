"""Quit: the confirmation, No goes on undisturbed, Yes during a wait ends the program."""

import shutil
import time

from e2e_case import Scenario

CONFIRMATION = "Are you sure you want to abort the installation procedure?"


class Quit(Scenario):
    def start(self, lines):
        """Runs a script that begins with the opening text "Ready." and clicks its Next."""
        run = self.run_script(["<wait openingtext>", "Ready.", *lines])
        run.wait_lines("MemoTitle", ["Ready."])
        run.click("FirstButton")
        return run

    def test_quit_answered_no_goes_on(self):
        run = self.start(["<wait message>", "Waiting.", "<wait message>", "Second.", "<end>"])
        run.wait_lines("Memo1", ["Waiting."])
        run.click("ButtonAbort")
        self.assertEqual(run.message(), CONFIRMATION)
        run.shot("confirmation")
        run.answer("&No")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Second."])
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_quit_answered_yes_during_a_wait_ends_the_program(self):
        target = self.world.prefix.drive_c() / "OrvoE2E-AfterQuit"
        shutil.rmtree(target, ignore_errors=True)
        run = self.start(["<wait message>", "Waiting.", "<create directory -NoAsk>", "C:\\OrvoE2E-AfterQuit",
                          "<wait message>", "Never shown.", "<end>"])
        run.wait_lines("Memo1", ["Waiting."])
        run.click("ButtonAbort")
        run.answer("&Yes")
        self.assertEnds(run, 5)
        self.assertFalse(target.exists(), "no command runs after Quit")

    def test_quit_confirmed_during_sleep_lets_the_pause_end_first(self):
        run = self.start(["<set message>", "Pausing.", "<sleep>", "1500", "<wait message>", "Never shown.", "<end>"])
        run.wait_lines("Memo1", ["Pausing."])
        started = time.monotonic()
        run.click("ButtonAbort", settle=0)
        run.answer("&Yes")
        self.assertEnds(run, 5)
        self.assertGreater(time.monotonic() - started, 1.0, "the pause runs to its end")
