// Where the help manager finds a help library, worked out from the path of
// the program's executable alone. Plain C++.
#pragma once

#include <string>

namespace pmhelp {

// The help library NAME (UTF-8, no '/') of the program whose executable is
// EXE: beside the executable, as in the build tree; or, where it is not
// there but in an installation's data folder, BIN/../share/PROGRAM/NAME for
// the executable BIN/PROGRAM (/usr/bin/prog finds /usr/share/prog/NAME).
// When neither exists, the path beside the executable.
std::string LibraryPathBeside(const std::string& exe, const std::string& name);

}  // namespace pmhelp
