#pragma once
// The file services: files, directories, drives and the keyboard flush, written against
// DOS (interrupt 21h) through the register-block bridges. Every routine that touches a
// disk installs a critical-error hook (interrupt 24h) for the length of the call, or
// finds it installed by a HookHeld around it, so a failing device comes back as an error
// number instead of a prompt.
//
// Error results: 0 success; 2 for an empty required name (without calling DOS); 19 to
// 31 for a critical error (19 + its code); any other positive value a DOS error code;
// -1 only from ReadFile, for a short read. DOS error 18 that ends a search counts as 0.
// A name longer than kMaxNameLength characters (up to a NUL, where it has one) is
// refused with 3, DOS's "path not found", without calling DOS: cut short, it would name
// another file.
// When the toolbox could not get its buffers in conventional memory, every routine
// fails with 8 (DOS's "insufficient memory") without calling DOS.
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace morvante {

class CriticalErrorGuard;

// One directory entry as ListEntries writes it: 21 bytes, packed, little-endian.
struct DirEntryRecord {
  static constexpr uint32_t kSize = 21;
  uint8_t attribute = 0;
  uint16_t time = 0;  // DOS packed time
  uint16_t date = 0;  // DOS packed date
  uint32_t size = 0;
  std::array<char, 12> name{};  // space-padded, no NUL

  // The record at the given address of conventional memory.
  static DirEntryRecord ReadFrom(const platform::Bridge& bridge, platform::FarAddress at);
  // The record in its kSize bytes, and back.
  static DirEntryRecord FromBytes(const uint8_t* raw);
  void ToBytes(uint8_t* raw) const;
  std::string Name() const { return std::string(name.data(), name.size()); }

  // Byte order of the space-padded name fields, as the panes sort them: the 12 bytes as
  // a number of 8 and one of 4, each with the name's first byte the highest. Inline, for
  // a listing of a big folder keeps its records in this order.
  static bool NameBefore(const DirEntryRecord& a, const DirEntryRecord& b) {
    static_assert(sizeof a.name == 12);
    uint64_t a8 = 0, b8 = 0;
    uint32_t a4 = 0, b4 = 0;
    std::memcpy(&a8, a.name.data(), 8);
    std::memcpy(&b8, b.name.data(), 8);
    std::memcpy(&a4, a.name.data() + 8, 4);
    std::memcpy(&b4, b.name.data() + 8, 4);
    if constexpr (std::endian::native == std::endian::little) {
      a8 = __builtin_bswap64(a8), b8 = __builtin_bswap64(b8);
      a4 = __builtin_bswap32(a4), b4 = __builtin_bswap32(b4);
    }
    return a8 != b8 ? a8 < b8 : a4 < b4;
  }
};

class Toolbox {
 public:
  explicit Toolbox(platform::Platform& platform);
  ~Toolbox();
  Toolbox(const Toolbox&) = delete;
  Toolbox& operator=(const Toolbox&) = delete;

  void FlushKeyboard();
  void FloppyTypes(int16_t& typeA, int16_t& typeB);
  // How a copy meets its destination's name: kCreateOrReplace (create, 3Ch) replaces a
  // file of that name; kOnlyNew (create new, 5Bh) refuses a name that is taken, with
  // DOS's 80 ("file exists"), also one taken a moment before.
  enum class CopyInto { kCreateOrReplace, kOnlyNew };
  // The destination takes its name only once the copy is whole, with the source's date
  // and time; a copy that fails leaves the name as it was (DOS makes a created file
  // whole out of sight). A short write (the disk is full) gives err = the bytes that
  // last write stored, or kDiskFull when it stored none.
  void CopyFile(std::string_view source, std::string_view destination, int16_t& err,
                CopyInto into = CopyInto::kCreateOrReplace);
  void DeleteFile(std::string_view name, int16_t& err);
  // Whether DOS lets the file be changed, without changing it: an open for writing and
  // its own date and time set again (3Dh, 57h, 3Eh). err = 0, 5 for a read-only file,
  // 19 for a write-protected disk, or another DOS error.
  void ProbeWritable(std::string_view name, int16_t& err);
  void DiskFree(std::string_view drive, int32_t& availableClusters, int32_t& totalClusters, int16_t& bytesPerSector,
                int16_t& sectorsPerCluster);
  // -1 when the file exists, 0 when not.
  int16_t FileExists(std::string_view name);
  void CountEntries(std::string_view pattern, int16_t attribute, int16_t& count, int16_t& err);
  // CountEntries and ListEntries in one search: count as CountEntries gives it, and the
  // records of at most capacity entries, chosen as ListEntries chooses them, in records.
  void CountAndListEntries(std::string_view pattern, int16_t attribute, int32_t capacity, int16_t& count,
                           std::vector<DirEntryRecord>& records, int16_t& err);
  // Writes at most capacity records at destination, err = 0 when the search went to its
  // end. When more entries match than the array holds, it holds the ones whose names
  // come first in byte order, in that order.
  void ListEntries(std::string_view pattern, int16_t attribute, platform::FarAddress destination, int32_t capacity,
                   int16_t& err);
  // 0 ready, 1 other error, 2 not ready, 3 invalid drive.
  int16_t DriveStatus(std::string_view drive);
  void RenameFile(std::string_view oldName, std::string_view newName, int16_t& err);
  void OpenFile(std::string_view name, int16_t access, int16_t sharing, int16_t& handle, int16_t& err);
  void CloseFile(int16_t handle);
  // Position 1 is the first byte.
  void SeekFile(int16_t handle, int32_t position);
  int32_t FileSize(std::string_view name);
  // Reads buffer.size() bytes into buffer in place (at most kMaxRead of them: the
  // count is a 16-bit signed number).
  void ReadFile(int16_t handle, std::string& buffer, int16_t& count, int16_t& status);
  // The canonical name of a path (60h): links resolved, and a directory that several
  // drive letters reach named by the lowest of them, so that two paths that lead to one
  // place give one text. canonical is empty unless err is 0.
  void CanonicalName(std::string_view path, std::string& canonical, int16_t& err);

  // CopyFile's result for a short write that stored nothing: DOS's own code for
  // "insufficient disk space".
  static constexpr int16_t kDiskFull = 39;
  static constexpr uint32_t kMaxRead = 32767;
  static constexpr int16_t kNoBuffers = 8;
  static constexpr size_t kMaxNameLength = 79;
  static constexpr int16_t kNameTooLong = 3;

  // Whether a name fits the toolbox's name buffers.
  static bool NameFits(std::string_view name);

  // Keeps the critical-error hook in place while it lives: the routines called
  // meanwhile find it installed and leave the vector as it is (each still starts with
  // no critical error recorded), so a caller that runs several in a row, as an icon
  // drawn runs five, saves three DOS calls a routine. Without buffers it does nothing.
  class HookHeld {
   public:
    explicit HookHeld(Toolbox& toolbox);
    ~HookHeld();
    HookHeld(const HookHeld&) = delete;
    HookHeld& operator=(const HookHeld&) = delete;

   private:
    std::unique_ptr<CriticalErrorGuard> guard_;
  };

 private:
  friend class CriticalErrorGuard;
  friend class FindBufferSwap;

  // A register block whose DS and ES are the segment of the toolbox's buffers.
  platform::RegisterBlock Registers(uint16_t ax) const;
  // Interrupt 21h with the given registers.
  platform::RegisterBlock CallDos(const platform::RegisterBlock& in);
  // The error of a DOS call under the guard: 19 + code once a critical error was
  // recorded in this call, else AX when the carry is set, else 0.
  int16_t ErrorOf(const platform::RegisterBlock& out) const;
  // Copies a name that fits into one of the three name buffers, up to its first NUL.
  platform::FarAddress PrepareName(int buffer, std::string_view text);
  // An open for reading with the sharing code that the DOS version allows.
  uint16_t ReadOpenFunction(uint8_t sharingBits);
  // Inside a guarded call: opens a name for reading, deny none (FileExists and
  // FileSize only look at a file); the handle is in AX when ErrorOf the answer is 0.
  platform::RegisterBlock OpenToLook(std::string_view name);
  // Inside a guarded call: closes a handle, giving DOS's answer.
  platform::RegisterBlock CloseHandle(uint16_t handle);
  // Closes the handle of a create without giving the file its name: the name keeps
  // what it held.
  void DropCreated(uint16_t handle);
  // Inside a guarded call: a handle's date and time (57h/00h, in CX and DX of the
  // answer), and new ones (57h/01h); DOS's answer.
  platform::RegisterBlock FileTime(uint16_t handle);
  platform::RegisterBlock SetFileTime(uint16_t handle, uint16_t time, uint16_t date);
  platform::FarAddress At(uint16_t offset) const { return platform::FarAddress{buffers_.segment, offset}; }
  // False, with err = 2, when one of the required names is empty, or with err =
  // kNoBuffers when the buffers are missing: the routine then calls no DOS at all.
  bool CanCall(std::initializer_list<std::string_view> names, int16_t& err) const;
  // Keeps at most capacity records in kept when it is given (the ones whose names come
  // first when more match), and counts every match in taken.
  void FindEntries(std::string_view pattern, int16_t attribute, uint16_t findBuffer, std::vector<DirEntryRecord>* kept,
                   int32_t capacity, int32_t& taken, int16_t& err);

  platform::Platform& pf_;
  platform::FarAddress buffers_{};
  bool haveBuffers_ = false;
  // The critical-error code + 1 recorded by the hook in the running call, 0 for none.
  // Shared with the hook so that a stale vector can never reach a destroyed toolbox.
  std::shared_ptr<uint16_t> recorded_;
  platform::FarAddress hook_{};
  // How many guards are in place: only the outermost sets the vector and puts it back.
  int hookDepth_ = 0;
  // Whether DOS takes sharing codes (version 3 on), once asked: the version stays.
  std::optional<bool> sharing_;
  uint16_t keptTime_ = 0;
  uint16_t keptDate_ = 0;
};

}  // namespace morvante
