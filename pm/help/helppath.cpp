/*
 * Derives two candidate paths from the executable's path and picks one by what exists on disk.
 */
#include "pm/help/helppath.h"

#include <filesystem>

namespace pmhelp {

std::string LibraryPathBeside(const std::string& exe, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path program(exe);
  const fs::path beside = program.parent_path() / name;
  const fs::path installed = program.parent_path().parent_path() / "share" / program.filename() / name;
  std::error_code ec;
  // Given ec, a failed lookup counts as absent.
  return (!fs::exists(beside, ec) && fs::exists(installed, ec) ? installed : beside).string();
}

}  // namespace pmhelp
