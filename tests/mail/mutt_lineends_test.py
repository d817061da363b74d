#!/usr/bin/env python3
"""Line ends and encodings through mutt or neomutt: the program composes a message through a
terminal (in batch mode it appends no signature), takes its signature from quillop-pick
(piped) or from the destination a pick wrote (the plain file), and hands the message to a
capturing sendmail. Each message ends with a fresh expansion of the template, without a stray
CR, whatever the line ends and encodings of the files.

    mutt_lineends_test.py QUILLOP_PICK mutt|neomutt
"""

import email
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

SKIP = 77
TAGLINES = ["alpha one", "beta%LINE%two", "gamma three"]
EXPANDED = ["alpha one\n", "beta\ntwo\n", "gamma three\n"]


def write(path, text):
    with open(path, "w", newline="", encoding="utf-8") as f:
        f.write(text)


def compose_and_send(program, work, muttrc):
    """Runs the program on a terminal, sends the message from the compose menu; True when it
    ended by itself with status 0."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        # A UTF-8 locale, as a desktop session has: the program reads the signature in it.
        env = dict(os.environ, HOME=work, TERM="vt100", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execvpe(program, [program, "-n", "-F", muttrc, "-s", "test", "-i", "body.txt",
                            "you@example.org"], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    screen = b""
    sent = False
    # A guard against a program that waits for an answer nobody gives, not a measurement.
    give_up = time.monotonic() + 60
    while time.monotonic() < give_up:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if not ready:
            continue
        try:
            data = os.read(fd, 4096)
        except OSError:  # the terminal closed: the program ended
            break
        if not data:
            break
        screen += data
        if not sent and b"y:Send" in screen:
            os.write(fd, b"y")
            sent = True
    else:
        os.kill(pid, signal.SIGKILL)
        print(f"{program} did not end; last screen:", screen[-400:], file=sys.stderr)
    os.close(fd)
    _, status = os.waitpid(pid, 0)
    return sent and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0


def signature_of(message_path):
    """The text below the body, decoded with the charset the message declares."""
    with open(message_path, "rb") as f:
        message = email.message_from_binary_file(f)
    charset = message.get_content_charset() or "us-ascii"
    body = message.get_payload(decode=True).decode(charset)
    assert body.startswith("Hello body\n"), body
    return body[len("Hello body\n"):]


def run_case(program, pick, name, line_end, template, sig_dashes, head, recipe,
             taglines=TAGLINES, expanded=EXPANDED, encoding="utf-8"):
    work = tempfile.mkdtemp(prefix="quillop-mutt-")
    try:
        with open(os.path.join(work, "taglines.txt"), "wb") as f:
            f.write("".join(t + line_end for t in taglines).encode(encoding))
        write(os.path.join(work, "template.txt"), template)
        write(os.path.join(work, "body.txt"), "Hello body\n")
        write(os.path.join(work, "inbox"), "")
        capture = os.path.join(work, "sendmail")
        write(capture, '#!/bin/sh\ncat > "$(dirname "$0")/sent.$$"\n')
        os.chmod(capture, 0o755)
        files = f"--tagfile {work}/taglines.txt --source {work}/template.txt"
        # The README's lines, with the files of this folder.
        if recipe == "file":
            signature = "~/.signature"
        else:
            unix = "--unix " if recipe == "piped --unix" else ""
            signature = f"{pick} {unix}{files} --destination - |"
        muttrc = os.path.join(work, "muttrc")
        write(muttrc, "\n".join([
            f'set signature="{signature}"',
            f"set sig_dashes={sig_dashes}",
            f'set sendmail="{capture}"',
            'set from="me@example.org"',
            # No prompt and no editor: straight to the compose menu.
            "set editor=true", "set autoedit=yes", "set edit_headers=yes",
            "set abort_unmodified=no", "set recall=no", "set postpone=no", "set copy=no",
            f'set folder="{work}"', f'set spoolfile="{work}/inbox"', f'set mbox="{work}/inbox"',
        ]) + "\n")
        failures = []
        for send in (1, 2):
            if recipe == "file":
                # What Quillop in the tray does between two messages.
                status = os.system(f"{pick} {files} --destination {work}/.signature >/dev/null")
                if status != 0:
                    failures.append(f"{name}: send {send}: the pick failed ({status})")
                    continue
            if not compose_and_send(program, work, muttrc):
                failures.append(f"{name}: send {send}: {program} did not send")
                continue
        sent = sorted(f for f in os.listdir(work) if f.startswith("sent."))
        if len(sent) != 2:
            failures.append(f"{name}: {len(sent)} messages reached sendmail, not 2")
        for message in sent:
            got = signature_of(os.path.join(work, message))
            wanted = [head + e for e in expanded]
            if got not in wanted:
                failures.append(f"{name}: signature {got!r} is none of {wanted!r}")
        return failures
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    pick, program = sys.argv[1], sys.argv[2]
    if shutil.which(program) is None:
        print(f"SKIP: {program} is not installed")
        return SKIP
    cases = [
        # The template has its own "-- " line: the program must not add a second.
        ("template with dashes", "\r\n", "-- \r\nJane Doe\r\n%TAG%\r\n", "no", "-- \nJane Doe\n",
         "piped --unix"),
        # The program adds the "-- " line itself, after an empty line.
        ("the program adds the dashes", "\r\n", "Jane Doe\r\n%TAG%\r\n", "yes", "\n-- \nJane Doe\n",
         "piped --unix"),
        # Files with Unix line ends need no --unix.
        ("files with LF line ends", "\n", "-- \nJane Doe\n%TAG%\n", "no", "-- \nJane Doe\n",
         "piped"),
        # The destination itself as the signature: an LF template gives it LF line ends.
        ("plain file from an LF template", "\n", "-- \nJane Doe\n%TAG%\n", "no",
         "-- \nJane Doe\n", "file"),
        ("plain file, CR LF taglines", "\r\n", "Jane Doe\n%TAG%\n", "yes", "\n-- \nJane Doe\n",
         "file"),
    ]
    # A tagline file from Windows next to a UTF-8 template: the signature is UTF-8 throughout,
    # so the message declares a charset that holds it and every character arrives.
    windows_taglines = ["Straße € 5", "Café%LINE%Crème"]
    windows_expanded = ["Straße € 5\n", "Café\nCrème\n"]
    for recipe in ("file", "piped"):
        cases.append((f"Windows-1252 taglines, {recipe}", "\r\n", "-- \nJürgen\n%TAG%\n", "no",
                      "-- \nJürgen\n", recipe, windows_taglines, windows_expanded, "cp1252"))
    failures = []
    for case in cases:
        failures += run_case(program, pick, *case)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
