"""Which script file the program runs, and what the user sees when there is none."""

from e2e_case import Scenario


def windows_path(path):
    """The Windows name of a Linux path, through Wine's drive Z."""
    return "Z:" + str(path).replace("/", "\\")


def script_saying(text):
    return ["<wait openingtext>", text]


class ScriptFile(Scenario):
    # name, files beside the exe (relative path -> the text its script shows), argument
    # (None: none; "ABS:" + a path relative to the scratch folder: its absolute Windows name),
    # the text the user then sees.
    RUNS = [
        ("relative-argument", {"sub/my.script": "relative", "install.script": "default"}, "sub\\my.script",
         "relative"),
        ("absolute-argument", {"install.script": "default"}, "ABS:elsewhere/abs.script", "absolute"),
        ("install-script", {"install.script": "default", "install.scr": "short"}, None, "default"),
        ("install-scr", {"install.scr": "short"}, None, "short"),
    ]

    def test_the_script_chosen(self):
        for name, files, argument, shown in self.RUNS:
            with self.subTest(name):
                run = self.installer(f"script-file-{name}")
                for relative, text in files.items():
                    run.write(relative, script_saying(text))
                args = []
                if argument and argument.startswith("ABS:"):
                    absolute = run.scratch / argument[4:]
                    absolute.parent.mkdir(parents=True, exist_ok=True)
                    absolute.write_bytes(b"<wait openingtext>\r\nabsolute\r\n")
                    args = [windows_path(absolute)]
                elif argument:
                    args = [argument]
                run.start(*args).main_window()
                run.wait_lines("MemoTitle", [shown])
                run.shot(name)
                run.click("FirstButton")
                self.assertEnds(run)

    def test_a_script_shows_its_text_in_whichever_encoding_it_was_saved(self):
        text = "<wait openingtext>\r\nCafé crème\r\n"
        encodings = {
            "utf-8": text.encode("utf-8"),
            "utf-8-mark": b"\xef\xbb\xbf" + text.encode("utf-8"),
            "utf-16": b"\xff\xfe" + text.encode("utf-16-le"),
            "cp1252": text.encode("cp1252"),
        }
        for name, script in encodings.items():
            with self.subTest(name):
                run = self.installer(f"encoding-{name}")
                run.write("install.script", script)
                run.start().main_window()
                run.wait_lines("MemoTitle", ["Café crème"])
                run.click("FirstButton")
                self.assertEnds(run)

    def test_no_script_beside_the_exe(self):
        run = self.installer()
        run.start()
        expected = "Error: script file\r" + windows_path(run.folder) + "\\install.scr\rnot found"
        self.assertEqual(run.message(), expected)
        run.shot("not-found")
        run.answer("OK")
        self.assertEnds(run)

    def test_missing_script_named_by_the_argument(self):
        run = self.installer()
        run.start("missing.script")
        expected = "Error opening installation script file: \r\r" + windows_path(run.folder) + "\\missing.script"
        self.assertEqual(run.message(), expected)
        run.shot("cannot-open")
        run.answer("OK")
        self.assertEnds(run)
