// The functions on names and drives: 41h delete, 56h rename, 36h free space, 47h
// current directory, 60h canonical name. Rename never replaces an existing entry:
// the target name is looked up the way DOS sees it (so a host name that differs
// only in case counts as existing), and the host rename itself refuses to replace.
#include <sys/stat.h>

#include <algorithm>

#include "pc/dos/paths.h"
#include "pc/dos/dos.h"

namespace pc {

using namespace dos;

Outcome Dos::Delete(Regs& regs) {
  handles_.DropKept();
  const std::string name = ReadPath(regs.ds, regs.dx);
  Resolved r;
  Outcome o = drives_.Resolve(name, {.bad_name_error = kErrFileNotFound, .access = Access::kWrite}, r);
  if (!o.ok()) return o;
  if (!r.has_name) return Outcome::Error(kErrPathNotFound);
  if (!r.entry.has_value() || r.kind == EntryKind::kOther) return Outcome::Error(kErrFileNotFound);
  if (r.kind == EntryKind::kDirectory) return Outcome::Error(kErrAccessDenied);
  struct stat st {};
  if (const int error = r.files->Status(r.target, st); error != 0) return FromErrno(error, Access::kRead).On(r.drive);
  // A read-only file, or one that a handle holds, is not deleted.
  if ((st.st_mode & S_IWUSR) == 0 || handles_.IsOpen(st.st_dev, st.st_ino)) return Outcome::Error(kErrAccessDenied);
  if (r.info->read_only) return Outcome::Critical(kCritWriteProtected, Access::kWrite, r.drive);
  // The name itself goes, never a link's target.
  if (const int error = r.files->Remove(JoinPath(r.dir, r.entry->host)); error != 0) {
    drives_.Invalidate(r.drive, r.dir);
    return FromErrno(error, Access::kWrite).On(r.drive);
  }
  drives_.AfterOwnChange(r.drive, r.dir);
  return Outcome::Ok();
}

Outcome Dos::Rename(Regs& regs) {
  handles_.DropKept();
  const std::string old_name = ReadPath(regs.ds, regs.dx);
  const std::string new_name = ReadPath(regs.es, regs.di);
  Resolved from, to;
  Outcome o = drives_.Resolve(old_name, {.bad_name_error = kErrFileNotFound, .access = Access::kWrite}, from);
  if (!o.ok()) return o;
  if (!from.has_name) return Outcome::Error(kErrPathNotFound);
  if (!from.entry.has_value() || from.kind == EntryKind::kOther) return Outcome::Error(kErrFileNotFound);
  o = drives_.Resolve(new_name, {.access = Access::kWrite}, to);
  if (!o.ok()) return o;
  if (!to.has_name) return Outcome::Error(kErrPathNotFound);
  if (to.drive != from.drive) return Outcome::Error(kErrNotSameDevice);
  if (to.entry.has_value()) return Outcome::Error(kErrAccessDenied);
  if (from.info->read_only) return Outcome::Critical(kCritWriteProtected, Access::kWrite, from.drive);
  const int error = from.files->Rename(JoinPath(from.dir, from.entry->host), JoinPath(to.dir, FcbToName(to.name)));
  if (error != 0) {
    drives_.Invalidate(from.drive, from.dir);
    drives_.Invalidate(to.drive, to.dir);
    return FromErrno(error, Access::kWrite).On(from.drive);
  }
  drives_.AfterOwnChange(from.drive, from.dir);
  if (to.dir != from.dir) drives_.AfterOwnChange(to.drive, to.dir);
  return Outcome::Ok();
}

void Dos::DiskFree(Regs& regs) {
  // 36h: AX sectors per cluster (FFFFh: invalid drive), BX free clusters, CX bytes
  // per sector, DX total clusters. Clusters are 64 sectors of 512 bytes and each
  // count stops at 65535, so free bytes stay below 2^31.
  const int drive = regs.dl() == 0 ? drives_.current() : regs.dl() - 1;
  const dos::Letter* d = drives_.Get(drive);
  if (d == nullptr) {
    regs.ax = 0xFFFF;
    return;
  }
  uint16_t free_clusters = 0, total_clusters = 0;
  const bool ok = Settle(regs, [&] {
    Space space;
    if (d->files == nullptr || d->files->FreeSpace(space) != 0)
      return Outcome::Critical(kCritNotReady, Access::kRead, drive);
    constexpr uint64_t kCluster = 512 * 64;
    free_clusters = static_cast<uint16_t>(std::min<uint64_t>(space.free / kCluster, 65535));
    total_clusters = static_cast<uint16_t>(std::min<uint64_t>(space.total / kCluster, 65535));
    return Outcome::Ok();
  });
  if (!ok) {
    regs.ax = 0xFFFF;
    return;
  }
  for (const DriveMapping& m : config_.drives) {
    if (m.letter != 'A' + drive || m.free_bytes < 0) continue;
    regs.ax = 1;
    regs.bx = static_cast<uint16_t>(std::min<int32_t>(m.free_bytes, 65535));
    regs.cx = 1;
    regs.dx = 65535;
    return;
  }
  regs.ax = 64;
  regs.bx = free_clusters;
  regs.cx = 512;
  regs.dx = total_clusters;
}

void Dos::CurrentDirectory(Regs& regs) {
  // 47h: DL the drive (0 default), DS:SI a 64-byte buffer for the path without drive
  // and leading backslash. Every drive's current directory is its root.
  const int drive = regs.dl() == 0 ? drives_.current() : regs.dl() - 1;
  const dos::Letter* d = drives_.Get(drive);
  if (d == nullptr) {
    regs.Fail(kErrInvalidDrive);
    return;
  }
  const bool ok = Settle(regs, [&] {
    // An empty diskette drive, or a directory that went away, is not ready.
    if (d->files == nullptr || !d->files->Present()) return Outcome::Critical(kCritNotReady, Access::kRead, drive);
    return Outcome::Ok();
  });
  if (!ok) return;
  memory_.Write8(Memory::Linear(regs.ds, regs.si), 0);
  regs.ax = 0x0100;
}

void Dos::CanonicalName(Regs& regs) {
  // 60h: DS:SI a path, ES:DI a 128-byte buffer for "L:\DIR\NAME.EXT" with links
  // resolved and the lowest drive letter that reaches the directory.
  const std::string text = ReadPath(regs.ds, regs.si);
  if (text.size() >= 2 && text[1] == ':') {
    const char c = static_cast<char>(text[0] & ~0x20);
    if (c < 'A' || c > 'Z' || drives_.Get(c - 'A') == nullptr) {
      regs.Fail(kErrInvalidDrive);
      return;
    }
  }
  std::string result;
  Settle(regs, [&] {
    Resolved r;
    const Outcome o = drives_.Resolve(text, {.pattern = true}, r);
    if (!o.ok()) return o;
    if (r.entry.has_value() && r.kind != EntryKind::kOther && r.target != JoinPath(r.dir, r.entry->host)) {
      result = drives_.DosPathOf(r.drive, r.target);  // a link: where it leads
    } else {
      result = drives_.DosPathOf(r.drive, r.dir);
      // No DOS path for the directory (one on the way cannot be listed): no name.
      if (result.empty()) return Outcome::Error(kErrPathNotFound);
      if (r.has_name) {
        if (result.back() != '\\') result += "\\";
        result += r.entry.has_value() ? r.entry->dos() : FcbToName(r.name);
      }
    }
    if (result.empty() || result.size() > 127) return Outcome::Error(kErrPathNotFound);
    memory_.WriteCString(Memory::Linear(regs.es, regs.di), result);
    return Outcome::Ok();
  });
}

}  // namespace pc
