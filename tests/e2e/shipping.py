"""An installation as a distributor ships it, made from the repository's form of it."""

import shutil
import subprocess
from pathlib import Path


def ship_installation(source, folder):
    """Copies an installation into folder as a distributor ships it: each file under
    to-compress/<disk>/ arrives in <disk>/ compressed by mscompress, named <name>_."""
    source = Path(source)
    shutil.copytree(source, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("to-compress"))
    for plain in sorted((source / "to-compress").glob("*/*")):
        disk = Path(folder) / plain.parent.name
        disk.mkdir(exist_ok=True)
        shutil.copy(plain, disk / plain.name)
        subprocess.run(["mscompress", str(disk / plain.name)], check=True, stdout=subprocess.DEVNULL)
        (disk / plain.name).unlink()
