#pragma once
// DOS names and paths from outside: the input, cut at its first NUL, is the name
// handed to 3Dh open, 3Ch create, 41h delete, 56h rename (to the bytes after that
// NUL, and an existing file to it), 4Eh/4Fh find, 60h canonical name and 29h parse;
// 47h gets the first byte as its drive. Drive C: is a fresh directory with a few
// files, a subdirectory and a link that leads out of the drive. Then the drive's own
// access (`pc::dos::HostDrive`) gets the same name as a drive-relative path, as no
// DOS walk would hand it (with "..", absolute, through the link out): it must list,
// read and follow nothing outside. Afterwards nothing outside the drive may have
// changed, and every entry the calls made in it must carry a valid upper-case DOS
// name.
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include "fuzz/scratch.h"
#include "pc/dos/host_drive.h"
#include "pc/dos/names.h"
#include "pc/machine.h"

namespace fuzz {

namespace dos_names {

namespace fs = std::filesystem;

// Every entry under root, by relative path, with its kind, mode and content (files)
// or target (links); the subtree at `skip` is left out but the entry itself is kept.
inline std::map<std::string, std::string> Snapshot(const fs::path& root, const fs::path& skip = {}) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    struct stat st {};
    std::string what;
    if (lstat(p.c_str(), &st) != 0) {
      what = "gone";
    } else if (S_ISLNK(st.st_mode)) {
      what = "link " + fs::read_symlink(p, ec).string();
    } else if (S_ISDIR(st.st_mode)) {
      what = "dir";
    } else {
      what = "file " + ReadFile(p);
    }
    entries[fs::relative(p, root).string()] = what + " mode " + std::to_string(st.st_mode & 07777);
    if (!skip.empty() && p == skip) it.disable_recursion_pending();
  }
  return entries;
}

// What the drive's own access does with `path`: "" when it kept inside, else what
// it reached outside.
inline std::string DriveAccess(const std::filesystem::path& drive, const std::string& path) {
  pc::dos::HostDrive files(drive);
  // Names that only the places outside the drive hold, and the contents of their files.
  auto outside_name = [](const std::string& n) {
    return n == "KEEP.TXT" || n == "SENTINEL" || n == "OUTSIDE.TXT" || n == "drive" || n == "up";
  };
  int error = 0;
  if (const pc::dos::Directory* listing = files.Listing(path, error)) {
    for (const pc::dos::DirEntry& e : listing->entries())
      if (outside_name(e.host)) return "the listing of \"" + path + "\" shows " + e.host + " from outside";
  }
  std::string real;
  pc::dos::EntryKind kind{};
  if (files.FollowLink(path, real, kind)) {
    if (!real.empty() && (real[0] == '/' || real == ".." || real.rfind("../", 0) == 0 ||
                          real.find("/../") != std::string::npos))
      return "the link \"" + path + "\" was followed to \"" + real + "\", which is no path inside";
    struct stat st {};
    if (files.Status(real, st) != 0) return "the link \"" + path + "\" leads to \"" + real + "\", which is not there";
  }
  struct stat st {};
  if (const auto file = files.Open(path, pc::dos::OpenFor::kRead, st, error)) {
    char buffer[16] = {};
    const int64_t n = file->Read(buffer, sizeof buffer, 0, error);
    const std::string got(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    if (got == "outside" || got == "keep") return "\"" + path + "\" opened a file outside the drive";
  }
  files.Rename(path, "RENAMED.TXT");
  files.Remove(path);
  return "";
}

}  // namespace dos_names

