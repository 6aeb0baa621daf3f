/*
 * Gives the editor tests one common starting point by resetting the global terminal, screen,
 * keyboard, line store, editor state and hooks before each test. Tests then write lines with
 * SetText, feed keys through terminal_, and read the results with Line and messages.
 */
#pragma once
// A fresh editor on a headless 80 x 25 screen: empty text, start values, hooks that record
// messages instead of opening boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_hooks.h"
#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/window_toolkit.h"
#include "ui/info_line.h"

namespace editor_test {

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto terminal = std::make_unique<platform::HeadlessTerminal>(50);
    // The raw pointer is taken before ownership moves to the platform, so tests can still push
    // keys.
    terminal_ = terminal.get();
    platform::InstallTerminal(std::move(terminal));
    platform::ResetWindowToolkit();
    platform::ResetKeyboard();
    platform::Screen().setRows(25);
    platform::Screen().clear();
    editor::ResetLineStore();
    editor::ResetEditorState();
    editor::ResetHooks();
    ui::TheInfoLine().row = 25;
    platform::Heap().setBudget(platform::HeapBudget::DefaultBudget);
    // The callback holds this fixture's address; TearDown resets the line store before the fixture
    // goes away.
    editor::Store().showMessage = [this](std::string_view text) { messages.emplace_back(text); };
    editor::Store().showFreeMemory = [this] { ++freeMemoryShown; };
    editor::AllocateLineTable();
    editor::ClearText();
  }

  void TearDown() override {
    editor::ResetLineStore();
    platform::Heap().setBudget(platform::HeapBudget::DefaultBudget);
  }

  // Lines 1.. of the text, without their padding.
  void SetText(const std::vector<std::string>& lines) {
    // Lines beyond the list keep their content, so a shorter text does not clear a longer one.
    for (std::size_t i = 0; i < lines.size(); ++i) editor::PutLine(static_cast<int>(i + 1), lines[i]);
  }
  // Drops the padding blanks, but a paragraph mark at the end stays.
  static std::string Line(int n) { return editor::TrimRight(editor::GetLine(n)); }

  platform::HeadlessTerminal* terminal_ = nullptr;
  std::vector<std::string> messages;
  int freeMemoryShown = 0;
};

}  // namespace editor_test
