// Every writing action of the program, with each of the write calls it makes
// failing in turn, first with a full disk (ENOSPC), then with an I/O error
// (EIO), chosen through the test hook of the file services: the file that
// failed stays as it was, no temporary file is left, the list in memory is
// unchanged, a German error box says what failed and the program goes on.
// One row per writing action; the calls of each are counted in a run without
// a fault first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/base/dosmem.h"
#include "pm/test/driver.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "shell/lexito.h"
#include "store/dbank.h"
#include "exchange/exportdlg.h"
#include "store/filedlg.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "tests/common/program.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using pmtest::MainWindow;

namespace {

// Writes are cut into pieces of 4 KiB, so that a file of 40 entries takes
// three write calls and a failure can hit the first, a middle and the last.
constexpr ULONG kChunk = 4096;
constexpr int kEntries = 40;

// The files a writing action may write, each with the box that says it
// failed; the picture's box names it with its full name.
struct WrittenFile {
  const char* name;
  std::string box;  // code page 850
};

std::vector<WrittenFile> written_files(const fs::path& folder) {
  return {
      {"VOK.LXT", "Datei konnte nicht geschrieben werden - Bitte Backup verwenden!"},
      {"VOK.bak", "Es konnte keine Sicherungskopie angelegt werden!"},
      {"LEXITO.INI", "LEXITO.INI konnte nicht geschlossen werden!"},
      {"VOK.txt", "Exportierte Datei konnte nicht geschlossen werden"},
      {"VOK.png", "Das Bild konnte nicht gespeichert werden:\n" + (folder / "VOK.png").string()},
      {"VOK.kvtml", "Die Datei konnte nicht geschrieben werden!"},
  };
}

// A folder's files by name; nullopt for a file that is not there.
using Contents = std::map<std::string, std::optional<std::string>>;

// The list's entries as they would be written.
std::string list_bytes() {
  std::string out;
  for (const vocrecord* r : testing_common::ListRecords())
    out.append(reinterpret_cast<const char*>(r), VOC_LINK_OFFSET);
  return out;
}

// One write call of an action: what it is and the file it writes.
struct Call {
  std::string what;
  std::string file;
};

}  // namespace

class WriteFaults : public testing_common::InProgram {
 protected:
  // The folder before every run: a file of 40 entries, its backup, a
  // profile with a comment that the program does not write back (so the
  // written profile differs from it) unless there is none, an export and a
  // picture from before.
  void lay_out_old_folder(bool profile) {
    dir_.clear();
    std::string vocab;
    for (int i = 0; i < kEntries; ++i) {
      const std::string word = "wort" + std::to_string(i);
      const vocrecord r = testing_common::MakeRecord({.foreign1 = word.c_str(), .trans1 = "Bedeutung", .ls = 3});
      vocab.append(reinterpret_cast<const char*>(&r), VOC_LINK_OFFSET);
      vocab.append(VOC_FILE_RECORD - VOC_LINK_OFFSET, '\0');
    }
    write("VOK.LXT", vocab);
    write("VOK.bak", "alte Sicherung");
    write("VOK.txt", "alter Export");
    write("VOK.png", "altes Bild");
    write("VOK.kvtml", "alte KVTML-Datei");
    Load_Std_Options();
    ASSERT_EQ(Write_Options(0), 0);
    write("LEXITO.INI", read("LEXITO.INI") + "; von Hand\n");
    if (!profile) fs::remove("LEXITO.INI");
  }

  Contents contents() const {
    Contents c;
    for (const WrittenFile& f : written_files(dir_.path()))
      c[f.name] = fs::exists(f.name) ? std::optional<std::string>(read(f.name)) : std::nullopt;
    return c;
  }
};

