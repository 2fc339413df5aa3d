// The function dispatcher, the critical-error path and the small functions that
// touch no file: console input, drives, vectors, the DTA, the version and 29h.
#include "pc/dos/dos.h"

namespace pc {

using dos::Outcome;

Dos::Dos(Memory& memory, InterruptTable& interrupts, Keyboard& keyboard, DosConfig config)
    : memory_(memory),
      interrupts_(interrupts),
      keyboard_(keyboard),
      config_(std::move(config)),
      drives_(config_),
      finder_(drives_, memory_) {
  // The default DTA, as DOS keeps it in the program segment prefix at offset 80h.
  if (const auto block = memory_.Allocate(128)) dta_ = *block;
  interrupts_.SetVector(0x24, interrupts_.AddHandler([](Regs& r) { r.set_al(3); }));
}


// One byte beyond the longest path DOS takes, so that a longer one is seen as such
// and refused, never cut to a shorter name that may be another file's.
std::string Dos::ReadPath(uint16_t seg, uint16_t off) const {
  return memory_.ReadCString(Memory::Linear(seg, off), dos::kMaxPathText + 1);
}

uint8_t Dos::RaiseCritical(const Outcome& o) {
  Regs r;
  // Bit 0 a write, bits 1-2 the data area, bits 3-5 fail, retry and ignore allowed;
  // bit 7 clear: a disk error.
  const uint8_t ah = static_cast<uint8_t>((o.writing ? 0x01 : 0x00) | 0x06 | 0x38);
  const int drive = o.drive >= 0 ? o.drive : drives_.current();
  r.ax = static_cast<uint16_t>((ah << 8) | drive);
  r.di = static_cast<uint16_t>(o.critical);
  interrupts_.Issue(0x24, r);
  return r.al();
}

bool Dos::Answer(Regs& regs, const Outcome& o) {
  if (o.critical >= 0) {
    regs.Fail(static_cast<uint16_t>(dos::kErrCriticalBase + o.critical));
    return false;
  }
  if (!o.ok()) {
    regs.Fail(o.error);
    return false;
  }
  regs.Succeed();
  return true;
}

void Dos::Handle(Regs& regs) {
  switch (regs.ah()) {
    case 0x06:
      ConsoleIo(regs);
      return;
    case 0x0E:
      if (drives_.Get(regs.dl()) != nullptr) drives_.set_current(regs.dl());
      regs.set_al(26);
      return;
    case 0x19:
      regs.set_al(static_cast<uint8_t>(drives_.current()));
      return;
    case 0x1A:
      dta_ = FarPtr{regs.ds, regs.dx};
      return;
    case 0x25:
      interrupts_.SetVector(regs.al(), FarPtr{regs.ds, regs.dx});
      return;
    case 0x29:
      ParseFileName(regs);
      return;
    case 0x2F:
      regs.es = dta_.seg;
      regs.bx = dta_.off;
      return;
    case 0x30:
      regs.ax = 0x0005;  // 5.0
      regs.bx = 0xFF00;  // OEM FFh, no serial number
      regs.cx = 0;
      return;
    case 0x35: {
      const FarPtr v = interrupts_.GetVector(regs.al());
      regs.es = v.seg;
      regs.bx = v.off;
      return;
    }
    case 0x36:
      DiskFree(regs);
      return;
    case 0x3C:
      Settle(regs, [&] { return Create(regs, false); });
      return;
    case 0x5B:
      Settle(regs, [&] { return Create(regs, true); });
      return;
    case 0x3D:
      Settle(regs, [&] { return Open(regs); });
      return;
    case 0x3E:
      Settle(regs, [&] { return Close(regs); });
      return;
    case 0x3F:
      Settle(regs, [&] { return Read(regs); });
      return;
    case 0x40:
      Settle(regs, [&] { return Write(regs); });
      return;
    case 0x41:
      Settle(regs, [&] { return Delete(regs); });
      return;
    case 0x42:
      Settle(regs, [&] { return Seek(regs); });
      return;
    case 0x47:
      CurrentDirectory(regs);
      return;
    case 0x4E: {
      const std::string pattern = ReadPath(regs.ds, regs.dx);
      const uint8_t attribute = regs.cl();
      Settle(regs, [&] { return finder_.First(pattern, attribute, Memory::Linear(dta_)); });
      return;
    }
    case 0x4F:
      Settle(regs, [&] { return finder_.Next(Memory::Linear(dta_)); });
      return;
    case 0x56:
      Settle(regs, [&] { return Rename(regs); });
      return;
    case 0x57:
      Settle(regs, [&] { return FileTime(regs); });
      return;
    case 0x60:
      CanonicalName(regs);
      return;
    default:
      regs.Fail(dos::kErrInvalidFunction);
      return;
  }
}

void Dos::ConsoleIo(Regs& regs) {
  if (regs.dl() != 0xFF) {
    regs.set_al(regs.dl());  // output: there is no console to show it on
    return;
  }
  const auto c = keyboard_.ReadChar();
  regs.set_al(c.value_or(0));
  regs.set_zero(!c.has_value());
}

void Dos::ParseFileName(Regs& regs) {
  // 29h: DS:SI the text, ES:DI the file control block; AL bit 0 skips leading
  // separators, bits 1-3 keep the drive, name and extension fields when the text
  // has none. AL out: 0, 1 when wildcards were seen, FFh for an invalid drive.
  const uint8_t options = regs.al();
  uint16_t si = regs.si;
  const uint32_t fcb = Memory::Linear(regs.es, regs.di);
  // The text is read no further than a command line's 128 characters: beyond them it
  // ends as if with a NUL, so a text without an end in its whole segment cannot keep
  // the scan going round forever.
  constexpr int kMaxText = 128;
  auto peek = [&](int ahead = 0) {
    if (static_cast<uint16_t>(si - regs.si) + ahead >= kMaxText) return '\0';
    return static_cast<char>(memory_.Read8(Memory::Linear(regs.ds, static_cast<uint16_t>(si + ahead))));
  };
  auto terminator = [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || std::string_view(".\"/\\[]:|<>+=;,").find(c) != std::string_view::npos;
  };
  while (peek() == ' ' || peek() == '\t') ++si;
  if (options & 0x01) {
    while (std::string_view(":.;,=+ \t").find(peek()) != std::string_view::npos && peek() != 0) ++si;
  }
  uint8_t result = 0;
  const char letter = static_cast<char>(peek() & ~0x20);
  if (peek(1) == ':' && letter >= 'A' && letter <= 'Z') {
    if (drives_.Get(letter - 'A') == nullptr) result = 0xFF;
    memory_.Write8(fcb, static_cast<uint8_t>(letter - 'A' + 1));
    si = static_cast<uint16_t>(si + 2);
  } else if (!(options & 0x02)) {
    memory_.Write8(fcb, 0);
  }
  bool wild = false;
  auto field = [&](uint32_t at, int width, bool keep) {
    if (terminator(peek()) && peek() != '*' && peek() != '?') {
      if (!keep) memory_.Fill(at, ' ', static_cast<size_t>(width));
      return;
    }
    memory_.Fill(at, ' ', static_cast<size_t>(width));
    int n = 0;
    while (!terminator(peek())) {
      char c = peek();
      ++si;
      if (c == '*') {
        for (; n < width; ++n) memory_.Write8(at + static_cast<uint32_t>(n), '?');
        wild = true;
        continue;
      }
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (c == '?') wild = true;
      if (n < width) memory_.Write8(at + static_cast<uint32_t>(n++), static_cast<uint8_t>(c));
    }
  };
  field(fcb + 1, 8, (options & 0x04) != 0);
  if (peek() == '.') {
    ++si;
    field(fcb + 9, 3, false);
  } else if (!(options & 0x08)) {
    memory_.Fill(fcb + 9, ' ', 3);
  }
  regs.si = si;
  regs.set_al(result == 0xFF ? 0xFF : (wild ? 1 : 0));
}

}  // namespace pc
