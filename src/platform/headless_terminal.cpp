/*
 * Stands in for a terminal without a display: pushed events queue up and waitInput() hands them
 * out in order, while present() merely counts its calls. An empty wait does not sleep but moves
 * clockMs_ on instead.
 */
#include "platform/headless_terminal.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace platform {

HeadlessTerminal::HeadlessTerminal(int availableRows, bool mouse, bool colour)
    : rows_(availableRows), mouse_(mouse), colour_(colour) {}

void HeadlessTerminal::pushKey(std::uint8_t key, bool plain) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  event.plain = plain;
  queue_.push_back(event);
}

void HeadlessTerminal::pushText(std::string_view cp437) {
  for (char c : cp437) {
    auto key = static_cast<std::uint8_t>(c);
    // Codes below 32 are control keys such as Enter (13), so they are not marked plain.
    pushKey(key, key >= 32);
  }
}

void HeadlessTerminal::pushMouse(int column, int row, bool left, bool right) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.column = column;
  event.row = row;
  event.left = left;
  event.right = right;
  queue_.push_back(event);
}

void HeadlessTerminal::present(const CellScreen&) { ++presents_; }

bool HeadlessTerminal::waitInput(int timeoutMs, InputEvent& event) {
  if (!queue_.empty()) {
    event = queue_.front();
    queue_.pop_front();
    idlePolls_ = 0;
    return true;
  }
  // Adds at least 1 ms, so the clock advances even for a timeout of 0.
  clockMs_ += std::max(timeoutMs, 1);
  // Counts empty waits in a row; a delivered event starts the count again.
  if (++idlePolls_ >= escapeAfterIdlePolls) {
    // A test that ran out of keys: end the waiting dialog instead of hanging.
    idlePolls_ = 0;
    event = InputEvent{};
    event.key = keys::Escape;
    return true;
  }
  return false;
}

}  // namespace platform
