#pragma once
// The file services: files, directories, drives and the keyboard flush, written against
// DOS (interrupt 21h) through the register-block bridges. Every routine that touches a
// disk installs a critical-error hook (interrupt 24h) for the length of the call, so a
// failing device comes back as an error number instead of a prompt.
//
// Error results: 0 success; 2 for an empty required name (without calling DOS); 19 to
// 31 for a critical error (19 + its code); any other positive value a DOS error code;
// -1 only from ReadFile, for a short read. DOS error 18 that ends a search counts as 0.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace morvante {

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
  std::string Name() const { return std::string(name.data(), name.size()); }
};

class Toolbox {
 public:
  explicit Toolbox(platform::Platform& platform);

  void FlushKeyboard();
  void FloppyTypes(int16_t& typeA, int16_t& typeB);
  void CopyFile(std::string_view source, std::string_view destination, int16_t& err);
  void DeleteFile(std::string_view name, int16_t& err);
  void DiskFree(std::string_view drive, int32_t& availableClusters, int32_t& totalClusters, int16_t& bytesPerSector,
                int16_t& sectorsPerCluster);
  // -1 when the file exists, 0 when not.
  int16_t FileExists(std::string_view name);
  void CountEntries(std::string_view spec, int16_t attribute, int16_t& count, int16_t& err);
  // Writes at most capacity records at destination.
  void ListEntries(std::string_view spec, int16_t attribute, platform::FarAddress destination, int32_t capacity,
                   int16_t& err);
  // 0 ready, 1 other error, 2 not ready, 3 invalid drive.
  int16_t DriveStatus(std::string_view drive);
  void RenameFile(std::string_view oldName, std::string_view newName, int16_t& err);
  void OpenFile(std::string_view name, int16_t access, int16_t sharing, int16_t& handle, int16_t& err);
  void CloseFile(int16_t handle);
  // Position 1 is the first byte.
  void SeekFile(int16_t handle, int32_t position);
  int32_t FileSize(std::string_view name);
  // Reads buffer.size() bytes into buffer in place.
  void ReadFile(int16_t handle, std::string& buffer, int16_t& count, int16_t& status);

 private:
  platform::Platform& pf_;
};

}  // namespace morvante
