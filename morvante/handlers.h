#pragma once
// What the main loop calls for each screen region. ProgramHandlers calls the real
// operations, adapting them to the side the region names; tests of the main loop put a
// recording double in its place, which sees every step of the region tables.
#include <cstdint>

#include "panes/reset.h"
#include "state/program.h"

namespace morvante {

class Handlers : public PaneLists {
 public:
  virtual ~Handlers() = default;
  virtual void ExitProgram() = 0;
  virtual void DeleteMode() = 0;
  virtual void ChooseBackground() = 0;
  virtual void RenameMode() = 0;
  virtual void ShowHelp() = 0;
  virtual void DragIcon(int16_t side, int16_t x, int16_t y, int16_t button) = 0;
  virtual int16_t ScrollDriveList(int16_t side, int16_t direction) = 0;
  virtual void DrawDriveList(int16_t side) = 0;
  virtual int16_t PickDrive(int16_t side) = 0;
  virtual int16_t PickDirectory(int16_t side) = 0;
  virtual int16_t ScrollDirList(int16_t side, int16_t direction) = 0;
  virtual void DrawDirList(int16_t side) = 0;
  virtual int16_t PageIcons(int16_t side, int16_t direction) = 0;
};

class ProgramHandlers : public Handlers {
 public:
  explicit ProgramHandlers(Program& program) : p_(program) {}
  void ExitProgram() override;
  void DeleteMode() override;
  void ChooseBackground() override;
  void RenameMode() override;
  void ShowHelp() override;
  void DragIcon(int16_t side, int16_t x, int16_t y, int16_t button) override;
  int16_t ScrollDriveList(int16_t side, int16_t direction) override;
  void DrawDriveList(int16_t side) override;
  int16_t PickDrive(int16_t side) override;
  int16_t PickDirectory(int16_t side) override;
  int16_t ScrollDirList(int16_t side, int16_t direction) override;
  void DrawDirList(int16_t side) override;
  void ReadDirList(int16_t side) override;
  int16_t PageIcons(int16_t side, int16_t direction) override;
  void ReadIconList(int16_t side) override;
  void DrawIconGrid(int16_t side) override;

 private:
  Program& p_;
};

}  // namespace morvante
