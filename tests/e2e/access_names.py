#!/usr/bin/python3
# What a screen reader finds of "Vokabeldatei um neue Einträge erweitern" in
# the running program, over the accessibility bus (AT-SPI):
#
#   access_names.py check         the dialog's fields by their names and
#                                 roles, the radio button "1" described by
#                                 its group "Lernstatus"
#   access_names.py type NAME TEXT
#                                 puts TEXT into the field named NAME, as a
#                                 screen reader's user does
#   access_names.py read NAME     prints the text of the field named NAME
#
# Waits up to 20 s for the program and the dialog to reach the bus; exits
# with 1 and a message on what it did not find.
import sys
import time

import pyatspi

PROGRAM = "lexitorium"
DIALOG = "Vokabeldatei um neue Einträge erweitern"
WAIT = 20  # seconds
FIELDS = ["Vokabel 1", "Vokabel 2"] + ["Deutsche Bedeutung(en) %d" % i for i in range(1, 5)]
RESULTS = ["Vokabelanzahl", "Datum"]


def fail(text):
    print("FAILED: " + text, file=sys.stderr)
    sys.exit(1)


def waited(what, find):
    end = time.monotonic() + WAIT
    while True:
        found = find()
        if found is not None:
            return found
        if time.monotonic() > end:
            fail("no " + what + " on the accessibility bus within %d s" % WAIT)
        time.sleep(0.2)


def dialog():
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != PROGRAM:
                continue
            for window in app:
                if window is not None and window.name == DIALOG:
                    return window
        return None

    return waited('dialog "' + DIALOG + '" of ' + PROGRAM, find)


def named(root, name, role):
    found = pyatspi.findAllDescendants(root, lambda a: a.name == name and a.getRole() == role)
    if len(found) != 1:
        fail('%d controls named "%s" with the role %s, not one' % (len(found), name, role))
    return found[0]


def check():
    dlg = dialog()
    for name in FIELDS:
        if named(dlg, name, pyatspi.ROLE_TEXT).getState().contains(pyatspi.STATE_READ_ONLY):
            fail('"%s" is read-only' % name)
    for name in RESULTS:
        if not named(dlg, name, pyatspi.ROLE_TEXT).getState().contains(pyatspi.STATE_READ_ONLY):
            fail('"%s" shows a result and must be read-only' % name)
    radio = named(dlg, "1", pyatspi.ROLE_RADIO_BUTTON)
    if radio.description != "Lernstatus":
        fail('the radio button "1" is described as "%s", not "Lernstatus"' % radio.description)
    unnamed = pyatspi.findAllDescendants(
        dlg,
        lambda a: a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_SLIDER, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LIST)
        and not a.name,
    )
    if unnamed:
        fail("%d fields without a name" % len(unnamed))
    print("names: " + ", ".join(FIELDS + RESULTS) + '; "1" in "Lernstatus"')


def put(name, text):
    field = named(dialog(), name, pyatspi.ROLE_TEXT)
    if not field.queryEditableText().setTextContents(text):
        fail('"%s" did not take the text' % name)


def read(name):
    field = named(dialog(), name, pyatspi.ROLE_TEXT).queryText()
    print(field.getText(0, -1))


if __name__ == "__main__":
    if sys.argv[1:] == ["check"]:
        check()
    elif len(sys.argv) == 4 and sys.argv[1] == "type":
        put(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "read":
        read(sys.argv[2])
    else:
        print("usage: access_names.py check | type NAME TEXT | read NAME", file=sys.stderr)
        sys.exit(2)
