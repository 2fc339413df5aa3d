#pragma once
// The result of one DOS function before it reaches the registers: success, a DOS
// error code (carry set, AX = code), or a critical error that goes to interrupt 24h
// first. Also the mapping of host failures (errno) onto these, and DOS packed times.
#include <cstdint>
#include <ctime>

namespace pc::dos {

// DOS error codes.
enum : uint16_t {
  kErrInvalidFunction = 1,
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyOpenFiles = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrInvalidAccess = 12,
  kErrInvalidDrive = 15,
  kErrNotSameDevice = 17,
  kErrNoMoreFiles = 18,
  kErrCriticalBase = 19,  // 19 + critical-error code
  kErrSharingViolation = 32,
  kErrFileExists = 80,
};

// Critical-error codes, as DI carries them to interrupt 24h.
enum : uint8_t {
  kCritWriteProtected = 0,
  kCritNotReady = 2,
  kCritWriteFault = 10,
  kCritGeneralFailure = 12,
};

// Whether a failed access read or wrote, as interrupt 24h is told.
enum class Access : uint8_t { kRead, kWrite };
// What a missing host entry was: the name itself (2) or a directory on the way (3).
enum class Missing : uint8_t { kFile, kPath };

struct Outcome {
  uint16_t error = 0;   // 0: success
  int critical = -1;    // a critical-error code, or -1
  bool writing = false;  // the failed access was a write
  int drive = -1;        // the drive of a critical error, 0 = A; -1 the current one

  bool ok() const { return error == 0 && critical < 0; }
  static Outcome Ok() { return {}; }
  static Outcome Error(uint16_t code) { return Outcome{code, -1, false, -1}; }
  static Outcome Critical(int code, Access access, int drive = -1) {
    return Outcome{0, code, access == Access::kWrite, drive};
  }
  Outcome On(int on_drive) const {
    Outcome o = *this;
    o.drive = on_drive;
    return o;
  }
};

// A host failure as DOS reports it. EIO and EROFS become critical errors.
Outcome FromErrno(int error, Access access, Missing missing = Missing::kFile);

// DOS packed time (hours << 11 | minutes << 5 | seconds / 2) and date ((year - 1980)
// << 9 | month << 5 | day) of a host time, in local time, clamped to 1980-2107.
void ToDosTime(std::time_t t, uint16_t& time, uint16_t& date);
std::time_t FromDosTime(uint16_t time, uint16_t date);

}  // namespace pc::dos
