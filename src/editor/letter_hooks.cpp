// The editor's side of the letter commands: the text, cursor, paragraph formatting, screen
// and letter file they work with, the letterhead at start-up and in the configuration,
// and the letter items of the "Brief/Drucker" menu.
//
// Start-up calls InstallLetterHooks once, after InstallEditorCommands.

#include <string>
#include <string_view>

#include "addresses/card_module.h"
#include "addresses/letter_commands.h"
#include "addresses/letter_series.h"
#include "addresses/letter_text.h"
#include "addresses/letter_top.h"
#include "editor/configuration.h"
#include "editor/editing_commands.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/editor_message.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/formatting.h"
#include "editor/line_store.h"
#include "editor/main_menu.h"
#include "editor/text_file.h"
#include "platform/files.h"
#include "printing/driver_editor.h"
#include "printing/printer_driver.h"
#include "ui/message_box.h"

namespace editor {

namespace {

// The letter file is the template's keeper, not a text of the user's: it is written and
// read in the text format without taking the text's name, its modified flag or a place
// in the pick list.
bool SaveLetterFile(std::string_view name) {
  const std::string part = NamePart(name);
  // As for every save, an older file becomes the backup ("MAIL.BAK").
  if (platform::FileExists(name)) platform::MakeBackup(name);
  ui::OpenTextBox(part + " wird gespeichert");
  const bool written = platform::WriteWholeFile(name, EncodeText(1, Store().LineCount, true, Editor().JustifyMode));
  ui::CloseTextBox();
  if (!written) ShowEditorMessage(part + " konnte nicht gespeichert werden");
  return written;
}

bool LoadLetterFile(std::string_view name) {
  std::string bytes;
  if (!platform::ReadWholeFile(name, bytes)) return false;
  EditorState& e = Editor();
  const std::int16_t line = e.CursorLine, column = e.CursorColumn, top = e.TopLine;
  ClearText();
  TextReader reader(std::move(bytes));
  int n = 0;
  while (!reader.AtEnd() && n < MaxLines && !Store().MemoryFullShown) PutLine(++n, reader.ReadLine());
  // The cursor stays where it was in the letter.
  e.CursorLine = line;
  e.CursorColumn = column;
  e.TopLine = top;
  return reader.AtEnd();
}

template <typename Hook, typename F>
void InstallIfEmpty(Hook& hook, F f) {
  if (!hook) hook = f;
}

}  // namespace

void InstallLetterHooks() {
  addresses::LetterText& t = addresses::TheLetterText();
  t.lineCount = [] { return static_cast<int>(Store().LineCount); };
  t.getLine = [](int n) { return GetLine(n); };
  t.putLine = [](int n, std::string_view s) { PutLine(n, s); };
  t.cursorLine = [] { return static_cast<int>(Editor().CursorLine); };
  t.setCursorLine = [](int n) { Editor().CursorLine = static_cast<std::int16_t>(n); };
  t.formatParagraph = FormatParagraph;
  t.redrawText = RedrawText;
  t.textAttr = [] { return Editor().TextColours.attr(); };
  t.dateText = DateText;
  t.saveLetterFile = SaveLetterFile;
  t.loadLetterFile = LoadLetterFile;
  t.textModified = [] { return Store().TextModified; };
  t.setTextModified = [](bool modified) { Store().TextModified = modified; };
  t.chooseFile = [](std::string_view mask) { return ChooseFileFor(mask); };

  EditorHooks& h = Hooks();
  h.clearLetterhead = addresses::ClearLetterhead;
  h.loadLetterhead = [] { addresses::StartLetters(Config().LetterheadFile); };
  ConfigurationState& config = ConfigurationModule();
  auto collect = std::move(config.collect);
  config.collect = [collect](Configuration& c) {
    if (collect) collect(c);
    c.LetterheadFile = addresses::LetterheadForConfiguration();
  };

  MainMenuHooks& menu = MainMenu().hooks;
  menu.composeLetterTop = [] { addresses::ComposeLetterTop(); };
  InstallIfEmpty(menu.pickAddress, addresses::PickAddress);
  menu.printCardLetters = addresses::PrintCardLetters;
  menu.defineDataFile = addresses::DefineDataFile;
  menu.printDataFileLetters = addresses::PrintDataFileLetters;
  InstallIfEmpty(menu.chooseDriverFile, printing::ChooseDriverFile);
  InstallIfEmpty(menu.driverMenu, [] { printing::DriverMenu(printing::CurrentDriverName()); });
  menu.loadLetterhead = addresses::LoadLetterheadCommand;

  addresses::InstallLetters();
}

}  // namespace editor
