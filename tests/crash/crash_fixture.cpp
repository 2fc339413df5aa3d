/*
 * Builds two temporary drive directories with known icons, runs the headless program on them from
 * a text script, and reads back what they hold. A test constructs TwoDrives, calls Run with an
 * optional hook that travels in the DOS configuration, then compares the results of Read,
 * ReadTrash and HiddenFiles. Read and HiddenFiles split a directory by one predicate, so a name
 * lands in exactly one of them. The trash home works through the process environment, so it must
 * outlive the run.
 */
#include "tests/crash/crash_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "pc/dos/host_drive.h"

namespace crash_test {

namespace fs = std::filesystem;

std::string Icon(int colour) {
  // Any 766-byte file is an icon; its colour bitmap starts at byte 126.
  std::string bytes(766, '\0');
  // Times 17 puts a colour from 0 to 15 in both half-bytes: 9 gives 153, which is 0x99.
  for (size_t i = 126; i < 126 + 512; ++i) bytes[i] = static_cast<char>(colour * 17);
  return bytes;
}

TrashHome::TrashHome() {
  // Copied into a string because setenv may invalidate the pointer from getenv.
  if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
  setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
}

TrashHome::~TrashHome() {
  if (old_)
    setenv("XDG_DATA_HOME", old_->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TwoDrives::TwoDrives(bool trash) {
  if (trash) home.emplace();
  c.Write("A.ICO", Icon(2));
  c.Write("APPLE.ICO", Icon(4));
  c.Write("B.ICO", Icon(9));
  c.Write("MORVINFO.DAT", " 3 \r\n");
  d.Write("apple.ico", Icon(12));
  d.Write("Z.ICO", Icon(1));
}

pc::MachineConfig TwoDrives::Config(Hook* hook) const {
  pc::MachineConfig config;
  for (const auto& [letter, dir] : {std::pair{'C', &c}, std::pair{'D', &d}}) {
    pc::DriveMapping m;
    m.letter = letter;
    m.directory = dir->path();
    config.dos.drives.push_back(m);
  }
  config.dos.trash = home.has_value();
  config.dos.faults = hook;
  return config;
}

host::HeadlessResult TwoDrives::Run(const std::string& script, Hook* hook) const {
  // `script` must be empty or end in a newline, or the last wait would join its final line.
  const std::string text = "wait 4\nclick 594 39\nwait 1\n" + script + "wait 1\n";
  return host::RunScriptText(text, c.path(), Config(hook));
}

Files Read(const fs::path& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (pc::dos::IsHiddenFileName(name)) continue;
    files[name] = testing_support::ReadFile(entry.path());
  }
  return files;
}

Files ReadTrash(const fs::path& trash) {
  Files files;
  std::error_code ec;
  // With `ec`, a trash that has no files directory yet reads as empty instead of throwing.
  for (const auto& entry : fs::directory_iterator(trash / "files", ec)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(fs::exists(trash / "info" / (name + ".trashinfo"))) << name << " without its info file";
    files[name] = testing_support::ReadFile(entry.path());
  }
  return files;
}

std::vector<std::string> HiddenFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (pc::dos::IsHiddenFileName(name)) names.push_back(name);
  }
  return names;
}

bool HasCue4(const std::vector<pc::Tone>& tones) {
  const std::vector<pc::Tone> cue = {{208, 11}, {0, 1}, {0, 24}, {208, 11}, {0, 1}};
  return std::search(tones.begin(), tones.end(), cue.begin(), cue.end(), [](const pc::Tone& a, const pc::Tone& b) {
           return a.hz == b.hz && a.steps == b.steps;
         }) != tones.end();
}

}  // namespace crash_test
