// Hostile files and names where the running program takes them in: a
// vocabulary file named on the command line, LEXITO.INI at the start and
// a word list to import that is a pipe, a device, a folder, a loop of links,
// unreadable or larger than its limit is refused with its German box and
// nothing waits; a name on the command line that is no UTF-8 or does not
// fit the name buffer is refused; a LEXITO.INI that another program damages
// while the program runs is read again only when the program writes it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/prf.h"
#include "pm/test/driver.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "exchange/import.h"
#include "store/vocfile.h"
#include "tests/common/program.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using pmtest::MainWindow;

namespace {

std::vector<std::string> box_texts(const Driver& d) {
  std::vector<std::string> out;
  for (const auto& b : d.boxes()) out.push_back(cp850::to_utf8(b.text));
  return out;
}

void write(const char* name, std::string_view bytes) { testing_common::TempDir::write(name, bytes); }

// A file of size bytes that takes no room on the disk.
void sparse(const char* name, unsigned long long size) {
  write(name, "");
  fs::resize_file(name, size);
}

// Each kind of file that is no file to read, made under a name; the file
// too large for its reader is made by each reader's row.
struct Hostile {
  const char* kind;
  std::function<void(const char* name)> make;
};

const std::vector<Hostile>& hostile_kinds() {
  static const std::vector<Hostile> kinds = {
      {"a pipe without a writer", [](const char* n) { ASSERT_EQ(mkfifo(n, 0600), 0); }},
      {"the device /dev/zero", [](const char* n) { fs::create_symlink("/dev/zero", n); }},
      {"the device /dev/null", [](const char* n) { fs::create_symlink("/dev/null", n); }},
      {"a folder", [](const char* n) { fs::create_directory(n); }},
      {"a loop of links",
       [](const char* n) {
         fs::create_symlink(std::string(n) + ".2", n);
         fs::create_symlink(n, std::string(n) + ".2");
       }},
      {"a file nobody may read",
       [](const char* n) {
         write(n, "casa\tdas Haus\n");
         ASSERT_EQ(chmod(n, 0), 0);
       }},
  };
  return kinds;
}

bool root() { return geteuid() == 0; }

}  // namespace

class HostileInput : public testing_common::InProgram {};

// Each reader with each hostile kind of file; the kinds in a table, the
// readers in a table, every pair through the program.
TEST_F(HostileInput, EveryReaderRefusesWhatIsNoFileToReadWithItsBoxAndNothingWaits) {
  struct Reader {
    const char* name;
    const char* file;  // the name the hostile file gets
    unsigned long long too_large;
    // What the user does; the program is not started yet.
    std::function<void(Driver&)> run;
    // The boxes for a file that cannot be read, and for one too large.
    std::vector<std::string> refused, refused_too_large;
  };
  const std::string cannot_open = "Datei konnte nicht geöffnet werden!";
  const Reader readers[] = {
      {"vocabulary file on the command line",
       "VOK.LXT",
       8ull << 30,
       [](Driver& d) { start(d, "VOK.LXT"); },
       {cannot_open},
       {"Die Datei hat mehr als 3000 Vokabeln und kann nicht geöffnet werden!"}},
      {"LEXITO.INI at the start",
       "LEXITO.INI",
       PRF_MAX_FILE + 1ull,
       [](Driver& d) { start(d, nullptr, false); },
       {"Die Parameterdatei konnte nicht gelesen werden - Lege neue Datei an.",
        "LEXITO.INI konnte nicht geöffnet werden!"},
       // Too large to be a profile: read as one without a key and written anew.
       {"Die Parameterdatei konnte nicht gelesen werden - Lege neue Datei an."}},
      {"word list to import",
       "liste.txt",
       8ull << 30,
       [](Driver& d) {
         write("VOK.LXT", std::string(VOC_FILE_RECORD, '\0'));
         start(d, "VOK.LXT");
         d.chooseFile("liste.txt");
         EXPECT_TRUE(MainWindow(hwndFrame).choose(CMD_IMPORT));
         d.flush();
         EXPECT_EQ(voc_index, 1);
       },
       {"Die Datei konnte nicht gelesen werden!"},
       {"Die Datei ist zu groß für den Import (höchstens 2 MB)!"}},
  };
  for (const Reader& r : readers) {
    std::vector<Hostile> kinds = hostile_kinds();
    kinds.push_back({"a file too large", [&](const char* n) { sparse(n, r.too_large); }});
    for (const Hostile& h : kinds) {
      SCOPED_TRACE(testing::Message() << r.name << ": " << h.kind);
      const bool unreadable = std::string(h.kind) == "a file nobody may read";
      if (unreadable && root()) continue;  // root reads it: nothing to refuse
      dir_.clear();
      h.make(r.file);
      const bool profile = std::string(r.file) == "LEXITO.INI";
      if (!profile) {
        Load_Std_Options();
        ASSERT_EQ(Write_Options(0), 0);
      }
      Driver driver;
      r.run(driver);
      std::vector<std::string> expected = std::string(h.kind) == "a file too large" ? r.refused_too_large : r.refused;
      // Where the profile cannot even be opened, the program finds none.
      if (profile && (std::string(h.kind) == "a loop of links" || unreadable))
        expected = {"Es existiert noch keine Parameterdatei - Lege neue Datei an.",
                    "LEXITO.INI konnte nicht geöffnet werden!"};
      EXPECT_EQ(box_texts(driver), expected);
      ASSERT_NE(hwndFrame, 0u) << "the program runs on";
      if (std::string(r.file) == "VOK.LXT") {
        EXPECT_EQ(is_file_active, 0);
      }
      end_program();
    }
  }
}

