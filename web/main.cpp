// The page's program: the PC with C: and D: as drives in memory, the sample icons on
// C: at the first visit and each drive as the last visit left it after that, the
// program on it with its right pane on D:, and the drives stored again whenever they
// changed and no copy is half made.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/right_pane.h"
#include "pc/dos/memory_drive.h"
#include "pc/machine.h"
#include "platform/platform.h"
#include "web/drive_image.h"
#include "web/page_calls.h"
#include "web/samples.h"
#include "web/web_host.h"

namespace {

using pc::dos::MemoryDrive;

// The drive as the page stored it, else as `fallback` (which may be null) holds it.
std::shared_ptr<MemoryDrive> LoadDrive(char letter, const uint8_t* fallback, size_t fallback_size) {
  auto drive = std::make_shared<MemoryDrive>();
  std::vector<uint8_t> stored(web::PageImageSize(letter));
  if (!stored.empty()) web::PageImageCopy(letter, stored.data());
  if (!stored.empty() && web::LoadDriveImage(stored.data(), stored.size(), *drive)) return drive;
  // A stored image that cannot be read leaves the drive as a first visit has it.
  drive = std::make_shared<MemoryDrive>();
  if (fallback != nullptr) web::LoadDriveImage(fallback, fallback_size, *drive);
  return drive;
}

// Stores both drives in one step whenever either changed, but never while a file is
// being made: what is stored is always a state the program left whole.
class DriveKeeper {
 public:
  DriveKeeper(std::shared_ptr<MemoryDrive> c, std::shared_ptr<MemoryDrive> d)
      : c_(std::move(c)), d_(std::move(d)), c_stored_(c_->generation()), d_stored_(d_->generation()) {}

  void AtWait() {
    if (c_->generation() == c_stored_ && d_->generation() == d_stored_) return;
    if (c_->unfinished_creates() != 0 || d_->unfinished_creates() != 0) return;
    const std::vector<uint8_t> c = web::DriveImage(*c_);
    const std::vector<uint8_t> d = web::DriveImage(*d_);
    web::PageStoreDrives(c.data(), c.size(), d.data(), d.size());
    c_stored_ = c_->generation();
    d_stored_ = d_->generation();
  }

 private:
  std::shared_ptr<MemoryDrive> c_, d_;
  uint64_t c_stored_, d_stored_;
};

}  // namespace

int main() {
  auto c = LoadDrive('C', web::kSampleImage, web::kSampleImageSize);
  auto d = LoadDrive('D', nullptr, 0);
  DriveKeeper keeper(c, d);
  pc::MachineConfig config;
  config.dos.drives = {pc::DriveMapping{.letter = 'C'}, pc::DriveMapping{.letter = 'D'}};
  config.dos.own_drives = {{'C', c}, {'D', d}};
  web::WebHost host([&keeper] { keeper.AtWait(); });
  int status = 0;
  {
    pc::Machine machine(host, config);
    platform::Platform pf(machine);
    try {
      host::RightPaneOn('D')(pf);
    } catch (const pc::PowerOff& off) {
      status = off.status;
    }
    keeper.AtWait();
  }
  web::PageEnded(status);
  return status;
}
