// Every input the fuzz targets keep in tests/fuzz_fixtures/<target>/ (the seeds and
// each crash, hang or broken rule they found, reduced) replayed through the same entry
// functions the targets call, so that a fault once found stays mended in the ordinary
// build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/dos_names_entry.h"
#include "fuzz/host_paths_entry.h"
#include "fuzz/icon_entry.h"
#include "fuzz/iconops_entry.h"
#include "fuzz/notes_entry.h"
#include "fuzz/options_entry.h"
#include "fuzz/script_entry.h"
#include "fuzz/settings_entry.h"

namespace {

struct Target {
  const char* name;
  std::string (*entry)(const uint8_t*, size_t);
};

void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

const Target kTargets[] = {
    {"script", fuzz::Script}, {"options", fuzz::Options},   {"dos_names", fuzz::DosNames},
    {"host_paths", fuzz::HostPaths}, {"icon", fuzz::Icon}, {"iconops", fuzz::IconOps},
    {"notes", fuzz::Notes},
    {"settings", fuzz::Settings},
};

std::vector<std::filesystem::path> Fixtures(const std::string& target) {
  std::vector<std::filesystem::path> files;
  const auto dir = std::filesystem::path(MORVANTE_SOURCE_DIR) / "tests" / "fuzz_fixtures" / target;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class Replay : public ::testing::TestWithParam<Target> {};

TEST_P(Replay, EveryFixtureKeepsTheRules) {
  const auto files = Fixtures(GetParam().name);
  ASSERT_FALSE(files.empty()) << "no fixtures for " << GetParam().name;
  for (const auto& file : files) {
    const std::string bytes = fuzz::ReadFile(file);
    EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << file.filename().string();
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
