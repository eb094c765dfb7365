// File name editing, copying and deleting.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/base/dosmem.h"
#include "tests/common/tempdir.h"

namespace fs = std::filesystem;

namespace {

// ---- DosEditName ---------------------------------------------------------

TEST(DosEditName, TemplateCases) {
  struct Case {
    const char* source;
    const char* edit;
    const char* expected;
  };
  const Case cases[] = {
      {"VOK.LXT", "*.bak", "VOK.bak"},
      {"a.b.LXT", "*.bak", "a.b.bak"},
      {"ABC", "*.bak", "ABC.bak"},
      {"abc.", "*.bak", "abc.bak"},
      {".LXT", "*.bak", ".LXT.bak"},
      {"VOK.LXT", "*.*", "VOK.LXT"},
      {"VOK.LXT", "*.", "VOK"},
      {"VOK.LXT", "*", "VOK"},
      {"VOK.LXT", "NEU.TXT", "NEU.TXT"},
      {"VOK.LXT", "*.bak.old", "VOK.bak.old"},
      {"ABC.LXT", "X?Z.*", "XBZ.LXT"},
      {"VOK.LXT", "?.bak", "V.bak"},
      {"VOK.LXT", "*.??", "VOK.LX"},
      {"AB.C", "????.???", "AB.C"},
      {"VOK.LXT", "*x.bak", "VOKx.bak"},
      {"VOK.LXT", "a*.bak", "aOK.bak"},
      {"VOK", "*.*", "VOK"},
      {"Übung.LXT"_cp, "*.bak", "Übung.bak"_cp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " with " << c.edit);
    char out[200] = "untouched";
    EXPECT_EQ(DosEditName(1, c.source, c.edit, out, sizeof out), NO_ERROR);
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(DosEditName, ResultMustFitWithItsNul) {
  // The backup name goes into a 200-byte buffer.
  const std::string fits(195, 'n');
  char out[200];
  EXPECT_EQ(DosEditName(1, (fits + ".LXT").c_str(), "*.bak", out, sizeof out), NO_ERROR);
  EXPECT_EQ(std::string(out), fits + ".bak");

  const std::string too_long(196, 'n');
  std::strcpy(out, "untouched");
  EXPECT_EQ(DosEditName(1, (too_long + ".LXT").c_str(), "*.bak", out, sizeof out), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_STREQ(out, "untouched");

  EXPECT_EQ(DosEditName(1, "VOK.LXT", "*.bak", out, 7), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(DosEditName(1, "VOK.LXT", "*.bak", out, 0), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(DosEditName(1, "VOK.LXT", "*.bak", out, 8), NO_ERROR);
  EXPECT_STREQ(out, "VOK.bak");
}

TEST(DosEditName, BadArguments) {
  char out[32];
  EXPECT_EQ(DosEditName(0, "VOK.LXT", "*.bak", out, sizeof out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosEditName(2, "VOK.LXT", "*.bak", out, sizeof out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosEditName(1, nullptr, "*.bak", out, sizeof out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosEditName(1, "VOK.LXT", nullptr, out, sizeof out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosEditName(1, "VOK.LXT", "*.bak", nullptr, sizeof out), ERROR_INVALID_PARAMETER);
}

// ---- Names and errors ----------------------------------------------------

TEST(DosNativeName, CodePage850BecomesUtf8) {
  EXPECT_EQ(DosNativeName("VOK.LXT"), "VOK.LXT");
  EXPECT_EQ(DosNativeName("/tmp/Übung größer.LXT"_cp), "/tmp/Übung größer.LXT");
  EXPECT_EQ(DosNativeName(""), "");
  EXPECT_EQ(DosNativeName(nullptr), "");
}

TEST(DosErrorFromErrno, Mapping) {
  const std::pair<int, APIRET> cases[] = {
      {0, NO_ERROR},
      {ENOENT, ERROR_FILE_NOT_FOUND},
      {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},
      {EROFS, ERROR_ACCESS_DENIED},
      {EISDIR, ERROR_ACCESS_DENIED},
      {ENOSPC, ERROR_DISK_FULL},
      {EFBIG, ERROR_DISK_FULL},
      {EDQUOT, ERROR_DISK_FULL},
      {EEXIST, ERROR_FILE_EXISTS},
      {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {EBUSY, ERROR_SHARING_VIOLATION},
      {ETXTBSY, ERROR_SHARING_VIOLATION},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
      {EIO, ERROR_WRITE_FAULT},
      {EINVAL, ERROR_INVALID_PARAMETER},
      {EXDEV, ERROR_ACCESS_DENIED},
  };
  for (const auto& [err, rc] : cases) {
    SCOPED_TRACE(testing::Message() << "errno " << err);
    EXPECT_EQ(DosErrorFromErrno(err), rc);
  }
}

// ---- DosCopy and DosDelete -----------------------------------------------

// A fresh folder per test; names given to the services are program text.
class DosFiles : public ::testing::Test {
 protected:
  // Program text name in the folder; the folder itself is plain ASCII.
  std::string name(const std::string& cp850_leaf) const { return dir_.path().string() + "/" + cp850_leaf; }
  fs::path native(const std::string& utf8_leaf) const { return dir_ / utf8_leaf; }

  static void write(const fs::path& p, const std::string& data, mode_t mode = 0644) {
    testing_common::TempDir::write(p, data);
    ASSERT_EQ(chmod(p.c_str(), mode), 0);
  }
  static std::string read(const fs::path& p) { return testing_common::TempDir::read(p); }
  static mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  std::set<std::string> listing() const { return dir_.listing(); }

  testing_common::TempDir dir_;
};

TEST_F(DosFiles, CopyCreatesTargetWithContentAndPermissionBits) {
  for (const mode_t mode : {0600, 0640, 0755, 0444}) {
    SCOPED_TRACE(testing::Message() << "mode " << std::oct << mode);
    const std::string data = "data " + std::to_string(mode);
    write(native("src"), data, mode);
    EXPECT_EQ(DosCopy(name("src").c_str(), name("dst").c_str(), 0), NO_ERROR);
    EXPECT_EQ(read(native("dst")), data);
    EXPECT_EQ(mode_of(native("dst")), mode);
    EXPECT_EQ(listing(), (std::set<std::string>{"src", "dst"}));
    fs::remove(native("dst"));
    fs::remove(native("src"));
  }
}

TEST_F(DosFiles, CopyOfLargeAndEmptyFiles) {
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 256);
  for (const std::string& data : {big, std::string()}) {
    SCOPED_TRACE(testing::Message() << data.size() << " bytes");
    write(native("src"), data);
    EXPECT_EQ(DosCopy(name("src").c_str(), name("dst").c_str(), DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(read(native("dst")), data);
  }
}

TEST_F(DosFiles, ExistingTargetRefusedWithoutReplaceOption) {
  write(native("src"), "new");
  write(native("dst"), "old", 0600);
  EXPECT_EQ(DosCopy(name("src").c_str(), name("dst").c_str(), 0), ERROR_FILE_EXISTS);
  EXPECT_EQ(read(native("dst")), "old");
  EXPECT_EQ(listing(), (std::set<std::string>{"src", "dst"}));
}

TEST_F(DosFiles, ExistingTargetReplacedWithReplaceOption) {
  write(native("src"), "new", 0640);
  write(native("dst"), "old and longer", 0600);
  EXPECT_EQ(DosCopy(name("src").c_str(), name("dst").c_str(), DCPY_EXISTING), NO_ERROR);
  EXPECT_EQ(read(native("dst")), "new");
  EXPECT_EQ(mode_of(native("dst")), 0640u);
  EXPECT_EQ(listing(), (std::set<std::string>{"src", "dst"}));
}

TEST_F(DosFiles, CopyToItselfKeepsTheFile) {
  write(native("src"), "same");
  EXPECT_EQ(DosCopy(name("src").c_str(), name("src").c_str(), DCPY_EXISTING), NO_ERROR);
  EXPECT_EQ(read(native("src")), "same");
  EXPECT_EQ(listing(), (std::set<std::string>{"src"}));
}

TEST_F(DosFiles, UmlautNamesAreUtf8OnDisk) {
  write(native("Übung.LXT"), "Wörter");
  ASSERT_EQ(DosCopy(name("Übung.LXT"_cp).c_str(), name("Übung.bak"_cp).c_str(), 0), NO_ERROR);
  EXPECT_EQ(listing(), (std::set<std::string>{"Übung.LXT", "Übung.bak"}));
  EXPECT_EQ(read(native("Übung.bak")), "Wörter");
  EXPECT_EQ(DosDelete(name("Übung.LXT"_cp).c_str()), NO_ERROR);
  EXPECT_EQ(listing(), (std::set<std::string>{"Übung.bak"}));
}

TEST_F(DosFiles, FailedCopyLeavesTargetWholeAndNoTemporaryFile) {
  write(native("dst"), "old");
  fs::create_directory(native("folder"));
  fs::create_directory(native("sub"));
  struct Case {
    const char* what;
    std::string source;
    std::string target;
    APIRET rc;
  };
  const Case cases[] = {
      {"missing source", name("missing"), name("dst"), ERROR_FILE_NOT_FOUND},
      {"source folder missing", name("nowhere/src"), name("dst"), ERROR_PATH_NOT_FOUND},
      {"source is a folder", name("folder"), name("dst"), ERROR_ACCESS_DENIED},
      {"target folder missing", name("dst"), name("nowhere/dst"), ERROR_PATH_NOT_FOUND},
      {"target is a folder", name("dst"), name("sub"), ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DosCopy(c.source.c_str(), c.target.c_str(), DCPY_EXISTING), c.rc);
    EXPECT_EQ(read(native("dst")), "old");
    EXPECT_EQ(listing(), (std::set<std::string>{"dst", "folder", "sub"}));
    EXPECT_TRUE(fs::is_empty(native("sub")));
  }
}

TEST_F(DosFiles, WriteFailingMidwayLeavesTargetWhole) {
  // A file size limit makes the copy's writes fail after the first 64 KiB,
  // for any user.
  write(native("src"), std::string(200000, 'n'));
  write(native("dst"), "old");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 65536;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const APIRET rc = DosCopy(name("src").c_str(), name("dst").c_str(), DCPY_EXISTING);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(rc, ERROR_DISK_FULL);
  EXPECT_EQ(read(native("dst")), "old");
  EXPECT_EQ(listing(), (std::set<std::string>{"src", "dst"}));
}

TEST_F(DosFiles, CopyIntoReadOnlyFolderIsDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  write(native("src"), "data");
  fs::create_directory(native("ro"));
  write(native("ro/dst"), "old");
  ASSERT_EQ(chmod(native("ro").c_str(), 0555), 0);
  EXPECT_EQ(DosCopy(name("src").c_str(), name("ro/dst").c_str(), DCPY_EXISTING), ERROR_ACCESS_DENIED);
  EXPECT_EQ(read(native("ro/dst")), "old");
  ASSERT_EQ(chmod(native("ro").c_str(), 0755), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(native("ro")), fs::directory_iterator()), 1);
}

TEST_F(DosFiles, CopyRefusesBadArguments) {
  write(native("src"), "data");
  EXPECT_EQ(DosCopy(nullptr, name("dst").c_str(), 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCopy(name("src").c_str(), nullptr, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCopy(name("src").c_str(), name("dst").c_str(), 0x80), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(listing(), (std::set<std::string>{"src"}));
}

TEST_F(DosFiles, Delete) {
  write(native("VOK.LXT"), "x");
  fs::create_directory(native("folder"));
  EXPECT_EQ(DosDelete(name("VOK.LXT").c_str()), NO_ERROR);
  EXPECT_FALSE(fs::exists(native("VOK.LXT")));
  EXPECT_EQ(DosDelete(name("VOK.LXT").c_str()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DosDelete(name("nowhere/VOK.LXT").c_str()), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosDelete(name("folder").c_str()), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_directory(native("folder")));
  EXPECT_EQ(DosDelete(nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
