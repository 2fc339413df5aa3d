#pragma once
// A fresh PC whose drives are temp directories, with the toolbox over it, for the
// tests of the settings file and its failure screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "tests/support/temp_dir.h"
#include "tests/support/test_pc.h"
#include "toolbox/toolbox.h"

namespace settings_test {

inline pc::MachineConfig OnDrive(const std::filesystem::path& dir, bool read_only = false) {
  pc::MachineConfig config;
  config.dos.drives.push_back(pc::DriveMapping{'C', dir, false, read_only});
  return config;
}

struct SettingsPc {
  explicit SettingsPc(pc::MachineConfig config) : t(std::move(config)), toolbox(t.pf) {}
  testing_support::TestPc t;
  morvante::Toolbox toolbox;
};

// The status the program ended with, or -1 when body returned.
inline int EndStatus(const std::function<void()>& body) {
  try {
    body();
  } catch (const pc::PowerOff& off) {
    return off.status;
  }
  return -1;
}

inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace settings_test
