#pragma once
// What one pane knows about what it shows, and the drive list both panes share.
// Lists are numbered from 1 as the screen counts them: entry k is element k - 1.
#include <cstdint>
#include <string>
#include <vector>

#include "state/shared_list.h"

namespace morvante {

struct Pane {
  std::string path;  // C:\ at a root, C:\ICONS\OLD below it
  std::vector<std::string> dirNames;
  int16_t dirCount = 0;
  int16_t dirScroll = 0;  // 0 or a multiple of 14
  // Shared with the other pane's lists when they were copied from them and neither has
  // changed since.
  SharedList<std::string> iconNames;
  SharedList<int32_t> iconSizes;
  int16_t iconCount = 0;
  int16_t iconPage = 0;  // 0 or a multiple of 32
  int16_t noIcons = 0;
  // The list holds only the icons whose names come first: memory could not hold a
  // record of every one.
  bool iconListCut = false;
  int16_t driveScroll = 0;  // 0, 7, 14 or 21
  int16_t pickedDrive = 0;
};

struct DriveList {
  std::vector<std::string> driveLetters;  // one-letter texts, A to Z order
  int16_t driveCount = 0;
};

}  // namespace morvante
