#!/usr/bin/env python3
"""check_includes.py on small trees of its own: each case one file with one
include, found or not."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the sources
sys.path.insert(0, HERE)
import check_includes  # noqa: E402

# Headers every tree holds, so that quoted includes name files that exist.
HEADERS = ["pm/base/os2def.h", "pm/win/pmwin.h", "pm/help/helpmgr.h", "pm/test/driver.h", "ui/message.h", "ui/shared.h",
           "resources/ids.h", "store/dbank.h", "store/filedlg.h", "settings/options.h", "exchange/import.h",
           "exchange/importdlg.h", "edit/edit.h", "learn/learn.h", "print/print.h", "shell/lexito.h"]


def tree(files):
    """A temporary tree with the headers and these files (path: text)."""
    root = tempfile.TemporaryDirectory()
    for path, text in {**{h: "#pragma once\n" for h in HEADERS}, **files}.items():
        os.makedirs(os.path.join(root.name, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root.name, path), "w", encoding="utf-8") as f:
            f.write(text)
    return root


class CheckIncludes(unittest.TestCase):
    def problems(self, path, line):
        with tree({path: line + "\n"}) as root:
            return check_includes.check(root)

    def test_includes_that_keep_to_the_layers_pass(self):
        cases = [
            ("pm/win/window.cpp", '#include "pm/base/os2def.h"'),
            ("pm/win/window.cpp", "#include <QWidget>"),
            ("pm/help/helpmgr.cpp", '#include "pm/win/pmwin.h"'),
            ("pm/test/dialogs.cpp", '#include "pm/help/helpmgr.h"'),
            ("pm/test/dialogs.cpp", "#include <QtTest/QTest>"),
            ("ui/shared.cpp", '#include "pm/help/helpmgr.h"'),
            ("resources/dialogs.cpp", '#include "pm/win/pmwin.h"'),
            ("store/dbank.cpp", '#include "ui/message.h"'),
            ("store/dbank.cpp", "#include <cstring>"),
            ("store/filedlg.cpp", '#include "ui/shared.h"'),
            ("store/filedlg.cpp", '#include "resources/ids.h"'),
            ("settings/options.cpp", '#include "store/dbank.h"'),
            ("edit/dlgproc.cpp", '#include "settings/options.h"'),
            ("learn/query.cpp", "  #  include \"store/dbank.h\""),
            ("exchange/import.cpp", '#include "store/dbank.h"'),
            ("exchange/importdlg.cpp", '#include "ui/shared.h"'),
            ("exchange/importdlg.cpp", '#include "resources/ids.h"'),
            ("edit/dlgproc.cpp", '#include "exchange/import.h"'),
            ("learn/query.cpp", '#include "exchange/import.h"'),
            ("print/print.cpp", '#include "exchange/import.h"'),
            ("shell/lexito.cpp", '#include "exchange/importdlg.h"'),
            ("shell/lexito.cpp", '#include "print/print.h"'),
            ("edit/dlgproc.cpp", '#include "edit.h"'),  # beside it
            ("edit/dlgproc.cpp", '#include "gtest/gtest.h"'),  # no file of ours
            ("tests/edit/test_x.cpp", '#include "shell/lexito.h"'),
            ("tests/edit/test_x.cpp", "#include <QListWidget>"),
            ("bench/bench_x.cpp", '#include "tests/common/entries.h"'),
            ("tools/render.cpp", "#include <QImage>"),
        ]
        for path, line in cases:
            with self.subTest(path=path, line=line):
                self.assertEqual(self.problems(path, line), [])

    def test_includes_that_break_a_rule_are_found(self):
        cases = [
            # Upward.
            ("pm/base/dosfile.cpp", '#include "pm/win/pmwin.h"', "pm/base/ may not include pm/win/"),
            ("pm/win/window.cpp", '#include "pm/help/helpmgr.h"', "pm/win/ may not include pm/help/"),
            ("pm/help/helpmgr.cpp", '#include "pm/test/driver.h"', "pm/help/ may not include pm/test/"),
            ("pm/win/window.cpp", '#include "ui/shared.h"', "pm/win/ may not include ui/"),
            ("ui/shared.cpp", '#include "store/dbank.h"', "ui/ may not include store/"),
            ("resources/dialogs.cpp", '#include "store/dbank.h"', "resources/ may not include store/"),
            ("store/filedlg.cpp", '#include "settings/options.h"', "store/ may not include settings/"),
            ("store/filedlg.cpp", '#include "../edit/edit.h"', "store/ may not include edit/"),
            ("settings/options.cpp", '#include "learn/learn.h"', "settings/ may not include learn/"),
            ("store/vocfile.cpp", '#include "exchange/import.h"', "store/ may not include exchange/"),
            ("exchange/import.cpp", '#include "edit/edit.h"', "exchange/ may not include edit/"),
            ("exchange/importdlg.cpp", '#include "learn/learn.h"', "exchange/ may not include learn/"),
            ("print/print.cpp", '#include "shell/lexito.h"', "print/ may not include shell/"),
            ("shell/lexito.cpp", '#include "tests/common/entries.h"', "shell/ may not include tests/"),
            # Sideways.
            ("edit/dlgproc.cpp", '#include "learn/learn.h"', "edit/ may not include learn/"),
            ("ui/shared.cpp", '#include "resources/ids.h"', "ui/ may not include resources/"),
            ("exchange/import.cpp", '#include "settings/options.h"', "exchange/ may not include settings/"),
            ("settings/options.cpp", '#include "exchange/import.h"', "settings/ may not include exchange/"),
            # Qt outside pm/.
            ("shell/lexito.cpp", "#include <QWidget>", "Qt is included in pm/ only"),
            ("edit/dlgproc.cpp", "#include <QtWidgets/QDialog>", "Qt is included in pm/ only"),
            # Plain C++.
            ("pm/base/dosfile.cpp", "#include <QFile>", "in a plain C++ file"),
            ("store/vocfile.cpp", "#include <QString>", "in a plain C++ file"),
            ("ui/message.cpp", "#include <QMessageBox>", "in a plain C++ file"),
            ("exchange/kvtml.cpp", "#include <QXmlStreamReader>", "in a plain C++ file"),
            ("exchange/import.cpp", '#include "ui/shared.h"', "is not plain C++, in a plain C++ file"),
            ("store/dbank.cpp", '#include "pm/win/pmwin.h"', "is not plain C++, in a plain C++ file"),
            ("store/vocfile.cpp", '#include "ui/shared.h"', "is not plain C++, in a plain C++ file"),
            ("settings/options.cpp", '#include "store/filedlg.h"', "is not plain C++, in a plain C++ file"),
            ("ui/message.h", '#include "pm/win/pmwin.h"', "is not plain C++, in a plain C++ file"),
            # A folder the table does not know.
            ("extra/x.cpp", "", "in a folder the layer table does not know"),
        ]
        for path, line, problem in cases:
            with self.subTest(path=path, line=line):
                problems = self.problems(path, line)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(problem, problems[0])
                self.assertTrue(problems[0].startswith(path + ":"), problems[0])

    def test_build_trees_and_hidden_folders_are_not_looked_at(self):
        files = {"build/release/CMakeCache.txt": "", "build/release/moc/x.cpp": "#include <QObject>\n",
                 ".git/x.h": '#include "shell/lexito.h"\n'}
        with tree(files) as root:
            self.assertEqual(check_includes.check(root), [])

    def test_the_command_prints_the_problems_and_ends_with_1(self):
        for files, code in [({}, 0), ({"ui/shared.cpp": '#include "edit/edit.h"\n'}, 1)]:
            with self.subTest(code=code), tree(files) as root:
                run = subprocess.run([sys.executable, os.path.join(HERE, "check_includes.py"), root],
                                     capture_output=True, text=True, check=False)
                self.assertEqual(run.returncode, code, run.stderr)
                self.assertEqual(run.stdout.count("\n"), code, run.stdout)


if __name__ == "__main__":
    unittest.main()
