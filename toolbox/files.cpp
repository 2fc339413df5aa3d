// The file routines: copy (3Dh, 57h, 3Ch or 5Bh, 3Fh, 40h, 3Eh), delete (41h), rename (56h),
// existence and size (3Dh, 42h, 3Eh), and open, seek, read and close for the icon
// reader. Each runs under the critical-error guard. A routine whose required name is
// empty answers 2 before it touches DOS at all, guard included.
#include <algorithm>

#include "toolbox/guard.h"

namespace morvante {
namespace {

// Names go into fixed slots in conventional memory, DOS calls are made with register blocks, and
// the carried error code comes back through err or is folded into the return value. The small
// helpers that open, close or stamp a file return the raw registers, so their callers decide what
// counts as failure. They make no guard of their own and rely on the calling routine to hold one.
// OpenFile hands out a handle that SeekFile, ReadFile and CloseFile then take, while the other
// routines close what they open before they return.
constexpr uint8_t kReadDenyNone = 0x40;
constexpr uint8_t kReadDenyWrite = 0x20;
// Combined by OR with an open function that already carries the sharing bits in AL, so deny-none
// with write access gives 41h there.
constexpr uint16_t kWriteAccess = 0x01;

}  // namespace

// The source is opened and its stamp read before the destination is created, so a missing or
// unreadable source leaves an existing destination untouched. With kOnlyNew the create fails if
// the name exists; otherwise an existing file is emptied.
void Toolbox::CopyFile(std::string_view source, std::string_view destination, int16_t& err, CopyInto into) {
  if (!CanCall({source, destination}, err)) return;
  CriticalErrorGuard guard(*this);
  const platform::FarAddress from = PrepareName(0, source);
  const platform::FarAddress to = PrepareName(1, destination);

  // The source is held deny-write for the whole copy: when the destination turns out
  // to be the same file under another name, its create fails with a sharing violation
  // instead of replacing the source.
  platform::RegisterBlock open = Registers(ReadOpenFunction(kReadDenyWrite));
  open.dx = from.offset;
  const platform::RegisterBlock opened = CallDos(open);
  if ((err = ErrorOf(opened)) != 0) return;
  const uint16_t in = opened.ax;

  const platform::RegisterBlock stamped = FileTime(in);
  if ((err = ErrorOf(stamped)) != 0) {
    CloseHandle(in);
    return;
  }
  keptTime_ = stamped.cx;
  keptDate_ = stamped.dx;

  platform::RegisterBlock create = Registers(into == CopyInto::kOnlyNew ? 0x5B00 : 0x3C00);
  create.cx = 0;
  create.dx = to.offset;
  const platform::RegisterBlock created = CallDos(create);
  if ((err = ErrorOf(created)) != 0) {
    CloseHandle(in);
    return;
  }
  const uint16_t out = created.ax;

  // A chunk shorter than the buffer is the last: 40000 bytes go as 16384, 16384 and 7232. A length
  // that is an exact multiple ends on a read of 0 bytes, which must not reach the write, since DOS
  // sets the file's length at the current position when asked to write nothing.
  for (;;) {
    platform::RegisterBlock read = Registers(0x3F00);
    read.bx = in;
    read.cx = layout::kCopySize;
    read.dx = layout::kCopy;
    const platform::RegisterBlock got = CallDos(read);
    if ((err = ErrorOf(got)) != 0) break;
    const uint16_t bytes = got.ax;
    if (bytes == 0) break;
    platform::RegisterBlock write = Registers(0x4000);
    write.bx = out;
    write.cx = bytes;
    write.dx = layout::kCopy;
    const platform::RegisterBlock put = CallDos(write);
    if ((err = ErrorOf(put)) != 0) break;
    // DOS reports a full disk as a short count without an error, so err is made nonzero here to
    // send the copy into the cleanup below.
    if (put.ax < bytes) {
      err = put.ax != 0 ? static_cast<int16_t>(put.ax) : kDiskFull;
      break;
    }
    if (bytes < layout::kCopySize) break;
  }
  CloseHandle(in);
  // The stamp goes on after the last write, because writing would otherwise leave the destination
  // with the current time.
  if (err == 0) {
    err = ErrorOf(SetFileTime(out, keptTime_, keptDate_));
  }
  if (err != 0) {
    DropCreated(out);
    return;
  }
  // The final close can still fail, and its error becomes the result of the copy.
  err = ErrorOf(CloseHandle(out));
}

void Toolbox::DeleteFile(std::string_view name, int16_t& err) {
  if (!CanCall({name}, err)) return;
  CriticalErrorGuard guard(*this);
  platform::RegisterBlock r = Registers(0x4100);
  r.dx = PrepareName(0, name).offset;
  err = ErrorOf(CallDos(r));
}

// Both names must be in memory for the one call, hence two different slots, 0 for DX and 2 for DI.
void Toolbox::RenameFile(std::string_view oldName, std::string_view newName, int16_t& err) {
  if (!CanCall({oldName, newName}, err)) return;
  CriticalErrorGuard guard(*this);
  platform::RegisterBlock r = Registers(0x5600);
  r.dx = PrepareName(0, oldName).offset;
  r.di = PrepareName(2, newName).offset;
  err = ErrorOf(CallDos(r));
}

// On success the handle is in AX and the caller must close it. The name overwrites slot 0.
platform::RegisterBlock Toolbox::OpenToLook(std::string_view name) {
  platform::RegisterBlock open = Registers(ReadOpenFunction(kReadDenyNone));
  open.dx = PrepareName(0, name).offset;
  return CallDos(open);
}

platform::RegisterBlock Toolbox::CloseHandle(uint16_t handle) {
  platform::RegisterBlock close = Registers(0x3E00);
  close.bx = handle;
  return CallDos(close);
}

// Opens an existing file for writing and sets its own time and date again, so a refusal of either
// step shows up in err while the contents stay as they were.
void Toolbox::ProbeWritable(std::string_view name, int16_t& err) {
  if (!CanCall({name}, err)) return;
  CriticalErrorGuard guard(*this);
  platform::RegisterBlock open = Registers(static_cast<uint16_t>(ReadOpenFunction(kReadDenyNone) | kWriteAccess));
  open.dx = PrepareName(0, name).offset;
  const platform::RegisterBlock opened = CallDos(open);
  if ((err = ErrorOf(opened)) != 0) return;
  const platform::RegisterBlock stamped = FileTime(opened.ax);
  if ((err = ErrorOf(stamped)) == 0) err = ErrorOf(SetFileTime(opened.ax, stamped.cx, stamped.dx));
  CloseHandle(opened.ax);
}

platform::RegisterBlock Toolbox::FileTime(uint16_t handle) {
  platform::RegisterBlock r = Registers(0x5700);
  r.bx = handle;
  return CallDos(r);
}

platform::RegisterBlock Toolbox::SetFileTime(uint16_t handle, uint16_t time, uint16_t date) {
  platform::RegisterBlock r = Registers(0x5701);
  r.bx = handle;
  r.cx = time;
  r.dx = date;
  return CallDos(r);
}

// Differs from CloseHandle in passing FFh in AL. The answer is ignored, so the error that stopped
// the copy stays in err.
void Toolbox::DropCreated(uint16_t handle) {
  platform::RegisterBlock close = Registers(0x3EFF);
  close.bx = handle;
  CallDos(close);
}

// Answers -1 or 0, and a file that cannot be opened for reading counts as absent.
int16_t Toolbox::FileExists(std::string_view name) {
  if (name.empty() || !NameFits(name) || !haveBuffers_) return 0;
  CriticalErrorGuard guard(*this);
  const platform::RegisterBlock opened = OpenToLook(name);
  if (ErrorOf(opened) != 0) return 0;
  CloseHandle(opened.ax);
  return -1;
}

void Toolbox::OpenFile(std::string_view name, int16_t access, int16_t sharing, int16_t& handle, int16_t& err) {
  handle = 0;
  if (!haveBuffers_) {
    err = kNoBuffers;
    return;
  }
  if (!NameFits(name)) {
    err = kNameTooLong;
    return;
  }
  CriticalErrorGuard guard(*this);
  const platform::FarAddress at = PrepareName(0, name);
  // Below DOS 3 there is no sharing: the access code alone goes into AL.
  const uint16_t function = ReadOpenFunction(static_cast<uint8_t>((sharing & 7) << 4));
  platform::RegisterBlock open = Registers(static_cast<uint16_t>(function | (access & 7)));
  open.cx = 0;
  open.dx = at.offset;
  const platform::RegisterBlock opened = CallDos(open);
  if ((err = ErrorOf(opened)) == 0) handle = static_cast<int16_t>(opened.ax);
}

void Toolbox::CloseFile(int16_t handle) {
  if (!haveBuffers_) return;
  CriticalErrorGuard guard(*this);
  CloseHandle(static_cast<uint16_t>(handle));
}

// Positions count from 1, DOS offsets from 0. Position 70000 becomes offset 69999, split into CX =
// 1 and DX = 116Fh. A failed seek is not reported to the caller.
void Toolbox::SeekFile(int16_t handle, int32_t position) {
  if (!haveBuffers_) return;
  CriticalErrorGuard guard(*this);
  const uint32_t offset = static_cast<uint32_t>(position) - 1u;
  platform::RegisterBlock r = Registers(0x4200);
  r.bx = static_cast<uint16_t>(handle);
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset & 0xFFFF);
  CallDos(r);
}

