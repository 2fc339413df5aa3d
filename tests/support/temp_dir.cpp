/*
 * Gives a test its own uniquely named directory, in which the helpers create and read files by
 * relative path, and which the destructor deletes with its contents.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
  // mkdtemp overwrites the X's in place, so pattern then holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "morvante-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error code overloads keep filesystem failures from throwing out of the destructor.
  std::error_code ec;
  // Read-only entries are made writable first so that removal cannot fail on them.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // A directory gets its owner rights here before the increment descends into it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
  }
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  // An absolute argument would replace path_ and land outside the directory.
  const auto full = path_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out << content;
  return full;
}

std::string TempDir::Read(const std::string& relative) const { return ReadFile(path_ / relative); }

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A stream that failed to open equals the end iterator at once, which gives the empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path TempDir::MakeDir(const std::string& relative) const {
  const auto full = path_ / relative;
  std::filesystem::create_directories(full);
  return full;
}

}  // namespace testing_support
