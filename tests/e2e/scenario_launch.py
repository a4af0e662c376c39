"""Running programs beside the installer and opening documents by their association, with the
witness program that writes down the command line it was started with."""

import shutil

from e2e_case import Scenario
from e2e_world import WINE, wait_for

EXTENSION = ".orvoe2e"
FILE_CLASS = "OrvoE2E.Document"


def windows_path(path):
    """A Linux path as Wine's programs see it (drive Z is the Linux root)."""
    return "Z:" + str(path).replace("/", "\\")


class Launch(Scenario):
    def witness(self, run, relative):
        """A copy of the witness program in the scratch folder; the Linux path of its witness file."""
        target = run.scratch / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(self.config.witness, target)
        return target.with_suffix(".witness")

    def witnessed(self, witness_file):
        """The command line the witness was started with (it may take a cold Wine start)."""
        self.assertTrue(wait_for(witness_file.exists, 60), f"{witness_file.name} was not started")
        return witness_file.read_text(encoding="cp1252")

    def associate(self, command):
        """Seeds the association of EXTENSION in the prefix's HKEY_CLASSES_ROOT, removed afterwards."""
        reg = self.world.prefix.run
        for key in (EXTENSION, FILE_CLASS):
            self.addCleanup(reg, WINE, "reg", "delete", f"HKCR\\{key}", "/f")
        reg(WINE, "reg", "add", f"HKCR\\{EXTENSION}", "/ve", "/d", FILE_CLASS, "/f", check=True)
        reg(WINE, "reg", "add", f"HKCR\\{FILE_CLASS}\\shell\\open\\command", "/ve", "/d", command, "/f", check=True)

    def test_run_starts_the_program_beside_the_installer_in_a_folder_with_blanks(self):
        run = self.installer(exe_folder="My Setup")
        app = self.witness(run, "My Setup/app.exe")
        # Started unquoted, "...\My Setup\app.exe" would start this one first.
        decoy = self.witness(run, "My.exe")
        run.write("install.script", ["<run programs>", 'app.exe first "second arg"', "<end>"])
        run.start()
        self.assertEnds(run)
        self.assertEqual(self.witnessed(app), f'"{windows_path(run.folder)}\\app.exe" first "second arg"')
        self.assertFalse(decoy.exists())

    def test_open_file_uses_the_association_and_reports_a_missing_file(self):
        # A short name: the association's command line holds two paths of the scratch folder.
        run = self.installer("Launch-open", exe_folder="My Setup")
        viewer = self.witness(run, "viewer.exe")
        self.associate(f'"{windows_path(run.scratch)}\\viewer.exe" "%1"')
        run.write("Read Me" + EXTENSION, b"a document")
        run.write("install.script", ["<open file -sourcedir>", "missing" + EXTENSION, f'"Read Me{EXTENSION}"', "<end>"])
        run.start().main_window()
        missing = f"{windows_path(run.folder)}\\missing{EXTENSION}"
        self.assertEqual(run.message(), f"To be opened file does not exist: \r{missing}\r")
        run.shot("missing-document")
        run.answer("&Ignore")
        self.assertEnds(run)
        self.assertEqual(self.witnessed(viewer),
                         f'"{windows_path(run.scratch)}\\viewer.exe" "{windows_path(run.folder)}\\Read Me{EXTENSION}"')
