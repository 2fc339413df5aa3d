#pragma once
// A directory under the system's temp area that removes itself with all it holds.
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating parent directories) and returns its full path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;
  std::filesystem::path MakeDir(const std::string& relative) const;
  // The bytes of a file below the directory; "" when there is none.
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file; "" when there is none.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support
