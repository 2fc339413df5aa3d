#pragma once
// The runtime's buffered sequential files, over DOS (interrupt 21h through the
// bridge): a file is opened for input (3Dh, read, deny none) or output (3Ch: created,
// and put in place of a file of that name, whole, when it is closed), read in blocks
// (3Fh) or written through a buffer that goes to DOS (40h) when it fills and when the
// file is closed (3Eh). A name without a drive or directory is the file in DOS's
// current directory of its current drive.
//
// Failures are the runtime's errors, chosen from DOS's answer: a critical error 0
// (write-protected disk) and DOS errors 5, 32 and 33 (access, sharing, lock) are
// kPermissionDenied, a critical error 2 kDiskNotReady, DOS errors 2 and 3 (file or
// path not found) kPathFileAccess, a short write kDiskFull, anything else
// kDeviceIo. No critical error ever reaches the user as a prompt: DOS's own handler
// answers fail, and the error comes back here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge.h"

namespace platform {

enum class FileError {
  kNone,
  kInputPastEnd,
  kPermissionDenied,
  kPathFileAccess,
  kDiskFull,
  kDiskNotReady,
  kDeviceIo,
};

// The runtime's message for an error: "Input past end of file", "Permission denied",
// "Path/File access error", "Disk full", "Disk not ready", "Device I/O error".
std::string_view ErrorMessage(FileError error);

// The error for a failed DOS call's code (19 to 31: a critical error, 19 + its code).
FileError ErrorOfDosCode(uint16_t code);

class Files {
 public:
  // The bytes a read asks DOS for at most, and the size of the output buffer.
  static constexpr uint16_t kBlock = 512;

  explicit Files(Bridge& bridge) : bridge_(bridge) {}
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // Each opens a file and gives its number (from 1) for the calls below.
  FileError OpenInput(std::string_view name, int& number);
  FileError OpenOutput(std::string_view name, int& number);
  // Up to kBlock bytes into bytes (which is replaced); none at the end of the file.
  FileError Read(int number, std::string& bytes);
  FileError Write(int number, std::string_view bytes);
  // Writes what the buffer still holds and closes the file; the file is closed even
  // when that write fails, and an output file then never takes its name, which keeps
  // what it held.
  FileError Close(int number);
  // Closes every open file; an output file never takes its name.
  void CloseAll();

 private:
  struct OpenFile {
    bool open = false;  // a slot of a closed file is used again
    uint16_t handle = 0;
    bool output = false;
    std::string pending;  // output not yet handed to DOS
  };

  // The block in conventional memory that holds a name and one transfer: nullopt
  // when memory is exhausted.
  std::optional<FarAddress> Buffer();
  // Interrupt 21h with DS on the buffer; the error of the answer.
  FileError CallDos(RegisterBlock& regs);
  FileError Open(std::string_view name, uint16_t ax, bool output, int& number);
  // Hands the full blocks of the output buffer to DOS, or all of it when whole.
  FileError Flush(OpenFile& file, bool whole);
  OpenFile* Find(int number);

  static constexpr uint16_t kNameBytes = 128;  // the name, cut to 127, and a NUL

  Bridge& bridge_;
  std::optional<FarAddress> buffer_;
  std::vector<OpenFile> open_;  // number n is open_[n - 1]
};

}  // namespace platform
