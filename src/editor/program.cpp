/*
 * Runs the program from start-up to exit. StartProgram checks memory and terminal, reads the
 * configuration, sets up the screen, loads a text named on the command line and then enters
 * MainLoop, which alternates between menu and editor until a quit is requested. ShutDown undoes
 * the screen changes and removes temporary letter files. Other subsystems are reached through
 * hooks, some with a built-in substitute. The start directory and row count are recorded early
 * because ShutDown needs them.
 */
#include "editor/program.h"

#include <algorithm>
#include <cstdio>

#include "editor/editor_hooks.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/key_loop.h"
#include "editor/line_store.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/info_line.h"
#include "ui/message_box.h"

namespace editor {

ProgramState& Program() {
  static ProgramState state;
  return state;
}

void ResetProgramState() { Program() = ProgramState{}; }

// A lone "/" counts as a switch, and so does a file directly under the root such as "/BRIEF.TXT".
bool IsSwitch(const std::string& argument) {
  return !argument.empty() && argument[0] == '/' && argument.find('/', 1) == std::string::npos;
}

std::string CommandLineFile(const std::vector<std::string>& arguments) {
  // A switch next to a file name makes two arguments, so no file is opened then.
  if (arguments.size() != 1 || IsSwitch(arguments[0])) return {};
  return arguments[0].substr(0, 79);
}

// The name is given with its slash, since the whole argument is compared.
bool HasSwitch(const std::vector<std::string>& arguments, const std::string& name) {
  const std::string wanted = platform::UpperCaseGerman(name);
  return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& a) {
    return IsSwitch(a) && platform::UpperCaseGerman(a) == wanted;
  });
}

namespace {

void Say(const std::string& cp437) {
  std::fputs(platform::Cp437ToUtf8(cp437).c_str(), stdout);
  // Flushed so that the text is out before the terminal is taken over.
  std::fflush(stdout);
}

// Until the configuration module takes over: the start values to the dialogs.
void HandColoursToDialogs() {
  const EditorState& e = Editor();
  ui::DialogColours& colours = ui::Colours();
  colours.infoForeground = e.InfoColours.foreground;
  colours.infoBackground = e.InfoColours.background;
  colours.dialogForeground = 15;
  colours.dialogBackground = 1;
  ui::ApplyDialogColours();
  ui::TheInfoLine().foreground = e.InfoColours.foreground;
  ui::TheInfoLine().background = e.InfoColours.background;
}

void StartLineMode() {
  EditorState& e = Editor();
  // Stores the row count that the call returns instead of assuming 50.
  e.ScreenRows = static_cast<std::uint8_t>(platform::SetScreenRows(50));
  ui::TheInfoLine().foreground = e.InfoColours.foreground;
  ui::TheInfoLine().background = e.InfoColours.background;
  ui::MoveInfoLineToBottom();
}

}  // namespace

void LoadNamedText() {
  EditorState& e = Editor();
  LineStore& store = Store();
  std::string contents;
  if (platform::ReadWholeFile(e.CurrentFileName, contents)) {
    // Cleared only after the file was read, so a failed read leaves the lines in the store as they
    // were.
    ClearText();
    // Byte 26 is the DOS end-of-text mark. Cutting there first keeps whatever follows it from
    // counting as unloaded text below.
    if (auto eof = contents.find('\x1A'); eof != std::string::npos) contents.resize(eof);
    std::size_t pos = 0;
    int n = 0;
    while (pos < contents.size() && n < MaxLines && !store.MemoryFullShown) {
      std::size_t end = contents.find('\n', pos);
      if (end == std::string::npos) end = contents.size();
      std::string line = contents.substr(pos, end - pos);
      // Without a final newline this lands one past the end: "AB" gives 3 for a size of 2, which
      // ends the loop and shows no message. A final newline adds no empty line.
      pos = end + 1;
      // The carriage return goes before the length is cut, so it does not count towards the limit.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > static_cast<std::size_t>(MaxLineLength)) line.resize(MaxLineLength);
      // The right margin only grows: at 70, a line of 100 characters moves it to 99, while one of
      // 70 leaves it.
      if (e.RightTextMargin < line.size()) e.RightTextMargin = static_cast<std::uint8_t>(line.size() - 1);
      PutLine(++n, line);
    }
    // Text is left over only when the line limit or full memory ended the loop early.
    if (pos < contents.size())
      ui::ShowMessage(platform::FileNamePart(e.CurrentFileName) + " konnte nicht ganz geladen werden");
    store.TextModified = false;
  }
  // Made absolute even when the file could not be read, so a later change of directory does not
  // alter what the name means.
  e.CurrentFileName = platform::FullPath(e.CurrentFileName);
  e.TopLine = static_cast<std::int16_t>(WindowTopFor(e.CursorLine));
  RedrawText();
}

