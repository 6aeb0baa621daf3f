/*
 * Moves the text between disk files and the line store. Loading reads the whole file into memory,
 * splits it with TextReader and stores line after line; saving encodes the lines into one string
 * and writes it at once. Both work directly on CurrentFileName, so a cancelled or failed command
 * has to put the old name back. TextModified links the commands: a finished load or a save of the
 * whole text clears it, and WarnIfModified reads it before a text is dropped.
 */
#include "editor/text_file.h"

#include "editor/editor_message.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/line_format.h"
#include "editor/line_store.h"
#include "editor/pick_list.h"
#include "editor/text_module.h"
#include "platform/files.h"
#include "ui/dialog_state.h"
#include "ui/file_box.h"
#include "ui/info_line.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"
#include "ui/text_box.h"

namespace editor {
namespace {

constexpr int MaxNameMask = 60;
constexpr int MaxFileName = 79;
const std::string NameMask(MaxNameMask, 'X');
constexpr std::string_view NoName = "NONAME.TXT";
constexpr std::string_view FileBoxHint =
    "Dateiauswahl: Cursortasten  Enter=Ausw\x84hlen  TAB=Format  F1=Hilfe  ESC=Abbruch";

constexpr char CtrlZ = 26;

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Keeps the file box's drive change on for as long as a load or save runs.
class DriveChangeAllowed {
 public:
  // The old value comes back through the destructor, so the early returns of LoadText and SaveText
  // need no step of their own.
  DriveChangeAllowed() : old_(ui::AllowDriveChange()) { ui::AllowDriveChange() = true; }
  ~DriveChangeAllowed() { ui::AllowDriveChange() = old_; }

 private:
  bool old_;
};

}  // namespace

TextFilesState& TextFiles() {
  static TextFilesState state;
  return state;
}

void ResetTextFiles() { TextFiles() = TextFilesState{}; }

bool TextReader::AtEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == CtrlZ; }

std::string TextReader::ReadLine() {
  std::string line;
  while (pos_ < bytes_.size()) {
    const char c = bytes_[pos_];
    // The position stays on the Ctrl-Z, so AtEnd remains true from here on.
    if (c == CtrlZ) return line;
    ++pos_;
    if (c == '\n') return line;
    if (c == '\r') {
      // CR LF is taken as one line end: "a", CR LF, LF, "b" gives the lines "a", an empty one and
      // "b".
      if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
      return line;
    }
    if (line.size() < static_cast<std::size_t>(MaxLineLength)) line.push_back(c);
  }
  return line;
}

std::string TextFileLine(std::string_view line) { return TrimRight(line) + "\r\n"; }

// A line of blanks becomes a single blank. Without justify, two blanks, "ab", two blanks, "c" come
// out as "ab", two blanks, "c" and one blank, so the next line can follow directly.
std::string DtpFileLine(std::string_view line, bool justify) {
  std::string s = justify ? NormaliseLine(line, 1).line : std::string(line);
  const std::size_t first = s.find_first_not_of(' ');
  s = first == std::string::npos ? std::string() : TrimRight(std::string_view(s).substr(first));
  if (s.find(ParagraphMark) != std::string::npos) return s + "\r\n";
  return s + ' ';
}

std::string EncodeText(int first, int last, bool textFormat, bool justify) {
  std::string out;
  // A range that ends before it starts could turn negative here and become a huge size, hence the
  // test; 64 bytes a line is only an estimate, as the string grows when needed.
  if (last >= first) out.reserve(static_cast<std::size_t>(last - first + 1) * 64);
  for (int i = first; i <= last; ++i) {
    const std::string s = StoredLine(i);
    out += textFormat ? TextFileLine(s) : DtpFileLine(s, justify);
  }
  return out;
}

std::string NamePart(std::string_view name) { return platform::FileNamePart(name); }

std::string TrimName(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return TrimRight(name.substr(first));
}

std::string FullPathName(std::string_view name) { return platform::FullPath(name); }

std::string ChooseFileFor(std::string_view name) {
  std::string result(name);
  ui::PushInfo(FileBoxHint);
  if (HasWildcard(result)) result = ui::FileBox(result);
  ui::PopInfo();
  return result;
}

