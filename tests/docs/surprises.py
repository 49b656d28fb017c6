#!/usr/bin/env python3
"""Checks that each page docs/surprises.txt names still tells its surprise.

surprises.py [ROOT [--links]]: ROOT is the repository (the folder above tests/
when not given). With --links it checks instead that every link between the
documents (README.md, tools/README.md, docs/elements.md, docs/rules.md) to a
Markdown file, or to a heading of one, leads to one that exists. Each line of ROOT/docs/surprises.txt that is not blank and does not
start with "#" is

    what a program sees => PAGE "PHRASE"; PAGE "PHRASE" ...

where PAGE is `name`, the entry of the element `name` in docs/elements.md
(from its heading to the next), or FILE#anchor, the part of FILE (a path
from ROOT) under the heading whose anchor is given (to the next heading of
its level or above). The anchor of a heading is its words in lower case,
without backquotes and other punctuation, blanks turned into "-". The
page must hold PHRASE, blanks and line breaks counting as one blank. Every
line that breaks a rule, names a page that does not exist or a page that
lacks its phrase is printed with its line number; the exit code is then 1.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
LIST = "docs/surprises.txt"
PAGE = re.compile(r'\s*(`[^`]+`|[A-Za-z0-9_./-]+\.md#[a-z0-9_-]+)\s+"([^"]+)"\s*(;|$)')


def blanks(text):
    return " ".join(text.split())


def anchor(heading):
    words = heading.strip().lower().replace("`", "")
    words = re.sub(r"[^a-z0-9 _-]", "", words)
    return words.replace(" ", "-")


def sections(path, cache={}):
    """The sections of a Markdown file: {anchor: text}, and for
    docs/elements.md also {`name`: entry}."""
    if path in cache:
        return cache[path]
    found = {}
    full = os.path.join(ROOT, path)
    if os.path.isfile(full):
        lines = open(full, encoding="utf-8").read().split("\n")
        heads = []
        fence = False
        for i, line in enumerate(lines):
            if line.lstrip().startswith("```"):
                fence = not fence
            m = None if fence else re.match(r"(#+) (.*)$", line)
            if m:
                heads.append((i, len(m.group(1)), m.group(2)))
        for k, (i, level, title) in enumerate(heads):
            end = len(lines)
            for j, other, _ in heads[k + 1:]:
                if other <= level:
                    end = j
                    break
            text = "\n".join(lines[i:end])
            found.setdefault(anchor(title), text)
            element = re.match(r"(`[^`]+`) \d+$", title)
            if path == "docs/elements.md" and level == 3 and element:
                found[element.group(1)] = text
    cache[path] = found
    return found


def check_line(number, line):
    """The faults of one line of the list, each a message."""
    if "=>" not in line:
        return ["%d: no \"=>\" between the surprise and its pages: %s" % (number, line)]
    what, pages = line.split("=>", 1)
    if not what.strip():
        return ["%d: no surprise before \"=>\"" % number]
    faults = []
    at = 0
    while at < len(pages):
        m = PAGE.match(pages, at)
        if not m:
            rest = pages[at:].strip()
            faults.append("%d: not PAGE \"PHRASE\" (PAGE `element` or FILE.md#anchor): %s" % (number, rest))
            break
        at = m.end()
        page, phrase = m.group(1), m.group(2)
        if page.startswith("`"):
            path, key = "docs/elements.md", page
        else:
            path, key = page.split("#", 1)
        text = sections(path).get(key)
        if text is None:
            faults.append("%d: %s: no such page" % (number, page))
        elif blanks(phrase) not in blanks(text):
            faults.append("%d: %s no longer tells \"%s\"" % (number, page, phrase))
    return faults


# The documents whose links to each other must lead somewhere.
LINKED = ["README.md", "tools/README.md", "docs/elements.md", "docs/rules.md"]
LINK = re.compile(r"\]\((?![a-z]+:)([^)#\s]*\.md)?(#[^)\s]*)?\)")


def check_links():
    """Every link of a linked document to a Markdown file or a heading of
    one (FILE.md, FILE.md#anchor, #anchor) leads to a file and heading that
    exist; the faults, each a message."""
    faults = []
    for doc in LINKED:
        full = os.path.join(ROOT, doc)
        if not os.path.isfile(full):
            continue
        for number, line in enumerate(open(full, encoding="utf-8").read().split("\n"), 1):
            for m in LINK.finditer(line):
                target, fragment = m.group(1), m.group(2)
                if not target and not fragment:
                    continue
                path = os.path.normpath(os.path.join(os.path.dirname(doc), target)) if target else doc
                if not os.path.isfile(os.path.join(ROOT, path)):
                    faults.append("%s:%d: link to %s: no such file" % (doc, number, path))
                elif fragment and fragment[1:] not in sections(path):
                    faults.append("%s:%d: link to %s%s: no such heading" % (doc, number, path, fragment))
    return faults


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "--links":
        faults = check_links()
        for f in faults:
            print(f)
        return 1 if faults else 0
    path = os.path.join(ROOT, LIST)
    if not os.path.isfile(path):
        print("%s: missing" % LIST)
        return 1
    faults = []
    count = 0
    for number, line in enumerate(open(path, encoding="utf-8").read().split("\n"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        count += 1
        faults += check_line(number, line)
    for f in faults:
        print("%s:%s" % (LIST, f))
    if not count:
        print("%s: lists no surprise" % LIST)
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
