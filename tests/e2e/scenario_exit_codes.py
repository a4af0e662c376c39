"""How a run ends, told by the exit code, and the runs for administrators: unattended with its
answers from the command line, the install log, and mistakes on the command line."""

import os
import shutil
import subprocess

from e2e_case import Scenario
from e2e_world import wine_command

QUIT_QUESTION = "Are you sure you want to abort the installation procedure?"


class ExitCodes(Scenario):
    @staticmethod
    def quit(run):
        """From the about panel: on to the install panel, then Quit, confirmed."""
        run.click("FirstButton")
        run.wait_visible("ButtonAbort")
        run.click("ButtonAbort")
        run.answer("&Yes")

    def test_each_ending_has_its_code(self):
        with self.subTest("ran to its end"):
            # Not waited for: the window may close before anyone could look at it.
            run = self.installer("exit-done")
            run.write("install.script", ["<set message>", "Done.", "<end>"])
            run.start()
            self.assertEqual(run.exit_code(), 0)

        with self.subTest("the user quit"):
            # The message waits for Next, so Quit meets a running script whatever the machine's pace.
            run = self.run_script(["<wait openingtext>", "Welcome.", "<wait message>", "Quit here.", "<end>"],
                                  name="exit-quit")
            self.quit(run)
            self.assertEqual(run.exit_code(), 1)

        with self.subTest("a script error, then Quit"):
            run = self.run_script(["<create directory -NoAsk>", "<end>"], name="exit-error")
            run.message()
            run.answer("OK")
            run.main_window()
            self.quit(run)
            self.assertEqual(run.exit_code(), 2)

        with self.subTest("no script file"):
            run = self.installer("exit-no-script")
            run.start()
            self.assertIn("not found", run.message())
            run.answer("OK")
            self.assertEqual(run.exit_code(), 4)

    def test_unattended_takes_the_answers_and_logs_every_event(self):
        target = self.world.prefix.drive_c() / "OrvoE2E-Unattended"
        shutil.rmtree(target, ignore_errors=True)
        run = self.installer("unattended")
        run.write("install.script", ["<wait openingtext>", "Welcome.",
                                     "<create directory>", "C:\\Proposed",
                                     "<create subdirectory>", "Data",
                                     "<set target directory>", "Missing",
                                     "<wait message>", "Done.", "<end>"])
        run.start("/unattended", "/dir=C:\\OrvoE2E-Unattended", "/log=C:\\OrvoE2E-unattended.log")
        self.assertEqual(run.exit_code(20), 0)
        self.assertTrue((target / "Data").is_dir())
        log = (self.world.prefix.drive_c() / "OrvoE2E-unattended.log").read_text("utf-8").splitlines()
        self.assertEqual(log, [
            "line 1: <wait openingtext>",
            "line 3: <create directory>",
            "directory created: C:\\OrvoE2E-Unattended\\",
            "line 5: <create subdirectory>",
            "directory created: C:\\OrvoE2E-Unattended\\Data\\",
            "line 7: <set target directory>",
            "message: Set target directory: |C:\\OrvoE2E-Unattended\\Missing\\|does not exist -> OK",
            "line 9: <wait message>",
            "line 11: <end>",
            "exit code 0",
        ])

    def test_an_unattended_prompt_that_cannot_be_answered_ends_the_run(self):
        run = self.installer("unattended-blocked")
        (self.world.prefix.drive_c() / "OrvoE2E-Blocker").write_text("a file where the directory should go")
        run.write("install.script", ["<create directory>", "C:\\OrvoE2E-Blocker", "<end>"])
        run.start("/unattended", "/log=C:\\OrvoE2E-blocked.log")
        self.assertEqual(run.exit_code(20), 2)
        log = (self.world.prefix.drive_c() / "OrvoE2E-blocked.log").read_text("utf-8").splitlines()
        self.assertEqual(log[-2:], ["error: Unable to create directory C:\\OrvoE2E-Blocker\\", "exit code 2"])

    def test_command_line_mistakes_are_told_on_the_console(self):
        run = self.installer("command-line")
        run.write("install.script", ["<wait openingtext>", "Never shown.", "<end>"])
        cases = [
            (["/silent"], "Unknown switch: /silent"),
            (["/unattended", "/dir="], "The switch /dir= needs a value: /dir="),
            (["/unattended", "/dir=C:\\a|b"], "Not a valid value for /dir=: C:\\a|b"),
            (["/log=C:\\no such folder\\x.log"], "Cannot create the log C:\\no such folder\\x.log: "),
        ]
        for arguments, told in cases:
            with self.subTest(arguments=arguments):
                done = subprocess.run(wine_command(run.exe, *arguments), env=self.world.prefix.env,
                                      cwd=run.folder, capture_output=True, timeout=30)
                self.assertEqual(done.returncode, 2)
                self.assertIn(told, done.stderr.decode("utf-8"))

    def test_unattended_with_nowhere_to_tell_shows_no_box(self):
        """A deployment tool may leave the standard handles a pipe nobody reads: every write fails
        and there is no console. An unattended run then ends with its exit code alone."""
        run = self.installer("unattended-mute")
        run.write("install.script", ["<wait openingtext>", "Never shown.", "<end>"])
        for arguments in (["/unattended", "/silent"], ["/unattended", "/log=C:\\no such folder\\x.log"]):
            with self.subTest(arguments=arguments):
                read_end, write_end = os.pipe()
                os.close(read_end)
                process = subprocess.Popen(wine_command(run.exe, *arguments), env=self.world.prefix.env,
                                           cwd=run.folder, stdout=write_end, stderr=write_end)
                os.close(write_end)
                try:
                    self.assertEqual(process.wait(timeout=30), 2)
                finally:
                    if process.poll() is None:
                        process.kill()

    def test_an_unattended_error_box_ends_as_an_error(self):
        """Nobody answered the -ShowError box: the run ends with 2, not with 'stopped by the user'."""
        folder = self.world.prefix.drive_c() / "OrvoE2E-ShowError"
        shutil.rmtree(folder, ignore_errors=True)
        run = self.installer("unattended-show-error")
        run.write("install.script", ["<create directory -NoAsk>", "C:\\OrvoE2E-ShowError",
                                     "<delete files -ShowError>", "missing.txt", "<end>"])
        run.start("/unattended", "/log=C:\\OrvoE2E-show-error.log")
        self.assertEqual(run.exit_code(20), 2)
        log = (self.world.prefix.drive_c() / "OrvoE2E-show-error.log").read_text("utf-8").splitlines()
        self.assertIn("error box: To be deleted file does not exist: |C:\\OrvoE2E-ShowError\\missing.txt| -> Abort", log)
        self.assertEqual(log[-1], "exit code 2")
