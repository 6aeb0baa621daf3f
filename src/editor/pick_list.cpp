/*
 * Keeps the list of recently used texts in a file of one fixed-size record and lets the user
 * reopen one of them. UpdatePickList reads the record, moves or adds the text at the top and
 * writes everything back; after a load it also passes the stored settings to the editor.
 * ShowPickList builds a menu from the used entries and returns a file name or the Esc marker,
 * which PickListCommand turns into a load. No copy of the list stays in memory between calls, so
 * the file is the only shared state besides the editor's own.
 */
#include "editor/pick_list.h"

#include <cstring>
#include <vector>

#include "cardfile/little_endian.h"
#include "editor/configuration.h"
#include "editor/editor_message.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "editor/text_file.h"
#include "platform/files.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"
#include "ui/file_box.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/pulldown_menu.h"

namespace editor {
namespace {

constexpr std::size_t PickRecordSize = sizeof(PickListRecord);
// One mask character for each of the 30 characters PickIdent can hold.
const std::string IdentMask(30, 'X');
// Already in code page 437, where byte 84 hex is "ä"; the escape ends before the h because h is no
// hex digit. This item follows the used entries, so its number is one above their count.
constexpr std::string_view LastItem = "    - keine Datei ausw\x84hlen - [ESC] Taste -    ";

// The pick list's own place on the screen; moving its menu moves it for this run.
int PickColumn = 20, PickRow = 3;

bool IsUsed(const PickEntry& entry) { return entry.PickName.length != 0; }

// Menu items may hold neither the item separator nor the end byte.
std::string MenuSafe(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\\' || c == '\0') c = ' ';
  }
  return out;
}

// Leaves PickIdent alone, so saving a listed text again keeps its identification text.
void FillEntry(PickEntry& entry, std::string_view name) {
  const EditorState& e = Editor();
  entry.PickName.assign(name);
  entry.PickLeftMargin = e.LeftTextMargin;
  entry.PickRightMargin = e.RightTextMargin;
  entry.PickColumn = static_cast<std::uint8_t>(e.CursorColumn);
  cardfile::PutUint16(entry.PickLine, static_cast<std::uint16_t>(e.CursorLine));
  entry.PickOverwrite = e.OverwriteMode ? 1 : 0;
  entry.PickJustify = e.JustifyMode ? 1 : 0;
}

// The entry's settings, as far as they make sense: a damaged entry cannot set margins
// the editor cannot work with.
void TakeSettings(const PickEntry& entry) {
  EditorState& e = Editor();
  const int left = entry.PickLeftMargin, right = entry.PickRightMargin;
  // The margins are taken as a pair or not at all: 70 and 10 fail the test and leave both editor
  // margins unchanged.
  if (left >= 1 && left < right && right <= MaxLineLength) {
    e.LeftTextMargin = static_cast<std::uint8_t>(left);
    e.RightTextMargin = static_cast<std::uint8_t>(right);
  }
  // Column and line are forced into range instead of refused, so a stored 0 becomes 1.
  e.CursorColumn = static_cast<std::int16_t>(std::clamp<int>(entry.PickColumn, 1, MaxLineLength));
  e.CursorLine = static_cast<std::int16_t>(std::clamp<int>(cardfile::GetUint16(entry.PickLine), 1, MaxLines));
  e.OverwriteMode = entry.PickOverwrite != 0;
  e.JustifyMode = entry.PickJustify != 0;
}

}  // namespace

std::string PickFilePath() { return ui::StartDirectory() + std::string(PickFileName); }

PickListRecord EmptyPickList() {
  PickListRecord record;
  std::memset(&record, 0, sizeof record);
  return record;
}

std::optional<PickListRecord> ReadPickList() {
  std::string bytes;
  // The size must match exactly, because the bytes are copied straight over the record.
  if (!platform::ReadWholeFile(PickFilePath(), bytes) || bytes.size() != PickRecordSize) return std::nullopt;
  PickListRecord record;
  std::memcpy(&record, bytes.data(), PickRecordSize);
  // Length bytes come from the file: never beyond their fields.
  for (PickEntry& entry : record.entries) {
    entry.PickName.length = static_cast<std::uint8_t>(std::min<std::size_t>(entry.PickName.length, 79));
    entry.PickIdent.length = static_cast<std::uint8_t>(std::min<std::size_t>(entry.PickIdent.length, 30));
  }
  return record;
}

bool WritePickList(const PickListRecord& record) {
  // The record is written as it lies in memory. This gives the file layout only while the
  // structures have no padding, which the size assertions in the header guard.
  return platform::WriteWholeFile(
      PickFilePath(), std::string_view(reinterpret_cast<const char*>(&record), PickRecordSize));
}

int UsedPickEntries(const PickListRecord& record) {
  int n = 0;
  while (n < PickEntries && IsUsed(record.entries[static_cast<std::size_t>(n)])) ++n;
  return n;
}