TEST_F(WriteFaults, EveryWriteCallOfEveryWritingActionFailsInTurn) {
  struct WritingAction {
    const char* name;
    // Whether the program is started with VOK.LXT, its first entry changed,
    // before the action; the first start, without a profile, is the action
    // itself.
    bool with_file;
    bool ends_program;  // when all is written (a failure of the vocabulary file keeps it running)
    std::function<void(Driver&)> run;
  };
  const fs::path folder = dir_.path();
  const WritingAction actions[] = {
      {"save (Ctrl+S)", true, false,
       [](Driver& d) {
         MainWindow(hwndFrame).key("Ctrl+S");
         d.flush();
       }},
      {"close with saving (Alt+F3)", true, false,
       [](Driver& d) {
         MainWindow(hwndFrame).key("Alt+F3");
         d.flush();
       }},
      {"exit with saving (Alt+X, Ja)", true, true,
       [](Driver& d) {
         d.answer(MBID_YES);
         MainWindow(hwndFrame).key("Alt+X");
         d.flush();
       }},
      {"export (Ctrl+E)", true, false,
       [&](Driver& d) {
         d.chooseFile((folder / "VOK.txt").string());
         MainWindow(hwndFrame).key("Ctrl+E");
         d.flush();
       }},
      {"export for other programs (KVTML)", true, false,
       [&](Driver& d) {
         d.chooseFile((folder / "VOK.kvtml").string(), EXCHANGE_KVTML);
         EXPECT_TRUE(MainWindow(hwndFrame).choose(CMD_EXCHANGE));
         d.flush();
       }},
      {"chart saving (Lernstand, Als Bild speichern)", true, false,
       [&](Driver& d) {
         d.chooseFile((folder / "VOK.png").string());
         d.onDialog(DLG_PROGRESS, [](Dialog& dlg) {
           dlg.click(PROGRESS_SAVE);
           dlg.press(Key::Esc);
         });
         EXPECT_TRUE(MainWindow(hwndFrame).choose(CMD_PROGRESS));
         d.flush();
       }},
      {"profile write (first start)", false, false, [](Driver& d) { start(d, nullptr, false); }},
  };
  const auto start_and_change = [](Driver& d, const WritingAction& a) {
    if (!a.with_file) return;
    start(d, "VOK.LXT", false);
    ASSERT_EQ(voc_index, kEntries);
    head->fremd_vok_1[0] = 'W';
  };

  int faults = 0;
  for (const WritingAction& a : actions) {
    SCOPED_TRACE(a.name);
    // The run without a fault: its calls and what it writes.
    lay_out_old_folder(a.with_file);
    const Contents old_files = contents();
    const std::set<std::string> old_names = listing();
    std::vector<Call> calls;
    Contents new_files;
    {
      Driver driver;
      start_and_change(driver, a);
      DosSetWriteHook({.chunk = kChunk, .watch = [&](ULONG, const char* what, const std::string& target) {
                         calls.push_back({what, fs::path(target).filename().string()});
                       }});
      a.run(driver);
      DosSetWriteHook({});
      for (const auto& b : driver.boxes())
        EXPECT_EQ(b.text.find("konnte nicht"), std::string::npos) << "without a fault: " << b.text;
      new_files = contents();
      end_program();
    }
    ASSERT_FALSE(calls.empty());
    std::set<std::string> names = old_names;
    for (const auto& [name, content] : new_files)
      if (content) names.insert(name);

    for (ULONG k = 1; k <= calls.size(); ++k) {
      const Call& failed = calls[k - 1];
      for (const int err : {ENOSPC, EIO}) {
        SCOPED_TRACE(testing::Message() << "call " << k << " of " << calls.size() << ": " << failed.what << " "
                                        << failed.file << " fails with " << (err == EIO ? "EIO" : "ENOSPC"));
        lay_out_old_folder(a.with_file);
        Driver driver;
        start_and_change(driver, a);
        const std::string list = list_bytes();
        const std::size_t boxes = driver.boxes().size();
        DosSetWriteHook({.at = k, .error = err, .chunk = kChunk});
        a.run(driver);
        DosSetWriteHook({});
        ++faults;

        // The file that failed is as it was; after its rename, only the
        // flush of the folder can fail, and the new content stands. Every
        // other file is old or new, whole.
        const Contents now = contents();
        for (const auto& [name, content] : now) {
          SCOPED_TRACE(name);
          if (name == failed.file) {
            EXPECT_EQ(content, failed.what == "fsync folder" ? new_files[name] : old_files.at(name));
          } else {
            EXPECT_TRUE(content == old_files.at(name) || content == new_files[name]);
          }
        }
        const std::set<std::string> now_names = listing();
        EXPECT_TRUE(std::includes(names.begin(), names.end(), now_names.begin(), now_names.end()))
            << "no temporary file is left: " << testing::PrintToString(now_names);

        // A German box says what failed.
        std::string box;
        for (const WrittenFile& f : written_files(folder))
          if (failed.file == f.name) box = f.box;
        std::vector<std::string> shown;
        for (std::size_t i = boxes; i < driver.boxes().size(); ++i) shown.push_back(driver.boxes()[i].text);
        EXPECT_NE(std::find(shown.begin(), shown.end(), box), shown.end())
            << "boxes: " << testing::PrintToString(shown);

        // The list stays and the program goes on. When the vocabulary file
        // was written and only another file failed, a close or an end goes
        // on as designed.
        if (failed.file == "VOK.LXT") {
          EXPECT_EQ(is_file_active, 1);
          EXPECT_NE(Memory, nullptr);
        }
        if (Memory != nullptr && is_file_active) {
          EXPECT_TRUE(list_bytes() == list) << "the list was changed";
        }
        if (!a.ends_program) {
          EXPECT_NE(Memory, nullptr) << "the program went on";
        }
        end_program();
      }
    }
    std::printf("%s: %zu write calls, each failed with ENOSPC and with EIO\n", a.name, calls.size());
  }
  std::printf("%d faults injected\n", faults);
}
