#!/usr/bin/env python3
"""The include rules of the source tree:

    check_includes.py [ROOT]      (default: the repository this file is in)

Every C++ file (.cpp, .h) belongs to a folder of the table below; its
includes of the project's own headers ("folder/file.h") may reach only its
own folder and the folders the table lists for it: dependencies point down,
never up and never sideways. tests/, bench/ and tools/ may include anything.

Qt is included in pm/ only (and by tests/, bench/, tools/), never in pm/base.
The plain C++ files (pm/base, settings/, store/ and exchange/ but for their
dialogs, and ui/message.*) include no Qt and none of the project's window services: only
other plain files.

Prints every include that breaks a rule and ends with 1; 0 when there is none.
A C++ file in a folder the table does not know breaks a rule as well. Build
trees (folders with a CMakeCache.txt) and hidden folders are not looked at.
"""
import fnmatch
import os
import re
import sys

ANYTHING = None

# Folder: the folders its files may include besides their own, from the
# bottom up. resources/ sits beside ui/, on the platform layer.
LAYERS = {
    "pm/base": [],
    "pm/win": ["pm/base"],
    "pm/help": ["pm/base", "pm/win"],
    "pm/test": ["pm/base", "pm/win", "pm/help"],
    "ui": ["pm/base", "pm/win", "pm/help"],
    "resources": ["pm/base", "pm/win", "pm/help"],
    "store": ["pm/base", "pm/win", "ui", "resources"],
    "settings": ["pm/base", "ui", "store"],
    "exchange": ["pm/base", "pm/win", "pm/help", "ui", "resources", "store"],
    "edit": ["pm/base", "pm/win", "pm/help", "ui", "resources", "store", "settings", "exchange"],
    "learn": ["pm/base", "pm/win", "pm/help", "ui", "resources", "store", "settings", "exchange"],
    "print": ["pm/base", "pm/win", "pm/help", "ui", "resources", "store", "settings", "exchange"],
    "shell": ["pm/base", "pm/win", "pm/help", "ui", "resources", "store", "settings", "exchange", "edit", "learn",
              "print"],
    "tests": ANYTHING,
    "bench": ANYTHING,
    "tools": ANYTHING,
}

# Where Qt may be included: pm/ but for its plain base, and the exempt folders.
QT_ALLOWED = ["pm/win", "pm/help", "pm/test", "tests", "bench", "tools"]

# The plain C++ files, and those among them that are not (the store's dialogs).
PLAIN = ["pm/base/*", "settings/*", "store/*", "exchange/*", "ui/message.*"]
NOT_PLAIN = ["store/*dlg.*", "exchange/*dlg.*"]

SOURCE_ENDINGS = (".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Qt|^Q[A-Z]")


def folder_of(path):
    """The table's folder that holds this path (from the root), or None."""
    for folder in sorted(LAYERS, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def is_plain(path):
    return any(fnmatch.fnmatch(path, p) for p in PLAIN) and not any(fnmatch.fnmatch(path, p) for p in NOT_PLAIN)


def sources(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".") and not os.path.exists(os.path.join(top, d, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")


def resolve(root, path, header):
    """The project file a quoted include names, from the root; None for others."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), header)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if folder_of(header) is not None or os.path.isfile(os.path.join(root, header)):
        return header
    return None


def check(root):
    """The broken rules, one text each."""
    problems = []
    for path in sources(root):
        folder = folder_of(path)
        if folder is None:
            problems.append(f"{path}: in a folder the layer table does not know")
            continue
        allowed = LAYERS[folder]
        plain = is_plain(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                where = f"{path}:{number}"
                kind, header = m.groups()
                if kind == "<":
                    if QT_HEADER.match(header):
                        if plain:
                            problems.append(f"{where}: <{header}> in a plain C++ file")
                        elif folder not in QT_ALLOWED:
                            problems.append(f"{where}: <{header}>: Qt is included in pm/ only")
                    continue
                target = resolve(root, path, header)
                if target is None:
                    continue
                to = folder_of(target)
                if allowed is not ANYTHING and to != folder and to not in allowed:
                    problems.append(f'{where}: "{header}": {folder}/ may not include {to or os.path.dirname(target)}/')
                elif plain and not is_plain(target):
                    problems.append(f'{where}: "{header}" is not plain C++, in a plain C++ file')
    return problems


def main(argv):
    if len(argv) > 2:
        print("usage: check_includes.py [ROOT]", file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    problems = check(os.path.abspath(root))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layering", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
