"""Messages in the install panel's memo, and the Next button's waits and captions."""

from e2e_case import Scenario

LONG = [f"Line {n} of a long licence text." for n in range(1, 41)]


class Messages(Scenario):
    def start(self, lines):
        run = self.run_script(lines)
        run.click("FirstButton")
        return run

    def test_message_lines_and_the_empty_line_marker(self):
        run = self.start(["<wait message>", "First line", "#emptyline", "#EMPTYLINE", "#emptyline and more",
                          "  Indented is trimmed  ", "<end>"])
        run.wait_lines("Memo1", ["First line", " ", " ", "#emptyline and more", "Indented is trimmed"])
        run.shot("message")
        self.assertEqual(run.text("ButtonScript"), "&Next >>")
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_long_message_shows_its_first_line(self):
        run = self.start(["<set message>", "Short one.", "<wait button>", "&Long", "<wait message>", *LONG, "<end>"])
        run.wait_step("&Long")
        run.click("ButtonScript")
        run.wait_lines("Memo1", LONG)
        run.shot("long-message")
        self.assertEqual(run.driver("first-visible-line", run.ref("Memo1")), "0")
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_set_message_without_lines_clears_the_memo(self):
        run = self.start(["<set message>", "Something.", "<wait button>", "&Clear", "<set message>",
                          "<wait button>", "&Done", "<end>"])
        run.wait_step("&Clear")
        self.assertEqual(run.memo_lines("Memo1"), ["Something."])
        run.click("ButtonScript")
        run.wait_step("&Done")
        self.assertEqual(run.text("Memo1"), "")
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_wait_message_as_last_command_does_not_wait(self):
        run = self.run_script(["<wait message>", "Shown, then the run ends."])
        self.assertEnds(run)

    def test_wait_button_captions(self):
        # Each step: what the user clicks, then the caption the Next button shows.
        run = self.start(["<wait button>", "&Install", "Ignored second line",
                          "<set message>", "Kept caption.",
                          "<wait button>",
                          "<wait message>", "Default caption again.",
                          "<wait button>", "<end>"])
        run.wait_step("&Install")
        run.shot("caption-install")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Kept caption."])
        self.assertEqual(run.text("ButtonScript"), "&Install")
        run.click("ButtonScript")
        run.wait_lines("Memo1", ["Default caption again."])
        self.assertEqual(run.text("ButtonScript"), "&Next >>")
        run.click("ButtonScript")
        self.assertStaysOpen(run, 0.5)
        self.assertEqual(run.text("ButtonScript"), "&Next >>")
        run.click("ButtonScript")
        self.assertEnds(run)
