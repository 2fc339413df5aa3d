// The handle functions: 3Ch create, 5Bh create new, 3Dh open, 3Eh close, 3Fh read,
// 40h write, 42h seek, 57h file date and time. A create writes its file out of sight
// and the close puts it under its name in one step, whole, with its date and time: a
// create over an existing file replaces it only then (the old one stays whole until
// that moment, and the name keeps it when a write fails), and a name taken by another
// program meanwhile is refused (80) instead of overwritten. A file that another handle
// holds with deny-write (also through another drive letter or a link) is refused with
// 32 and stays whole. Files are opened through their drive, which opens only regular
// files and never waits: an open answers at once whatever another program put under
// the name.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "pc/dos/paths.h"
#include "pc/dos/dos.h"
#include "pc/dos/faults.h"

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

Outcome Dos::Create(Regs& regs, bool only_new) {
  const std::string name = ReadPath(regs.ds, regs.dx);
  // Volume labels and directories are not made by create.
  if (regs.cx & 0x18) return Outcome::Error(kErrAccessDenied);
  Resolved r;
  Outcome o = drives_.Resolve(name, {.access = Access::kWrite}, r);
  if (!o.ok()) return o;
  if (!r.has_name) return Outcome::Error(kErrPathNotFound);
  if (only_new && r.entry.has_value()) return Outcome::Error(kErrFileExists);
  if (r.entry.has_value() && r.kind != EntryKind::kFile) return Outcome::Error(kErrAccessDenied);
  if (r.info->read_only) return Outcome::Critical(kCritWriteProtected, Access::kWrite, r.drive);
  const auto handle = handles_.Free();
  if (!handle) return Outcome::Error(kErrTooManyOpenFiles);
  handles_.DropKept();
  ++writes_;

  // The file is made under a hidden name in the directory of the name (of a link's
  // target when the name is a link to a file) and takes the name at the close.
  Creation creation;
  struct stat old {};
  if (r.entry.has_value()) {
    if (const int error = r.files->Status(r.target, old); error != 0)
      return FromErrno(error, Access::kWrite).On(r.drive);
    if (!S_ISREG(old.st_mode)) return Outcome::Error(kErrFileNotFound);
    if (WriteProtectedFile(old)) return Outcome::Error(kErrAccessDenied);
    // A file that another handle holds with deny-write (also through another drive
    // letter or a link) stays as it is.
    if (!handles_.SharingAllows(old.st_dev, old.st_ino, kAccessReadWrite, kShareCompat))
      return Outcome::Error(kErrSharingViolation);
    creation.dir = ParentPath(r.target);
    creation.name = LastComponent(r.target);
    creation.replaces = true;
    if (creation.dir != r.dir || creation.name != r.entry->host) creation.link_dir = r.dir;
    creation.dev = old.st_dev;
    creation.ino = old.st_ino;
  } else {
    // A new host entry always has the upper-case DOS name, so no host name that DOS
    // would refuse is ever made.
    creation.dir = r.dir;
    creation.name = FcbToName(r.name);
  }
  struct stat st {};
  int error = 0;
  std::unique_ptr<File> file = r.files->CreateHidden(creation.dir, creation.hidden, st, error);
  if (!file) return FromErrno(error, Access::kWrite).On(r.drive);
  // A replacement keeps the permissions of the file it replaces; the read-only
  // attribute takes the write bits away.
  mode_t mode = creation.replaces ? old.st_mode & 07777 : st.st_mode & 07777;
  if (regs.cx & 0x01) mode &= ~mode_t{0222};
  const bool set_mode = mode != (st.st_mode & 07777);
  File& made = *file;
  handles_.Put(*handle, OpenFile{.file = std::move(file),
                                 .access = kAccessReadWrite,
                                 .share = kShareCompat,
                                 .dev = st.st_dev,
                                 .ino = st.st_ino,
                                 .drive = r.drive,
                                 .write_protected = false,
                                 .dir = creation.dir,
                                 .writes = writes_,
                                 .target = {},
                                 .name = {},
                                 .generation = 0,
                                 .creation = std::move(creation)});
  // The handle holds the file first, so that nothing that stops the call from here on
  // leaves it open and the hidden file locked.
  if (set_mode) made.SetPermissions(mode);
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
      if (!handles_.SharingAllows(kept->dev, kept->ino, access, share)) return Outcome::Error(kErrSharingViolation);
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
  OpenFor open_for = OpenFor::kRead;
  if (writes && !r.info->read_only) open_for = access == kAccessWrite ? OpenFor::kWrite : OpenFor::kReadWrite;
  struct stat st {};
  int error = 0;
  std::unique_ptr<File> file = r.files->Open(r.target, open_for, st, error);
  if (!file) return FromErrno(error, Access::kRead).On(r.drive);
  if (writes && WriteProtectedFile(st)) return Outcome::Error(kErrAccessDenied);
  if (!handles_.SharingAllows(st.st_dev, st.st_ino, access, share)) return Outcome::Error(kErrSharingViolation);
  handles_.Put(*handle, OpenFile{.file = std::move(file),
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
                                 .generation = r.listing->generation(),
                                 .creation = std::nullopt});
  regs.ax = *handle;
  return Outcome::Ok();
}

