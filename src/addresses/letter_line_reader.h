#pragma once
// Plain text files read line by line: the data file of data-file letters, whose lines fill
// the "&&" of the letter one after another, and letterhead files. Lines end with CR LF, LF
// or CR; a Ctrl-Z ends the file as it does for DOS text files. The file is read whole when
// it is opened.

#include <cstddef>
#include <string>
#include <string_view>

namespace addresses {

class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(std::string bytes) : bytes_(std::move(bytes)) {}

  // False when the file cannot be read (the reader is then at its end).
  bool Open(std::string_view name);
  bool AtEnd() const;
  // The next line without its line end, at most 255 characters (the rest is skipped);
  // empty at the end.
  std::string ReadLine();
  // Everything the file holds.
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace addresses
