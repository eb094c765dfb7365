// File name editing, reading, copying and deleting.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
  // A literal in the template takes the place of one source character, a ? copies one, and a *
  // copies up to the extension. So a*.bak drops the V of VOK and copies OK, giving aOK.bak. The
  // last dot of the source separates the extension (a.b.LXT gives a.b.bak), but a leading dot does
  // not: .LXT becomes .LXT.bak.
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
    // Filled anew for each row, so that a call that writes nothing cannot pass with the result of
    // the row before.
    char out[200] = "untouched";
    EXPECT_EQ(DosEditName(1, c.source, c.edit, out, sizeof out), NO_ERROR);
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(DosEditName, ResultMustFitWithItsNul) {
  // The backup name goes into a 200-byte buffer.
  const std::string fits(195, 'n');
  char out[200];
  // 195 characters and the four of .bak make 199, which with the NUL fill the 200 bytes exactly.
  // One more character needs 201 and is refused, with the buffer left as it was.
  EXPECT_EQ(DosEditName(1, (fits + ".LXT").c_str(), "*.bak", out, sizeof out), NO_ERROR);
  EXPECT_EQ(std::string(out), fits + ".bak");

  const std::string too_long(196, 'n');
  std::strcpy(out, "untouched");
  EXPECT_EQ(DosEditName(1, (too_long + ".LXT").c_str(), "*.bak", out, sizeof out), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_STREQ(out, "untouched");

  // VOK.bak has seven characters and needs eight bytes with its NUL, so 7 is one too few and 8
  // just enough.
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
  // Several errno values share one code, so the mapping cannot be turned round: a full disk, a
  // file size limit and a used up quota all become ERROR_DISK_FULL.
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

  // The mode is set by chmod because the umask would filter the bits given at creation. A failed
  // ASSERT leaves only this helper, not the calling test.
  static void write(const fs::path& p, const std::string& data, mode_t mode = 0644) {
    testing_common::TempDir::write(p, data);
    ASSERT_EQ(chmod(p.c_str(), mode), 0);
  }
  static std::string read(const fs::path& p) { return testing_common::TempDir::read(p); }
  // Returns a value, so it has to use EXPECT: the ASSERT macros work in void functions only. The
  // mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
  static mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  std::set<std::string> listing() const { return dir_.listing(); }

  testing_common::TempDir dir_;
};

TEST_F(DosFiles, CopyCreatesTargetWithContentAndPermissionBits) {
  // The last mode, 0444, shows that a target without write permission for anyone can still be
  // filled by the copy.
  for (const mode_t mode : {0600, 0640, 0755, 0444}) {
    SCOPED_TRACE(testing::Message() << "mode " << std::oct << mode);
    const std::string data = "data " + std::to_string(mode);
    write(native("src"), data, mode);
    EXPECT_EQ(DosCopy(name("src").c_str(), name("dst").c_str(), 0), NO_ERROR);
    EXPECT_EQ(read(native("dst")), data);
    EXPECT_EQ(mode_of(native("dst")), mode);
    EXPECT_EQ(listing(), (std::set<std::string>{"src", "dst"}));
    // The next round copies with option 0, which refuses an existing target, so this one has to go
    // first.
    fs::remove(native("dst"));
    fs::remove(native("src"));
  }
}

TEST_F(DosFiles, CopyOfLargeAndEmptyFiles) {
  std::string big(300000, '\0');
  // Each run of 256 bytes differs by one from the run before it (byte 0 is 0, byte 256 is 1), so
  // data shifted by a run would show. The pattern contains NUL bytes, which the copy must not take
  // for an end.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 256);
  // The empty file comes second and replaces the 300000 bytes of the first round, so the target
  // must also shrink to nothing.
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
  // Longer than the new content, so an overwrite without truncation would leave a tail. The two
  // modes differ to show that a copy takes the mode of its source, where DosReplaceFile keeps that
  // of the target.
  write(native("dst"), "old and longer", 0600);
  EXPECT_EQ(DosCopy(name("src").c_str(), name("dst").c_str(), DCPY_EXISTING), NO_ERROR);
  EXPECT_EQ(read(native("dst")), "new");
  EXPECT_EQ(mode_of(native("dst")), 0640u);
  EXPECT_EQ(listing(), (std::set<std::string>{"src", "dst"}));
}

TEST_F(DosFiles, CopyToItselfKeepsTheFile) {
  write(native("src"), "same");
  // Truncating the target before the source is read would empty the file here.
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
  ASSERT_EQ(mkfifo(native("pipe").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string source;
    std::string target;
    APIRET rc;
  };
  // A missing folder and a missing file both give ENOENT, which DosErrorFromErrno maps to
  // ERROR_FILE_NOT_FOUND, so the path error needs a look beyond errno. Waiting for a writer on the
  // pipe or reading /dev/zero to its end would hang the test.
  const Case cases[] = {
      {"missing source", name("missing"), name("dst"), ERROR_FILE_NOT_FOUND},
      {"source folder missing", name("nowhere/src"), name("dst"), ERROR_PATH_NOT_FOUND},
      {"source is a folder", name("folder"), name("dst"), ERROR_ACCESS_DENIED},
      {"source is a pipe without a writer", name("pipe"), name("dst"), ERROR_ACCESS_DENIED},
      {"source is a device", "/dev/zero", name("dst"), ERROR_ACCESS_DENIED},
      {"target folder missing", name("dst"), name("nowhere/dst"), ERROR_PATH_NOT_FOUND},
      {"target is a folder", name("dst"), name("sub"), ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DosCopy(c.source.c_str(), c.target.c_str(), DCPY_EXISTING), c.rc);
    EXPECT_EQ(read(native("dst")), "old");
    EXPECT_EQ(listing(), (std::set<std::string>{"dst", "folder", "sub", "pipe"}));
    // A folder as target is an error; the copy must not be put inside it under the name of the
    // source.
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
  // Only the soft limit is lowered, since a process without privileges could not raise a lowered
  // hard limit again.
  rlimit small = saved;
  small.rlim_cur = 65536;
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which becomes
  // ERROR_DISK_FULL.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const APIRET rc = DosCopy(name("src").c_str(), name("dst").c_str(), DCPY_EXISTING);
  // The limit holds for the whole process, so it is lifted before anything else is checked or
  // written; the result waits in rc until then.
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
  // Without write permission on the folder no file can be created or renamed in it, although dst
  // itself could be written. The old content must therefore survive without a fallback to writing
  // in place.
  ASSERT_EQ(chmod(native("ro").c_str(), 0555), 0);
  EXPECT_EQ(DosCopy(name("src").c_str(), name("ro/dst").c_str(), DCPY_EXISTING), ERROR_ACCESS_DENIED);
  EXPECT_EQ(read(native("ro/dst")), "old");
  // Writable again, so that the entries of the folder can be removed after the test.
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

// ---- DosReplaceFile and the write gate ----------------------------------

TEST_F(DosFiles, ReplaceKeepsTheModeAndFlushesFileAndFolder) {
  write(native("VOK.LXT"), "old", 0640);
  std::vector<std::string> seen;
  // With chunks of 4 the 11 bytes go out as 4, 4 and 3, which gives the three writes expected
  // below. The hook numbers the calls from 1 and names the final target, not the temporary file.
  DosSetWriteHook({.chunk = 4, .watch = [&](ULONG n, const char* what, const std::string& target) {
                     EXPECT_EQ(n, seen.size() + 1);
                     EXPECT_EQ(target, native("VOK.LXT").string());
                     seen.emplace_back(what);
                   }});
  EXPECT_EQ(DosReplaceFile(name("VOK.LXT").c_str(), "new content", 11), NO_ERROR);
  EXPECT_EQ(DosWriteCalls(), seen.size());
  // The hook holds a reference to the local vector seen, so it must be cleared before the test
  // ends.
  DosSetWriteHook({});
  // The order matters: mode and content are flushed before the rename makes them visible under the
  // target's name, and the flush of the folder then makes the rename itself last.
  EXPECT_EQ(seen, (std::vector<std::string>{"create", "write", "write", "write", "chmod", "fsync", "close", "rename",
                                            "fsync folder"}));
  EXPECT_EQ(read(native("VOK.LXT")), "new content");
  EXPECT_EQ(mode_of(native("VOK.LXT")), 0640u);
  EXPECT_EQ(listing(), (std::set<std::string>{"VOK.LXT"}));
}

// Each call of a replacement and of a copy fails in turn, with a full disk
// and with an I/O error: up to the rename the target stays as it was; a
// failed flush of the folder after the rename leaves the new content and is
// reported all the same. No temporary file is ever left.
TEST_F(DosFiles, EveryFailedWriteCallLeavesTheTargetWholeAndNoTemporaryFile) {
  const std::string data(10000, 'n');
  struct Action {
    const char* what;
    std::function<APIRET()> run;
  };
  write(native("src"), data, 0600);
  const Action actions[] = {
      {"DosReplaceFile", [&] { return DosReplaceFile(name("dst").c_str(), data.data(), data.size()); }},
      {"DosCopy", [&] { return DosCopy(name("src").c_str(), name("dst").c_str(), DCPY_EXISTING); }},
  };
  for (const Action& a : actions) {
    write(native("dst"), "old", 0600);
    std::vector<std::string> calls;
    DosSetWriteHook(
        {.chunk = 4096, .watch = [&](ULONG, const char* what, const std::string&) { calls.emplace_back(what); }});
    // A run without a fault comes first, to learn the names and the number of the calls that are
    // then made to fail one by one. Chunks of 4096 split the 10000 bytes into 4096, 4096 and 1808.
    ASSERT_EQ(a.run(), NO_ERROR);
    ASSERT_EQ(calls.size(), 9u) << a.what;  // create, three writes, chmod, fsync, close, rename, fsync folder
    for (ULONG k = 1; k <= calls.size(); ++k) {
      for (const auto& [err, rc] : {std::pair{ENOSPC, ERROR_DISK_FULL}, std::pair{EIO, ERROR_WRITE_FAULT}}) {
        SCOPED_TRACE(testing::Message() << a.what << ": call " << k << " (" << calls[k - 1] << ") fails with "
                                        << std::strerror(err));
        // Written anew each round, because a failed flush of the folder leaves the new content
        // behind.
        write(native("dst"), "old", 0600);
        DosSetWriteHook({.at = k, .error = err, .chunk = 4096});
        EXPECT_EQ(a.run(), rc);
        DosSetWriteHook({});
        // The hook counts from 1 and the vector from 0, hence k - 1. Only the ninth call, the
        // flush of the folder, comes after the rename.
        EXPECT_EQ(read(native("dst")), calls[k - 1] == std::string("fsync folder") ? data : "old");
        EXPECT_EQ(listing(), (std::set<std::string>{"src", "dst"}));
      }
    }
  }
}

// What a killed save leaves behind is removed by the next save of the same
// file, and nothing else: not another file's, not a link or a folder of that
// name, not a name of another pattern, not one that a running save holds.
TEST_F(DosFiles, TheNextReplacementRemovesLeftoversOfTheSameTargetOnly) {
  write(native("VOK.LXT"), "old");
  write(native("other"), "other");
  // The 8 characters of the prefix, 241 of the name, a dot and 6 random ones make 256, one more
  // than the 255 bytes a file name may have.
  const std::string long_leaf(241, 'L');  // no room for the name in its temporary files
  write(native(long_leaf), "old");
  for (const char* leftover : {".lexito-VOK.LXT.a1B2c3", ".lexito-VOK.LXT.zzzzzz"}) write(native(leftover), "killed");
  const std::set<std::string> kept = {
      ".lexito-VOK.LXT.a1B2c",    // not six characters
      ".lexito-VOK.LXT.a1B2c34",  // nor here
      ".lexito-VOK.LXT.a1-2c3",   // not of mkostemp
      ".lexito-VOK.LXTxa1B2c3",  ".lexito-VOK.LX.a1B2c3", ".lexito-VOK.a1B2c3", ".lexito-save.a1B2c3",
  };
  for (const std::string& k : kept) write(native(k), "keep");
  // The suffix link12 has six valid characters, as have fold12 and held12, so the name alone would
  // mark these three as leftovers. The kind of file and the lock must save them.
  ASSERT_EQ(symlink(native("other").c_str(), native(".lexito-VOK.LXT.link12").c_str()), 0);
  fs::create_directory(native(".lexito-VOK.LXT.fold12"));
  write(native(".lexito-VOK.LXT.held12"), "held");
  const int held = open(native(".lexito-VOK.LXT.held12").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // A flock lock belongs to the open file, not to the process, so the replacement below meets it
  // as a foreign lock although it runs in the same process.
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // a save that still runs

  EXPECT_EQ(DosReplaceFile(name("VOK.LXT").c_str(), "new", 3), NO_ERROR);
  std::set<std::string> expected = kept;
  expected.insert(
      {"VOK.LXT", "other", long_leaf, ".lexito-VOK.LXT.link12", ".lexito-VOK.LXT.fold12", ".lexito-VOK.LXT.held12"});
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(read(native("other")), "other");
  // This gives up the lock. The file is still expected at the end, since the later saves are for
  // another target.
  close(held);

  // A long name's temporary files carry a hash of it instead.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With at but no error the hook stops the process before that call instead of failing it; call
    // 1 has made the temporary file by then.
    DosSetWriteHook({.at = 2});  // stops after making the temporary file
    DosReplaceFile(name(long_leaf).c_str(), "new", 3);
    // The child is a copy of the test program and must not return into the test runner.
    std::_Exit(0);
  }
  int status = 0;
  // WUNTRACED makes waitpid return for a child that has stopped, not only for one that has ended.
  // The second waitpid, after the kill, collects the ended child.
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  // Taking away the names known before the save leaves just the temporary file of the killed
  // child, whose random part cannot be predicted.
  std::set<std::string> after = listing();
  for (const std::string& n : expected) after.erase(n);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after.begin()->rfind(".lexito-#", 0), 0u) << *after.begin();
  EXPECT_LE(after.begin()->size(), 255u);
  // The lock of the killed process went with it, so this save may remove the leftover, which it
  // has to recognise by the hash.
  EXPECT_EQ(DosReplaceFile(name(long_leaf).c_str(), "new", 3), NO_ERROR);
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(read(native(long_leaf)), "new");
}

// A save killed before each of its calls in turn leaves the old or the new
// content, whole and with the old mode, and the next save cleans up.
TEST_F(DosFiles, AReplacementKilledAtAnyCallLeavesTheOldOrTheNewFileWhole) {
  std::string old_data(20000, 'o'), new_data(30000, 'n');
  // Marks at every 97th byte break up the run of n, so that a chunk missing or out of place would
  // show.
  for (std::size_t i = 0; i < new_data.size(); i += 97) new_data[i] = static_cast<char>(i);
  write(native("VOK.LXT"), old_data, 0604);
  // A first run without a stop counts the calls: 30000 bytes in chunks of 4096 need eight writes,
  // seven full ones and one of 1328 bytes.
  DosSetWriteHook({.chunk = 4096});
  ASSERT_EQ(DosReplaceFile(name("VOK.LXT").c_str(), new_data.data(), new_data.size()), NO_ERROR);
  const ULONG calls = DosWriteCalls();
  DosSetWriteHook({});
  ASSERT_EQ(calls, 14u);  // create, eight writes, chmod, fsync, close, rename, fsync folder
  for (ULONG k = 1; k <= calls; ++k) {
    SCOPED_TRACE(testing::Message() << "killed before call " << k);
    write(native("VOK.LXT"), old_data, 0604);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DosSetWriteHook({.at = k, .chunk = 4096});
      DosReplaceFile(name("VOK.LXT").c_str(), new_data.data(), new_data.size());
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string now = read(native("VOK.LXT"));
    // The child stops before call k, so at k = 13 the rename has not happened yet; only k = 14
    // finds the new content.
    EXPECT_EQ(now, k <= 13 ? old_data : new_data);  // the rename is call 13
    EXPECT_EQ(mode_of(native("VOK.LXT")), 0604u);
    // The file itself and at most one temporary file: none exists before call 1, and after the
    // rename it has become the target.
    EXPECT_LE(listing().size(), 2u);
    EXPECT_EQ(DosReplaceFile(name("VOK.LXT").c_str(), "next", 4), NO_ERROR);
    EXPECT_EQ(listing(), (std::set<std::string>{"VOK.LXT"}));
  }
}

// ---- Reading ----------------------------------------------------------------

// A pipe that a thread fills in pieces, with a signal in between that
// interrupts the waiting read: DosRead comes back with every byte.
TEST(DosRead, GathersPiecesAndTakesUpInterruptedReads) {
  struct sigaction action {
  }, previous{};
  // The handler does nothing but has to be there: an ignored signal would not interrupt the read,
  // and the default action would end the process.
  action.sa_handler = [](int) {};
  action.sa_flags = 0;  // no SA_RESTART: the blocked read fails with EINTR
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    for (const char* piece : {"ab", "cde", "f"}) {
      // The first pause gives the reader time to block, the second lets it deal with the signal
      // before the bytes arrive.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      pthread_kill(reader, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ASSERT_EQ(write(fds[1], piece, std::strlen(piece)), static_cast<ssize_t>(std::strlen(piece)));
    }
    close(fds[1]);
  });
  char buffer[16] = {};
  ULONG got = 99;
  // Five bytes need the first two pieces, so a single read of the pipe, which would give only ab,
  // is not enough.
  EXPECT_EQ(DosRead(fds[0], buffer, 5, &got), NO_ERROR);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(std::string(buffer, got), "abcde");
  // The rest, then the end of the file: fewer bytes than asked for.
  EXPECT_EQ(DosRead(fds[0], buffer, sizeof buffer, &got), NO_ERROR);
  EXPECT_EQ(std::string(buffer, got), "f");
  // Joined before the old handler returns, so that no signal can meet the default action.
  writer.join();
  close(fds[0]);
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(DosRead(-1, buffer, 1, &got), ERROR_ACCESS_DENIED);  // EBADF
  EXPECT_EQ(got, 0u);
}

TEST_F(DosFiles, ReadWholeFileTakesRegularFilesWithinTheLimitOnly) {
  write(native("vier"), "1234");
  write(native("leer"), "");
  fs::create_directory(native("ordner"));
  ASSERT_EQ(mkfifo(native("fifo").c_str(), 0600), 0);  // no writer: must not wait
  struct Case {
    std::string leaf;
    std::size_t max;
    APIRET rc;
    std::string content;
  };
  // The limit is inclusive: four bytes pass with max 4 and overflow with 3, and an empty file
  // passes with 0.
  for (const Case& c :
       {Case{"vier", 4, NO_ERROR, "1234"}, Case{"vier", 3, ERROR_BUFFER_OVERFLOW, ""}, Case{"leer", 0, NO_ERROR, ""},
        Case{"fehlt", 10, ERROR_FILE_NOT_FOUND, ""}, Case{"nirgends/fehlt", 10, ERROR_PATH_NOT_FOUND, ""},
        Case{"ordner", 10, ERROR_ACCESS_DENIED, ""}, Case{"fifo", 10, ERROR_ACCESS_DENIED, ""}}) {
    SCOPED_TRACE(c.leaf + " max " + std::to_string(c.max));
    // Stale text shows that a failed read empties the string instead of leaving it alone.
    std::string content = "old";
    EXPECT_EQ(DosReadWholeFile(name(c.leaf).c_str(), c.max, content), c.rc);
    EXPECT_EQ(content, c.content);
  }
  // Larger than the first guess of its size: read on to its end.
  std::string big(300000, 'x');
  write(native("gross"), big);
  std::string content;
  EXPECT_EQ(DosReadWholeFile(name("gross").c_str(), big.size(), content), NO_ERROR);
  EXPECT_EQ(content, big);
  EXPECT_EQ(DosReadWholeFile(nullptr, 1, content), ERROR_INVALID_PARAMETER);
}

TEST_F(DosFiles, Delete) {
  write(native("VOK.LXT"), "x");
  fs::create_directory(native("folder"));
  EXPECT_EQ(DosDelete(name("VOK.LXT").c_str()), NO_ERROR);
  EXPECT_FALSE(fs::exists(native("VOK.LXT")));
  // The same name again: the file is gone but its folder exists, which gives a different error
  // from a missing folder.
  EXPECT_EQ(DosDelete(name("VOK.LXT").c_str()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(DosDelete(name("nowhere/VOK.LXT").c_str()), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(DosDelete(name("folder").c_str()), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_directory(native("folder")));
  EXPECT_EQ(DosDelete(nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
