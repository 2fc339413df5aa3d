/*
 * Turns a memory drive into one run of bytes and back. Writing appends the fields of each entry in
 * a fixed order, and loading takes them in that same order through a bounds-checked Reader, so a
 * field changed on one side must change on the other too. Loading adds entries as it reads them
 * and has no rollback, so a caller that wants all or nothing must give it a fresh drive.
 */
#include "web/drive_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace web {
namespace {

constexpr char kMagic[] = "MORVDRV1";
// The string's closing NUL is not part of the image: 9 bytes less 1 leaves 8.
constexpr size_t kMagicSize = sizeof kMagic - 1;
enum : uint8_t { kFile = 1, kDirectory = 2, kLink = 3 };

// Shifts fix the byte order whatever the machine's own is: 0x0102 goes out as 02 01 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// A cursor over bytes it does not own, which must outlive it. Each read checks what is left before
// it touches memory. After a failed Text the cursor may already stand past the length, so a
// failure has to end the reading.
class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : at_(bytes), end_(bytes + size) {}
  bool U8(uint8_t& v) {
    if (end_ - at_ < 1) return false;
    v = *at_++;
    return true;
  }
  bool U32(uint32_t& v) {
    if (end_ - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at_[i]) << (8 * i);
    at_ += 4;
    return true;
  }
  bool F64(double& v) {
    if (end_ - at_ < 8) return false;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(at_[i]) << (8 * i);
    std::memcpy(&v, &bits, sizeof v);
    at_ += 8;
    return true;
  }
  bool Text(std::string& v) {
    uint32_t n = 0;
    // The length is compared with what remains before the pointer moves, so a huge one cannot
    // carry it past the end. A length of 0 passes and gives an empty text.
    if (!U32(n) || static_cast<size_t>(end_ - at_) < n) return false;
    v.assign(reinterpret_cast<const char*>(at_), n);
    at_ += n;
    return true;
  }
  bool done() const { return at_ == end_; }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// A path the drive can hold: drive-relative, no empty, "." or ".." component.
bool Proper(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t cut = path.find('/', start);
    const std::string part = path.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    // A leading, doubled or trailing slash shows up here as an empty part: "a/" yields "a", then
    // "".
    if (part.empty() || part == "." || part == "..") return false;
    if (cut == std::string::npos) return true;
    start = cut + 1;
  }
}

}  // namespace

std::vector<uint8_t> DriveImage(const pc::dos::MemoryDrive& drive) {
  std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
  for (const pc::dos::MemoryDrive::Entry& e : drive.Entries()) {
    uint8_t kind = 0;
    switch (e.kind) {
      case pc::dos::EntryKind::kFile:
        kind = kFile;
        break;
      case pc::dos::EntryKind::kDirectory:
        kind = kDirectory;
        break;
      case pc::dos::EntryKind::kLink:
        kind = kLink;
        break;
      default:
        // Leaves before anything is written, so an entry of another kind adds no partial record.
        continue;
    }
    out.push_back(kind);
    PutText(out, e.path);
    PutText(out, e.bytes);
    PutU32(out, static_cast<uint32_t>(e.permissions));
    const double t = static_cast<double>(e.mtime_s);
    uint64_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  return out;
}

bool LoadDriveImage(const uint8_t* bytes, size_t size, pc::dos::MemoryDrive& drive) {
  if (size < kMagicSize || std::memcmp(bytes, kMagic, kMagicSize) != 0) return false;
  Reader in(bytes + kMagicSize, size - kMagicSize);
  // Checked only between records: a magic with nothing after it is a valid, empty image, while a
  // record cut short fails in the reads below.
  while (!in.done()) {
    uint8_t kind = 0;
    std::string path, data;
    uint32_t permissions = 0;
    double time_s = 0;
    if (!in.U8(kind) || !in.Text(path) || !in.Text(data) || !in.U32(permissions) || !in.F64(time_s)) return false;
    // What came from outside the program stays a tree inside the drive.
    if (!Proper(path) || !std::isfinite(time_s)) return false;
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined; a time of -5 becomes 0.
    const int64_t mtime_s = static_cast<int64_t>(std::clamp(time_s, 0.0, 4102444800.0));
    switch (kind) {
      case kFile:
        // Only the nine permission bits survive the mask. The other kinds carry permissions and a
        // time too, but drop them.
        drive.AddFile(path, std::move(data), mtime_s, static_cast<mode_t>(permissions & 0777));
        break;
      case kDirectory:
        drive.AddDirectory(path);
        break;
      case kLink:
        drive.AddLink(path, std::move(data));
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace web