void SetUpEditorScreen() {
  EditorState& e = Editor();
  ProgramState& program = Program();
  platform::WindowSpec full;
  full.left = 1;
  full.top = 1;
  full.right = 80;
  // The window covers the rows found at start, before the switch to 25 below.
  full.bottom = platform::ScreenRows();
  full.foreground = 7;
  full.background = 0;
  full.frame = 0;
  full.shadow = false;
  platform::OpenWindow(full);
  program.fullScreenWindowOpen = true;
  if (platform::ScreenRows() != 25) platform::SetScreenRows(25);
  e.ScreenRows = 25;
  // Row 1 and row 25 are left out; they hold the status line and the info line.
  platform::ClearRect(1, 2, 80, 24, e.TextColours.attr());
  AllocateLineTable();
  ClearText();
}

int StartProgram(const std::vector<std::string>& arguments, const StartOptions& options) {
  ProgramState& program = Program();
  EditorState& e = Editor();
  EditorHooks& hooks = Hooks();
  program.arguments = arguments;
  // Read before anything can change the current directory.
  program.startDirectory = platform::CurrentDirectory();

  if (hooks.initSubsystems)
    hooks.initSubsystems();
  else
    ui::InitDialogs();
  Store().showFreeMemory = ShowFreeMemory;

  Say(std::string("\nTavrin  Version ") + ProgramVersion + "\n");
  // This return and the next come before the screen is set up, so neither needs ShutDown.
  if (platform::Heap().largestFreeBlock() < RequiredStartMemory) {
    Say("Nicht gen\x81gend freier Speicher vorhanden!\n");
    return 0;
  }
  if (options.startTerminal && !options.startTerminal()) {
    // Not one of the program's own ends: a Unix failure code for the calling script.
    std::fputs(platform::Cp437ToUtf8("Tavrin l\x84uft nur in einem Terminal.\n").c_str(), stderr);
    return 1;
  }
  program.startRows = platform::ScreenRows();

  Call(hooks.setCardDatabaseNames);
  Call(hooks.installMenuKeyHook);
  Store().TextModified = false;
  platform::Mouse().pointerMode = false;
  platform::Keyboard().screenSaverEnabled = false;
  Call(hooks.clearLetterhead);
  Call(hooks.readConfiguration);
  Call(hooks.loadLetterhead);
  if (hooks.applyColours)
    hooks.applyColours();
  else
    HandColoursToDialogs();

  // Follows the configuration and the colours, because it clears the screen with the text colours.
  SetUpEditorScreen();
  // A failed load is reported only when a driver name is configured; with an empty name the start
  // goes on silently.
  if (hooks.loadPrinterDriver && !hooks.loadPrinterDriver() && hooks.configuredDriverName &&
      !hooks.configuredDriverName().empty())
    ui::ShowMessage("Druckerdatei nicht gefunden!");
  // Must follow SetUpEditorScreen, which sets 25 rows.
  if (e.LineModeWanted && platform::IsEgaVga()) StartLineMode();

  e.KeyboardInput = true;
  e.TopLine = 1;
  // Set before the text is loaded, since LoadNamedText may widen the right margin.
  e.LeftTextMargin = 10;
  e.RightTextMargin = 70;
  if (const std::string file = CommandLineFile(arguments); !file.empty()) {
    e.CurrentFileName = file;
    if (hooks.loadTextFromCommandLine)
      hooks.loadTextFromCommandLine();
    else
      LoadNamedText();
  }
  RedrawText();
  ShowFullStatus();
  platform::StartClock();
  Call(hooks.buildMenuTexts);

  // Zurück (or a save that did not happen) at the end goes back to the menu, so a changed
  // text is never dropped by a slip of the key.
  for (;;) {
    MainLoop();
    if (!Store().TextModified || !Hooks().warnIfModified || Hooks().warnIfModified()) break;
    // Without this MainLoop would return at once, because it runs only while no quit is requested.
    Editor().QuitRequested = false;
  }
  ShutDown();
  return 0;
}

void MainLoop() {
  EditorState& e = Editor();
  while (!e.QuitRequested) {
    ShowStatusLine();
    Call(Hooks().resetPrinterAbort);
    Call(Hooks().runMainMenu);
    // A quit chosen in the menu must not open the editor once more.
    if (e.QuitRequested) break;
    platform::ClearRect(1, 1, 72, 1, e.StatusColours.attr());
    // Uses the stored row count, so the last row is also right in line mode.
    platform::ClearRect(1, e.ScreenRows, 80, e.ScreenRows, e.InfoColours.attr());
    EditText();
  }
}

void ShutDown() {
  ProgramState& program = Program();
  Call(Hooks().writeConfiguration);
  platform::StopClock();
  // Puts back the row count found at start, before the full-screen window is closed.
  if (platform::ScreenRows() != program.startRows) platform::SetScreenRows(program.startRows);
  if (program.fullScreenWindowOpen && platform::OpenWindowCount() > 0) platform::CloseWindow();
  program.fullScreenWindowOpen = false;
  platform::SetCursorShape(platform::CursorShape::Underline);
  ClearText();
  // The letter files live where the letters were printed; that is the start directory
  // unless a dialog left another one current.
  for (int pass = 0; pass < 2; ++pass) {
    platform::DeleteIfExists("MAIL.$$$");
    platform::DeleteIfExists("MAIL.BAK");
    if (program.startDirectory.empty() || !platform::ChangeDirectory(program.startDirectory)) break;
  }
}

}  // namespace editor
