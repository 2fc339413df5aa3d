// The handle functions: 3Ch create, 3Dh open, 3Eh close, 3Fh read, 40h write, 42h
// seek, 57h file date and time. Create truncates an existing file, but only after
// the sharing check, so a file that another handle holds with deny-write (also
// through another drive letter or a link) is refused with 32 and stays whole. Files
// are opened through their drive, which opens only regular files and never waits:
// an open answers at once whatever another program put under the name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "pc/dos/beneath.h"
#include "pc/dos/dos.h"

namespace pc {

using namespace dos;

namespace {

bool WriteProtectedFile(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// See OpenFile::name: the entry's host name when a write changes that entry alone.
std::string OwnName(const Resolved& r, const struct stat& st) {
  const bool own = r.entry.has_value() && r.entry->kind == EntryKind::kFile && st.st_nlink == 1;
  return own ? r.entry->host : std::string();
}

}  // namespace

Outcome Dos::Create(Regs& regs) {
  const std::string name = ReadPath(regs.ds, regs.dx);
  // Volume labels and directories are not made by create.
  if (regs.cx & 0x18) return Outcome::Error(kErrAccessDenied);
  Resolved r;
  Outcome o = drives_.Resolve(name, {.access = Access::kWrite}, r);
  if (!o.ok()) return o;
  if (!r.has_name) return Outcome::Error(kErrPathNotFound);
  if (r.entry.has_value() && r.kind != EntryKind::kFile) return Outcome::Error(kErrAccessDenied);
  if (r.info->read_only) return Outcome::Critical(kCritWriteProtected, Access::kWrite, r.drive);
  const auto handle = handles_.Free();
  if (!handle) return Outcome::Error(kErrTooManyOpenFiles);
  handles_.DropKept();
  ++writes_;

  int fd = -1;
  struct stat st {};
  if (r.entry.has_value()) {
    fd = r.files->OpenFile(r.target, O_RDWR, st);
    if (fd < 0) return FromErrno(errno, Access::kWrite).On(r.drive);
    if (WriteProtectedFile(st)) {
      ::close(fd);
      return Outcome::Error(kErrAccessDenied);
    }
    if (!handles_.SharingAllows(st.st_dev, st.st_ino, kAccessReadWrite, kShareCompat)) {
      ::close(fd);
      return Outcome::Error(kErrSharingViolation);
    }
    if (const std::string own = OwnName(r, st); !own.empty())
      drives_.ForgetStatus(r.drive, r.dir, own);
    else
      drives_.ForgetStatuses(r.drive, r.dir);
    if (ftruncate(fd, 0) != 0) {
      const int error = errno;
      ::close(fd);
      return FromErrno(error, Access::kWrite).On(r.drive);
    }
  } else {
    // A new host entry always has the upper-case DOS name, so no host name that DOS
    // would refuse is ever made.
    fd = r.files->OpenFile(JoinPath(r.dir, FcbToName(r.name)), O_RDWR | O_CREAT | O_EXCL, st);
    if (fd < 0) return FromErrno(errno, Access::kWrite).On(r.drive);
    drives_.Invalidate(r.drive, r.dir);
  }
  if (regs.cx & 0x01) fchmod(fd, st.st_mode & ~mode_t{0222} & 07777);
  handles_.Put(*handle, OpenFile{.fd = fd,
                                 .access = kAccessReadWrite,
                                 .share = kShareCompat,
                                 .dev = st.st_dev,
                                 .ino = st.st_ino,
                                 .drive = r.drive,
                                 .write_protected = false,
                                 .dir = r.dir,
                                 .writes = writes_,
                                 .target = {},
                                 .name = r.entry.has_value() ? OwnName(r, st) : FcbToName(r.name),
                                 .generation = 0});
  regs.ax = *handle;
  return Outcome::Ok();
}

Outcome Dos::Open(Regs& regs) {
  // A file that a program opened a moment ago is opened again by the directory view of
  // then; when that fails, for whatever reason, the open is tried again with a fresh
  // look at the directory, so that it answers as a fresh look would.
  const Outcome o = OpenWith(regs, true);
  return o.ok() ? o : OpenWith(regs, false);
}

Outcome Dos::OpenWith(Regs& regs, bool recent) {
  const uint8_t access = regs.al() & 0x07;
  const uint8_t share = (regs.al() >> 4) & 0x07;
  if (access > kAccessReadWrite || share > kShareDenyNone) return Outcome::Error(kErrInvalidAccess);
  const std::string name = ReadPath(regs.ds, regs.dx);
  Resolved r;
  Outcome o = drives_.Resolve(name, {.bad_name_error = kErrFileNotFound, .recent = recent}, r);
  if (!o.ok()) return o;
  if (!r.has_name) return Outcome::Error(kErrPathNotFound);
  if (!r.entry.has_value() || r.kind == EntryKind::kOther) return Outcome::Error(kErrFileNotFound);
  if (r.kind == EntryKind::kDirectory) return Outcome::Error(kErrAccessDenied);
  const bool writes = access != kAccessRead;
  const auto handle = handles_.Free();
  if (!handle) return Outcome::Error(kErrTooManyOpenFiles);
  // A read goes on the host file kept from the last close when it is the same file,
  // closed a moment ago, through the same view of its directory.
  if (!writes) {
    if (auto kept = handles_.TakeKept(r.drive, r.target, r.listing->generation(), MonotonicNow_ns())) {
      if (!handles_.SharingAllows(kept->dev, kept->ino, access, share)) {
        ::close(kept->fd);
        return Outcome::Error(kErrSharingViolation);
      }
      kept->share = share;
      kept->write_protected = r.info->read_only;
      handles_.Put(*handle, std::move(*kept));
      regs.ax = *handle;
      return Outcome::Ok();
    }
  } else {
    handles_.DropKept();
  }
  // On a write-protected drive the open succeeds, as on a write-protected diskette;
  // the first write fails as a critical error. The file is opened first and checked
  // by its descriptor, so the checks hold for the file the handle gets.
  int flags = O_RDONLY;
  if (writes && !r.info->read_only) flags = access == kAccessWrite ? O_WRONLY : O_RDWR;
  struct stat st {};
  const int fd = r.files->OpenFile(r.target, flags, st);
  if (fd < 0) return FromErrno(errno, Access::kRead).On(r.drive);
  uint16_t refused = 0;
  if (writes && WriteProtectedFile(st)) refused = kErrAccessDenied;
  else if (!handles_.SharingAllows(st.st_dev, st.st_ino, access, share)) refused = kErrSharingViolation;
  if (refused != 0) {
    ::close(fd);
    return Outcome::Error(refused);
  }
  handles_.Put(*handle, OpenFile{.fd = fd,
                                 .access = access,
                                 .share = share,
                                 .dev = st.st_dev,
                                 .ino = st.st_ino,
                                 .drive = r.drive,
                                 .write_protected = r.info->read_only,
                                 .dir = r.dir,
                                 .size = st.st_size,
                                 .writes = writes_,
                                 .target = r.target,
                                 .name = writes ? OwnName(r, st) : std::string(),
                                 .generation = r.listing->generation()});
  regs.ax = *handle;
  return Outcome::Ok();
}

void Dos::ForgetWritten(const OpenFile& f) {
  if (!f.name.empty())
    drives_.ForgetStatus(f.drive, f.dir, f.name);
  else
    drives_.ForgetStatuses(f.drive, f.dir);
}

Outcome Dos::Close(Regs& regs) {
  if (regs.bx < Handles::kFirstFile) return Outcome::Ok();  // the standard devices stay
  return handles_.Close(regs.bx) ? Outcome::Ok() : Outcome::Error(kErrInvalidHandle);
}

Outcome Dos::Read(Regs& regs) {
  if (regs.bx < Handles::kFirstFile) {
    regs.ax = 0;  // no console input through handles: end of file at once
    return Outcome::Ok();
  }
  OpenFile* f = handles_.Get(regs.bx);
  if (f == nullptr) return Outcome::Error(kErrInvalidHandle);
  if (f->access == kAccessWrite) return Outcome::Error(kErrAccessDenied);
  const size_t want = regs.cx;
  buffer_.resize(want);
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(f->fd, buffer_.data() + got, want - got, f->position + off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && got == 0) return FromErrno(errno, Access::kRead).On(f->drive);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  memory_.Write(Memory::Linear(regs.ds, regs.dx), buffer_.data(), got);
  f->position += off_t(got);
  regs.ax = static_cast<uint16_t>(got);
  return Outcome::Ok();
}

Outcome Dos::Write(Regs& regs) {
  if (regs.bx < Handles::kFirstFile) {
    regs.ax = regs.cx;  // the standard devices take everything
    return Outcome::Ok();
  }
  OpenFile* f = handles_.Get(regs.bx);
  if (f == nullptr) return Outcome::Error(kErrInvalidHandle);
  if (f->access == kAccessRead) return Outcome::Error(kErrAccessDenied);
  if (f->write_protected) return Outcome::Critical(kCritWriteProtected, Access::kWrite, f->drive);
  handles_.DropKept();
  ++writes_;
  if (regs.cx == 0) {
    // A write of no bytes sets the file's end at the current position.
    ForgetWritten(*f);
    if (ftruncate(f->fd, f->position) != 0) return FromErrno(errno, Access::kWrite).On(f->drive);
    f->size = f->position;
    f->writes = writes_;
    regs.ax = 0;
    return Outcome::Ok();
  }
  const size_t want = regs.cx;
  buffer_.resize(want);
  memory_.Read(Memory::Linear(regs.ds, regs.dx), buffer_.data(), want);
  ForgetWritten(*f);
  size_t put = 0;
  while (put < want) {
    const ssize_t n = ::pwrite(f->fd, buffer_.data() + put, want - put, f->position + off_t(put));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A full disk is a short write, as DOS reports it: fewer bytes, no error.
      if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) break;
      if (put == 0) return FromErrno(errno, Access::kWrite).On(f->drive);
      break;
    }
    put += static_cast<size_t>(n);
  }
  f->position += off_t(put);
  // This handle knows the size its own write leaves; another handle's writes since its
  // open leave it to be asked of the host at the next seek from the end.
  if (f->writes + 1 == writes_) {
    f->size = std::max(f->size, f->position);
    f->writes = writes_;
  }
  regs.ax = static_cast<uint16_t>(put);
  return Outcome::Ok();
}

