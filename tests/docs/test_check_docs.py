#!/usr/bin/env python3
"""check_docs.py on small trees of its own."""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, HERE)
import check_docs  # noqa: E402

GUIDE_HEAD = "| folder | what is there |\n|---|---|\n"


def tree(files, folders=()):
    """A temporary tree with these files (path: text) and empty folders."""
    root = tempfile.TemporaryDirectory()
    for folder in folders:
        os.makedirs(os.path.join(root.name, folder), exist_ok=True)
    for path, text in files.items():
        os.makedirs(os.path.join(root.name, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root.name, path), "w", encoding="utf-8") as f:
            f.write(text)
    return root


def guide(*rows, text=""):
    return GUIDE_HEAD + "".join(f"| `{row}` | things |\n" for row in rows) + text


class CheckDocs(unittest.TestCase):
    def problems(self, files, folders=()):
        with tree(files, folders) as root:
            return check_docs.problems(root)

    def test_folders(self):
        cases = [
            # (folders, rows of the table, the folders reported)
            (["store", "docs"], ["store/", "docs/"], []),
            (["store", "docs"], ["docs/"], ["store/"]),
            (["pm/base", "pm/win", "docs"], ["pm/base/", "docs/"], []),  # a row inside it is enough
            (["pmx", "docs"], ["pm/base/", "docs/"], ["pmx/"]),  # not a prefix of the name
            (["store", "docs"], ["store", "docs/"], []),  # the slash may be left out
            ([".ci", "build", "build-asan", "docs"], ["docs/"], []),  # hidden and build trees are none
        ]
        for folders, rows, missing in cases:
            with self.subTest(folders=folders, rows=rows):
                found = self.problems({"docs/DEVELOPING.md": guide(*rows)}, folders)
                self.assertEqual([p.split()[2] for p in found], missing)

    def test_a_folder_holding_a_build_tree_is_none(self):
        found = self.problems({"docs/DEVELOPING.md": guide("docs/"), "out/CMakeCache.txt": ""})
        self.assertEqual(found, [])

    def test_a_folder_named_only_in_the_text_has_no_row(self):
        found = self.problems({"docs/DEVELOPING.md": guide("docs/", text="\nSee `store/` for the file.\n")},
                              ["store"])
        self.assertEqual(len(found), 1)

    def test_pictures(self):
        cases = [
            # (README, guide's text, reported)
            ("![The drill](docs/drill.png)", "", False),
            ("", "![The drill](drill.png)", False),
            ("", "`docs/drill.png`", False),
            ("", "", True),
            ("![The drill](docs/drill-old.png)", "", True),  # another picture's name
            ("drill.png", "", True),  # the README names it by its path
        ]
        for readme, text, reported in cases:
            with self.subTest(readme=readme, guide=text):
                found = self.problems({"README.md": readme, "docs/DEVELOPING.md": guide("docs/", text=text),
                                       "docs/drill.png": ""})
                self.assertEqual(bool(found), reported, found)

    def test_without_the_guide(self):
        self.assertEqual(self.problems({"README.md": ""}, ["docs"]), ["docs/DEVELOPING.md is missing"])


if __name__ == "__main__":
    unittest.main()
