// Where the help manager finds the help library of a program, from the path
// of its executable: beside it in the build tree, in share/PROGRAM/ of an
// installation, whatever the current folder is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pm/help/helppath.h"
#include "tests/common/tempdir.h"

namespace {

namespace fs = std::filesystem;
using pmhelp::LibraryPathBeside;
using testing_common::TempDir;

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  TempDir::write(p, "x");
}

// Runs with its own current folder; puts the one from before back.
class HelpPath : public ::testing::Test {
 protected:
  void SetUp() override { home_ = fs::current_path(); }
  void TearDown() override { fs::current_path(home_); }

  TempDir root_;

 private:
  fs::path home_;
};

TEST_F(HelpPath, AnInstalledProgramFindsTheLibraryInItsDataFolderFromAnyCurrentFolder) {
  // An installation as cmake --install and the package make it.
  const fs::path prefix = root_ / "usr";
  const fs::path exe = prefix / "bin" / "lexitorium";
  const fs::path library = prefix / "share" / "lexitorium" / "LEXITO.HLP";
  Touch(exe);
  Touch(library);
  // A folder of the user's with a library of its own, which must not count.
  const fs::path work = root_ / "home" / "texte";
  Touch(work / "LEXITO.HLP");
  Touch(work / "share" / "lexitorium" / "LEXITO.HLP");

  for (const fs::path& current : {work, prefix / "bin", prefix, fs::path("/")}) {
    fs::current_path(current);
    EXPECT_EQ(LibraryPathBeside(exe.string(), "LEXITO.HLP"), library.string()) << "started in " << current;
  }
}

TEST_F(HelpPath, TheLibraryBesideTheProgramComesFirst) {
  // The build tree: the library beside the program; an installed one in
  // reach does not take its place.
  const fs::path exe = root_ / "build" / "shell" / "lexitorium";
  Touch(exe);
  Touch(root_ / "build" / "shell" / "LEXITO.HLP");
  Touch(root_ / "build" / "share" / "lexitorium" / "LEXITO.HLP");
  fs::current_path(root_.path());
  EXPECT_EQ(LibraryPathBeside(exe.string(), "LEXITO.HLP"), (root_ / "build" / "shell" / "LEXITO.HLP").string());
}

TEST_F(HelpPath, OnlyTheDataFolderNamedAfterTheProgramCounts) {
  const fs::path exe = root_ / "usr" / "bin" / "lexitorium";
  Touch(exe);
  Touch(root_ / "usr" / "share" / "anderes" / "LEXITO.HLP");
  Touch(root_ / "usr" / "share" / "LEXITO.HLP");
  Touch(root_ / "usr" / "share" / "lexitorium" / "ANDERE.HLP");
  // Found nowhere: the place beside the program, where the error is about.
  EXPECT_EQ(LibraryPathBeside(exe.string(), "LEXITO.HLP"), (root_ / "usr" / "bin" / "LEXITO.HLP").string());
  EXPECT_EQ(LibraryPathBeside(exe.string(), "ANDERE.HLP"),
            (root_ / "usr" / "share" / "lexitorium" / "ANDERE.HLP").string());
}

}  // namespace
