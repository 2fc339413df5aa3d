#pragma once
// A drive on a host directory. It holds a descriptor of the directory, opened once
// when the PC starts, and opens everything else beneath it (beneath.h), so no path
// another program rearranges can lead outside the drive; links are followed here,
// by reading them, and only while they stay inside.
//
// Freshness: a directory is read again when its identity, modification time or
// change time moves. The host stamps those times from a coarse clock, so a change
// made in the same tick as a read could leave them as they were: a read is trusted
// only once the times lie further from the host's clock than that tick, before or
// after it. A time far in the future (clock skew, an unpacked archive) is as
// trustworthy as one in the past: the next change stamps the present over it.
//
// The host's clocks are read here, not through the PC's host: they time the host
// file system's own stamps, which the PC's time of day has nothing to do with.
#include <filesystem>
#include <memory>
#include <string>

#include "pc/dos/drive.h"
#include "pc/dos/faults.h"
#include "pc/dos/host_trash.h"

namespace pc::dos {

// True for the host name of a hidden file of a create (".morvante-", 16 hexadecimal
// digits, ".part"): listings never show it.
bool IsHiddenFileName(std::string_view name);

// A drive on the host directory `directory` (a HostDrive), or nullptr when the
// directory cannot be opened. DOS makes every drive on a host directory through this:
// a build for a PC without a host file system (the web page) gives it a definition of
// its own that makes none.
std::shared_ptr<Drive> OpenHostDrive(const std::filesystem::path& directory, bool write_protected, HostFaults* faults,
                                     bool trash);

class HostDrive final : public Drive {
 public:
  // A `write_protected` drive changes nothing, not even to remove what a run left
  // behind; `faults` may be null. With `trash` (--trash), a file that Remove removes,
  // or that PutInPlace replaces, goes to the desktop's trash can (host_trash.h) where
  // its file system has one that can be used, and away for good where it has none.
  explicit HostDrive(const std::filesystem::path& directory, bool write_protected = false,
                     HostFaults* faults = nullptr, bool trash = false);
  ~HostDrive() override;
  HostDrive(const HostDrive&) = delete;
  HostDrive& operator=(const HostDrive&) = delete;

  // False when the directory could not be opened at the start.
  bool opened() const { return root_fd_ >= 0; }

  const std::string& HostRoot() const override { return root_; }
  bool Present() override;
  Directory* Listing(const std::string& dir, int& error) override;
  Directory* Peek(const std::string& dir) override { return cache_.Peek(dir); }
  bool FollowLink(const std::string& path, std::string& real, EntryKind& kind) override;
  int Status(const std::string& path, struct stat& st) override;
  std::unique_ptr<File> Open(const std::string& path, OpenFor access, struct stat& st, int& error) override;
  std::unique_ptr<File> CreateHidden(const std::string& dir, std::string& hidden, struct stat& st,
                                     int& error) override;
  int PutInPlace(File& file, const std::string& dir, const std::string& hidden, const std::string& name,
                 const FileId* replaces) override;
  void DropHidden(const std::string& dir, const std::string& hidden) override;
  std::unique_ptr<HeldDirectory> Hold(const std::string& dir) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int FreeSpace(Space& space) override;
  void Invalidate(const std::string& dir) override { cache_.Invalidate(dir); }
  // Its own changes bring its views up to date as they are made.
  void AfterOwnChange(const std::string&) override {}
  void ForgetStatuses(const std::string& dir) override { cache_.ForgetStatuses(dir); }
  void ForgetStatus(const std::string& dir, const std::string& host) override { cache_.ForgetStatus(dir, host); }

 private:
  // The host entries of the directory `dir_fd` (an O_PATH descriptor): 0 or an errno.
  // Hidden files of unfinished creates that it met are named in `left`.
  static int ReadEntries(int dir_fd, std::vector<HostEntry>& raw, std::vector<std::string>& left);
  // Removes the hidden files that `left` names in `dir_fd` whose runs have ended.
  void RemoveLeftBehind(int dir_fd, const std::vector<std::string>& left);
  // Flushes directory `dir_fd` (an O_PATH descriptor) to the disk.
  void SyncDirectory(int dir_fd);
  // Before a change of directory `dir` (open as `dir_fd`): its view when that is
  // current, else nullptr.
  Directory* CurrentView(const std::string& dir, int dir_fd);
  // After the change succeeded: `apply` brings `view` (CurrentView's answer) up to
  // date in place and the view takes the directory's new status; without a view, or
  // when the status cannot be read, the next listing reads the directory again.
  template <typename Apply>
  void AfterChange(const std::string& dir, int dir_fd, Directory* view, Apply apply);
  // The canonical host path of the drive-relative directory `dir`.
  std::string HostPath(const std::string& dir) const;
  // PutInPlace's step for a create over a file: the hidden file `from` of `dir_fd`
  // takes the place of the file `to`, only while that is still `replaces`.
  int Replace(int dir_fd, const std::string& dir, const std::string& from, const std::string& to,
              const FileId& replaces);

  std::string root_;  // canonical host path of the directory
  int root_fd_ = -1;
  bool write_protected_ = false;
  HostFaults* faults_ = nullptr;
  std::unique_ptr<HostTrash> trash_;  // with --trash only
  DirectoryCache cache_;
};

}  // namespace pc::dos
