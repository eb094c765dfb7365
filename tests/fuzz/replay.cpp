// Runs a fuzz target's checks without the fuzzer on every input it keeps:
// its seeds and the inputs of its findings, one test each. The normal builds
// run them, the Debug build with LEXITO_SANITIZE under the sanitizers.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The files and the files of the folders in LEXITO_FUZZ_INPUTS ("|" between
// them); a folder that does not exist holds none.
std::vector<fs::path> Inputs() {
  std::vector<fs::path> out;
  std::string_view list = LEXITO_FUZZ_INPUTS;
  while (!list.empty()) {
    const std::size_t bar = list.find('|');
    const fs::path p(list.substr(0, bar));
    list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    if (fs::is_regular_file(p)) out.push_back(p);
    if (fs::is_directory(p))
      for (const fs::directory_entry& e : fs::directory_iterator(p))
        if (e.is_regular_file()) out.push_back(e.path());
  }
  return out;
}

class Replay : public testing::TestWithParam<fs::path> {};

TEST_P(Replay, PassesTheChecks) {
  std::ifstream in(GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A failed check aborts with its reason on stderr.
  EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

// Each test is named by the target, the input's folder and its file.
INSTANTIATE_TEST_SUITE_P(Inputs, Replay, testing::ValuesIn(Inputs()), [](const auto& input) {
  std::string name = std::string(LEXITO_FUZZ_TARGET) + "_" + input.param.parent_path().filename().string() + "_" +
                     input.param.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + std::to_string(input.index);
});

}  // namespace
