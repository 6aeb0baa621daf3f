// The sorted card list: sixteen rows in access-code order.

#include "addresses/card_list.h"

#include <string>
#include <string_view>

#include "addresses/card_form.h"
#include "addresses/card_lookup.h"
#include "addresses/card_marks.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_colours.h"
#include "ui/info_line.h"

namespace addresses {

namespace {

namespace keys = platform::keys;

constexpr std::string_view TitleRow = "            Aufsteigend sortierte Karteikarten-Liste             ";
constexpr std::string_view StartMessage = "----------------------- Anfang der Liste -----------------------";
constexpr std::string_view EndMessage = "------------------------ Ende der Liste ------------------------";
constexpr std::string_view ListInfo =
    "[Up,Down,PgUp,PgDn,Home,End]:Bl\x84""ttern/Anfang/Ende  [+,-]:Auswahl  [ESC]:Abbruch";
constexpr int FirstListRow = 6;   // screen row of list row 1
constexpr std::uint8_t SelectedAttr = platform::MakeAttr(0, 7);
constexpr std::size_t MaxPrefix = 37;

// Read afresh on each call, so a change of the dialog colours shows at the next drawing.
std::uint8_t DialogAttr() { return platform::MakeAttr(ui::Colours().dialogForeground, ui::Colours().dialogBackground); }

// Rows are numbered from 1 to ListRowCount, as on the screen.
CardRecord& Row(int r) { return CardModule().ListRows[static_cast<std::size_t>(r)]; }
// An access code of length 0 stands for a blank row; scrolling, paging and selection rely on this
// test.
bool RowEmpty(int r) { return Row(r).AccessCode.length == 0; }

void ClearRow(CardRecord& row) {
  row.Mark.assign(" ");
  row.AccessCode.assign("");
  row.Town.assign("");
}

// Row 5 lies just above list row 1, and ShowEnd's row 22 just below list row 16. The flag makes
// the main loop wipe the message after the next key.
void ShowStart() {
  platform::WriteAt(8, 5, DialogAttr(), StartMessage);
  CardModule().messageShown = true;
}

void ShowEnd() {
  platform::WriteAt(8, 22, DialogAttr(), EndMessage);
  CardModule().messageShown = true;
}

void HideMessages() {
  const std::string blanks(64, ' ');
  platform::WriteAt(8, 5, DialogAttr(), blanks);
  platform::WriteAt(8, 22, DialogAttr(), blanks);
  CardModule().messageShown = false;
}

// `ListScrollDown`: the card before row 1 goes on top; false at the start of the file.
bool ScrollDown(std::uint8_t key) {
  CardRecord card{};
  if (!RowEmpty(1)) {
    // StepBack moves from the index position, which may be elsewhere by now, so it is first put on
    // row 1.
    ExactLookup(card, Row(1).AccessCode.view());
    if (StepBack(card)) {
      // Copied from the bottom up so that no row is overwritten before it has moved; the last row
      // drops out.
      for (int r = ListRowCount; r > 1; --r) Row(r) = Row(r - 1);
      Row(1) = card;
      return true;
    }
  }
  // After End, a short file reaches its start while the window is filled backwards, and the start
  // message would be misplaced there.
  if (key != keys::End) ShowStart();
  return false;
}

// `ListScrollUp`: the card the caller stepped to is appended at the bottom.
void ScrollUp(const CardRecord& card) {
  for (int r = 1; r < ListRowCount; ++r) Row(r) = Row(r + 1);
  Row(ListRowCount) = card;
}

// `FillRows`: from the card the index stands on; near the end of the file the window is
// filled backwards and the starting card stays selected.
void FillRows(const CardRecord& start, std::uint8_t key) {
  CardModuleState& m = CardModule();
  Row(1) = start;
  int r = 2;
  // Needs the index to stand on `start`. Afterwards r is the first row without a card, or
  // ListRowCount + 1 when the window is full.
  for (; r <= ListRowCount; ++r) {
    if (!StepForward(Row(r))) break;
  }
  m.selectedRow = 1;
  if (r <= ListRowCount) {
    for (int i = r; i <= ListRowCount; ++i) ClearRow(Row(i));
    // If two cards follow the start card, r is 4 and up to 13 cards are put on top. Each pushes
    // the start card down one row, so after all 13 it is selected on row 14.
    for (int i = r; i <= ListRowCount; ++i) {
      if (!ScrollDown(key)) break;
      ++m.selectedRow;
    }
  }
}

void DrawRows() {
  CardModuleState& m = CardModule();
  bool any = false;
  for (int r = 1; r <= ListRowCount; ++r) {
    const std::uint8_t attr = r == m.selectedRow ? SelectedAttr : DialogAttr();
    if (RowEmpty(r)) {
      platform::WriteAt(9, FirstListRow + r - 1, attr, std::string(62, ' '));
    } else {
      // The star comes from the marks file, not from the row's Mark field.
      platform::WriteAt(9, FirstListRow + r - 1, attr, ListLine(Row(r), addresses::IsMarked(Row(r))));
      any = true;
    }
  }
  if (any) ShowCardCounts();
}

bool IsSearchCharacter(std::uint8_t key, bool plain) {
  // Codes 32 to 126 count whatever `plain` says; the higher ones in the switch need a plain key.
  if (key >= 32 && key <= 126) return true;
  if (!plain) return false;
  switch (key) {
    case 129: case 132: case 142: case 148: case 153: case 154: case 225: return true;
    default: return false;
  }
}

void TypeSearch(std::uint8_t key) {
  CardModuleState& m = CardModule();
  if (m.typedPrefix.size() >= MaxPrefix) {
    platform::WarningBeep();
  } else {
    m.typedPrefix += static_cast<char>(key);
    CardRecord found{};
    // A miss takes the new character off again, so the prefix remains one that has found a card.
    if (LookupFrom(found, m.typedPrefix)) {
      m.current = found;
      m.ListTopKey.assign(found.AccessCode.view());
      // Puts the index exactly on the found card, because FillRows steps onward from there.
      ExactLookup(m.current, found.AccessCode.view());
      FillRows(m.current, key);
    } else {
      m.typedPrefix.pop_back();
      platform::WarningBeep();
    }
  }
  ui::ShowInfo(m.typedPrefix + "*");
}

int LastFilledRow() {
  // Stops at row 1 even if that is blank, so the result is a valid row in an empty list too.
  int r = ListRowCount;
  while (r > 1 && RowEmpty(r)) --r;
  return r;
}

}  // namespace

// Two leading blanks and two columns of 30 make the 62 characters; longer codes and towns are cut.
// The star replaces the first blank.
std::string ListLine(const CardRecord& card, bool marked) {
  std::string line = "  ";
  line += platform::PadRight(card.AccessCode.view().substr(0, 30), 30);
  line += platform::PadRight(card.Town.view().substr(0, 30), 30);
  line.resize(62, ' ');
  if (marked) line[0] = '*';
  return line;
}

void RunCardList() {
  CardModuleState& m = CardModule();
  m.listActive = true;
  m.messageShown = false;
  m.typedPrefix.clear();
  platform::MouseState& mouse = platform::Mouse();
  const bool pointerMode = mouse.pointerMode;
  mouse.pointerMode = false;

  platform::WindowSpec windowSpec;
  windowSpec.left = 6;
  windowSpec.top = 3;
  windowSpec.right = 73;
  windowSpec.bottom = 23;
  windowSpec.foreground = ui::Colours().dialogForeground;
  windowSpec.background = ui::Colours().dialogBackground;
  windowSpec.frame = 1;
  windowSpec.shadow = true;
  platform::OpenWindow(windowSpec);
  platform::WriteAt(8, 4, DialogAttr(), TitleRow);
  for (int r = 1; r <= ListRowCount; ++r) ClearRow(Row(r));

  // Reopens at the top row of the previous run. If that code is not found, a reset and one step
  // forward give the first card.
  if (!ExactLookup(m.current, m.ListTopKey)) {
    ResetPosition();
    StepForward(m.current);
  }
  FillRows(m.current, 0);

  for (;;) {
    if (m.typedPrefix.empty()) ui::ShowInfo(ListInfo);
    DrawRows();
    const std::uint8_t key = platform::ReadKeyCode();
    const bool plain = platform::LastKeyWasPlain();
    if (m.messageShown) HideMessages();

    if (key == keys::Enter || key == keys::Escape || key == keys::MouseLeftButton || key == keys::MouseRightButton)
      break;
    // Plus and minus lie within the search range but mark cards here, so they never reach the
    // prefix.
    if (key != '+' && key != '-' && IsSearchCharacter(key, plain)) {
      // With 20 cards or fewer, typed characters are swallowed without a search.
      if (CardCount() > 20) TypeSearch(key);
      continue;
    }
    int& sel = m.selectedRow;
    CardRecord card{};
    switch (key) {
      case keys::Up:
      case keys::MouseUp:
        if (sel > 1)
          --sel;
        else
          ScrollDown(key);
        break;
      case keys::Down:
      case keys::MouseDown:
        if (sel < ListRowCount) {
          // A blank row below the selection means the file ends inside the window.
          if (!RowEmpty(sel + 1))
            ++sel;
          else
            ShowEnd();
        } else {
          // The index has to stand on the bottom row before the step, or the wrong card would be
          // appended.
          ExactLookup(card, Row(ListRowCount).AccessCode.view());
          if (StepForward(card))
            ScrollUp(card);
          else
            ShowEnd();
        }
        break;
      case keys::PgUp:
        for (int i = 0; i < ListRowCount; ++i) {
          if (!ScrollDown(key)) {
            sel = 1;
            ShowStart();
            break;
          }
        }
        break;
      case keys::PgDn:
        // A blank last row means the end is already in view; the check after the switch then moves
        // the selection.
        if (!RowEmpty(ListRowCount)) {
          ExactLookup(card, Row(ListRowCount).AccessCode.view());
          for (int i = 0; i < ListRowCount; ++i) {
            if (!StepForward(card)) {
              sel = ListRowCount;
              ShowEnd();
              break;
            }
            ScrollUp(card);
          }
        }
        break;
      case keys::Home:
        // After a reset, a step forward yields the first card and a step back, as used for End,
        // the last.
        ResetPosition();
        if (StepForward(card)) FillRows(card, key);
        ShowStart();
        break;
      case keys::End:
        ResetPosition();
        if (StepBack(card)) FillRows(card, key);
        ShowEnd();
        break;
      case keys::CtrlRight:
      case keys::CtrlLeft:
        if (!RowEmpty(sel)) {
          // The marked-card steps start from the current card, so the selected row becomes current
          // first. On success the index stands on the card found, as FillRows requires.
          m.current = Row(sel);
          if (key == keys::CtrlRight ? NextMarked() : PreviousMarked()) FillRows(m.current, key);
        }
        break;
      case '+':
        if (!RowEmpty(sel)) MarkCard(Row(sel));
        break;
      case '-':
        if (!RowEmpty(sel)) UnmarkCard(Row(sel));
        break;
      // Drops the whole prefix, not one character; the rows stay as they are.
      case keys::Backspace:
        m.typedPrefix.clear();
        break;
      default:
        break;
    }
    // With five cards in the file, PgDn ends on row 5 instead of a blank row.
    if ((key == keys::PgDn || key == keys::End) && RowEmpty(ListRowCount)) {
      sel = LastFilledRow();
      ShowEnd();
    }
  }

  // Holds for Escape as well as Enter: leaving the list takes over the selected card.
  if (!RowEmpty(m.selectedRow)) m.current = Row(m.selectedRow);
  platform::CloseWindow();
  // Scrolling left the index elsewhere, so it is set back on the current card for later steps
  // forward or back.
  ExactLookup(m.current, m.current.AccessCode.view());
  if (m.CardFormShown) ShowCurrentCard();
  m.ListTopKey.assign(Row(1).AccessCode.view());
  m.listActive = false;
  mouse.pointerMode = pointerMode;
}

}  // namespace addresses