TEST_F(HostileInput, ACommandLineNameThatIsNoUtf8OrTooLongIsRefused) {
  struct Case {
    const char* what;
    std::string name;
    std::string box;
  };
  const std::string fitting(CURRENT_FILE_SIZE - 1 - 4, 'n');
  const Case cases[] = {
      {"a byte that starts no UTF-8 character", "VOK\xff.LXT",
       "Der Dateiname enthält Zeichen, die das Programm nicht darstellen kann!"},
      {"a character cut off", "VOK\xc3.LXT", "Der Dateiname enthält Zeichen, die das Programm nicht darstellen kann!"},
      {"a character beyond code page 850", "VOK\xe2\x82\xac.LXT",
       "Der Dateiname enthält Zeichen, die das Programm nicht darstellen kann!"},
      {"one byte too long for the name buffer", fitting + "x.LXT",
       "Der Dateiname ist zu lang (höchstens " + std::to_string(CURRENT_FILE_SIZE - 1) + " Zeichen)!"},
      // Fits the buffer; the file system has no such name.
      {"as long as the name buffer takes", fitting + ".LXT", "Datei konnte nicht geöffnet werden!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver driver;
    start(driver, c.name.c_str());
    EXPECT_EQ(box_texts(driver), std::vector<std::string>{c.box});
    EXPECT_EQ(is_file_active, 0);
    end_program();
  }
  // Umlauts in UTF-8 are what a file system gives: taken.
  write("Übung.LXT", std::string(VOC_FILE_RECORD, '\0'));
  Driver driver;
  start(driver, "Übung.LXT");
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_EQ(is_file_active, 1);
  EXPECT_STREQ(Current_File_Only, "Übung.LXT"_cp);
}

// Another program rewrites LEXITO.INI while Lexitorium runs. The program
// reads it at its start only, and again when it writes it: the options in
// memory stay as they were read, and a write puts every key of ours back
// over whatever stands there. Where the file is no file any more, the write
// says so and nothing waits.
TEST_F(HostileInput, ALexitoIniChangedWhileTheProgramRunsIsReadOnlyWhereTheProgramWritesIt) {
  write("VOK.LXT", std::string(3 * VOC_FILE_RECORD, '\0'));
  Load_Std_Options();
  lexitorium_options.qo.anz_abfragen = 17;
  due_options.anz_abfragen = 12;
  ASSERT_EQ(Write_Options(0), 0);
  {
    Driver driver;
    start(driver, "VOK.LXT", false);
    ASSERT_EQ(is_file_active, 1);
    ASSERT_TRUE(driver.boxes().empty());
    MainWindow win(hwndFrame);

    struct Change {
      const char* what;
      std::function<void()> make;
      bool writable;  // whether the program can write its profile over it
    };
    std::string junk;
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 256);
    const Change changes[] = {
        {"bytes of no text", [&] { write("LEXITO.INI", junk); }, true},
        {"our keys with damaged values",
         [] {
           write("LEXITO.INI",
                 "[QueryOptions]\nAnzahlAbfragen = 99 99 99\nLS1 = zz\n[DueOptions]\nHoechstens = FF FF\n"
                 "Intervall1 = \"Text\"\n[PrintOptions]\nSortierFolge = \"nicht geschlossen\n");
         },
         true},
        {"empty", [] { write("LEXITO.INI", ""); }, true},
        {"too large", [] { sparse("LEXITO.INI", PRF_MAX_FILE + 1ull); }, true},
        {"a folder",
         [] {
           fs::remove("LEXITO.INI");
           fs::create_directory("LEXITO.INI");
         },
         false},
        {"a pipe",
         [] {
           fs::remove_all("LEXITO.INI");
           ASSERT_EQ(mkfifo("LEXITO.INI", 0600), 0);
         },
         false},
    };
    for (const Change& c : changes) {
      SCOPED_TRACE(c.what);
      c.make();
      // The dialogs that show stored options show them as read at the start.
      driver.onDialog(DLG_QUERY, [](Dialog& d) {
        EXPECT_EQ(d.text(QUERY_COUNT), "17");
        d.press(Key::Esc);
      });
      win.key("F5");
      driver.flush();
      EXPECT_EQ(lexitorium_options.qo.anz_abfragen, 17);
      EXPECT_EQ(due_options.anz_abfragen, 12);

      // Saving writes the profile: ours again, or a box where it cannot be.
      const std::size_t boxes = driver.boxes().size();
      win.key("Ctrl+S");
      driver.flush();
      EXPECT_EQ(is_file_active, 1);
      if (c.writable) {
        EXPECT_EQ(driver.boxes().size(), boxes);
        const LEXITORIUM_OPTIONS kept = lexitorium_options;
        const Due_Options kept_due = due_options;
        Load_Std_Options();
        EXPECT_EQ(Read_Options(0), OPTIONS_READ);
        EXPECT_EQ(lexitorium_options.qo.anz_abfragen, 17);
        EXPECT_EQ(due_options.anz_abfragen, 12);
        EXPECT_EQ(std::memcmp(&kept, &lexitorium_options, sizeof kept), 0);
        lexitorium_options = kept;
        due_options = kept_due;
      } else {
        ASSERT_EQ(driver.boxes().size(), boxes + 1);
        EXPECT_EQ(driver.boxes().back().text, "LEXITO.INI konnte nicht geöffnet werden!"_cp);
      }
    }
    end_program();
  }

  // At the next start damaged values fall back as designed: a number key
  // that cannot be read is 0 with its box, a due value takes its default.
  fs::remove_all("LEXITO.INI");
  Load_Std_Options();
  ASSERT_EQ(Write_Options(0), 0);
  std::string ini = testing_common::TempDir::read("LEXITO.INI");
  const auto damage = [&](const std::string& key) {
    const std::size_t at = ini.find("\n" + key + " =");
    ASSERT_NE(at, std::string::npos) << key;
    ini.insert(ini.find('\n', at + 1), " zz");
  };
  damage("AnzahlAbfragen");
  damage("Hoechstens");
  write("LEXITO.INI", ini);
  due_options.anz_abfragen = 77;
  Driver again;
  start(again, "VOK.LXT", false);
  EXPECT_EQ(box_texts(again), std::vector<std::string>{"LEXITO.INI: AnzahlAbfragen konnte nicht gelesen werden!"});
  EXPECT_EQ(lexitorium_options.qo.anz_abfragen, 0);
  EXPECT_EQ(due_options.anz_abfragen, DUE_COUNT_DEFAULT);
  EXPECT_EQ(lexitorium_options.qo.LS1, 1);
}
