#include "toolbox/toolbox.h"

// Placeholder until the file services land.
namespace morvante {

DirEntryRecord DirEntryRecord::ReadFrom(const platform::Bridge&, platform::FarAddress) { return {}; }
Toolbox::Toolbox(platform::Platform& platform) : pf_(platform) {}
void Toolbox::FlushKeyboard() {}
void Toolbox::FloppyTypes(int16_t& typeA, int16_t& typeB) { typeA = typeB = 0; }
void Toolbox::CopyFile(std::string_view, std::string_view, int16_t& err) { err = 1; }
void Toolbox::DeleteFile(std::string_view, int16_t& err) { err = 1; }
void Toolbox::DiskFree(std::string_view, int32_t& a, int32_t& t, int16_t& b, int16_t& s) { a = t = 0; b = 0; s = -1; }
int16_t Toolbox::FileExists(std::string_view) { return 0; }
void Toolbox::CountEntries(std::string_view, int16_t, int16_t& count, int16_t& err) { count = 0; err = 1; }
void Toolbox::ListEntries(std::string_view, int16_t, platform::FarAddress, int32_t, int16_t& err) { err = 1; }
int16_t Toolbox::DriveStatus(std::string_view) { return 3; }
void Toolbox::RenameFile(std::string_view, std::string_view, int16_t& err) { err = 1; }
void Toolbox::OpenFile(std::string_view, int16_t, int16_t, int16_t& handle, int16_t& err) { handle = 0; err = 1; }
void Toolbox::CloseFile(int16_t) {}
void Toolbox::SeekFile(int16_t, int32_t) {}
int32_t Toolbox::FileSize(std::string_view) { return 0; }
void Toolbox::ReadFile(int16_t, std::string&, int16_t& count, int16_t& status) { count = 0; status = 1; }

}  // namespace morvante
