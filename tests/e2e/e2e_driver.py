"""Talks to orvo-driver: one driver process per scenario, one command a line."""

import subprocess

from e2e_world import end_process, wine_command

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


def last_lines(path, count=5):
    """The last lines of a file of Wine's messages, joined; empty when there is none."""
    try:
        return " | ".join(path.read_text("latin-1").splitlines()[-count:])
    except OSError:
        return ""


class Driver:
    def __init__(self, driver_exe, env, wine_messages):
        """wine_messages: the file that keeps what Wine writes to the driver's stderr (its own
        fatal errors), told when the driver ends unasked."""
        self.wine_messages = wine_messages
        with open(wine_messages, "wb") as stderr:
            self.process = subprocess.Popen(wine_command(driver_exe), env=env, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=stderr,
                                            encoding=ENCODING, bufsize=1)

    def __call__(self, command, *words):
        """Runs a command; gives back its answer, or raises DriverFailure."""
        self.process.stdin.write(" ".join([command] + [quote(w) for w in words]) + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().rstrip("\n")
        status, _, text = answer.partition(" ")
        if status != "ok":
            raise DriverFailure(f"{command} {' '.join(map(quote, words))}: {unescape(text) or self._why_ended()}")
        return unescape(text)

    def _why_ended(self):
        try:
            status = self.process.wait(5)
        except subprocess.TimeoutExpired:
            status = "none yet"
        return f"driver ended (exit status {status}; Wine: {last_lines(self.wine_messages) or 'nothing'})"

    def lines(self, command, *words):
        return [line for line in self(command, *words).split("\n") if line]

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                end_process(self.process)
