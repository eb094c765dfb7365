/*
 * Drives loading, saving, creating and backing up of vocabulary files against real files in a
 * temporary folder. The calls under test take their file from the globals Current_File and
 * Current_File_Only and keep the entries in a linked list reached through head, so most tests run
 * the same path: use() sets the names, TempDir writes raw bytes, Read_Record builds the list,
 * Write_File_To_Disk stores it, and the bytes are read back and compared. The state checked along
 * the way is voc_index, is_file_active and the messages captured by the base fixture. Current_File
 * must be set before any of these calls, and Extract_Filename must follow it.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "store/vocfile.h"
#include "tests/common/tempdir.h"
#include "tests/store/fixture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

using testing_common::TempDir;

// One record as it stands in a file: texts with junk behind their NUL,
// every number field set, the link slot zero.
Bytes record_bytes(int k) {
  // The seed depends on k alone, so two calls with the same k give identical bytes. Tests rely on
  // this when they compare a file with a second file_of() of the same size.
  std::mt19937 rng(static_cast<unsigned>(k) + 1);
  Bytes b(VOC_FILE_RECORD, '\0');
  for (int f = 0; f < 6; ++f) {
    // The junk has to go in before the text. The copy below then overwrites only the front of the
    // slot, and what stays behind the NUL shows whether a load and save keeps those bytes too.
    for (std::size_t i = 0; i < VOC_TEXT; ++i) b[f * VOC_TEXT + i] = static_cast<char>(rng());
    // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about
    // a literal concatenated in front of a temporary string.
    std::string text = "w";
    text += std::to_string(k);
    text += 'f';
    text += std::to_string(f);
    text += "\x84\x94\x81\xe1";
    // The + 1 copies the terminating NUL as well. For k = 12 and f = 3 the text is "w12f3" plus
    // four bytes above 0x7f, so 10 bytes are copied into the slot.
    std::memcpy(&b[f * VOC_TEXT], text.c_str(), text.size() + 1);
  }
  // The number fields start at 240, behind six texts of 40 bytes. The loop stops at the link slot,
  // which keeps the zeros of the constructor; a saved record can equal this one only because
  // saving writes zeros there.
  for (std::size_t i = 240; i < VOC_LINK_OFFSET; ++i) b[i] = static_cast<char>(rng());
  return b;
}

// Records follow one another with no header, so the size is n * VOC_FILE_RECORD and n = 0 gives an
// empty file.
Bytes file_of(int n) {
  Bytes b;
  for (int k = 0; k < n; ++k) b += record_bytes(k);
  return b;
}

}  // namespace

// Files of each test go to a folder of its own.
class VocFile : public StoreTest {
 protected:
  // is_file_active is a global that outlives a single test, so it is cleared here; a 1 seen later
  // must come from the load under test.
  void SetUp() override {
    StoreTest::SetUp();
    is_file_active = 0;
  }
  // Points Current_File at a file of the test folder.
  fs::path use(const std::string& name) {
    // An empty name yields the folder itself. Only the globals are set; no file is created, so a
    // test decides for itself whether the file exists.
    const fs::path p = dir_ / name;
    std::snprintf(Current_File, sizeof Current_File, "%s", p.c_str());
    Extract_Filename();
    return p;
  }
  TempDir dir_;
};

TEST_F(VocFile, LoadsWholeAndPartialRecordsAndWritesThemBack) {
  struct {
    int records;
    std::size_t extra;  // bytes of a final partial record
    LONG entries;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {5, 0, 5}, {3, 100, 4}, {0, 1, 1}, {1, 271, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.records << " records + " << c.extra << " bytes");
    // The cases share one fixture, so the pool is given back and reserved anew to keep entries of
    // one case out of the next.
    Release_Pool();
    EXPECT_EQ(Reserve_Pool(), 0);
    const fs::path p = use("VOK.LXT");
    // Whole records use the numbers 0 to 4 at most, so number 99 makes the partial record distinct
    // from them. With 3 records and 100 extra bytes the list must get 4 entries.
    Bytes content = file_of(c.records) + record_bytes(99).substr(0, c.extra);
    TempDir::write(p, content);
    Read_Record();
    EXPECT_EQ(is_file_active, 1);
    EXPECT_EQ(voc_index, c.entries);
    // With an unexpected count the list can't be trusted to have a head, so the case ends here
    // while the remaining cases still run.
    if (voc_index != c.entries) continue;
    if (c.entries > 0) {
      ExpectWellFormed();
      // c_str() ends at the first NUL, which reduces the whole content to its first text. In the
      // case of one single byte that text is just "w".
      EXPECT_STREQ(head->fremd_vok_1, content.c_str());  // the first text of the file
    }
    EXPECT_EQ(Write_File_To_Disk(), 0);
    // Byte for byte, with the partial record completed by zeros.
    content.resize(static_cast<std::size_t>(c.entries) * VOC_FILE_RECORD, '\0');
    EXPECT_EQ(TempDir::read(p), content);
  }
  EXPECT_TRUE(captured_messages().empty());
}

TEST_F(VocFile, LinkSlotIsIgnoredOnReadAndWrittenAsZero) {
  Bytes content = file_of(2);
  // Non-zero links in the file would lead nowhere if they were taken over as pointers; the check
  // for a well-formed list after loading shows that the links are built anew.
  for (std::size_t i = VOC_LINK_OFFSET; i < VOC_FILE_RECORD; ++i) content[i] = '\x7f';
  const fs::path p = use("L.LXT");
  TempDir::write(p, content);
  Read_Record();
  ASSERT_EQ(voc_index, 2);
  ExpectWellFormed();
  ASSERT_EQ(Write_File_To_Disk(), 0);
  const Bytes back = TempDir::read(p);
  EXPECT_EQ(back.substr(VOC_LINK_OFFSET, 4), Bytes(4, '\0'));
  EXPECT_EQ(back.substr(0, VOC_LINK_OFFSET), content.substr(0, VOC_LINK_OFFSET));
}

TEST_F(VocFile, UnterminatedTextIsCutTo39Characters) {
  // No text slot contains a NUL here, so the reader has to set one itself: 40 bytes hold 39
  // characters and the terminator.
  Bytes content(VOC_FILE_RECORD, 'A');
  const fs::path p = use("X.LXT");
  TempDir::write(p, content);
  Read_Record();
  ASSERT_EQ(voc_index, 1);
  EXPECT_EQ(std::strlen(head->fremd_vok_1), 39u);
  EXPECT_EQ(std::strlen(head->trans_4), 39u);
}

TEST_F(VocFile, FilesThatCannotBeOpenedLeaveNoFileActive) {
  for (const char* name : {"fehlt.LXT", ""}) {
    SCOPED_TRACE(*name ? name : "the folder");
    use(name);  // a missing file, and the folder itself
    Read_Record();
    EXPECT_EQ(is_file_active, 0);
    EXPECT_EQ(voc_index, 0);
  }
  // Messages add up over both passes, hence two copies of the same text.
  EXPECT_EQ(captured_messages(), std::vector<std::string>(2, "Datei konnte nicht geöffnet werden!"_cp));
}

TEST_F(VocFile, TooLargeFileIsRefusedWholeAndThePoolStaysUsable) {
  const fs::path big = use("GROSS.LXT");
  TempDir::write(big, file_of(VOC_MAX + 1));
  Read_Record();
  EXPECT_EQ(captured_messages(),
            std::vector<std::string>{"Die Datei hat mehr als 3000 Vokabeln und kann nicht geöffnet werden!"_cp});
  EXPECT_EQ(is_file_active, 0);
  EXPECT_EQ(voc_index, 0);
  EXPECT_EQ(TempDir::read(big).size(), (VOC_MAX + 1) * VOC_FILE_RECORD);

  // Every block came back: the largest file that fits still loads.
  const fs::path full = use("VOLL.LXT");
  // The pool is not reserved again in between, so blocks kept by the refused load would make this
  // one fall short.
  TempDir::write(full, file_of(VOC_MAX));
  Read_Record();
  EXPECT_EQ(voc_index, VOC_MAX);
  EXPECT_EQ(is_file_active, 1);
}

TEST_F(VocFile, ThreeThousandEntriesLoadSortAndSave) {
  const fs::path p = use("GROSS.LXT");
  const Bytes content = file_of(VOC_MAX);
  TempDir::write(p, content);
  Read_Record();
  ASSERT_EQ(voc_index, VOC_MAX);
  using Sort = vocrecord* (*)(vocrecord*);
  const std::pair<const char*, Sort> sorts[] = {{"learning stage", mergesort_ls},
                                                {"alphabetical", mergesort_al},
                                                {"knowledge", mergesort_wi},
                                                {"entry date", mergesort_ed},
                                                {"last query", mergesort_ld}};
  for (const auto& [name, sort] : sorts) {
    SCOPED_TRACE(name);
    Get_schluss();
    // A sort may bring another entry to the front, so head has to take its result; Get_z follows
    // because the last entry may have changed as well.
    head = sort(head);
    Get_z();
    ExpectWellFormed();
  }
  ASSERT_EQ(Write_File_To_Disk(), 0);
  const Bytes back = TempDir::read(p);
  ASSERT_EQ(back.size(), content.size());
  // The same records, in the order the last sort left.
  std::vector<Bytes> a, b;
  for (std::size_t i = 0; i < content.size(); i += VOC_FILE_RECORD) {
    a.push_back(content.substr(i, VOC_FILE_RECORD));
    b.push_back(back.substr(i, VOC_FILE_RECORD));
  }
  // Sorting both sides takes the order out of the comparison, while a lost, doubled or altered
  // record still shows.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST_F(VocFile, FailedWriteLeavesOldFileAndListWhole) {
  const fs::path p = use("ALT.LXT");
  const Bytes old = file_of(3);
  TempDir::write(p, old);
  Read_Record();
  ASSERT_EQ(voc_index, 3);
  for (int i = 0; i < 40; ++i) add("neu");  // the new list is larger than the old file

  // A file-size limit below the new size makes the write fail, even as root.
  const auto write_over_the_limit = [limit = old.size() + 100] {
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write return an error
    // that the code under test can handle.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fsize{limit, limit};
    setrlimit(RLIMIT_FSIZE, &fsize);
    const bool failed = Write_File_To_Disk() == 1;
    const std::vector<std::string> expected{"Datei konnte nicht geschrieben werden - Bitte Backup verwenden!"_cp};
    const bool told = captured_messages() == expected;
    // 3 loaded and 40 added entries make 43; the last one must still be "neu" and its link must
    // still lead to schluss.
    const bool list_whole = voc_index == 43 && ListWords().back() == "neu" && z->next == schluss;
    // The checks run in a child process, whose memory the parent can't see, so the three results
    // travel back as the exit code.
    std::_Exit(failed && told && list_whole ? 0 : 1);
  };
  // EXPECT_EXIT runs the lambda in a child process, which keeps the file-size limit and the
  // ignored signal away from the other tests.
  EXPECT_EXIT(write_over_the_limit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(TempDir::read(p), old);
  // No temporary file is left behind.
  EXPECT_EQ(dir_.listing(), std::set<std::string>{"ALT.LXT"});
}

TEST_F(VocFile, SaveKeepsPermissionsAndLinks) {
  const fs::path p = use("P.LXT");
  TempDir::write(p, file_of(1));
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Read_Record();
  add("neu");
  ASSERT_EQ(Write_File_To_Disk(), 0);
  EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(TempDir::read(p).size(), 2 * VOC_FILE_RECORD);

  const fs::path link = dir_ / "LINK.LXT";
  fs::create_symlink(p, link);
  // Only the name changes; the list stays in memory. Saving through the link must therefore write
  // 1 + 1 + 1 = 3 records into P.LXT and leave the link a link.
  use("LINK.LXT");
  add("noch");
  ASSERT_EQ(Write_File_To_Disk(), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(TempDir::read(p).size(), 3 * VOC_FILE_RECORD);
}

TEST_F(VocFile, WriteWithoutListGivesEmptyFile) {
  const fs::path p = use("LEER.LXT");
  TempDir::write(p, file_of(2));
  voc_index = 0;
  ASSERT_EQ(Write_File_To_Disk(), 0);
  EXPECT_EQ(TempDir::read(p), "");
}

TEST_F(VocFile, CreateFileNeverReplacesAFile) {
  const fs::path p = use("NEU.LXT");
  // The 5 is a marker: CreateFile must reset the count to 0 both when it succeeds and, further
  // down, when it refuses.
  voc_index = 5;
  EXPECT_EQ(CreateFile(Current_File), 0);
  EXPECT_EQ(voc_index, 0);
  EXPECT_TRUE(fs::exists(p));
  EXPECT_EQ(fs::file_size(p), 0u);

  TempDir::write(p, "keep");
  voc_index = 5;
  EXPECT_EQ(CreateFile(Current_File), 1);
  EXPECT_EQ(voc_index, 0);
  EXPECT_EQ(TempDir::read(p), "keep");
}

// The literals are split behind \x9a because the b that follows would otherwise be read as a
// further hex digit.
TEST_F(VocFile, NamesInCodePage850AndLongNames) {
  // The name is program text; on disk it is UTF-8.
  use("\x9a"
      "bung.LXT");
  EXPECT_EQ(CreateFile(Current_File), 0);
  EXPECT_TRUE(fs::exists(dir_ / "Übung.LXT"));
  EXPECT_STREQ(Current_File_Only,
               "\x9a"
               "bung.LXT");

  // The longest name part the file system takes works; a longer one fails
  // instead of being cut.
  const std::string longest(255 - 4, 'n');
  // 251 letters and ".LXT" make 255 bytes; the x added further down makes it 256.
  const fs::path p = use(longest + ".LXT");
  EXPECT_EQ(CreateFile(Current_File), 0);
  add("a");
  EXPECT_EQ(Write_File_To_Disk(), 0);
  EXPECT_EQ(fs::file_size(p), VOC_FILE_RECORD);
  EXPECT_EQ(std::strlen(Current_File_Only), 255u);
  use(longest + "x.LXT");
  EXPECT_EQ(CreateFile(Current_File), 1);
  EXPECT_EQ(std::strlen(Current_File_Only), 256u);
}

TEST(ExtractFilename, TakesThePartBehindTheLastSlash) {
  struct {
    const char *path, *part;
  } cases[] = {
      {"/home/anna/VOK/SPANISCH.LXT", "SPANISCH.LXT"},
      {"SPANISCH.LXT", "SPANISCH.LXT"},
      {"VOK/a.b.LXT", "a.b.LXT"},
      {"C:\\VOK\\X.LXT", "C:\\VOK\\X.LXT"},  // a backslash is an ordinary character here
      {"/dir/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::strcpy(Current_File, c.path);
    Extract_Filename();
    EXPECT_STREQ(Current_File_Only, c.part);
  }
}

TEST_F(VocFile, BackupCopiesTheFileBesideIt) {
  struct {
    const char *name, *backup;
  } cases[] = {{"SPANISCH.LXT", "SPANISCH.bak"}, {"a.b.LXT", "a.b.bak"}, {"ABC", "ABC.bak"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = use(c.name);
    // A backup already exists in each case, so the copy has to replace it. The last extension is
    // exchanged, and a name without a dot gets .bak appended.
    TempDir::write(dir_ / c.backup, "older backup");
    TempDir::write(p, file_of(2));
    EXPECT_EQ(make_backup(), 0);
    EXPECT_EQ(TempDir::read(dir_ / c.backup), file_of(2));
  }
  EXPECT_TRUE(captured_messages().empty());
}

TEST_F(VocFile, BackupOfARelativeName) {
  const fs::path cwd = fs::current_path();
  // The working folder belongs to the whole process, so it is put back at the end. use() can't
  // serve here, as it puts the folder in front of the name.
  fs::current_path(dir_.path());
  std::strcpy(Current_File, "REL.LXT");
  Extract_Filename();
  TempDir::write("REL.LXT", "x");
  EXPECT_EQ(make_backup(), 0);
  EXPECT_EQ(TempDir::read("REL.bak"), "x");
  fs::current_path(cwd);
}

TEST_F(VocFile, BackupFailuresAreReported) {
  use("FEHLT.LXT");
  EXPECT_EQ(make_backup(), 1);
  // A name part whose backup name does not fit the name buffer.
  std::memset(Current_File_Only, 'n', CURRENT_FILE_SIZE - 1);
  Current_File_Only[CURRENT_FILE_SIZE - 1] = '\0';
  EXPECT_EQ(make_backup(), 1);
  EXPECT_EQ(captured_messages(), (std::vector<std::string>{"Es konnte keine Sicherungskopie angelegt werden!",
                                                           "Return Code != 0, DosEditName(), *.BAK"}));
}