void LoadText(bool ask) {
  DriveChangeAllowed driveChange;
  EditorState& e = Editor();
  LineStore& store = Store();
  TextFilesState& files = TextFiles();
  const std::string oldName = e.CurrentFileName;

  if (ask) {
    ui::InputLine("Text laden", NameMask, files.LoadMask, MaxNameMask);
    files.LoadMask = TrimName(files.LoadMask);
    std::string name;
    if (ui::DialogExit() == ui::ExitCancelled) {
      name = ui::EscMarker();
    } else {
      if (files.LoadMask.empty()) files.LoadMask = "*.TXT";
      name = ChooseFileFor(files.LoadMask);
    }
    if (!ui::IsEscMarker(name) && !platform::FileExists(name)) {
      ShowEditorMessage(NamePart(name) + " nicht gefunden!");
      name = ui::EscMarker();
    }
    if (ui::IsEscMarker(name)) {
      e.CurrentFileName = oldName;
      ui::ReturnToStartDirectory();
      return;
    }
    // Kept whole: a file box name can be longer than the name field, and cut it would
    // name another file.
    e.CurrentFileName = name;
  }

  std::string bytes;
  bool incomplete = false;
  // A file that cannot be opened leaves the text as it is: that starts a new file.
  if (platform::ReadWholeFile(e.CurrentFileName, bytes)) {
    // Only now, with the bytes in memory, is the old text dropped.
    ClearText();
    const std::string part = NamePart(e.CurrentFileName);
    ui::OpenTextBox(part + " wird geladen");
    TextReader reader(std::move(bytes));
    int n = 0;
    // Stops at the file's end, at MaxLines or when the store reports memory full; in the last two
    // cases bytes may be left, which AtEnd shows below.
    while (!reader.AtEnd() && n < MaxLines && !store.MemoryFullShown) {
      const std::string line = reader.ReadLine();
      // The margin only grows: from 65, a line of 80 sets 79, while one of 66 gives 65 again. An
      // empty line cannot pass the test, so the subtraction stays at 0 or above.
      if (e.RightTextMargin < line.size()) e.RightTextMargin = static_cast<std::uint8_t>(line.size() - 1);
      PutLine(++n, line);
    }
    ui::CloseTextBox();
    incomplete = !reader.AtEnd();
    if (incomplete) ShowEditorMessage(part + " konnte nicht ganz geladen werden");
    store.TextModified = false;
  }
  // The full path is kept whole: cut, it would name another file.
  e.CurrentFileName = FullPathName(e.CurrentFileName);
  // Called before the name may change to NoName, so the list gets the real path.
  UpdatePickList(e.CurrentFileName, false);
  // Only part of the file is in memory: saving it under its own name (twice, the backup
  // too) would lose the rest, so the part is a new, unnamed text.
  if (incomplete) e.CurrentFileName = std::string(NoName);
  e.TopLine = static_cast<std::int16_t>(WindowTopFor(e.CursorLine));
  RedrawText();
  ui::ReturnToStartDirectory();
}

bool SaveText(bool ask, int first, int last, bool textFormat) {
  DriveChangeAllowed driveChange;
  EditorState& e = Editor();
  LineStore& store = Store();
  const std::string savedName = e.CurrentFileName;
  // A block that covers every line counts as the whole text. A smaller one clears the name and
  // needs ask set, as without it the name would stay empty.
  const bool whole = first == 1 && last == store.LineCount;
  std::string title = "Text";
  if (!whole) {
    title = "Block";
    e.CurrentFileName.clear();
  }
  auto giveUp = [&] {
    e.CurrentFileName = savedName;
    return false;
  };

  if (ask || e.CurrentFileName == NoName) {
    ui::InputLine(title + " speichern", NameMask, e.CurrentFileName, MaxFileName);
    e.CurrentFileName = TrimName(e.CurrentFileName);
    if (ui::DialogExit() == ui::ExitCancelled || e.CurrentFileName.empty()) return giveUp();
    // Only the last part is searched, so a dot in a directory name does not keep the extension
    // away.
    if (NamePart(e.CurrentFileName).find('.') == std::string::npos) {
      e.CurrentFileName += textFormat ? ".TXT" : ".ASC";
    }
    e.CurrentFileName.resize(std::min(e.CurrentFileName.size(), static_cast<std::size_t>(MaxFileName)));
    if (platform::FileExists(e.CurrentFileName) &&
        ui::AskYesNoBack(NamePart(e.CurrentFileName) + " existiert bereits. \x9a" "berschreiben?") != 1) {
      return giveUp();
    }
  }

  const std::string name = e.CurrentFileName;
  const std::string part = NamePart(name);
  // A backup that cannot be made does not stop the save: the user asked for the file.
  if (platform::FileExists(name)) platform::MakeBackup(name);

  ui::OpenTextBox(part + " wird gespeichert");
  const bool written = platform::WriteWholeFile(name, EncodeText(first, last, textFormat, e.JustifyMode));
  ui::CloseTextBox();
  if (!written) {
    ShowEditorMessage(part + " konnte nicht gespeichert werden");
    return giveUp();
  }

  if (!whole) {
    // The block's columns go back to the full width, 1 to 140. TextModified stays as it was, since
    // the rest of the text is not written.
    store.BlockFirstColumn = 1;
    store.BlockLastColumn = MaxLineLength;
    e.CurrentFileName = savedName;
    return true;
  }
  e.CurrentFileName = FullPathName(name);
  UpdatePickList(e.CurrentFileName, true);
  store.TextModified = false;
  return true;
}

bool WarnIfModified() {
  LineStore& store = Store();
  if (!store.TextModified) return true;
  const int answer = ui::AskYesNoBack("WARNUNG: \"" + NamePart(Editor().CurrentFileName) +
                                      "\" wurde ver\x84ndert! Speichern?");
  // 2 goes on without saving, 1 saves first, and another answer stops the command.
  if (answer == 2) return true;
  if (answer != 1) return false;
  SaveCommand();
  // Only a text that reached the disk may be dropped.
  return !store.TextModified;
}

void NewText() {
  if (!WarnIfModified()) return;
  ClearText();
  Editor().CurrentFileName = std::string(NoName);
  RedrawText();
}

void StartTextModule() {
  const std::string name = ui::FileBox("*.*");
  RedrawText();
  if (!ui::IsEscMarker(name) && platform::FileExists(name)) StartTextModuleFeed(name);
  ui::ReturnToStartDirectory();
}

void SaveCommand() { SaveText(false, 1, Store().LineCount, true); }

void LoadCommand() {
  if (!WarnIfModified()) return;
  LoadText(true);
}

void SaveAsCommand() { SaveText(true, 1, Store().LineCount, true); }

void SaveDtpCommand() { SaveText(true, 1, Store().LineCount, false); }

// The file is fed in like typing, not read by LoadText, so the text is emptied first and
// CurrentFileName stays as it is.
void LoadDtpCommand() {
  if (!WarnIfModified()) return;
  ClearText();
  StartTextModule();
}

}  // namespace editor