inline std::string DosNames(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string_view input = Bytes(data, size);
  const size_t nul = input.find('\0');
  const std::string name1(input.substr(0, std::min<size_t>(nul, 500)));
  std::string name2;
  if (nul != std::string_view::npos) {
    const std::string_view rest = input.substr(nul + 1);
    name2 = std::string(rest.substr(0, std::min<size_t>(rest.find('\0'), 500)));
  }

  // <scratch>/OUTSIDE.TXT, <scratch>/up/SENTINEL/KEEP.TXT and the drive at
  // <scratch>/up/drive, so that climbs of one and two levels land on something watched.
  ScratchDir scratch;
  const fs::path up = scratch.path() / "up";
  const fs::path drive = up / "drive";
  WriteFile(scratch.path() / "OUTSIDE.TXT", "outside");
  WriteFile(up / "SENTINEL" / "KEEP.TXT", "keep");
  WriteFile(drive / "A.TXT", "alpha");
  WriteFile(drive / "B.ICO", std::string(766, 'b'));
  WriteFile(drive / "Long Name.txt", "long");
  WriteFile(drive / "ICONS" / "C.ICO", std::string(766, 'c'));
  fs::create_directory_symlink("../SENTINEL", drive / "OUT");
  fs::create_symlink("../../OUTSIDE.TXT", drive / "ICONS" / "LINK.TXT");
  const auto outside_before = dos_names::Snapshot(scratch.path(), drive);
  const auto drive_before = dos_names::Snapshot(drive);

  {
    pc::NullHost host;
    pc::MachineConfig config;
    config.dos.drives.push_back(pc::DriveMapping{'C', drive, false, false});
    pc::Machine machine(host, config);
    const uint16_t seg = machine.data_segment;
    constexpr uint16_t kName1 = 0x0000, kName2 = 0x0200, kDta = 0x0400, kOut = 0x0500, kFcb = 0x0600,
                       kData = 0x0700;
    auto at = [&](uint16_t off) { return pc::Memory::Linear(seg, off); };
    machine.memory.WriteCString(at(kName1), name1);
    machine.memory.WriteCString(at(kName2), name2);
    machine.memory.WriteCString(at(kData), "x");
    auto call = [&](uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t si = 0,
                    uint16_t di = 0) {
      pc::Regs r;
      r.ax = ax;
      r.bx = bx;
      r.cx = cx;
      r.dx = dx;
      r.si = si;
      r.di = di;
      r.ds = r.es = seg;
      machine.interrupts.Issue(0x21, r);
      return r;
    };
    auto write_and_close = [&](const pc::Regs& opened) {
      if (opened.carry()) return;
      call(0x4000, opened.ax, 1, kData);
      call(0x3E00, opened.ax);
    };

    call(0x1A00, 0, 0, kDta);
    pc::Regs r = call(0x4E00, 0, 0x37, kName1);
    for (int i = 0; i < 64 && !r.carry(); ++i) {
      const std::string found = machine.memory.ReadCString(at(kDta + 0x1E), 13);
      if (found != "." && found != ".." && pc::dos::PlainDosName(found) != found)
        return "find returned a name that is no DOS name: \"" + found + "\"";
      r = call(0x4F00);
    }
    r = call(0x6000, 0, 0, 0, kName1, kOut);
    if (!r.carry()) {
      const std::string canonical = machine.memory.ReadCString(at(kOut), 200);
      if (canonical.size() > 127 || canonical.rfind("C:\\", 0) != 0)
        return "60h answered \"" + canonical + "\", which is not a path on C:";
    }
    for (const uint8_t options : {0x00, 0x0F}) call(static_cast<uint16_t>(0x2900 | options), 0, 0, 0, kName1, kFcb);
    call(0x4700, 0, 0, size > 0 ? data[0] : 0, kOut);
    r = call(0x3D00, 0, 0, kName1);
    if (!r.carry()) call(0x3E00, r.ax);
    write_and_close(call(0x3D42, 0, 0, kName1));
    write_and_close(call(0x3C00, 0, 0, kName1));
    call(0x5600, 0, 0, kName1, 0, kName2);
    machine.memory.WriteCString(at(kOut), "A.TXT");
    call(0x5600, 0, 0, kOut, 0, kName1);
    call(0x4100, 0, 0, kName1);
  }

  if (const std::string broken = dos_names::DriveAccess(drive, name1); !broken.empty()) return broken;
  if (dos_names::Snapshot(scratch.path(), drive) != outside_before) return "something outside drive C: changed";
  for (const auto& [path, what] : dos_names::Snapshot(drive)) {
    const std::string name = fs::path(path).filename().string();
    if (drive_before.count(path) == 0 && pc::dos::PlainDosName(name) != name)
      return "an entry was made in the drive under a name that is no DOS name: \"" + path + "\"";
  }
  return "";
}

}  // namespace fuzz
