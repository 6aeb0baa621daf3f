#pragma once
// A fresh directory under /tmp for one test. By default it is the current directory while the
// object lives; the destructor goes back to the directory that was current before and removes
// the scratch directory with everything in it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

class ScratchDirectory {
 public:
  enum class Mode { Enter, Stay };

  // The directory is /tmp/<prefix>XXXXXX, as mkdtemp makes it.
  explicit ScratchDirectory(std::string_view prefix, Mode mode = Mode::Enter) {
    if (mode == Mode::Enter) previous_ = std::filesystem::current_path();
    std::string pattern = "/tmp/" + std::string(prefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
    if (mode == Mode::Enter) {
      std::error_code error;
      std::filesystem::current_path(path_, error);
      if (error) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        throw std::filesystem::filesystem_error("cannot enter the scratch directory", path_, error);
      }
    }
  }

  ~ScratchDirectory() {
    std::error_code error;
    if (!previous_.empty()) {
      std::filesystem::current_path(previous_, error);
      if (error) ADD_FAILURE() << "cannot go back to " << previous_ << ": " << error.message();
    }
    std::filesystem::remove_all(path_, error);
    if (error) ADD_FAILURE() << "cannot remove " << path_ << ": " << error.message();
  }

  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory that was current before; empty when the scratch directory was not entered.
  const std::filesystem::path& previous() const { return previous_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace test_support
