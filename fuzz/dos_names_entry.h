#pragma once
// DOS names and paths from outside: the input, cut at its first NUL, is the name
// handed to 3Dh open, 3Ch create, 41h delete, 56h rename (to the bytes after that
// NUL, and an existing file to it), 4Eh/4Fh find, 60h canonical name and 29h parse;
// 47h gets the first byte as its drive. Drive C: is a memory drive with a few files, a
// subdirectory, a link inside and two that climb out of the drive. The DOS must hand
// the drive nothing but drive-relative paths (no "..", nothing absolute, no empty
// component), whatever the name; find must return DOS names and 60h paths on C:;
// every entry the calls made must carry a valid upper-case DOS name; no link that
// leads out may change; and no create may stay unfinished once its handle is closed.
// How the host drive keeps such paths inside its directory is host_paths_entry.h's.
#include <memory>

#include "fuzz/scratch.h"
#include "pc/dos/dos.h"
#include "pc/dos/memory_drive.h"
#include "pc/dos/names.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/memory.h"

namespace fuzz {

namespace dos_names {

// The megabyte is made once and reset for each input: under the address sanitizer,
// making and freeing it cost a third of an input.
inline pc::Memory& SharedMemory() {
  static pc::Memory memory;
  memory.Reset();
  return memory;
}

struct DosOnly {
  explicit DosOnly(pc::DosConfig config)
      : memory(SharedMemory()), interrupts(memory), dos(memory, interrupts, keyboard, std::move(config)) {
    interrupts.SetVector(0x21, interrupts.AddHandler([this](pc::Regs& r) { dos.Handle(r); }));
    data_segment = memory.Allocate(0x1000)->seg;  // room for the names, the DTA and the data
  }
  pc::Memory& memory;
  pc::InterruptTable interrupts;
  pc::Keyboard keyboard;
  pc::Dos dos;
  uint16_t data_segment = 0;
};

}  // namespace dos_names

inline std::string DosNames(const uint8_t* data, size_t size) {
  const std::string_view input = Bytes(data, size);
  const size_t nul = input.find('\0');
  const std::string name1(input.substr(0, std::min<size_t>(nul, 500)));
  std::string name2;
  if (nul != std::string_view::npos) {
    const std::string_view rest = input.substr(nul + 1);
    name2 = std::string(rest.substr(0, std::min<size_t>(rest.find('\0'), 500)));
  }

  auto drive = std::make_shared<pc::dos::MemoryDrive>();
  drive->AddFile("A.TXT", "alpha");
  drive->AddFile("B.ICO", "bravo");
  drive->AddFile("Long Name.txt", "long");
  drive->AddFile("ICONS/C.ICO", "charlie");
  drive->AddLink("OUT", "../SENTINEL");
  drive->AddLink("ICONS/LINK.TXT", "../../OUTSIDE.TXT");
  drive->AddLink("ICONS/IN.TXT", "../A.TXT");
  const auto before = drive->Snapshot();

  {
    // Only the parts of a PC that DOS works with: its memory, the interrupt table and
    // the keyboard; a whole machine would spend most of an input on its screen.
    pc::DosConfig config;
    config.drives.push_back(pc::DriveMapping{'C', {}, false, false});
    config.own_drives['C'] = drive;
    dos_names::DosOnly machine(std::move(config));
    const uint16_t seg = machine.data_segment;
    constexpr uint16_t kName1 = 0x0000, kName2 = 0x0200, kDta = 0x0400, kOut = 0x0500, kFcb = 0x0600, kData = 0x0700;
    auto at = [&](uint16_t off) { return pc::Memory::Linear(seg, off); };
    machine.memory.WriteCString(at(kName1), name1);
    machine.memory.WriteCString(at(kName2), name2);
    machine.memory.WriteCString(at(kData), "x");
    auto call = [&](uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t si = 0, uint16_t di = 0) {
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

  if (!drive->misuse().empty()) return "the DOS handed its drive the path \"" + drive->misuse() + "\"";
  if (drive->unfinished_creates() != 0) return "a create stayed unfinished after its handle was closed";
  const auto after = drive->Snapshot();
  for (const char* link : {"OUT", "ICONS/LINK.TXT"}) {
    const auto now = after.find(link);
    // A link may be renamed or deleted by name, never changed through.
    if (now != after.end() && now->second != before.at(link)) return std::string("the link ") + link + " changed";
  }
  for (const auto& [path, what] : after) {
    const size_t cut = path.rfind('/');
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (before.count(path) == 0 && pc::dos::PlainDosName(name) != name)
      return "an entry was made in the drive under a name that is no DOS name: \"" + path + "\"";
  }
  return "";
}

}  // namespace fuzz
