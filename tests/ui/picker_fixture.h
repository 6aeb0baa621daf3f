#pragma once
// The dialog fixture with the menus, choice lists, file box, help viewer and pickers
// started fresh as well.

#include <stdexcept>
#include <string>

#include "dialog_fixture.h"
#include "ui/ascii_table.h"
#include "ui/choice_list.h"
#include "ui/file_box.h"
#include "ui/help_viewer.h"
#include "ui/menus_and_pickers.h"
#include "ui/pulldown_menu.h"
#include "ui/special_chars.h"

namespace ui_test {

// Keeps a copy of the screen the first time, while the key reader waits, that some row
// holds the given text (a dialog opened deep inside another one).
class ScreenWhenShown {
 public:
  explicit ScreenWhenShown(std::string needle) : needle_(std::move(needle)) {
    id_ = platform::AddTickHook([this] {
      if (taken_) return;
      for (int r = 1; r <= platform::Screen().rows(); ++r)
        if (platform::Screen().rowText(r).find(needle_) != std::string::npos) {
          platform::Screen().save(snapshot_);
          taken_ = true;
          return;
        }
    });
  }
  ~ScreenWhenShown() { platform::RemoveTickHook(id_); }
  bool taken() const { return taken_; }
  platform::Cell cell(int column, int row) const { return snapshot_.cells[row - 1][column - 1]; }
  std::string row(int row, int first = 1, int last = 80) const {
    std::string text;
    for (int c = first; c <= last; ++c) text += static_cast<char>(cell(c, row).ch);
    return text;
  }
  // The first row holding the needle, 0 when none.
  int rowOf(const std::string& text) const {
    for (int r = 1; r <= platform::MaxScreenRows; ++r)
      if (row(r).find(text) != std::string::npos) return r;
    return 0;
  }

 private:
  std::string needle_;
  int id_ = 0;
  bool taken_ = false;
  platform::CellScreen::Snapshot snapshot_{};
};

struct MenuFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PickerTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    FreshPickers();
  }

  void FreshPickers() {
    ui::ResetMenuState();
    ui::Menus().failure = [](std::string_view text) { throw MenuFailure(std::string(text)); };
    ui::ResetChoiceListState();
    ui::ResetFileBoxState();
    ui::ResetHelpViewerState();
    ui::ResetAsciiTableState();
    ui::ResetSpecialCharState();
    ui::InitMenusAndPickers();
  }

  static std::string Cells(int column, int row, int count) { return Row(row, column, column + count - 1); }
};

}  // namespace ui_test