Outcome Dos::Seek(Regs& regs) {
  OpenFile* f = handles_.Get(regs.bx);
  if (f == nullptr) return Outcome::Error(kErrInvalidHandle);
  if (regs.al() > 2) return Outcome::Error(kErrInvalidFunction);
  const uint32_t raw = (uint32_t{regs.cx} << 16) | regs.dx;
  // From the start the offset is unsigned; from the current position or the end it
  // is signed.
  const off_t offset = regs.al() == 0 ? off_t(raw) : off_t(static_cast<int32_t>(raw));
  off_t base = regs.al() == 0 ? 0 : f->position;
  if (regs.al() == 2) {
    // The size as the open found it serves until the DOS writes somewhere; then the
    // host is asked.
    if (f->writes != writes_) {
      struct stat st {};
      if (fstat(f->fd, &st) != 0) return FromErrno(errno, Access::kRead).On(f->drive);
      f->size = st.st_size;
      f->writes = writes_;
    }
    base = f->size;
  }
  const off_t at = base + offset;
  if (at < 0) return Outcome::Error(kErrInvalidFunction);
  f->position = at;
  const auto position = static_cast<uint32_t>(std::min<off_t>(at, 0xFFFFFFFF));
  regs.ax = static_cast<uint16_t>(position);
  regs.dx = static_cast<uint16_t>(position >> 16);
  return Outcome::Ok();
}

Outcome Dos::FileTime(Regs& regs) {
  OpenFile* f = handles_.Get(regs.bx);
  if (f == nullptr) return Outcome::Error(kErrInvalidHandle);
  if (regs.al() == 0) {
    struct stat st {};
    if (fstat(f->fd, &st) != 0) return FromErrno(errno, Access::kRead).On(f->drive);
    uint16_t time = 0, date = 0;
    ToDosTime(st.st_mtim.tv_sec, time, date);
    regs.cx = time;
    regs.dx = date;
    return Outcome::Ok();
  }
  if (regs.al() != 1) return Outcome::Error(kErrInvalidFunction);
  if (f->write_protected) return Outcome::Critical(kCritWriteProtected, Access::kWrite, f->drive);
  handles_.DropKept();
  ForgetWritten(*f);
  timespec times[2] = {{0, UTIME_OMIT}, {FromDosTime(regs.cx, regs.dx), 0}};
  if (futimens(f->fd, times) != 0) return FromErrno(errno, Access::kWrite).On(f->drive);
  return Outcome::Ok();
}

}  // namespace pc
