// The real file dialog worked by keys: names and full paths typed into
// "Dateiname:" at a person's pace or quickly, with the completer's list
// showing, and entries of that list chosen with the arrow keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "pm/test/driver.h"
#include "pm/win/stddlg.h"
#include "tests/common/tempdir.h"

namespace fs = std::filesystem;
using pmtest::Driver;
using pmtest::FileDialog;

namespace {

// The folder shown is Vokabeln, beside Vokabeln-alt, whose name begins
// with its name, and Andere.
class RealFileDialog : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"Vokabeln", "Vokabeln-alt", "Andere"}) fs::create_directory(dir_ / folder);
    for (const char* file : {"Vokabeln/englisch.LXT", "Vokabeln-alt/alt.LXT", "Andere/latein.LXT"})
      std::ofstream(dir_ / file) << "x";
    old_ = fs::current_path();
    fs::current_path(dir_ / "Vokabeln");
  }
  void TearDown() override { fs::current_path(old_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Runs the dialog with the script as its user: the name chosen, or none
  // when it was cancelled.
  std::optional<std::string> run(pmtest::FileScript script, bool open = true) {
    driver_.useFileDialog(std::move(script));
    FILEDLG fd{};
    fd.fl = open ? FDS_OPEN_DIALOG : FDS_SAVEAS_DIALOG;
    fd.pszTitle = "Vokabeldatei laden";
    static const PCSZ filters[] = {"Vokabeldateien (*.LXT)", nullptr};
    fd.papszFilters = filters;
    std::strcpy(fd.szFullFile, "*.LXT");
    EXPECT_NE(WinFileDlg(HWND_DESKTOP, HWND_DESKTOP, &fd), 0u);
    if (fd.lReturn != DID_OK) return std::nullopt;
    return std::string(fd.szFullFile);
  }

  testing_common::TempDir dir_;
  fs::path old_;
  Driver driver_;
};

TEST_F(RealFileDialog, EnterTakesTheTypedNameOrPath) {
  const struct {
    const char* what;
    std::string typed;
    std::string opened;
  } cases[] = {
      {"a bare name", "englisch.LXT", path("Vokabeln/englisch.LXT")},
      {"a path into the folder shown", path("Vokabeln/englisch.LXT"), path("Vokabeln/englisch.LXT")},
      {"a path into another folder", path("Andere/latein.LXT"), path("Andere/latein.LXT")},
      {"a path into the sibling", path("Vokabeln-alt/alt.LXT"), path("Vokabeln-alt/alt.LXT")},
  };
  for (const auto& c : cases) {
    for (int msPerKey : {0, 40}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(msPerKey) + " ms a key");
      bool listShown = false;
      const std::optional<std::string> opened = run([&](FileDialog& d) {
        d.type(c.typed, msPerKey);
        listShown = d.listShown();
        d.press("Enter");
      });
      EXPECT_EQ(opened, c.opened);
      // Typed slowly enough, the completer's list is up when Enter comes.
      if (msPerKey > 0) {
        EXPECT_TRUE(listShown);
      }
    }
  }
}

TEST_F(RealFileDialog, SaveAsTakesAFullPathOfANewFile) {
  EXPECT_EQ(run(
                [&](FileDialog& d) {
                  d.type(path("Vokabeln/neu.LXT"), 40);
                  d.press("Enter");
                },
                false),
            path("Vokabeln/neu.LXT"));
}

TEST_F(RealFileDialog, APathToAFolderOpensIt) {
  EXPECT_EQ(run([&](FileDialog& d) {
              d.type(path("Andere"), 40);
              d.press("Enter");
              EXPECT_TRUE(d.open());
              EXPECT_EQ(d.folder(), path("Andere"));
              EXPECT_EQ(d.name(), "");
              d.type("latein.LXT");
              d.press("Enter");
            }),
            path("Andere/latein.LXT"));
}

TEST_F(RealFileDialog, AMissingFileGetsTheDialogsAnswer) {
  EXPECT_EQ(run([&](FileDialog& d) {
              d.type(path("Vokabeln/fehlt.LXT"), 40);
              d.press("Enter");
              ASSERT_EQ(d.boxes().size(), 1u);
              EXPECT_NE(d.boxes()[0].find("fehlt.LXT"), std::string::npos) << d.boxes()[0];
              EXPECT_TRUE(d.open());
              d.press("Esc");
            }),
            std::nullopt);
}

// Moves down the list of completions until the field shows the entry of
// that name, as a person who watches the field does: the dialog looks up
// the folder of an entry chosen, and a folder it has looked up makes its
// list start over, now and then before the next key.
bool Choose(FileDialog& d, const std::string& name) {
  for (int key = 0; key < 6; ++key) {
    if (d.name() == name && d.listShown()) {
      d.pause(300);
      if (d.name() == name && d.listShown()) return true;
    }
    d.press("Down");
  }
  return false;
}

// The list offers the folder shown and its sibling; the arrow keys choose
// one and Enter puts its path into the field, where a second Enter opens it.
TEST_F(RealFileDialog, AnEntryOfTheListChosenWithTheArrowKeysFillsTheField) {
  EXPECT_EQ(run([&](FileDialog& d) {
              d.type(path("Vok"), 40);
              ASSERT_TRUE(d.listShown());
              EXPECT_EQ(d.listed(), (std::vector<std::string>{"Vokabeln", "Vokabeln-alt"}));
              ASSERT_TRUE(Choose(d, path("Vokabeln-alt")));
              d.press("Enter");
              EXPECT_FALSE(d.listShown());
              EXPECT_EQ(d.name(), path("Vokabeln-alt"));
              EXPECT_EQ(d.folder(), path("Vokabeln"));
              d.press("Enter");
              EXPECT_EQ(d.folder(), path("Vokabeln-alt"));
              d.type("alt.LXT");
              d.press("Enter");
            }),
            path("Vokabeln-alt/alt.LXT"));
  // The folder shown itself, and a relative name typed.
  EXPECT_EQ(run([&](FileDialog& d) {
              d.type(path("Vok"), 40);
              ASSERT_TRUE(Choose(d, path("Vokabeln")));
              d.press("Enter");
              EXPECT_EQ(d.name(), path("Vokabeln"));
              d.press("Ctrl+A");
              d.type("eng", 40);
              ASSERT_TRUE(Choose(d, "englisch.LXT"));
              d.press("Enter");
              EXPECT_EQ(d.name(), "englisch.LXT");
              d.press("Enter");
            }),
            path("Vokabeln/englisch.LXT"));
}

}  // namespace