void Dos::ForgetWritten(const OpenFile& f) {
  if (f.creation) return;  // nothing that a listing shows changes before the close
  if (!f.name.empty())
    drives_.ForgetStatus(f.drive, f.dir, f.name);
  else
    drives_.ForgetStatuses(f.drive, f.dir);
}

Outcome Dos::Close(Regs& regs) {
  if (regs.bx < Handles::kFirstFile) return Outcome::Ok();  // the standard devices stay
  OpenFile* f = handles_.Get(regs.bx);
  if (f == nullptr) return Outcome::Error(kErrInvalidHandle);
  if (!f->creation) {
    handles_.Close(regs.bx);
    return Outcome::Ok();
  }
  // A created file takes its name now, whole, or not at all: when one of its writes
  // failed, or when the program gives it up (AL = FFh, this DOS's own: "close and
  // drop"), the name keeps what it held.
  const Creation creation = *f->creation;
  const int drive = f->drive;
  Drive* files = drives_.Files(drive);
  const bool drop = regs.al() == kCloseAndDrop || creation.failed || files == nullptr;
  int error = 0;
  if (!drop) {
    const FileId replaced{creation.dev, creation.ino};
    error = files->PutInPlace(*f->file, creation.dir, creation.hidden, creation.name,
                              creation.replaces ? &replaced : nullptr);
  }
  if ((drop || error != 0) && files != nullptr) files->DropHidden(creation.dir, creation.hidden);
  handles_.Close(regs.bx);
  // A file whose write failed was reported then; the close says again that it was not
  // made (a write fault), without asking interrupt 24h about a handle that is gone.
  if (drop) return regs.al() == kCloseAndDrop ? Outcome::Ok() : Outcome::Error(uint16_t{kErrCriticalBase} + uint16_t{kCritWriteFault});
  // A replaced file keeps its name but is another file: its status no longer serves.
  if (error == 0 && creation.replaces) drives_.ForgetStatus(drive, creation.dir, creation.name);
  // A link shows the status of what it leads to.
  if (error == 0 && !creation.link_dir.empty()) drives_.ForgetStatuses(drive, creation.link_dir);
  if (error == 0)
    drives_.AfterOwnChange(drive, creation.dir);
  else
    drives_.Invalidate(drive, creation.dir);
  if (error == EEXIST || error == ENOTEMPTY) return Outcome::Error(kErrFileExists);
  if (error != 0) return FromErrno(error, Access::kWrite).On(drive);
  return Outcome::Ok();
}

Dos::~Dos() {
  // A run taken down drops what its unfinished creates wrote; one stopped as by a kill
  // leaves them, for the next run to find.
  if (config_.faults != nullptr && config_.faults->Killed()) return;
  handles_.ForEachCreation([&](OpenFile& f) {
    if (Drive* files = drives_.Files(f.drive)) files->DropHidden(f.creation->dir, f.creation->hidden);
  });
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
  int retries = 0;
  while (got < want) {
    int error = 0;
    const int64_t n = f->file->Read(buffer_.data() + got, want - got, f->position + off_t(got), error);
    // An interrupted or refused read is tried again a few times, then reported.
    if (n < 0 && (error == EINTR || error == EAGAIN) && ++retries <= kHostRetries) continue;
    if (n < 0 && got == 0) return FromErrno(error == EAGAIN ? EIO : error, Access::kRead).On(f->drive);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    retries = 0;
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
    if (const int error = f->file->Truncate(f->position); error != 0) {
      if (f->creation) f->creation->failed = true;
      return FromErrno(error, Access::kWrite).On(f->drive);
    }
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
  int retries = 0;
  while (put < want) {
    int error = 0;
    const int64_t n = f->file->Write(buffer_.data() + put, want - put, f->position + off_t(put), error);
    // A write that is interrupted, refused for now or that stores nothing (some
    // network and FUSE file systems answer so) is tried again a few times; then what
    // it stored is what it stored, a short write.
    if (n < 0 && (error == EINTR || error == EAGAIN) && ++retries <= kHostRetries) continue;
    if (n == 0 && ++retries <= kHostRetries) continue;
    if (n <= 0) {
      // A full disk is a short write, as DOS reports it: fewer bytes, no error.
      const bool full = n == 0 || error == ENOSPC || error == EDQUOT || error == EFBIG || error == EAGAIN ||
                        error == EINTR;
      if (!full && put == 0) {
        if (f->creation) f->creation->failed = true;
        return FromErrno(error, Access::kWrite).On(f->drive);
      }
      break;
    }
    put += static_cast<size_t>(n);
    retries = 0;
  }
  if (put < want && f->creation) f->creation->failed = true;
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
      if (const int error = f->file->Status(st); error != 0) return FromErrno(error, Access::kRead).On(f->drive);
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
    if (const int error = f->file->Status(st); error != 0) return FromErrno(error, Access::kRead).On(f->drive);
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
  if (const int error = f->file->SetTime(FromDosTime(regs.cx, regs.dx)); error != 0) {
    // A copy without its date and time is not the copy asked for.
    if (f->creation) f->creation->failed = true;
    return FromErrno(error, Access::kWrite).On(f->drive);
  }
  return Outcome::Ok();
}

}  // namespace pc
