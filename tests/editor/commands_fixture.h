#pragma once
// The editor fixture plus what the block, search, file and menu commands need: the shared
// dialogs, fresh module state of those commands, and a temporary current directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "../support/scratch_directory.h"
#include "editor/configuration.h"
#include "editor/main_menu.h"
#include "editor/search_replace.h"
#include "editor/text_file.h"
#include "editor_fixture.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/file_box.h"
#include "ui/input_field.h"
#include "ui/pulldown_menu.h"
#include "ui/text_area.h"

namespace editor_test {

namespace keys = platform::keys;

class CommandsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    terminal_->escapeAfterIdlePolls = 200;
    platform::SetToolkitFailureHandler([](int error) { throw std::runtime_error("toolkit " + std::to_string(error)); });
    ui::ResetDialogColours();
    ui::ResetTextArea();
    ui::ResetFieldOptions();
    ui::ResetMenuState();
    ui::ResetFileBoxState();
    ui::InitDialogs();
    editor::ResetSearchState();
    editor::ResetTextFiles();
    editor::ResetConfiguration();
    editor::ResetMainMenu();
    ui::RecordStartDirectory();
  }

  void TearDown() override {
    platform::SetToolkitFailureHandler(nullptr);
    EditorFixture::TearDown();
  }

  void Key(std::uint8_t key) { terminal_->pushKey(key); }
  void Type(std::string_view text) { terminal_->pushText(text); }
  // Text typed into an input line and confirmed.
  void Answer(std::string_view text) {
    Type(text);
    Key(keys::Enter);
  }
  // An input line's value replaced: Ctrl-Y empties the field first.
  void Replace(std::string_view text) {
    Key(keys::CtrlY);
    Answer(text);
  }

  static std::string File(const std::string& name) {
    std::string bytes;
    platform::ReadWholeFile(name, bytes);
    return bytes;
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  test_support::ScratchDirectory scratch_{"tavrin-commands-"};
  const std::string dir_ = scratch_.path().string();
};

}  // namespace editor_test
