#!/usr/bin/env python3
"""The documents keep up with the tree:

    check_docs.py [ROOT]      (default: the repository this file is in)

 - Every top-level folder of the sources has a row in the layout table of
   docs/DEVELOPING.md: a row whose first cell names the folder (`store/`) or
   a folder inside it (`pm/base/`). Hidden folders and build trees (folders
   named build*, or holding a CMakeCache.txt) are no sources.
 - Every picture in docs/ is named by README.md or docs/DEVELOPING.md, by its
   path from the document that names it.

Prints what is missing and ends with 1; 0 when nothing is.
"""
import os
import re
import sys

GUIDE = "docs/DEVELOPING.md"
README = "README.md"
PICTURE_ENDINGS = (".png", ".jpg", ".jpeg", ".gif", ".svg")
# A table row whose first cell is a folder in backticks: | `pm/base/` | ...
LAYOUT_ROW = re.compile(r"^\|\s*`([^`]+?)/?`\s*\|", re.MULTILINE)


def read(root, name):
    try:
        with open(os.path.join(root, name), encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return None


def source_folders(root):
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if (os.path.isdir(path) and not name.startswith(".") and not name.startswith("build")
                and not os.path.exists(os.path.join(path, "CMakeCache.txt"))):
            yield name


def layout_folders(guide):
    return {row.strip("/") for row in LAYOUT_ROW.findall(guide)}


def pictures(root):
    docs = os.path.join(root, "docs")
    if not os.path.isdir(docs):
        return []
    return sorted(n for n in os.listdir(docs) if n.lower().endswith(PICTURE_ENDINGS))


def problems(root):
    guide = read(root, GUIDE)
    readme = read(root, README) or ""
    if guide is None:
        return [f"{GUIDE} is missing"]
    found = []
    rows = layout_folders(guide)
    for folder in source_folders(root):
        if not any(row == folder or row.startswith(folder + "/") for row in rows):
            found.append(f"the folder {folder}/ has no row in the layout table of {GUIDE}")
    for picture in pictures(root):
        # README.md names it as docs/NAME, the guide beside it as NAME.
        named = re.search(r"[(<\s\"']docs/" + re.escape(picture) + r"\b", readme) or re.search(
            r"[(<\s\"'/]" + re.escape(picture) + r"\b", guide)
        if not named:
            found.append(f"the picture docs/{picture} is named by neither {README} nor {GUIDE}")
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    found = problems(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
