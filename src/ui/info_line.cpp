/*
 * Writes a one-row status text and keeps a stack of complete screen rows, so that a temporary
 * message can be laid over the row and removed again. PushInfo copies the cells before ShowInfo
 * overwrites them, and PopInfo puts back the newest copy, so the two are called in pairs.
 */
#include "ui/info_line.h"

#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/pointer_wait.h"

namespace ui {

std::string InfoLine::Fitted(std::string_view text) const {
  if (static_cast<int>(text.size()) > width)
    return std::string(text.substr((text.size() - static_cast<std::size_t>(width)) / 2, static_cast<std::size_t>(width)));
  return platform::PadCentre(text, width);
}

InfoLine& TheInfoLine() {
  static InfoLine line;
  return line;
}

void ShowInfo(std::string_view text, InfoLine& line) {
  std::string_view shown = text.empty() ? std::string_view(line.defaultText) : text;
  platform::WriteAt(line.column, line.row, platform::MakeAttr(line.foreground, line.background), line.Fitted(shown));
}

void PushInfo(std::string_view text, InfoLine& line) {
  // With five rows saved the text is not written either.
  if (static_cast<int>(line.saved.size()) >= MaxInfoPushes) return;
  InfoLine::SavedRow copy;
  copy.row = line.row;
  for (int c = 1; c <= platform::ScreenColumns; ++c) copy.cells[c - 1] = platform::Screen().cell(c, line.row);
  line.saved.push_back(copy);
  ShowInfo(text, line);
}

void PopInfo(InfoLine& line) {
  if (line.saved.empty()) return;
  const InfoLine::SavedRow& copy = line.saved.back();
  // Restores to the row the copy came from, even if line.row has changed since.
  for (int c = 1; c <= platform::ScreenColumns; ++c) platform::Screen().setCell(c, copy.row, copy.cells[c - 1]);
  line.saved.pop_back();
}

void ConfirmWithKey(InfoLine& line) {
  PushInfo("Mit einer [Taste] best\x84tigen", line);
  platform::WaitKeyOrClick();
  WaitForButtonsUp();
  PopInfo(line);
}

void SetInfoDefault(std::string_view text) { TheInfoLine().defaultText = std::string(text); }

void MoveInfoLineToBottom(InfoLine& line) { line.row = platform::ScreenRows(); }

}  // namespace ui
