#include "platform/files.h"

#include <algorithm>

// The runtime keeps its own table of open files; each holds a DOS handle, and an
// output file holds the bytes written to it until a full block or the close sends
// them to DOS in one write. A write that DOS stores short means the disk is full.
namespace platform {
namespace {

constexpr int16_t kDos = 0x21;
constexpr uint16_t kCriticalBase = 19;
constexpr uint16_t kCloseAndDrop = 0x3EFF;

}  // namespace

std::string_view ErrorMessage(FileError error) {
  switch (error) {
    case FileError::kNone:
      return "";
    case FileError::kInputPastEnd:
      return "Input past end of file";
    case FileError::kPermissionDenied:
      return "Permission denied";
    case FileError::kPathFileAccess:
      return "Path/File access error";
    case FileError::kDiskFull:
      return "Disk full";
    case FileError::kDiskNotReady:
      return "Disk not ready";
    case FileError::kDeviceIo:
      return "Device I/O error";
  }
  return "Device I/O error";
}

FileError ErrorOfDosCode(uint16_t code) {
  if (code >= kCriticalBase && code <= kCriticalBase + 12) {
    switch (code - kCriticalBase) {
      case 0:
        return FileError::kPermissionDenied;  // write-protected disk
      case 2:
        return FileError::kDiskNotReady;
      default:
        return FileError::kDeviceIo;
    }
  }
  switch (code) {
    case 2:
    case 3:
      return FileError::kPathFileAccess;
    case 5:
    case 32:
    case 33:
      return FileError::kPermissionDenied;
    default:
      return FileError::kDeviceIo;
  }
}

Files::~Files() {
  CloseAll();
  if (buffer_) bridge_.Free(*buffer_);
}

std::optional<FarAddress> Files::Buffer() {
  if (!buffer_) buffer_ = bridge_.Allocate(kNameBytes + kBlock);
  return buffer_;
}

FileError Files::CallDos(RegisterBlock& regs) {
  regs.ds = buffer_->segment;
  regs.es = 0xFFFF;
  int16_t number = kDos;
  RegisterBlock out;
  bridge_.CallInterruptX(number, regs, out);
  regs = out;
  if ((out.flags & kCarryFlag) == 0) return FileError::kNone;
  return ErrorOfDosCode(out.ax);
}

FileError Files::Open(std::string_view name, uint16_t ax, bool output, int& number) {
  number = 0;
  const auto at = Buffer();
  if (!at) return FileError::kDeviceIo;
  // DOS takes the name up to its first NUL.
  name = name.substr(0, std::min<size_t>({name.find('\0'), name.size(), kNameBytes - 1}));
  bridge_.Write(*at, name.data(), name.size());
  bridge_.Poke(Advance(*at, static_cast<uint32_t>(name.size())), 0);
  RegisterBlock regs;
  regs.ax = ax;
  regs.cx = 0;  // a created file gets the normal attribute
  regs.dx = at->offset;
  if (const FileError e = CallDos(regs); e != FileError::kNone) return e;
  auto slot = std::find_if(open_.begin(), open_.end(), [](const OpenFile& f) { return !f.open; });
  if (slot == open_.end()) slot = open_.emplace(open_.end());
  slot->open = true;
  slot->handle = regs.ax;
  slot->output = output;
  slot->pending.clear();
  number = static_cast<int>(slot - open_.begin()) + 1;
  return FileError::kNone;
}

FileError Files::OpenInput(std::string_view name, int& number) { return Open(name, 0x3D40, false, number); }

FileError Files::OpenOutput(std::string_view name, int& number) { return Open(name, 0x3C00, true, number); }

Files::OpenFile* Files::Find(int number) {
  if (number < 1 || static_cast<size_t>(number) > open_.size()) return nullptr;
  OpenFile& slot = open_[static_cast<size_t>(number) - 1];
  return slot.open ? &slot : nullptr;
}

FileError Files::Read(int number, std::string& bytes) {
  bytes.clear();
  OpenFile* file = Find(number);
  // Reading a file opened for output, or one that is not open, is refused by the file
  // table before DOS is asked.
  if (file == nullptr || file->output) return FileError::kPathFileAccess;
  RegisterBlock regs;
  regs.ax = 0x3F00;
  regs.bx = file->handle;
  regs.cx = kBlock;
  regs.dx = static_cast<uint16_t>(buffer_->offset + kNameBytes);
  if (const FileError e = CallDos(regs); e != FileError::kNone) return e;
  bytes.resize(std::min<uint16_t>(regs.ax, kBlock));
  bridge_.Read(Advance(*buffer_, kNameBytes), bytes.data(), bytes.size());
  return FileError::kNone;
}

FileError Files::Flush(OpenFile& file, bool whole) {
  while (file.pending.size() >= (whole ? 1 : kBlock)) {
    const auto n = static_cast<uint16_t>(std::min<size_t>(file.pending.size(), kBlock));
    bridge_.Write(Advance(*buffer_, kNameBytes), file.pending.data(), n);
    RegisterBlock regs;
    regs.ax = 0x4000;
    regs.bx = file.handle;
    regs.cx = n;
    regs.dx = static_cast<uint16_t>(buffer_->offset + kNameBytes);
    if (const FileError e = CallDos(regs); e != FileError::kNone) return e;
    if (regs.ax < n) return FileError::kDiskFull;
    file.pending.erase(0, n);
  }
  return FileError::kNone;
}

FileError Files::Write(int number, std::string_view bytes) {
  OpenFile* file = Find(number);
  if (file == nullptr || !file->output) return FileError::kPathFileAccess;
  file->pending.append(bytes);
  return Flush(*file, false);
}

FileError Files::Close(int number) {
  OpenFile* file = Find(number);
  if (file == nullptr) return FileError::kNone;
  FileError error = file->output ? Flush(*file, true) : FileError::kNone;
  RegisterBlock regs;
  // An output file whose bytes did not all reach DOS is dropped: the name keeps what
  // it held (DOS gives a created file its name at the close, AL = FFh drops it).
  regs.ax = error == FileError::kNone ? 0x3E00 : kCloseAndDrop;
  regs.bx = file->handle;
  const FileError closed = CallDos(regs);
  if (error == FileError::kNone) error = closed;
  file->open = false;
  file->pending.clear();
  return error;
}

void Files::CloseAll() {
  for (OpenFile& file : open_) {
    if (!file.open) continue;
    RegisterBlock regs;
    regs.ax = file.output ? kCloseAndDrop : 0x3E00;
    regs.bx = file.handle;
    CallDos(regs);
    file.open = false;
    file.pending.clear();
  }
}

}  // namespace platform
