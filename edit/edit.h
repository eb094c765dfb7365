// Editing the vocabulary list: the new entries dialog, the list editor with
// its change, search and mark specification dialogs, and the main window's
// commands that open them. The dialog procedures are in dlgproc.cpp, their
// initialisers in init.cpp.
#pragma once

#include "pm/win/pmwin.h"
