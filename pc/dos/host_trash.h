#pragma once
// The desktop's trash can, in the layout that every Linux desktop shares (the one
// freedesktop.org describes), for a host drive with DosConfig::trash (--trash): a file
// that a delete removes, or that a create replaces, moves there instead of going for
// good, so that any desktop's trash can lists it and puts it back.
//
// A trash directory holds `files/`, the trashed files, and `info/`, for each of them
// NAME.trashinfo: "[Trash Info]", "Path=" the original path, URL-escaped, and
// "DeletionDate=" the local time as YYYY-MM-DDThh:mm:ss. A file goes to the home trash
// ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash; Path absolute) when it lies on the
// home trash's file system, else to the trash at the top directory of its own file
// system (Path relative to that directory): $topdir/.Trash/$uid when $topdir/.Trash is
// a directory, not a link, with the sticky bit, else $topdir/.Trash-$uid. Directories
// that are missing are made, with mode 0700.
//
// The order, so that a stop at any step loses nothing: the info file first, made with
// O_EXCL under a name that no other trashed file has (two runs that trash one name
// get two), with its data and its directory entry on the disk; then the file renamed
// into files/ under the same name, one step within one file system. A stop between
// them leaves an info file without its file, which trash cans pass over. Nothing is
// ever copied from one file system to another: a file system without a trash that
// can be used has none (see Reserve).
//
// Every change (a directory made, the info file written, the file moved or linked in)
// asks the fault hook first as HostChange::kTrash, a flush as kSync, an info file
// taken back as kRemove.
#include <sys/stat.h>

#include <string>

#include "pc/dos/faults.h"

namespace pc::dos {

// One file's place in a trash: its info file written and its name in files/ kept for
// it. The descriptors close with it; an info file stays unless Abandon takes it back.
class TrashSlot {
 public:
  TrashSlot() = default;
  ~TrashSlot() { Close(); }
  TrashSlot(const TrashSlot&) = delete;
  TrashSlot& operator=(const TrashSlot&) = delete;

  bool reserved() const { return info_fd_ >= 0; }
  // The name in files/ (and, with ".trashinfo", in info/).
  const std::string& name() const { return name_; }

 private:
  friend class HostTrash;
  void Close();

  int files_fd_ = -1;  // the trash's files/ and info/ (O_PATH descriptors)
  int info_fd_ = -1;
  std::string name_;
  bool holds_ = false;  // a file stands in files/ under the name
};

class HostTrash {
 public:
  // The home trash's place is read from the environment now. `faults` may be null.
  explicit HostTrash(HostFaults* faults);
  HostTrash(const HostTrash&) = delete;
  HostTrash& operator=(const HostTrash&) = delete;

  // The home trash directory; "" when neither XDG_DATA_HOME nor a home is known.
  const std::string& home() const { return home_; }

  // Moves the entry `entry` of directory `dir_fd`, whose canonical host path is
  // `dir_path`, into the trash as the file that was named `name` there: 0 once it is
  // there; else an errno, and the entry is where it was (ENOTSUP: no trash can be used
  // on its file system; EXDEV: the trash found is on another file system after all).
  int Take(int dir_fd, const std::string& dir_path, const std::string& name, const std::string& entry);

  // The steps of Take, for a replacement, which links the old file in first.
  //
  // Writes the info file of `name` of `dir_path` (directory `dir_fd`) in the trash of
  // its file system. False when there is none that can be used there: the home trash
  // is elsewhere and the top directory's can be neither found nor made, or the file
  // lies in the trash itself, or the info file cannot be written. The caller then
  // deletes as without a trash, as the command line's help says.
  bool Reserve(int dir_fd, const std::string& dir_path, const std::string& name, TrashSlot& slot);
  // Renames `entry` of `dir_fd` into the slot (never over a file there): 0 or an errno.
  int Move(TrashSlot& slot, int dir_fd, const std::string& entry);
  // Gives `entry` of `dir_fd` a second name, the slot's: 0 or an errno.
  int Link(TrashSlot& slot, int dir_fd, const std::string& entry);
  // The status of what stands in the slot: 0 or an errno.
  int Status(const TrashSlot& slot, struct stat& st) const;
  // Gives the slot up: a file that stands in it goes only when it has another name
  // (a link made by Link), and the info file only with it; a file whose only name is
  // the slot's stays in the trash with its info.
  void Abandon(TrashSlot& slot);

 private:
  // The trash directory that takes files of the file system of `dir_fd`, whose path
  // is `dir_path`: its files/ and info/ into the slot, its own path in `trash`, and
  // in `top` the top directory that Path is relative to ("" for the home trash).
  bool Find(int dir_fd, const std::string& dir_path, TrashSlot& slot, std::string& trash, std::string& top);
  bool OpenTrash(int at, TrashSlot& slot);
  // The directory `name` beneath `at` (no link followed), made when it is missing: an
  // O_PATH descriptor or -1.
  int OpenOrMake(int at, const std::string& name);
  void SyncDirectory(int dir_fd);

  std::string home_;
  HostFaults* faults_ = nullptr;
};

// The text of an info file: `path` URL-escaped, and the local time of `when`.
std::string TrashInfoText(const std::string& path, time_t when);
// `path` with every byte but the unreserved characters of URLs and "/" as %XX.
std::string EscapeTrashPath(const std::string& path);
// The name in the trash for the `n`th try (from 1) to trash a file named `name`:
// the name itself, then ".N" before its extension, cut to fit beside ".trashinfo".
std::string TrashName(const std::string& name, int n);

}  // namespace pc::dos
