#!/usr/bin/env python3
"""Checks the signatures of messages a mail program made from a Quillop pick.

    signature_check.py --taglines FILE --template FILE [--count N] [--mbox] MESSAGE...

Each message (a file each, or every message of each mbox with --mbox) must have exactly one
"-- " line, below it the template filled with one of the taglines (%LINE% a line break),
decoded with the character set the message declares, and no stray CR. No two messages may
carry the same tagline: a pick came between them. With --count, that many messages must be
there. Prints the tagline each message carries; exits 1 naming every fault.
"""

import argparse
import email
import mailbox
import sys


def expected_signatures(taglines_path, template_path):
    with open(taglines_path, encoding="utf-8") as f:
        taglines = [t for t in f.read().split("\n") if t]
    with open(template_path, encoding="utf-8") as f:
        template = f.read()
    return [template.replace("%TAG%", t.replace("%LINE%", "\n")) for t in taglines]


def raw_messages(paths, is_mbox):
    for path in paths:
        if is_mbox:
            box = mailbox.mbox(path, create=False)
            for key in box.keys():
                yield f"{path} #{key + 1}", box.get_bytes(key)
        else:
            with open(path, "rb") as f:
                yield path, f.read()


def text_of(raw):
    """The first text/plain part, decoded. A message stored with CR LF throughout (the form
    on the wire) is read as lines first, so that only a CR inside a line remains."""
    if raw.count(b"\n") == raw.count(b"\r\n"):
        raw = raw.replace(b"\r\n", b"\n")
    message = email.message_from_bytes(raw)
    for part in message.walk():
        if part.get_content_type() == "text/plain" and not part.get_filename():
            charset = part.get_content_charset() or "us-ascii"
            return part.get_payload(decode=True).decode(charset)
    raise ValueError("no text/plain part")


def tagline_of(text, signatures):
    """The number of the tagline the text ends with; raises naming the fault."""
    if "\r" in text:
        raise ValueError(f"a stray CR in {text!r}")
    lines = text.split("\n")
    dashes = [i for i, line in enumerate(lines) if line == "-- "]
    if len(dashes) != 1:
        raise ValueError(f"{len(dashes)} signature separators in {text!r}")
    signature = "\n".join(lines[dashes[0] + 1:]).rstrip("\n")
    for number, wanted in enumerate(signatures, 1):
        if signature == wanted.rstrip("\n"):
            return number
    raise ValueError(f"signature {signature!r} is none of {signatures!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--taglines", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--count", type=int)
    parser.add_argument("--mbox", action="store_true")
    parser.add_argument("messages", nargs="+")
    args = parser.parse_args()
    signatures = expected_signatures(args.taglines, args.template)
    faults = []
    seen = {}
    total = 0
    for name, raw in raw_messages(args.messages, args.mbox):
        total += 1
        try:
            number = tagline_of(text_of(raw), signatures)
        except (ValueError, LookupError, UnicodeDecodeError) as fault:
            faults.append(f"{name}: {fault}")
            continue
        print(f"{name}: tagline {number}")
        if number in seen:
            faults.append(f"{name}: tagline {number} again, as in {seen[number]}")
        seen[number] = name
    if args.count is not None and total != args.count:
        faults.append(f"{total} messages, not {args.count}")
    if total == 0:
        faults.append("no message")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
