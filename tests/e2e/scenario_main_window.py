"""The main window as the user first meets it: its layout, the about panel, the opening text."""

from e2e_case import Scenario

# Rectangles in the main window's client area (the panels stand at 5, 5): left, top, width,
# height; labels that size themselves to their caption are checked at their top-left corner.
LAYOUT = {
    "PanelInstall": (5, 5, 498, 357),
    "LabelTitle": (17, 21),
    "Memo1": (13, 61, 481, 169),
    "Label1": (14, 251),
    "Edit1": (13, 269, 417, 24),
    "ButtonEdit": (429, 269, 65, 24),
    "ButtonScript": (381, 317, 113, 33),
    "ButtonAbort": (15, 317, 65, 33),
    "PanelAbout": (5, 5, 500, 356),
    "Label2": (102, 21, 288, 74),
    "Label5": (99, 19, 306, 74),
    "Label4": (159, 85, 173, 17),
    "Label3": (395, 24),
    "MemoTitle": (20, 114, 472, 185),
    "FirstButton": (380, 316, 113, 33),
}

# Colours the user sees at points of the client area: the olive frame, the silver about
# panel, the aqua memo.
COLOURS = [((2, 2), (128, 128, 0)), ((30, 330), (192, 192, 192)), ((200, 250), (0, 255, 255))]
SCREEN = (1024, 768)  # the Xvfb screen of the run

OPENING = ["Welcome to the demo product.", "#emptyline", "Click Next to go on."]


class MainWindow(Scenario):
    def test_layout_and_start_state(self):
        run = self.run_script(["<wait openingtext>", *OPENING, "<wait message>", "Ready.", "<end>"])
        run.wait_lines("MemoTitle", ["Welcome to the demo product.", " ", "Click Next to go on."])
        shot = run.shot("opening")
        self.assertEqual(run.driver("client-size"), "508 367")
        left, top, width, height = (int(n) for n in run.driver("screen-rect").split())
        self.assertEqual((width, height), (508, 367), "no border, no caption bar")
        self.assertEqual((left, top), ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2), "centred")
        for point, colour in COLOURS:
            with self.subTest(point=point):
                self.assertEqual(run.colour_at(shot, *point), colour)
        for role, expected in LAYOUT.items():
            with self.subTest(role=role):
                self.assertEqual(run.rect(role)[:len(expected)], expected)
        self.assertTrue(run.visible("PanelAbout"))
        self.assertFalse(run.visible("PanelInstall"))
        self.assertEqual(run.text("Label3"), "2.7")
        self.assertFalse(run.enabled("ButtonEdit"), "More... is disabled until a command offers a dialog")
        self.assertTrue(run.readonly("MemoTitle"))
        self.assertTrue(run.readonly("Memo1"))

    def test_opening_text_next_brings_the_install_panel(self):
        run = self.run_script(["<wait openingtext>", *OPENING, "<wait message>", "Ready.", "<end>"])
        run.wait_visible("FirstButton")
        run.wait_lines("MemoTitle", ["Welcome to the demo product.", " ", "Click Next to go on."])
        self.assertEqual(run.driver("first-visible-line", run.ref("MemoTitle")), "0")
        run.click("FirstButton")
        run.wait_lines("Memo1", ["Ready."])
        run.shot("install-panel")
        self.assertTrue(run.visible("PanelInstall"))
        self.assertFalse(run.visible("PanelAbout"))
        self.assertTrue(run.visible("ButtonScript"))
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_about_panel_stays_until_its_next_is_clicked(self):
        run = self.run_script(["<set message>", "Behind the about panel.", "<wait button>", "&Finish", "<end>"])
        run.wait_text("ButtonScript", "&Finish")
        run.shot("about-still-in-front")
        self.assertTrue(run.visible("PanelAbout"))
        self.assertFalse(run.visible("ButtonScript"))
        run.click("FirstButton")
        run.wait_visible("ButtonScript")
        self.assertEqual(run.memo_lines("Memo1"), ["Behind the about panel."])
        run.click("ButtonScript")
        self.assertEnds(run)

    def test_opening_text_again_brings_the_about_panel_back(self):
        run = self.run_script(["<wait openingtext>", "First.", "<wait button>", "&Again",
                               "<wait openingtext>", "Second.", "<wait message>", "Last.", "<end>"])
        run.wait_lines("MemoTitle", ["First."])
        run.click("FirstButton")
        run.wait_step("&Again")
        run.click("ButtonScript")
        run.wait_lines("MemoTitle", ["Second."])
        run.shot("about-again")
        self.assertEqual(run.in_front(), "about")
        run.click("FirstButton")
        run.wait_lines("Memo1", ["Last."])
        self.assertEqual(run.in_front(), "install")
        run.click("ButtonScript")
        self.assertEnds(run)
