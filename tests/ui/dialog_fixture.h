#pragma once
// A fresh dialog framework on a headless 80 x 25 screen: the shared instances with their
// default colours, an empty text area, default field options.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/input_field.h"
#include "ui/text_area.h"

namespace ui_test {

namespace keys = platform::keys;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { platform::SetToolkitFailureHandler(nullptr); }

  void Fresh(int rows = 25, bool mouse = false) {
    auto terminal = std::make_unique<platform::HeadlessTerminal>(50, mouse);
    terminal_ = terminal.get();
    terminal_->escapeAfterIdlePolls = 200;
    platform::InstallTerminal(std::move(terminal));
    platform::ResetWindowToolkit();
    platform::ResetKeyboard();
    platform::SetToolkitFailureHandler([](int error) { throw std::runtime_error("toolkit " + std::to_string(error)); });
    platform::SetScreenRows(rows);
    platform::Screen().setRows(rows);
    platform::Screen().clear(7);
    platform::Screen().setCursor(1, 1);
    platform::Screen().setCursorShape(platform::CursorShape::Underline);
    ui::ResetDialogColours();
    ui::ResetTextArea();
    ui::ResetFieldOptions();
    ui::InitDialogs();
  }

  platform::HeadlessTerminal& term() { return *terminal_; }
  void Key(std::uint8_t key) { term().pushKey(key); }
  void Text(std::string_view text) { term().pushText(text); }

  static std::string Row(int row, int first = 1, int last = 80) { return platform::Screen().rowText(row, first, last); }
  static std::uint8_t Attr(int column, int row) { return platform::Screen().attrAt(column, row); }
  static std::uint8_t Char(int column, int row) { return platform::Screen().charAt(column, row); }

 private:
  platform::HeadlessTerminal* terminal_ = nullptr;
};

inline constexpr std::uint8_t WhiteOnCyan = 0x3F, WhiteOnBlack = 0x0F, BlackOnGrey = 0x70;

}  // namespace ui_test

namespace ui_test {

// Keeps a copy of the screen as it is the first time the key reader waits (while a dialog
// is open), so a test can look at a dialog that closes before the call returns.
class ScreenWhileWaiting {
 public:
  // `then` runs once, right after the copy was taken (for example to queue the next input).
  explicit ScreenWhileWaiting(std::function<void()> then = nullptr) : then_(std::move(then)) {
    id_ = platform::AddTickHook([this] {
      if (taken_) return;
      platform::Screen().save(snapshot_);
      taken_ = true;
      if (then_) then_();
    });
  }
  ~ScreenWhileWaiting() { platform::RemoveTickHook(id_); }
  bool taken() const { return taken_; }
  platform::Cell cell(int column, int row) const { return snapshot_.cells[row - 1][column - 1]; }
  std::string row(int row, int first = 1, int last = 80) const {
    std::string text;
    for (int c = first; c <= last; ++c) text += static_cast<char>(cell(c, row).ch);
    return text;
  }

 private:
  std::function<void()> then_;
  int id_ = 0;
  bool taken_ = false;
  platform::CellScreen::Snapshot snapshot_{};
};

}  // namespace ui_test
