/*
 * Collects the console dialogue as UTF-8 with colour sequences in one buffer, which goes to the
 * sink on a flush. Text passes through emitText, which feeds the buffer, the mirror screen if one
 * is set, and the pieces of the current line. Those pieces let interject write a broken line again
 * and let a plain console finish a line it cannot overwrite.
 */
#include "restore/console_writer.h"

#include "platform/cp437.h"

namespace restore {
namespace {

// DOS colour numbers run blue-green-red, ANSI ones red-green-blue.
constexpr int AnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Counters may run fast; the terminal need not see every one of them.
constexpr auto CounterFlushInterval = std::chrono::milliseconds(40);

}  // namespace

// The leading 0 clears earlier attributes, so no sequence depends on the one before. Attribute 143
// splits into blink, background 0 and foreground 15, which gives "0;5;97".
std::string SgrFor(std::uint8_t attr) {
  const int foreground = attr & 15;
  const int background = (attr >> 4) & 7;
  std::string sgr = "\x1b[0";
  if (attr & 128) sgr += ";5";
  sgr += ';';
  sgr += std::to_string((foreground >= 8 ? 90 : 30) + AnsiOrder[foreground & 7]);
  if (background != 0) {
    sgr += ';';
    sgr += std::to_string(40 + AnsiOrder[background]);
  }
  sgr += 'm';
  return sgr;
}

ConsoleWriter::ConsoleWriter(Sink sink, bool ansi)
    : sink_(std::move(sink)), ansi_(ansi), lastFlush_(std::chrono::steady_clock::now()) {}

void ConsoleWriter::setColour(std::uint8_t attr) {
  // After resetColours the colour reads light grey while the terminal shows its own, so reset_
  // forces the sequence out even for an equal value.
  if (attr == colour_ && !reset_) return;
  colour_ = attr;
  reset_ = false;
  if (ansi_) emit(SgrFor(attr));
}

void ConsoleWriter::emit(std::string_view utf8) { buffer_.append(utf8); }

void ConsoleWriter::emitText(std::string_view cp437, bool mirrored) {
  if (cp437.empty()) return;
  emit(platform::Cp437ToUtf8(cp437));
  if (mirror_ && mirrored) mirror_->write(cp437, colour_);
  if (!line_.empty() && line_.back().first == colour_) {
    line_.back().second.append(cp437);
  } else {
    line_.emplace_back(colour_, std::string(cp437));
  }
}

void ConsoleWriter::write(std::string_view cp437) { emitText(cp437); }

void ConsoleWriter::newLine() {
  emit("\n");
  line_.clear();
  if (mirror_) mirror_->newLine();
}

void ConsoleWriter::writeLine(std::string_view cp437) {
  emitText(cp437);
  newLine();
  flush();
}

void ConsoleWriter::gotoColumn(int column) {
  if (mirror_) mirror_->setColumn(column);
  if (!ansi_) return;
  emit("\x1b[" + std::to_string(column) + "G");
}

void ConsoleWriter::writeCounter(long value, int column) {
  if (mirror_) {
    mirror_->setColumn(column);
    mirror_->write(std::to_string(value), colour_);
    // The trailing blank only wipes a digit; a blinking blank cell would show as a block.
    mirror_->write(" ", static_cast<std::uint8_t>(colour_ & 0x7F));
    mirror_->setColumn(column);
  }
  // The mirror has its counter by now, on a plain console too. The number goes through emit and so
  // stays out of line_: an interject repeats the label without it.
  if (!ansi_) return;
  // The cursor stands on the column already; it goes back there after the number.
  emit(std::to_string(value) + " \x1b[" + std::to_string(column) + "G");
  flushSoon();
}

void ConsoleWriter::rewriteLine(std::string_view cp437) {
  if (mirror_) {
    mirror_->setColumn(1);
    mirror_->write(cp437, colour_);
  }
  if (ansi_) {
    emit("\r");
    line_.clear();
    emitText(cp437, false);
    return;
  }
  // With a label already written and label + "ok" asked for, only "ok" goes out. Text that does
  // not begin with what stands there gets a new line.
  std::string written;
  for (const auto& piece : line_) written += piece.second;
  if (cp437.substr(0, written.size()) == written) {
    emitText(cp437.substr(written.size()), false);
  } else {
    emit("\n");
    line_.clear();
    emitText(cp437, false);
  }
}

void ConsoleWriter::interject(const std::vector<std::string>& lines) {
  // Copied because newLine clears line_.
  const auto broken = line_;
  const std::uint8_t colour = colour_;
  if (!broken.empty()) newLine();
  setColour(LightGrey);
  for (const auto& text : lines) writeLine(text);
  for (const auto& piece : broken) {
    setColour(piece.first);
    emitText(piece.second);
  }
  // The last piece may differ from the colour in force, as when a light grey label precedes
  // blinking counters.
  setColour(colour);
  flush();
}

void ConsoleWriter::resetColours() {
  if (ansi_ && !reset_) emit("\x1b[0m");
  colour_ = LightGrey;
  reset_ = true;
  flush();
}

void ConsoleWriter::flushSoon() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ >= CounterFlushInterval) flush();
}

void ConsoleWriter::flush() {
  lastFlush_ = std::chrono::steady_clock::now();
  if (buffer_.empty()) return;
  std::string out;
  // Emptied before the sink runs, so anything written from inside it starts a new buffer.
  out.swap(buffer_);
  sink_(out);
}

}  // namespace restore
