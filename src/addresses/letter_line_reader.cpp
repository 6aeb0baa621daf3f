/*
 * Reads a whole file into memory and hands out its lines, ending at Ctrl-Z or the last byte; CR,
 * LF and CR LF each end one line.
 */
#include "addresses/letter_line_reader.h"

#include "platform/files.h"

namespace addresses {
namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t MaxDataLine = 255;

}  // namespace

bool LineReader::Open(std::string_view name) {
  bytes_.clear();
  pos_ = 0;
  return platform::ReadWholeFile(name, bytes_);
}

bool LineReader::AtEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == CtrlZ; }

std::string LineReader::ReadLine() {
  std::string line;
  while (!AtEnd()) {
    const char c = bytes_[pos_];
    if (c == '\r' || c == '\n') {
      ++pos_;
      if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
      break;
    }
    // Characters beyond 255 are passed over, so the next call still starts on a new line.
    if (line.size() < MaxDataLine) line.push_back(c);
    ++pos_;
  }
  return line;
}

}  // namespace addresses
