#pragma once
// A virtual PC with drives on temp directories and a toolbox over it, plus a spy that
// stands in front of DOS on interrupt 21h to count, watch or bend its answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"
#include "toolbox/toolbox.h"

namespace toolbox_test {

namespace fs = std::filesystem;

using testing_support::ReadFile;

inline std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// The names of a host directory, sorted.
inline std::vector<std::string> HostNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Rig {
  explicit Rig(std::vector<pc::DriveMapping> drives) : pc(Config(std::move(drives))), toolbox(pc.pf) {}

  static pc::MachineConfig Config(std::vector<pc::DriveMapping> drives) {
    pc::MachineConfig config;
    config.dos.drives = std::move(drives);
    return config;
  }

  // Every DOS call passes through the spy: before runs with the registers as issued
  // (returning true answers the call itself, DOS is skipped), after with the function
  // number (AH as issued) and DOS's answer.
  void Spy(std::function<bool(pc::Regs&)> before, std::function<void(uint8_t, pc::Regs&)> after = nullptr) {
    auto& table = pc.machine.interrupts;
    table.SetVector(0x21, table.AddHandler([this, before, after](pc::Regs& r) {
      const uint8_t function = r.ah();
      ++calls[function];
      ++total_calls;
      if (before && before(r)) return;
      pc.machine.dos.Handle(r);
      if (after) after(function, r);
    }));
  }
  void Count() { Spy(nullptr); }

  // CountEntries, then ListEntries into an array of exactly that size.
  std::vector<morvante::DirEntryRecord> List(const std::string& pattern, int16_t attribute, int16_t* err_out = nullptr) {
    int16_t count = 0, err = 0;
    toolbox.CountEntries(pattern, attribute, count, err);
    std::vector<morvante::DirEntryRecord> records;
    if (err_out) *err_out = err;
    if (err != 0 || count == 0) return records;
    const auto array = pc.pf.bridge.Allocate(count * morvante::DirEntryRecord::kSize);
    toolbox.ListEntries(pattern, attribute, *array, count, err);
    if (err_out) *err_out = err;
    for (int i = 0; i < count; ++i)
      records.push_back(
          morvante::DirEntryRecord::ReadFrom(pc.pf.bridge, platform::Advance(*array, i * morvante::DirEntryRecord::kSize)));
    pc.pf.bridge.Free(*array);
    return records;
  }

  // The trimmed names of a listing, sorted.
  std::vector<std::string> Names(const std::string& pattern, int16_t attribute, int16_t* err_out = nullptr) {
    std::vector<std::string> names;
    for (const auto& r : List(pattern, attribute, err_out)) {
      std::string n = r.Name();
      n.erase(n.find_last_not_of(' ') + 1);
      names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TestPc pc;
  morvante::Toolbox toolbox;
  std::map<uint8_t, int> calls;
  int total_calls = 0;
};

// One drive C: on a fresh temp directory.
struct OneDrive {
  testing_support::TempDir dir;
  Rig rig{{pc::DriveMapping{'C', dir.path()}}};
  morvante::Toolbox& tb = rig.toolbox;
};

}  // namespace toolbox_test
