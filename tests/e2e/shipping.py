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


def compressed_files(source):
    """The files an installation keeps plain under to-compress/<disk>/, each with the path of
    its compressed form beside the disk's other files: [(plain, <disk>/<name>_)]."""
    source = Path(source)
    return [(plain, source / plain.parent.name / f"{plain.name}_")
            for plain in sorted((source / "to-compress").glob("*/*"))]


def ship_installation(source, folder):
    """Copies an installation into folder as a distributor ships it: the disk folders with
    their compressed files, without the plain sources under to-compress/ that they were made
    from. A compressed file the source lacks is made by orvo-compress."""
    shutil.copytree(source, folder, dirs_exist_ok=True, ignore=shutil.ignore_patterns("to-compress"))
    for plain, compressed in compressed_files(source):
        shipped = Path(folder) / compressed.relative_to(source)
        if not shipped.exists():
            shipped.parent.mkdir(exist_ok=True)
            subprocess.run([compressor(), "-o", shipped, plain], check=True)
