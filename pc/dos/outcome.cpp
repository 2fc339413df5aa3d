#include "pc/dos/outcome.h"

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

void ToDosTime(std::time_t t, uint16_t& time, uint16_t& date) {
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
