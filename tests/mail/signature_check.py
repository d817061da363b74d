#!/usr/bin/env python3
"""Checks the signatures of messages a mail program made from a Quillop pick.

    signature_check.py --taglines FILE --template FILE [--count N] [--mbox] [--html] MESSAGE...

Each message (a file each, or every message of each mbox with --mbox) must have exactly one
"-- " line, below it the template filled with one of the taglines (%LINE% a line break),
decoded with the character set the message declares, and no stray CR. No two messages may
carry the same tagline: a pick came between them. With --count, that many messages must be
there. Prints the tagline each message carries; exits 1 naming every fault.

With --html the template is HTML and the message's text/html part is checked: the tagline is
filled in as Quillop does for an HTML destination (escaped, %LINE% a <br>), and both the
expected signature and the message are compared as the text a reader sees, so markup that
should have been text (a tagline's "<b>") shows as a difference.
"""

import argparse
import email
import html
import html.parser
import mailbox
import re
import sys


def expected_signatures(taglines_path, template_path, as_html=False):
    with open(taglines_path, encoding="utf-8") as f:
        taglines = [t for t in f.read().split("\n") if t]
    with open(template_path, encoding="utf-8") as f:
        template = f.read()
    if not as_html:
        return [template.replace("%TAG%", t.replace("%LINE%", "\n")) for t in taglines]
    # Filled as for an HTML destination (html.escape also escapes ', which reads the same),
    # then taken as the text a reader sees.
    return [rendered_text(template.replace("%TAG%", html.escape(t).replace("%LINE%", "<br>\n")))
            for t in taglines]


class TextRenderer(html.parser.HTMLParser):
    """HTML to the lines a reader sees: runs of white space are one space, <br> ends a line,
    a block element starts and ends one (without an empty line of its own), <pre> keeps its
    line ends; each line is stripped."""

    BLOCKS = {"p", "div", "pre", "blockquote", "li", "ul", "ol", "table", "tr", "h1", "h2",
              "h3", "h4", "h5", "h6", "body", "html"}
    HIDDEN = {"head", "style", "script", "title"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines = [""]
        self.pre = 0
        self.hidden = 0

    def new_line(self, always):
        if always or self.lines[-1].strip():
            self.lines.append("")

    def handle_starttag(self, tag, attrs):
        if tag == "br":
            self.new_line(True)
        elif tag in self.BLOCKS:
            self.new_line(False)
        self.pre += tag == "pre"
        self.hidden += tag in self.HIDDEN

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag != "br":
            self.handle_endtag(tag)

    def handle_endtag(self, tag):
        if tag in self.BLOCKS:
            self.new_line(False)
        self.pre -= tag == "pre" and self.pre > 0
        self.hidden -= tag in self.HIDDEN and self.hidden > 0

    def handle_data(self, data):
        if self.hidden:
            return
        if not self.pre:
            self.lines[-1] += re.sub(r"\s+", " ", data)
            return
        first, *rest = data.split("\n")
        self.lines[-1] += first
        self.lines.extend(rest)

    def text(self):
        return "\n".join(line.strip() for line in self.lines).strip("\n")


def rendered_text(markup):
    renderer = TextRenderer()
    renderer.feed(markup)
    renderer.close()
    return renderer.text()


def raw_messages(paths, is_mbox):
    for path in paths:
        if is_mbox:
            box = mailbox.mbox(path, create=False)
            for key in box.keys():
                yield f"{path} #{key + 1}", box.get_bytes(key)
        else:
            with open(path, "rb") as f:
                yield path, f.read()


def text_of(raw, content_type="text/plain"):
    """The first part of the type, decoded. A message stored with CR LF throughout (the form
    on the wire) is read as lines first, so that only a CR inside a line remains."""
    if raw.count(b"\n") == raw.count(b"\r\n"):
        raw = raw.replace(b"\r\n", b"\n")
    message = email.message_from_bytes(raw)
    for part in message.walk():
        if part.get_content_type() == content_type and not part.get_filename():
            charset = part.get_content_charset() or "us-ascii"
            return part.get_payload(decode=True).decode(charset)
    raise ValueError(f"no {content_type} part")


def html_text_of(raw):
    """The text a reader sees of the first text/html part; the "-- " line (its trailing space
    is not seen) is given back as "-- "."""
    markup = text_of(raw, "text/html")
    if "\r" in markup:
        raise ValueError(f"a stray CR in {markup!r}")
    return "\n".join("-- " if line == "--" else line
                     for line in rendered_text(markup).split("\n"))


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
    parser.add_argument("--html", action="store_true")
    parser.add_argument("messages", nargs="+")
    args = parser.parse_args()
    signatures = expected_signatures(args.taglines, args.template, args.html)
    read_text = html_text_of if args.html else text_of
    faults = []
    seen = {}
    total = 0
    for name, raw in raw_messages(args.messages, args.mbox):
        total += 1
        try:
            number = tagline_of(read_text(raw), signatures)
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