void UpdatePickList(std::string_view fullName, bool afterSave) {
  // A path longer than an entry holds is not listed: cut, it would name another file.
  if (fullName.size() > 79) return;
  // A name refused by these tests also leaves the editor's margins, cursor and modes untouched.
  const std::string name(fullName);
  // The letter functions' temporary files are not listed.
  if (name.find(".$$$") != std::string::npos) return;

  PickListRecord record = ReadPickList().value_or(EmptyPickList());
  auto& entries = record.entries;
  // Position counted from 1, with 0 for not listed. Names are compared byte for byte, so the same
  // file under another spelling of its path gets its own entry.
  int found = 0;
  for (int i = 0; i < PickEntries; ++i) {
    if (IsUsed(entries[static_cast<std::size_t>(i)]) && entries[static_cast<std::size_t>(i)].PickName.view() == name) found = i + 1;
  }
  PickEntry copy{};
  // Takes the entry out and closes the gap. With A B C D and C found, the list becomes A B D and a
  // free entry; the shift below and the copy then give C A B D.
  if (found) {
    copy = entries[static_cast<std::size_t>(found - 1)];
    for (int i = found - 1; i < PickEntries - 1; ++i) entries[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i + 1)];
    std::memset(&entries[PickEntries - 1], 0, sizeof(PickEntry));
  }
  // Runs from the end so that no entry is overwritten before it has been copied. For a new text in
  // a full list, the fifteenth entry drops out here.
  for (int i = PickEntries - 1; i > 0; --i) entries[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i - 1)];
  PickEntry& top = entries[0];
  if (found) {
    top = copy;
  } else {
    std::memset(&top, 0, sizeof top);
  }
  // A listed text that is being loaded keeps its stored settings, since overwriting them would
  // leave nothing to restore below.
  if (!found || afterSave) FillEntry(top, name);
  // Asked only when saving adds the text to the list. One first listed by loading keeps an empty
  // identification text as long as it stays listed.
  if (!found && afterSave) {
    std::string ident;
    ui::InputLine("Erkennungstext", IdentMask, ident, 30);
    top.PickIdent.assign(ident);
  }
  if (!afterSave) TakeSettings(top);
  // The list is a convenience: a file that cannot be written is no reason to stop.
  WritePickList(record);
}

std::string PickMenuText(const PickListRecord& record) {
  std::string items;
  for (const PickEntry& entry : record.entries) {
    // Free entries are skipped here just as in ShowPickList, so item n of the menu is the nth used
    // entry.
    if (!IsUsed(entry)) continue;
    items += ' ';
    items += platform::PadRight(MenuSafe(NamePart(entry.PickName.view())), 13);
    items += " : ";
    items += platform::PadRight(MenuSafe(entry.PickIdent.view()), 31);
    items += '\\';
  }
  items += LastItem;
  items += '\\';
  items += '\0';
  return items;
}

std::string ShowPickList() {
  // The marker is the answer for every way out without a file, including a chosen file that no
  // longer exists.
  std::string name = ui::EscMarker();
  if (!platform::FileExists(PickFilePath())) {
    ShowEditorMessage("Keine Pick-Liste gefunden!");
    return name;
  }
  const std::optional<PickListRecord> record = ReadPickList();
  if (!record) {
    ShowEditorMessage("Keine Pick-Liste gefunden!");
    return name;
  }
  std::vector<int> used;
  for (int i = 0; i < PickEntries; ++i) {
    if (IsUsed(record->entries[static_cast<std::size_t>(i)])) used.push_back(i);
  }
  const Configuration& c = Config();
  ui::SetMenuColours(c.StatusForeground, c.StatusBackground, 15, 0, c.Highlight);
  int selection = 0;
  ui::RunPullDownMenu(selection, PickColumn, PickRow, "M,[ Pick-List ]", PickMenuText(*record));
  const bool escaped = ui::DialogExit() == ui::ExitCancelled;
  ui::ClosePullDownMenu();
  // With three used entries, items 1 to 3 are files and item 4 is the closing line, which counts
  // as no choice.
  if (escaped || selection < 1 || selection > static_cast<int>(used.size())) return name;
  const PickEntry& entry = record->entries[static_cast<std::size_t>(used[static_cast<std::size_t>(selection - 1)])];
  const std::string chosen(entry.PickName.view());
  if (platform::FileExists(chosen)) name = chosen;
  return name;
}

void PickListCommand() {
  EditorState& e = Editor();
  // Taken before the warning and the menu run, so a cancelled choice can put the old name back.
  const std::string remembered = e.CurrentFileName;
  if (WarnIfModified()) {
    const std::string chosen = ShowPickList();
    if (!ui::IsEscMarker(chosen)) {
      // LoadText receives no name, so the current file name has to be set first.
      e.CurrentFileName = chosen;
      LoadText(false);
    } else {
      e.CurrentFileName = remembered;
    }
  }
  ShowFullStatus();
}

}  // namespace editor
