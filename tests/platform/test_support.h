/*
 * Fresh swaps in a new terminal and resets the shared state; SetUp calls it, and a test may call
 * it again for other rows or a mouse.
 */
#pragma once
// A fresh platform for every test: a headless terminal, an empty screen, no windows.

#include <gtest/gtest.h>

#include <memory>

#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"

namespace platform::testing {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // The handler is global, so one that throws would otherwise stay in force for the tests that
  // follow.
  void TearDown() override { SetToolkitFailureHandler(nullptr); }

  void Fresh(int rows = 50, bool mouse = false) {
    auto terminal = std::make_unique<HeadlessTerminal>(rows, mouse);
    // InstallTerminal takes the ownership, so the raw pointer for term() has to be kept before the
    // move.
    terminal_ = terminal.get();
    terminal_->escapeAfterIdlePolls = 50;
    InstallTerminal(std::move(terminal));
    ResetWindowToolkit();
    ResetKeyboard();
    Screen().setRows(25);
    Screen().clear(7);
    Screen().setCursor(1, 1);
    Screen().setCursorShape(CursorShape::Underline);
  }

  HeadlessTerminal& term() { return *terminal_; }

 private:
  HeadlessTerminal* terminal_ = nullptr;
};

}  // namespace platform::testing
