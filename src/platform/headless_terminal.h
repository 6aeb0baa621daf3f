#pragma once
// In-memory terminal for tests: queued keys and mouse events, never blocks. When the
// queue is empty, waitInput returns false at once; a test that runs out of keys while
// a dialog waits gets Escape after `escapeAfterIdlePolls` empty polls so it cannot hang.

#include <deque>
#include <string_view>

#include "platform/terminal.h"

namespace platform {

class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(int availableRows = 50, bool mouse = false, bool colour = true);

  void pushKey(std::uint8_t key, bool plain = false);
  // Each byte of the CP437 text as a plain character key (control bytes as non-plain).
  void pushText(std::string_view cp437);
  void pushMouse(int column, int row, bool left, bool right);
  void pushEvent(const InputEvent& event) { queue_.push_back(event); }
  bool queueEmpty() const { return queue_.empty(); }

  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  bool suspended() const { return suspended_; }

  void present(const CellScreen& screen) override;
  bool waitInput(int timeoutMs, InputEvent& event) override;
  void beep() override { ++beeps_; }
  int availableRows() const override { return rows_; }
  bool hasMouse() const override { return mouse_; }
  bool hasColour() const override { return colour_; }
  bool setPaletteColour(int, int, int, int) override { return colour_; }
  void resetPalette() override {}
  void suspend() override { suspended_ = true; }
  void resume() override { suspended_ = false; }
  std::int64_t nowMs() const override { return clockMs_; }
  bool canWarpPointer() const override { return true; }

  // The virtual clock: every empty wait advances it by its timeout.
  void advanceClock(std::int64_t ms) { clockMs_ += ms; }
  void setAvailableRows(int rows) { rows_ = rows; }

  int escapeAfterIdlePolls = 100000;

 private:
  std::deque<InputEvent> queue_;
  int rows_;
  bool mouse_, colour_;
  int beeps_ = 0, presents_ = 0, idlePolls_ = 0;
  bool suspended_ = false;
  std::int64_t clockMs_ = 0;
};

}  // namespace platform
