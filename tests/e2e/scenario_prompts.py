"""Title, prompt label, edit box and the hide and show commands, step by step."""

from e2e_case import Scenario

SCRIPT = [
    "<set title>", "Welcome",
    "<set label>", "Your name",
    "<set editbox>", "John",
    "<wait button>", "&Step1",
    "<readonly editbox>", "TRUE",
    "<wait button>", "&Step2",
    "<readonly editbox>", "no",
    "<hide editbox>",
    "<hide label>",
    "<hide title>",
    "<hide quitbutton>",
    "<wait button>", "&Step3",
    "<show quitbutton>",
    "<set label>",
    "<set editbox>", "Again",
    "<set title>", "Last step",
    "<wait button>", "&Step4",
    "<hide button>",
    "<sleep>", "600",
    "<end>",
]

# What the user sees at each step: role -> visible, or (visible, text).
STEPS = {
    "&Step1": {"LabelTitle": (True, "Welcome"), "Label1": (True, "Your name"), "Edit1": (True, "John"),
               "ButtonEdit": True, "ButtonAbort": True},
    "&Step2": {"Edit1": (True, "John Smith."), "ButtonEdit": True},
    "&Step3": {"LabelTitle": False, "Label1": False, "Edit1": False, "ButtonEdit": False, "ButtonAbort": False},
    "&Step4": {"LabelTitle": (True, "Last step"), "Label1": (False, "Your name"), "Edit1": (True, "Again"),
               "ButtonEdit": True, "ButtonAbort": True},
}


class Prompts(Scenario):
    def assertShows(self, run, step):
        for role, expected in STEPS[step].items():
            visible, text = expected if isinstance(expected, tuple) else (expected, None)
            with self.subTest(step=step, role=role):
                self.assertEqual(run.visible(role), visible)
                if text is not None:
                    self.assertEqual(run.text(role), text)

    def test_prompt_edit_box_and_visibility_commands(self):
        run = self.run_script(SCRIPT)
        run.click("FirstButton")

        run.wait_step("&Step1")
        run.shot("step1-editable")
        self.assertShows(run, "&Step1")
        self.assertFalse(run.readonly("Edit1"))
        self.assertFalse(run.enabled("ButtonEdit"), "More... stays disabled after set editbox")
        run.type("Edit1", "{END} Smith.")
        self.assertEqual(run.text("Edit1"), "John Smith.", "without a key filter every character goes in")
        run.click("ButtonScript")

        run.wait_step("&Step2")
        self.assertShows(run, "&Step2")
        self.assertTrue(run.readonly("Edit1"))
        run.type("Edit1", "{END}xyz")
        self.assertEqual(run.text("Edit1"), "John Smith.", "a read-only box takes no typing")
        run.click("ButtonScript")

        run.wait_step("&Step3")
        run.shot("step3-hidden")
        self.assertShows(run, "&Step3")
        self.assertFalse(run.readonly("Edit1"), "any word but true makes the box editable")
        run.click("ButtonScript")

        run.wait_step("&Step4")
        run.shot("step4-shown-again")
        self.assertShows(run, "&Step4")
        run.click("ButtonScript")

        run.wait_visible("ButtonScript", False)
        run.shot("next-hidden")
        self.assertEnds(run)
