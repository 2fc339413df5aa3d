#include "pc/dos/outcome.h"

#include <time.h>

#include <cerrno>

namespace pc::dos {

Outcome FromErrno(int error, Access access, Missing missing) {
  switch (error) {
    case ENOENT:
      return Outcome::Error(missing == Missing::kPath ? kErrPathNotFound : kErrFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Outcome::Error(kErrPathNotFound);
    case EMFILE:
    case ENFILE:
      return Outcome::Error(kErrTooManyOpenFiles);
    case EROFS:
      return Outcome::Critical(kCritWriteProtected, Access::kWrite);
    case EIO:
      return Outcome::Critical(kCritGeneralFailure, access);
    default:
      // EACCES, EPERM, EEXIST, EISDIR, ENOSPC on a create, EBUSY and the rest: DOS
      // has one answer for "the entry is there but this cannot be done".
      return Outcome::Error(kErrAccessDenied);
  }
}

namespace {

// The conversion itself, in the host's local time.
void ConvertToDosTime(std::time_t t, uint16_t& time, uint16_t& date) {
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) {
    time = 0;
    date = (1 << 5) | 1;  // 1980-01-01 00:00:00
    return;
  }
  if (tm.tm_year > 207) {
    time = (23 << 11) | (59 << 5) | 29;
    date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    return;
  }
  time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

}  // namespace

void ToDosTime(std::time_t t, uint16_t& time, uint16_t& date) {
  // Files copied or unpacked together share their second, and a listing converts each
  // file's time: the last conversion serves again while the time and the time zone
  // (as the last tzset left it) are the same.
  struct Last {
    std::time_t t = -1;
    long zone = 0;
    const char* name = nullptr;
    uint16_t time = 0, date = 0;
  };
  thread_local Last last;
  if (t == last.t && timezone == last.zone && tzname[0] == last.name) {
    time = last.time;
    date = last.date;
    return;
  }
  ConvertToDosTime(t, time, date);
  last = Last{t, timezone, tzname[0], time, date};
}

std::time_t FromDosTime(uint16_t time, uint16_t date) {
  std::tm tm{};
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = ((date >> 5) & 15) - 1;
  tm.tm_mday = date & 31;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 63;
  tm.tm_sec = (time & 31) * 2;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace pc::dos
