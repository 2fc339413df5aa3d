/*
 * Open files sit in a fixed table where a null `file` marks a free slot, beside one spare record
 * for a read-only file just closed. Close fills that spare, and TakeKept hands it out again or
 * drops it. The sharing checks scan the table alone, so the spare never stands in the way of an
 * open.
 */
#include "pc/dos/handles.h"

#include "pc/dos/directory.h"

namespace pc::dos {
namespace {

bool Reads(uint8_t access) { return access == kAccessRead || access == kAccessReadWrite; }
bool Writes(uint8_t access) { return access == kAccessWrite || access == kAccessReadWrite; }

bool Denies(uint8_t share, uint8_t access) {
  switch (share) {
    case kShareDenyAll:
      return true;
    case kShareDenyWrite:
      return Writes(access);
    case kShareDenyRead:
      return Reads(access);
    default:
      return false;
  }
}

}  // namespace

Handles::~Handles() { DropKept(); }

std::optional<uint16_t> Handles::Free() const {
  for (int h = kFirstFile; h < kCount; ++h)
    if (!files_[h].file) return static_cast<uint16_t>(h);
  return std::nullopt;
}

OpenFile* Handles::Get(uint16_t handle) {
  if (handle < kFirstFile || handle >= kCount || !files_[handle].file) return nullptr;
  return &files_[handle];
}

bool Handles::Close(uint16_t handle) {
  OpenFile* f = Get(handle);
  if (f == nullptr) return false;
  // Closing a writer, too, ends the reuse of a reader closed earlier.
  DropKept();
  if (f->access == kAccessRead && !f->target.empty()) {
    kept_ = std::move(*f);
    kept_ns_ = MonotonicNow_ns();
  }
  *f = OpenFile{};
  return true;
}

std::optional<OpenFile> Handles::TakeKept(int drive, const std::string& target, uint64_t generation,
                                          int64_t now_ns) {
  if (!kept_.file) return std::nullopt;
  // Closed at 1,000,000 ns, a file is still handed out at 2,999,999 and dropped at 3,000,000.
  if (kept_.drive != drive || kept_.target != target || kept_.generation != generation ||
      now_ns - kept_ns_ >= kKeep_ns) {
    DropKept();
    return std::nullopt;
  }
  OpenFile f = std::move(kept_);
  kept_ = OpenFile{};
  f.position = 0;
  return f;
}

void Handles::DropKept() { kept_ = OpenFile{}; }

bool Handles::SharingAllows(dev_t dev, ino_t ino, uint8_t access, uint8_t share) const {
  for (const OpenFile& f : files_) {
    if (!f.file || f.dev != dev || f.ino != ino) continue;
    // A new open (read, deny write) against a handle with access 2, share 4: the first test
    // passes, the second refuses.
    if (Denies(f.share, access) || Denies(share, f.access)) return false;
  }
  return true;
}

bool Handles::IsOpen(dev_t dev, ino_t ino) const {
  for (const OpenFile& f : files_)
    if (f.file && f.dev == dev && f.ino == ino) return true;
  return false;
}

}  // namespace pc::dos
