// A fresh temporary folder for a test, removed with everything in it at the
// end; and the fixture that makes it the current folder while a test runs,
// as the program's own folder (LEXITO.INI, relative file names).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace testing_common {

class TempDir {
 public:
  TempDir() {
    std::string tpl = (std::filesystem::temp_directory_path() / "lexitorium-test-XXXXXX").string();
    if (mkdtemp(tpl.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    path_ = tpl;
  }
  // Folders a test left read-only are opened first, so that everything goes.
  ~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Removes everything in the folder, which stays.
  void clear() const {
    for (const auto& e : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(e.path());
  }

  // The names in the folder itself (not below it).
  std::set<std::string> listing() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.insert(e.path().filename().string());
    return names;
  }

  // Whole-file helpers for the files of the folder.
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

// The temporary folder is the current folder during each test.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(home_); }

  static std::string read(const std::filesystem::path& p) { return TempDir::read(p); }
  static void write(const std::filesystem::path& p, std::string_view bytes) { TempDir::write(p, bytes); }
  std::set<std::string> listing() const { return dir_.listing(); }

  TempDir dir_;

 private:
  std::filesystem::path home_;
};

}  // namespace testing_common
