"""An installation as a distributor ships it, made from the repository's form of it."""

import os
import shutil
import subprocess
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]


def compressor():
    """Our own orvo-compress for Linux: $ORVO_COMPRESS, or the one the native preset builds."""
    path = Path(os.environ.get("ORVO_COMPRESS", REPOSITORY / "build/native/src/compress/orvo-compress"))
    if not path.is_file():
        raise FileNotFoundError(f"{path} is missing: build it with "
                                "'cmake --preset native && cmake --build --preset native --target orvo-compress'")
    return path


def ship_installation(source, folder):
    """Copies an installation into folder as a distributor ships it: each file under
    to-compress/<disk>/ arrives in <disk>/ compressed by orvo-compress, named <name>_."""
    source = Path(source)
    shutil.copytree(source, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("to-compress"))
    for plain in sorted((source / "to-compress").glob("*/*")):
        disk = Path(folder) / plain.parent.name
        disk.mkdir(exist_ok=True)
        subprocess.run([compressor(), "-o", disk / f"{plain.name}_", plain], check=True)
