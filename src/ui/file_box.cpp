/*
 * Lets the user pick a file from the current directory. FileBox loops: it reads the entries, hands
 * them to a new FileList and runs that list's window, starting over for as long as Run returns
 * Restart (after a directory or drive change, or TAB). Inside Run, mouse presses are first turned
 * into key codes, so one switch serves both devices. The process's current directory is the state
 * that links the rounds: Enter and ChangeDrive change it, and the next ReadEntries lists whatever
 * it then is.
 */
#include "ui/file_box.h"

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_colours.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/pointer_wait.h"

namespace ui {

namespace keys = platform::keys;

namespace {

constexpr std::int64_t EntryBlockBytes = 45000;  // 3000 entries of 15 bytes
constexpr std::int64_t NeededBytes = 59999;
constexpr int RepeatMs = 75;
constexpr std::uint8_t DriveC = 3;

// The frame cells are included, so rows has to equal bottom - top - 1, and columns *
// FileEntryWidth has to fit between left and right. WideLayout fills columns 11 to 66 of a frame
// from 10 to 68 and shows 36 entries per page; TallLayout fills 31 to 44 and shows 19.
struct Layout {
  int left, top, right, bottom, columns, rows;
  int PageSize() const { return columns * rows; }
};
constexpr Layout WideLayout{10, 8, 68, 18, 4, 9};
constexpr Layout TallLayout{30, 3, 45, 23, 1, 19};

struct Entry {
  std::string shown;    // the 14 characters of the list
  std::string name;     // the full name, CP437
  std::string upper;    // for sorting and the quick search
  bool directory = false;
};

std::string Separator() { return std::string(40, '\xC4'); }

// The help box joins its separator lines to the frame.
class FileHelpBox : public MessageBox {
 public:
  // Line indexes counted from 0, as for SetBoxLine; line i sits on screen row y1 + 1 + i.
  std::vector<int> joinedLines;
  void Show() override {
    // The base class has to draw first, since the joints overwrite cells of its frame.
    MessageBox::Show();
    for (int i : joinedLines) {
      int row = y1 + 1 + i;
      platform::WriteAt(x1, row, Attr(), "\xC3\xC4");
      platform::WriteAt(x2 - 1, row, Attr(), "\xC4\xB4");
    }
  }
};

void ShowFileBoxHelp() {
  static FileHelpBox box;
  box.foreground = HelpViewer().foreground;
  box.background = HelpViewer().background;
  box.shadow = DialogShadow();
  int n = 0;
  SetBoxLine(box, n++, "Hilfe zur Dateiauswahlbox");
  // Assigned rather than appended: the box is static and still holds the indexes of the previous
  // call.
  box.joinedLines = {n};
  SetBoxLine(box, n++, Separator());
  SetBoxLine(box, n++, "\x18\x19\x1A\x1B...: Auswahlmarkierung bewegen      ");
  SetBoxLine(box, n++, "Bild\x18..: Eine Seite nach oben bl\x84ttern  ");
  SetBoxLine(box, n++, "Bild\x19..: Eine Seite nach unten bl\x84ttern ");
  SetBoxLine(box, n++, "Pos1...: An den Anfang springen         ");
  SetBoxLine(box, n++, "Ende...: An das Ende springen           ");
  SetBoxLine(box, n++, "Enter..: Markierten Dateinamen ausw\x84hlen");
  SetBoxLine(box, n++, "ESC....: Anzeige der Auswahlbox beenden ");
  box.joinedLines.push_back(n);
  SetBoxLine(box, n++, Separator());
  if (AllowDriveChange()) SetBoxLine(box, n++, "Strg+Lw: Anderes Quelllaufwerk ausw\x84hlen");
  SetBoxLine(box, n++, "A-Z,0-9: Schnellsuche                   ");
  SetBoxLine(box, n++, "TAB....: Anzeigeformat umschalten       ");
  ShowMessage("", box);
}

std::vector<Entry> ReadEntries(std::string_view mask) {
  std::string directory = platform::CurrentDirectory();
  std::vector<Entry> entries;
  auto add = [&entries](const std::string& name, bool isDirectory) {
    // Entries beyond the limit are dropped without a message. Directories are added before files,
    // so files are the first to go.
    if (static_cast<int>(entries.size()) >= MaxFileEntries) return;
    Entry e;
    e.name = name;
    e.directory = isDirectory;
    e.upper = platform::UpperCaseGerman(name);
    std::string shortName = ShortFileName(name);
    // A directory shows with the separator in front; files with a blank.
    e.shown = isDirectory ? platform::PadRight(" /" + shortName.substr(0, 12), FileEntryWidth)
                          : platform::PadRight(" " + shortName, FileEntryWidth);
    entries.push_back(std::move(e));
  };
  auto listed = platform::ListDirectory(directory, mask, true);
  bool root = directory == "/";
  // "." stands for the root of the drive, as it did under DOS.
  if (!root) add(".", true);
  for (const auto& d : listed)
    if (d.directory) add(d.name, true);
  for (const auto& d : listed)
    if (!d.directory) add(d.name, false);

  // Directories first, "." and ".." in front of them; each group by the upper-case name.
  auto rank = [](const Entry& e) {
    if (!e.directory) return 3;
    if (e.name == ".") return 0;
    if (e.name == "..") return 1;
    return 2;
  };
  std::stable_sort(entries.begin(), entries.end(), [&rank](const Entry& a, const Entry& b) {
    int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return a.upper < b.upper;
  });
  return entries;
}

// Folds a key to upper case to match Entry::upper. The umlaut codes are converted only for a plain
// key, so a special key with the same byte passes through unchanged.
std::uint8_t UpperKey(std::uint8_t key, bool plain) {
  if (key >= 'a' && key <= 'z') return static_cast<std::uint8_t>(key - 32);
  if (plain) {
    switch (key) {
      case 132: return 142;  // ä
      case 148: return 153;  // ö
      case 129: return 154;  // ü
      default: break;
    }
  }
  return key;
}

// Expects a key that UpperKey has already folded; a lower-case letter is rejected here.
bool IsQuickSearchKey(std::uint8_t key, bool plain) {
  if (key == '.' || key == '_' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return true;
  return plain && (key == 142 || key == 153 || key == 154);
}

// Restart makes FileBox read the directory again and open a new window. Stay comes from Enter
// alone and leaves the window open.
enum class Outcome { Chosen, Escape, Restart, Stay };

// One window over one fixed list of entries. cursor_ is an entry number and top_ is the first
// visible list row, both counted from 1. Movement code may push them out of range for a moment;
// KeepInView has to run before the next Draw. search_ holds the upper-case prefix typed so far.
class FileList {
 public:
  FileList(std::vector<Entry> entries, const Layout& layout) : entries_(std::move(entries)), l_(layout) {}

  Outcome Run(std::string& result);

 private:
  int Count() const { return static_cast<int>(entries_.size()); }
  int CursorRow() const { return (cursor_ - 1) / l_.columns + 1; }
  // The highest top_ that still fills the window, at least 1. With 50 entries in 4 columns there
  // are 13 rows; with 9 visible the result is 13 - 9 + 1 = 5.
  int LastTop() const {
    int rowsUsed = (Count() + l_.columns - 1) / l_.columns;
    return std::max(1, rowsUsed - l_.rows + 1);
  }
  void Draw() const;
  void KeepInView();
  void QuickSearch(std::uint8_t key);
  bool HandleMouse(const PointerPress& press, std::uint8_t& key);
  Outcome Enter(std::string& result);
  bool ChangeDrive(std::uint8_t drive);

  std::vector<Entry> entries_;
  Layout l_;
  int cursor_ = 1;
  int top_ = 1;
  std::string search_;
  std::uint8_t normal_ = 0, highlight_ = 0, field_ = 0;
};

void FileList::Draw() const {
  for (int j = 1; j <= l_.rows; ++j) {
    for (int k = 0; k < l_.columns; ++k) {
      // Entries run row by row. With top_ = 2 and 4 columns the first cell shows entry 5.
      int index = (top_ - 1) * l_.columns + (j - 1) * l_.columns + k + 1;
      int column = l_.left + FileEntryWidth * k + 1;
      int row = l_.top + j;
      // Cells past the end are blanked, or entries from before a scroll would remain on screen.
      if (index > Count()) {
        platform::WriteAt(column, row, normal_, std::string(FileEntryWidth, ' '));
        continue;
      }
      const std::string& shown = entries_[static_cast<std::size_t>(index - 1)].shown;
      // The arrows replace the first and last of the 14 cells, so the highlighted entry keeps its
      // width and no neighbour shifts.
      if (index == cursor_)
        platform::WriteAt(column, row, highlight_, "\x10" + shown.substr(1, 12) + "\x11");
      else
        platform::WriteAt(column, row, normal_, shown);
    }
  }
  std::string buffer = platform::PadRight(search_ + "_", QuickSearchLength);
  platform::WriteAt(l_.right - 14, l_.bottom, field_, "[" + buffer + "]");
}

// Clamps the cursor to the list, then scrolls by as few rows as bring it into view. The empty list
// is handled first because std::clamp needs its lower bound not to exceed the upper one.
void FileList::KeepInView() {
  if (Count() == 0) {
    cursor_ = 1;
    top_ = 1;
    return;
  }
  cursor_ = std::clamp(cursor_, 1, Count());
  top_ = std::max(top_, 1);
  while (CursorRow() < top_) --top_;
  while (CursorRow() > top_ + l_.rows - 1) ++top_;
}

// Adds the key to the prefix and jumps to the first file whose name starts with it; directories
// are skipped. If nothing matches, the key is taken back, so search_ keeps naming a prefix that
// was found.
void FileList::QuickSearch(std::uint8_t key) {
  if (static_cast<int>(search_.size()) >= QuickSearchLength) {
    platform::WarningBeep();
    return;
  }
  search_ += static_cast<char>(key);
  for (int i = 1; i <= Count(); ++i) {
    const Entry& e = entries_[static_cast<std::size_t>(i - 1)];
    if (e.directory || e.upper.compare(0, search_.size(), search_) != 0) continue;
    cursor_ = i;
    // A match that is already visible does not scroll the list. Otherwise its row goes to the top,
    // limited by LastTop: with 50 entries in the wide layout, entry 45 is in row 12 but top_
    // becomes 5.
    if (CursorRow() < top_ || CursorRow() > top_ + l_.rows - 1)
      top_ = std::min((cursor_ - 1) / l_.columns + 1, LastTop());
    return;
  }
  search_.pop_back();
  platform::WarningBeep();
}

// Drive numbers start at 1 for A, so 3 is C and leads to "/". Any other number, or a failed
// change, goes back to the previous directory and reports the drive as not ready.
bool FileList::ChangeDrive(std::uint8_t drive) {
  std::string before = platform::CurrentDirectory();
  if (drive == DriveC && platform::ChangeDirectory("/")) return true;
  platform::ChangeDirectory(before);
  platform::WarningBeep();
  std::string letter(1, static_cast<char>('A' + drive - 1));
  ShowMessage("Das ausgew\x84hlte Laufwerk " + letter + ": ist nicht bereit!");
  return false;
}

// Acts on the entry under the cursor: a file ends the box with its full name, a directory is
// entered and leads to Restart. An empty list counts as ESC, which also avoids indexing entry 0.
// On Stay, result is left as it was.
Outcome FileList::Enter(std::string& result) {
  if (Count() == 0) {
    result = EscMarker();
    return Outcome::Escape;
  }
  const Entry& e = entries_[static_cast<std::size_t>(cursor_ - 1)];
  if (!e.directory) {
    result = e.name;
    return Outcome::Chosen;
  }
  std::string target = e.name == "." ? std::string("/") : e.name;
  if (platform::ChangeDirectory(target)) return Outcome::Restart;
  platform::WarningBeep();
  ShowMessage("In dieses Verzeichnis kann nicht gewechselt werden!");
  return Outcome::Stay;
}

// Turns a press into a key; false when the press did nothing.
bool FileList::HandleMouse(const PointerPress& press, std::uint8_t& key) {
  if (press.right) {
    key = keys::F1;
    return true;
  }
  // The middle cell of the close mark at the start of the title. It lies on the top frame line, so
  // it has to be tested before the scroll check below.
  if (press.row == l_.top && press.column == l_.left + 2) {
    key = keys::Escape;
    return true;
  }
  if (press.row == l_.top && press.column >= l_.left && press.column <= l_.right) {
    key = keys::Up;
    return true;
  }
  if (press.row == l_.bottom && press.column >= l_.left && press.column <= l_.right) {
    key = keys::Down;
    return true;
  }
  int j = press.row - l_.top;
  int offset = press.column - (l_.left + 1);
  if (j < 1 || j > l_.rows || offset < 0 || offset >= FileEntryWidth * l_.columns) return false;
  // Reverses the index formula of Draw. In the wide layout with top_ = 1, a press at column 40,
  // row 10 gives j = 2 and offset 29, hence 29 / 14 = 2 and entry 4 + 2 + 1 = 7.
  int index = (top_ - 1) * l_.columns + (j - 1) * l_.columns + offset / FileEntryWidth + 1;
  if (index > Count()) return false;
  if (index == cursor_) {
    key = keys::Enter;
    return true;
  }
  // A first click only moves the cursor. Returning false makes Run redraw without handling a key;
  // a second click on the same entry then becomes Enter above.
  cursor_ = index;
  search_.clear();
  return false;
}

// Opens the window, handles input until an outcome is reached, and closes the window again. result
// is written only when a file is chosen or the box is cancelled, so a Restart leaves it alone.
Outcome FileList::Run(std::string& result) {
  const DialogColours& c = Colours();
  bool colour = platform::IsColourDisplay();
  int fg = colour ? c.dialogForeground : 7, bg = colour ? c.dialogBackground : 0;
  normal_ = platform::MakeAttr(fg, bg);
  highlight_ = platform::MakeAttr(c.selectedForeground, c.selectedBackground);
  field_ = platform::MakeAttr(c.fieldForeground, c.fieldBackground);

  platform::WindowSpec window;
  window.left = l_.left;
  window.top = l_.top;
  window.right = l_.right;
  window.bottom = l_.bottom;
  window.foreground = fg;
  window.background = bg;
  window.frame = 1;
  window.title = "\xB4\xFE\xC3\xC4" + FileBoxTitlePath(platform::CurrentDirectory(), l_.left, l_.right);
  window.shadow = DialogShadow();
  platform::OpenWindow(window);
  platform::CursorShape shape = platform::GetCursorShape();
  platform::SetCursorShape(platform::CursorShape::Hidden);
  Draw();

  Outcome outcome = Outcome::Escape;
  bool done = false;
  while (!done) {
    std::uint8_t key = 0;
    PointerPress press;
    bool plain = false;
    if (WaitKeyOrPress(key, press)) {
      plain = platform::LastKeyWasPlain();
    } else if (!HandleMouse(press, key)) {
      KeepInView();
      Draw();
      continue;
    }
    // HandleMouse produces Up and Down only for the two frame lines, so a nonzero press row tells
    // such a press from the cursor keys. Only then does holding the button repeat the step.
    bool framePress = !plain && (key == keys::Up || key == keys::Down) && press.row != 0;
    key = UpperKey(key, plain);
    int n = Count();

    if (IsQuickSearchKey(key, plain) && key != 0) {
      if (n > 0) QuickSearch(key);
    } else {
      // Any key outside the quick search drops the typed prefix, so the next letter starts a new
      // search.
      search_.clear();
      int page = l_.PageSize();
      auto toEnd = [&] {
        cursor_ = n;
        // The division can land one row short: 50 entries in the wide layout give 12 - 9 + 1 = 4,
        // and KeepInView then moves top_ to 5 so that row 13 is visible.
        if (n > page) top_ = n / l_.columns - l_.rows + 1;
      };
      auto toHome = [&] {
        cursor_ = 1;
        top_ = 1;
      };
      bool lastColumn = (cursor_ - 1) % l_.columns == l_.columns - 1;
      bool firstColumn = (cursor_ - 1) % l_.columns == 0;
      switch (key) {
        case keys::Escape:
          result = EscMarker();
          outcome = Outcome::Escape;
          done = true;
          break;
        case keys::Tab:
          // The flag lives in the shared state because this FileList ends here; FileBox picks the
          // layout for the next one, whose cursor starts at entry 1 again.
          FileBoxes().tallLayout = !FileBoxes().tallLayout;
          outcome = Outcome::Restart;
          done = true;
          break;
        case keys::F1:
          ShowFileBoxHelp();
          break;
        case keys::Enter: {
          Outcome o = Enter(result);
          if (o != Outcome::Stay) {
            outcome = o;
            done = true;
          }
          break;
        }
        default:
          if (n == 0) {
            // Codes 1 to 25 are Ctrl+A to Ctrl+Y, so the code is also the drive number. The check
            // is repeated for an empty list so that the user can still change drives there.
            if (key >= 1 && key <= 25 && key != keys::Tab && key != keys::Enter && AllowDriveChange() &&
                key <= LastDrive() && ChangeDrive(key)) {
              outcome = Outcome::Restart;
              done = true;
            }
            break;
          }
          switch (key) {
            case keys::Down:
            case keys::MouseDown: cursor_ += l_.columns; break;
            case keys::Up:
            case keys::MouseUp: cursor_ -= l_.columns; break;
            // The cursor keys run on into the neighbouring row, from entry 4 to 5 in the wide
            // layout, while the mouse codes below stop at the row's edge. With a single column
            // those mouse codes do nothing.
            case keys::Right: ++cursor_; break;
            case keys::Left: --cursor_; break;
            case keys::MouseRight: if (!lastColumn) ++cursor_; break;
            case keys::MouseLeft: if (!firstColumn) --cursor_; break;
            case keys::PgDn:
              cursor_ += page;
              // Within a page of the end the cursor jumps to the last entry. With 100 wide
              // entries, 1 goes to 37 and top_ to 38 / 4 = 9, but 30 would reach 66, which is
              // above 64, and goes to 100.
              if (cursor_ > n - page) toEnd();
              else top_ = (cursor_ + 1) / l_.columns;
              break;
            case keys::PgUp:
              cursor_ -= page;
              // Small targets can give top_ = 0, as 3 / 4 does for entry 2; KeepInView raises it
              // to 1.
              if (cursor_ <= 1) toHome();
              else top_ = (cursor_ + 1) / l_.columns;
              break;
            case keys::Home: toHome(); break;
            case keys::End: toEnd(); break;
            default:
              if (key >= 1 && key <= 25 && key != keys::Tab && key != keys::Enter && AllowDriveChange() &&
                  key <= LastDrive() && ChangeDrive(key)) {
                outcome = Outcome::Restart;
                done = true;
              }
              break;
          }
          break;
      }
    }
    if (done) break;
    // Up, Down, Left and Right change cursor_ without a range check and rely on this call.
    KeepInView();
    Draw();
    // The frame lines scroll for as long as the button is held.
    if (framePress) {
      while (!ButtonsReleasedAfter(RepeatMs)) {
        cursor_ += key == keys::Up ? -l_.columns : l_.columns;
        KeepInView();
        Draw();
      }
    }
  }

  // The loop is left only through done, so this cleanup runs for every outcome, Restart included;
  // the next round opens its own window.
  WaitForButtonsUp();
  platform::HidePointer();
  platform::SetCursorShape(shape);
  platform::CloseWindow();
  return outcome;
}

}  // namespace

FileBoxState& FileBoxes() {
  static FileBoxState state;
  return state;
}

void ResetFileBoxState() { FileBoxes() = FileBoxState{}; }

const std::string& EscMarker() {
  static const std::string marker(1, '\x1B');
  return marker;
}

bool& AllowDriveChange() { return FileBoxes().allowDriveChange; }
std::string& StartDirectory() { return FileBoxes().startDirectory; }

// Kept in full: a path cut to the 79 characters of a DOS path would lead elsewhere.
void RecordStartDirectory() { FileBoxes().startDirectory = platform::CurrentDirectory(); }

// Does nothing until RecordStartDirectory has stored a path.
void ReturnToStartDirectory() {
  if (!FileBoxes().startDirectory.empty()) platform::ChangeDirectory(FileBoxes().startDirectory);
}

std::uint8_t LastDrive() { return DriveC; }

// Keeps an extension of one to three characters and shortens the stem: "longfilename.txt" becomes
// "longfil~.txt". A longer extension is treated as part of the name, so "document.backup1" becomes
// "document.ba~". Both results have 12 characters.
std::string ShortFileName(std::string_view name) {
  constexpr std::size_t Width = 12;
  if (name.size() <= Width) return std::string(name);
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && name.size() - dot - 1 >= 1 && name.size() - dot - 1 <= 3) {
    std::string_view extension = name.substr(dot);              // with the dot
    std::size_t stem = Width - extension.size() - 1;
    return std::string(name.substr(0, stem)) + "~" + std::string(extension);
  }
  return std::string(name.substr(0, Width - 1)) + "~";
}

// Tries the full path, then "/../" with the last directory, then ".." with the end of that name.
// The tall layout allows 10 characters: "/home/user/docs" becomes "/../docs/", and
// "/home/user/projects" becomes "..projects".
std::string FileBoxTitlePath(std::string_view directory, int left, int right) {
  int limit = right - left - 5;
  if (static_cast<int>(directory.size()) <= limit) return std::string(directory);
  std::string_view trimmed = directory;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  std::size_t slash = trimmed.rfind('/');
  std::string last(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
  std::string shortened = "/../" + last + "/";
  if (static_cast<int>(shortened.size()) <= limit) return shortened;
  std::size_t keep = static_cast<std::size_t>(std::max(0, right - left - 7));
  if (last.size() > keep) last = last.substr(last.size() - keep);
  return ".." + last;
}

std::string FileBox(std::string_view mask) {
  if (mask.size() > static_cast<std::size_t>(FileEntryWidth)) mask = mask.substr(0, FileEntryWidth);
  if (platform::Heap().largestFreeBlock() <= NeededBytes) {
    ShowMessage("Nicht genug freier Speicher!");
    return EscMarker();
  }
  // Has to be balanced by the give below; the loop has no other way out than its break.
  platform::Heap().take(EntryBlockBytes);
  std::string result = EscMarker();
  for (;;) {
    const Layout& layout = FileBoxes().tallLayout ? TallLayout : WideLayout;
    FileList list(ReadEntries(mask), layout);
    if (list.Run(result) != Outcome::Restart) break;
  }
  platform::Heap().give(EntryBlockBytes);
  if (result.empty()) result = EscMarker();
  return result;
}

}  // namespace ui
