/*
 * Turns key codes into editor commands and runs the loop that edits the text. EditText repeats
 * EditorPass until it returns 255; a pass scrolls if needed, takes a key from the keyboard or the
 * text module, sends it through DispatchKey and types what is left of it. The key tables pair
 * codes with functions that share one signature, and the value such a function returns replaces
 * the key: 0 ends its handling, 255 leaves the loop, most others are typed. Ctrl-K, Ctrl-O and
 * Ctrl-Q read a second key and search a table of their own.
 */
#include "editor/key_loop.h"

#include <algorithm>
#include <array>

#include "editor/editing_commands.h"
#include "editor/editor_hooks.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "editor/text_module.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"

namespace editor {

namespace {

namespace k = platform::keys;
using Key = std::uint8_t;
// A command returns the key the loop goes on with: 0, 255 (leave) or a character to type.
using Handler = Key (*)();

// Wraps a void command as a Handler; returning 0 leaves EditorPass nothing to type.
template <void (*F)()>
Key Run() {
  F();
  return 0;
}

// The hook is looked up when the key is pressed, so the constant tables also reach hooks installed
// or replaced later.
template <EditorHooks::Command EditorHooks::*H>
Key Hook() {
  Call(Hooks().*H);
  return 0;
}

void DeleteCharKey() { DeleteChar(); }

Key LeaveEditor() { return LeaveEditorKey; }

// Ends the loop just as LeaveEditor does; only the flag tells the two apart afterwards.
Key QuitProgram() {
  Editor().QuitRequested = true;
  return LeaveEditorKey;
}

// Returns the key's own code, because DispatchKey would otherwise leave 0 and nothing would be
// typed.
Key TypeSectionSign() { return k::CtrlU; }

// A chosen 255 would be taken for LeaveEditorKey and end the loop, so a blank is typed instead.
Key TypeAsciiChar() {
  const Key c = Editor().CurrentAsciiChar;
  return c == 255 ? ' ' : c;
}

Key CardModule() {
  Call(Hooks().runCardModule);
  ShowFullStatus();
  return 0;
}

// Declared ahead because kSingleKeys names them, while their bodies need the tables that follow
// it.
Key PrefixK();
Key PrefixO();
Key PrefixQ();

struct Binding {
  Key key;
  Handler run;
};

// The key map of single keys.
constexpr Binding kSingleKeys[] = {
    {k::Backspace, Run<DeleteLeft>},
    {k::CtrlR, Run<PageUp>},           {k::PgUp, Run<PageUp>},
    {k::CtrlC, Run<PageDown>},         {k::PgDn, Run<PageDown>},
    {k::CtrlB, Hook<&EditorHooks::reformatLine>},
    {k::Tab, Run<Tabulator>},
    {k::Enter, Run<NewLine>},          {k::MouseLeftButton, Run<NewLine>},
    {k::CtrlK, PrefixK},
    {k::CtrlO, PrefixO},
    {k::CtrlQ, PrefixQ},
    {k::CtrlN, Run<InsertLine>},
    {k::CtrlY, Run<DeleteLine>},
    {k::Left, Run<CursorLeft>},        {k::MouseLeft, Run<CursorLeft>},
    {k::Right, Run<CursorRight>},      {k::MouseRight, Run<CursorRight>},
    {k::Up, Run<CursorUp>},            {k::MouseUp, Run<CursorUp>},
    {k::Down, Run<CursorDown>},        {k::MouseDown, Run<CursorDown>},
    {k::End, Run<LineEnd>},
    {k::Home, Run<LineStart>},
    {k::Del, Run<DeleteCharKey>},
    {k::CtrlL, Hook<&EditorHooks::searchAgain>},
    {k::CtrlT, Run<DeleteWord>},
    {k::CtrlLeft, Run<WordLeft>},
    {k::CtrlRight, Run<WordRight>},
    {k::Ins, Run<ToggleInsert>},
    {k::CtrlU, TypeSectionSign},
    {k::F1, Hook<&EditorHooks::showHelpScreens>},
    {k::F2, Hook<&EditorHooks::saveText>},
    {k::F3, Hook<&EditorHooks::loadText>},
    {k::CtrlF3, Hook<&EditorHooks::startTextModule>},
    {k::AltF3, Hook<&EditorHooks::pickList>},
    {k::F5, TypeAsciiChar},
    {k::CtrlF5, Hook<&EditorHooks::chooseAsciiChar>},
    {k::AltF9, Run<ToggleLineMode>},
    {k::Escape, LeaveEditor},          {k::F10, LeaveEditor},     {k::MouseRightButton, LeaveEditor},
    {k::AltX, QuitProgram},
    {k::AltW, Hook<&EditorHooks::markWord>},
    {k::AltG, Run<WordUpperCase>},
    {k::AltK, Run<WordLowerCase>},
    {k::CtrlHome, Run<TextStart>},     {k::CtrlPgUp, Run<TextStart>},
    {k::CtrlEnd, Run<TextEnd>},        {k::CtrlPgDn, Run<TextEnd>},
    {k::CtrlW, Run<ScrollWindowUp>},
    {k::CtrlZ, Run<ScrollWindowDown>},
    {k::AltF, Hook<&EditorHooks::formatParagraph>},
    {k::AltM, Hook<&EditorHooks::markParagraph>},
    {k::AltD, Run<InsertDate>},
    {k::AltZ, Run<InsertTime>},
    {k::AltR, Hook<&EditorHooks::frameBlock>},
    {k::AltS, Hook<&EditorHooks::insertControlCode>},
    {k::AltA, CardModule},
};

// Second keys of Ctrl-K (blocks).
constexpr Binding kBlockKeys[] = {
    {'A', Hook<&EditorHooks::blockFill>},     {'B', Hook<&EditorHooks::markBlockBegin>},
    {'C', Hook<&EditorHooks::copyBlock>},     {'D', LeaveEditor},
    {'F', Hook<&EditorHooks::formatBlock>},   {'H', Hook<&EditorHooks::hideBlock>},
    {'K', Hook<&EditorHooks::markBlockEnd>},  {'N', Hook<&EditorHooks::reformatBlock>},
    {'P', Hook<&EditorHooks::printBlock>},    {'R', Hook<&EditorHooks::readBlock>},
    {'V', Hook<&EditorHooks::moveBlock>},     {'W', Hook<&EditorHooks::writeBlock>},
    {'X', Hook<&EditorHooks::extendBlock>},   {'Y', Hook<&EditorHooks::deleteBlock>},
    {'Z', Hook<&EditorHooks::centreBlock>},
};

// Second keys of Ctrl-O (line format).
constexpr Binding kFormatKeys[] = {
    {'C', Hook<&EditorHooks::centreLine>},     {'L', Hook<&EditorHooks::setLeftMargin>},
    {'M', Hook<&EditorHooks::formatLine>},     {'R', Hook<&EditorHooks::setRightMargin>},
    {'X', Hook<&EditorHooks::toggleJustify>},
};

// Second keys of Ctrl-Q (quick movement).
constexpr Binding kQuickKeys[] = {
    {'A', Hook<&EditorHooks::searchReplace>}, {'B', Hook<&EditorHooks::blockBegin>},
    {'C', Run<TextEnd>},                      {'D', Run<LineEnd>},
    {'F', Hook<&EditorHooks::search>},        {'K', Hook<&EditorHooks::blockEnd>},
    {'L', Run<RestoreLine>},                  {'R', Run<TextStart>},
    {'S', Run<LineStart>},                    {'Y', Run<DeleteToLineEnd>},
};

// The first match wins, so a second entry for the same key would never run. An unbound key gives
// nullptr, which callers must test.
template <std::size_t N>
Handler Find(const Binding (&table)[N], Key key) {
  for (const Binding& b : table)
    if (b.key == key) return b.run;
  return nullptr;
}

// The second key as a letter: either case, or the control key of that letter.
Key SecondKeyLetter(Key key) {
  // Ctrl may still be held for the second key: code 11 becomes 'A' + 11 - 1 = 'K'. Lower case was
  // already raised by ReadPrefixKey.
  if (key >= 1 && key <= 26) return static_cast<Key>('A' + key - 1);
  return key;
}

// The command's result is passed on, so the 255 of Ctrl-K D reaches EditorPass; an unknown second
// key gives 0.
template <std::size_t N>
Key RunSecondKey(const Binding (&table)[N], std::string_view prefix) {
  const Handler run = Find(table, SecondKeyLetter(ReadPrefixKey(prefix)));
  return run ? run() : 0;
}

Key PrefixK() {
  const Key key = RunSecondKey(kBlockKeys, "^K");
  RedrawText();
  return key;
}

// Searches the table itself instead of using RunSecondKey, because the letter is needed again
// afterwards: only the margin commands L and R refresh the status.
Key PrefixO() {
  const Key second = SecondKeyLetter(ReadPrefixKey("^O"));
  const Handler run = Find(kFormatKeys, second);
  const Key key = run ? run() : 0;
  if (second == 'L' || second == 'R') ShowFullStatus();
  return key;
}

Key PrefixQ() {
  const Key key = RunSecondKey(kQuickKeys, "^Q");
  RedrawText();
  return key;
}

}  // namespace

std::uint8_t ReadPrefixKey(std::string_view prefix) {
  ShowPrefix(prefix);
  Key key = platform::ReadKeyCode();
  if (key >= 'a' && key <= 'z') key = static_cast<Key>(key - 'a' + 'A');
  ShowPrefix("");
  return key;
}

EditorKey ReadEditorKey() {
  const EditorState& e = Editor();
  platform::GotoXY(ScreenColumnOf(e.CursorColumn), ScreenRowOf(e.CursorLine));
  platform::SetCursorShape(e.OverwriteMode ? platform::CursorShape::Block : platform::CursorShape::Underline);
  EditorKey read;
  read.key = platform::ReadKeyCode();
  // Belongs directly after ReadKeyCode, since it describes the last key read.
  read.plain = platform::LastKeyWasPlain();
  platform::SetCursorShape(platform::CursorShape::Hidden);
  return read;
}

void DispatchKey(std::uint8_t& key, bool plainKey) {
  // Typed characters above 126 share the number range of the special keys; only this flag keeps
  // them from running a command.
  if (plainKey) return;
  const Handler run = Find(kSingleKeys, key);
  key = run ? run() : 0;
}

void ClampCursor() {
  EditorState& e = Editor();
  e.CursorColumn = static_cast<std::int16_t>(std::clamp<int>(e.CursorColumn, 1, MaxLineLength));
  e.CursorLine = static_cast<std::int16_t>(std::clamp<int>(e.CursorLine, 1, MaxLines));
  // Each start column leaves room for 80 columns: column 81 selects 21..100, column 101 selects
  // 41..120 and column 121 selects 61..140.
  std::uint8_t first = 1;
  if (e.CursorColumn > 120)
    first = 61;
  else if (e.CursorColumn > 100)
    first = 41;
  else if (e.CursorColumn > 80)
    first = 21;
  // This runs after every pass, so the screen is redrawn only when the range really changes.
  if (first != e.FirstVisibleColumn) {
    e.FirstVisibleColumn = first;
    RedrawText();
    ShowFullStatus();
  }
}

std::uint8_t EditorPass() {
  EditorState& e = Editor();
  LineStore& store = Store();
  if (e.CursorLine > e.TopLine + e.ScreenRows - 4) ScrollDown();
  if (e.CursorLine < e.TopLine) ScrollUp();

  EditorKey in;
  if (e.KeyboardInput) {
    ShowStatusLine();
    // Drops one empty last line from the count per keyboard pass; the count never falls below 1.
    if (store.LineCount > 1 && StoredLine(store.LineCount).empty()) --store.LineCount;
    in = ReadEditorKey();
    // A typed character 255 (the no-break space, AltGr+Space on a German keyboard) is no
    // paragraph mark and no way out of the editor: it types a blank, as F5 does.
    if (in.plain && in.key == static_cast<std::uint8_t>(ParagraphMark)) in.key = ' ';
  } else if (TextModule().AtEnd()) {
    // The key stays 0 in this pass, so nothing is typed and the next pass reads the keyboard.
    TextModule().Close();
    e.KeyboardInput = true;
  } else {
    in.key = TextModule().Next();
    // Module bytes from 32 up are text, even where a special key has the same code; lower ones run
    // as commands. A 255 becomes 0, as it would otherwise end the loop.
    in.plain = in.key >= 32;
    if (in.key == static_cast<std::uint8_t>(ParagraphMark)) in.key = 0;
  }

  std::uint8_t key = in.key;
  // Codes 32..126 skip the lookup and are typed directly, so a binding for one of them in
  // kSingleKeys would have no effect.
  if (key < 32 || key > 126) DispatchKey(key, in.plain);
  if (key != 0 && key != 127 && key != LeaveEditorKey) TypeCharacter(static_cast<char>(key));

  ClampCursor();
  // The copy is taken only on reaching another line, so it keeps the text from before the edits
  // there for Ctrl-Q L.
  if (e.CursorLine != e.SavedLineNumber) e.SavedLine = GetLine(e.CursorLine);
  e.SavedLineNumber = e.CursorLine;
  return key;
}

void EditText() {
  // Menu commands (a new or loaded text, a jump) may have moved the cursor out of the
  // visible columns: the window follows before the first key is read.
  ClampCursor();
  ShowFullStatus();
  platform::MouseState& mouse = platform::Mouse();
  // The old value is kept because the integer division loses the remainder: 42 becomes 8, which
  // times 5 gives only 40.
  const int threshold = mouse.sensitivity;
  mouse.sensitivity = threshold / 5;
  RedrawText();
  while (EditorPass() != LeaveEditorKey) {
  }
  mouse.sensitivity = threshold;
}

}  // namespace editor
