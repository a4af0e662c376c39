"""Writes the plain files of the compressed-file fixtures into the folder given: every size
from 16 to 300 bytes and sizes around the window, the engine's chunks and beyond, with text
that repeats near and far mixed with bytes that do not repeat."""
import random
import sys
from pathlib import Path

WORDS = [b"setup ", b"install ", b"Orvo ", b"file ", b"copy\r\n", b"    ", b"\0\0\0\0"]


def content(size, seed):
    rng = random.Random(seed)
    data = bytearray()
    while len(data) < size:
        pick = rng.randrange(256)
        if pick < 96:
            data += WORDS[pick % len(WORDS)]
        elif pick < 160:
            data.append(rng.randrange(256))
        elif len(data) > 16:
            start = rng.randrange(len(data))
            data += data[start:start + 3 + rng.randrange(16)]
    return bytes(data[:size])


def main():
    folder = Path(sys.argv[1])
    sizes = list(range(16, 301)) + [4079, 4080, 4095, 4096, 4097, 65536, 262143, 262144, 262145, 1048576 + 17]
    for size in sizes:
        (folder / f"{size}.bin").write_bytes(content(size, size))


if __name__ == "__main__":
    main()
