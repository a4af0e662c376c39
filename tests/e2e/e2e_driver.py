"""Talks to orvo-driver: one driver process per scenario, one command a line."""

import subprocess

from e2e_world import WINE, end_process

ENCODING = "cp1252"  # the installer's texts are 8-bit ANSI
_ESCAPES = {"r": "\r", "n": "\n", "t": "\t", "\\": "\\", '"': '"'}


class DriverFailure(AssertionError):
    """A driver command that failed: what the user would see differs from what was expected."""


def quote(word):
    word = str(word)
    for raw, escaped in (("\\", "\\\\"), ('"', '\\"'), ("\r", "\\r"), ("\n", "\\n"), ("\t", "\\t")):
        word = word.replace(raw, escaped)
    return '"' + word + '"'


def unescape(text):
    out, chars = [], iter(text)
    for c in chars:
        out.append(_ESCAPES.get(next(chars, ""), "") if c == "\\" else c)
    return "".join(out)


class Driver:
    def __init__(self, driver_exe, env):
        self.process = subprocess.Popen([WINE, str(driver_exe)], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        encoding=ENCODING, bufsize=1)

    def __call__(self, command, *words):
        """Runs a command; gives back its answer, or raises DriverFailure."""
        self.process.stdin.write(" ".join([command] + [quote(w) for w in words]) + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().rstrip("\n")
        status, _, text = answer.partition(" ")
        if status != "ok":
            raise DriverFailure(f"{command} {' '.join(map(quote, words))}: {unescape(text) or 'driver ended'}")
        return unescape(text)

    def lines(self, command, *words):
        return [line for line in self(command, *words).split("\n") if line]

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                end_process(self.process)