int32_t Toolbox::FileSize(std::string_view name) {
  if (!NameFits(name) || !haveBuffers_) return 0;
  CriticalErrorGuard guard(*this);
  const platform::RegisterBlock opened = OpenToLook(name);
  if (ErrorOf(opened) != 0) return 0;
  // Seeking 0 bytes from the end makes DOS return the length in DX:AX. An empty file and a failure
  // both give 0.
  platform::RegisterBlock seek = Registers(0x4202);
  seek.bx = opened.ax;
  seek.cx = seek.dx = 0;
  const platform::RegisterBlock end = CallDos(seek);
  const int32_t size =
      ErrorOf(end) != 0 ? 0 : static_cast<int32_t>((static_cast<uint32_t>(end.dx) << 16) | end.ax);
  CloseHandle(opened.ax);
  return size;
}

// The buffer's length sets how much is asked for, up to kMaxRead, and never changes. With 100
// bytes asked and 30 left in the file, the first 30 are replaced, count is 30 and status is -1; a
// full read gives status 0.
void Toolbox::ReadFile(int16_t handle, std::string& buffer, int16_t& count, int16_t& status) {
  count = 0;
  if (buffer.empty()) {
    status = 0;
    return;
  }
  if (!haveBuffers_) {
    status = kNoBuffers;
    return;
  }
  CriticalErrorGuard guard(*this);
  const uint16_t asked = static_cast<uint16_t>(std::min<size_t>(buffer.size(), kMaxRead));
  platform::RegisterBlock r = Registers(0x3F00);
  r.bx = static_cast<uint16_t>(handle);
  r.cx = asked;
  r.dx = layout::kTransfer;
  const platform::RegisterBlock got = CallDos(r);
  if ((status = ErrorOf(got)) != 0) return;
  // Only the bytes DOS delivered replace the text's own; the rest keep their contents.
  const uint16_t bytes = std::min(got.ax, asked);
  pf_.bridge.Read(At(layout::kTransfer), buffer.data(), bytes);
  count = static_cast<int16_t>(bytes);
  status = bytes == asked ? 0 : -1;
}

}  // namespace morvante
