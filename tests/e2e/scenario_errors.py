"""An error that escapes the run: shown in the error box, the window stays open until Quit."""

import os

from e2e_case import Scenario

ERROR_BROKEN_PIPE = 109


class EscapingError(Scenario):
    def test_read_error_after_opening_keeps_the_window_open(self):
        # The script comes through a pipe that breaks after its first lines: the file opened,
        # then reading it fails, which no command handles.
        run = self.installer()
        pipe = f"orvo-e2e-{os.getpid()}"
        run.driver("serve-pipe", pipe, "<wait openingtext>\r\nNever shown.\r\n")
        run.start(f"\\\\.\\pipe\\{pipe}")
        reason = run.driver("system-message", ERROR_BROKEN_PIPE)
        full_stop = "." if ord(reason[-1]) > ord(".") else ""
        self.assertEqual(run.message(), reason + full_stop)
        run.shot("error-box")
        run.answer("OK")

        run.main_window()
        self.assertStaysOpen(run, 1.0)
        run.shot("stopped")
        self.assertTrue(run.visible("PanelAbout"))
        self.assertEqual(run.text("MemoTitle"), "", "no command ran")
        run.click("FirstButton")
        run.wait_visible("ButtonAbort")
        run.click("ButtonAbort")
        run.answer("&Yes")
        self.assertEnds(run)
