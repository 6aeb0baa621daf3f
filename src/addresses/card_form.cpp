/*
 * Draws the card window and moves a card's fields between a record and the screen, one group at a
 * time. Showing and editing both filter a list of group codes and hand the known ones on: the mark
 * and the access code to single-line input, the other groups to the one shared text area. That
 * text area loads and stores the record's bytes directly, so the table of line groups has to match
 * the record layout. Colours and the open flag live in the module state, and redrawing the current
 * card does nothing while no form is open.
 */
#include "addresses/card_form.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "addresses/card_module_state.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"
#include "ui/input_field.h"
#include "ui/text_area.h"

namespace addresses {

namespace {

// A block of equally wide fields that follow each other in CardRecord. Each takes one length byte
// plus `width` characters, so the block covers count * (width + 1) bytes.
struct LineGroup {
  char code;
  std::size_t offset;   // of the first field in the record
  int width;            // characters per field
  int count;            // fields
  int left, top;
};

// For the address group that is 6 * 38 = 228 bytes starting at Name. A change to the order or
// width of these record fields needs the same change here.
constexpr LineGroup LineGroups[] = {
    {AddressGroup, offsetof(CardRecord, Name), 37, 6, 41, 8},
    {PhoneGroup, offsetof(CardRecord, Phone), 37, 2, 41, 15},
    {RemarksGroup, offsetof(CardRecord, Remarks1), 55, 3, 23, 19},
};

struct Label {
  int row;
  const char* text;
};

constexpr Label Labels[] = {
    {6, "Zugriffscode....:"}, {8, "Name............:"},  {9, "Vorname.........:"},
    {10, "Firma...........:"}, {11, "Zusatz..........:"}, {12, "Stra\xE1""e/Postfach.:"},
    {13, "PLZ + Wohnort...:"}, {15, "Telefon.........:"}, {16, "Telex/Telefax...:"},
    {18, "Bemerkungen.....:"},
};

// Null means the code has no text-area block, which is also the answer for the mark and the access
// code.
const LineGroup* FindLineGroup(char code) {
  for (const LineGroup& g : LineGroups)
    if (g.code == code) return &g;
  return nullptr;
}

// Of the codes 1 to 14 from EveryField, just 1, 2, 3, 9 and 11 pass, so the six address lines are
// drawn once as a block.
bool IsGroup(char code) { return code == MarkGroup || code == AccessCodeGroup || FindLineGroup(code) != nullptr; }

std::uint8_t* Bytes(CardRecord& card, std::size_t offset) { return reinterpret_cast<std::uint8_t*>(&card) + offset; }

const std::uint8_t ValueAttr = platform::MakeAttr(FieldForeground, FieldBackground);

// The options the form's blocks rely on: up from the first row leaves backwards, down from
// the last forwards, Enter on the last row ends, typing at the edge neither wraps nor ends.
void SetFormAreaOptions() {
  ui::TextAreaOptions& o = ui::TheTextArea().options;
  o.wordWrap = false;
  o.enterEnds = true;
  o.edgeLeave = true;
  o.startOnLastRow = true;
  o.perLineWidths = false;
}

void LoadLineGroup(CardRecord& card, const LineGroup& g) {
  // The corners are inclusive: 41 + 37 - 1 = 77 for the right edge and 8 + 6 - 1 = 13 for the last
  // address row.
  ui::SetTextArea(g.left, g.top, g.left + g.width - 1, g.top + g.count - 1, FieldForeground, FieldBackground);
  ui::TheTextArea().options.perLineWidths = false;
  ui::TheTextArea().firstVisibleColumn = 1;
  ui::LoadTextArea(Bytes(card, g.offset), g.width, g.count * (g.width + 1));
}

void ShowGroup(CardRecord& card, char code) {
  switch (code) {
    case MarkGroup:
      // Blanked first, because a mark of length 0 would leave the old character standing.
      platform::WriteAt(21, 5, ValueAttr, " ");
      platform::WriteAt(21, 5, ValueAttr, card.Mark.view());
      return;
    case AccessCodeGroup:
      // A shorter code would otherwise keep the tail of the longer one shown before it.
      platform::WriteAt(41, 6, ValueAttr, std::string(37, ' '));
      platform::WriteAt(41, 6, ValueAttr, card.AccessCode.view());
      return;
    default:
      if (const LineGroup* g = FindLineGroup(code)) {
        LoadLineGroup(card, *g);
        ui::RedrawTextArea();
      }
      return;
  }
}

// The edited text goes back into the card whatever the exit code was; the caller reads from
// DialogExit how the edit ended.
void EditGroup(CardRecord& card, char code) {
  switch (code) {
    case MarkGroup: {
      std::string value(card.Mark.view());
      platform::GotoXY(21, 5);
      ui::EditField("X", value, 1);
      card.Mark.assign(value);
      ShowGroup(card, code);
      return;
    }
    case AccessCodeGroup: {
      std::string value(card.AccessCode.view());
      platform::GotoXY(41, 6);
      ui::EditField(std::string(37, 'X'), value, 37);
      card.AccessCode.assign(value);
      ShowGroup(card, code);
      return;
    }
    default:
      if (const LineGroup* g = FindLineGroup(code)) {
        LoadLineGroup(card, *g);
        ui::RunTextArea();
        // Whatever ended the edit, the lines as they stand are kept.
        ui::StoreTextArea(Bytes(card, g->offset), g->width, g->count * (g->width + 1));
      }
      return;
  }
}

}  // namespace

std::string EveryField() {
  std::string list;
  for (char c = 1; c <= 14; ++c) list += c;
  return list;
}

void ClearCard(CardRecord& card) {
  card.Mark.length = 0;
  card.AccessCode.length = 0;
  card.Name.length = 0;
  card.FirstName.length = 0;
  card.Company.length = 0;
  card.Addition.length = 0;
  card.Street.length = 0;
  card.Town.length = 0;
  card.Phone.length = 0;
  card.TelexFax.length = 0;
  card.Remarks1.length = 0;
  card.Remarks2.length = 0;
  card.Remarks3.length = 0;
}

void InitCardForm() {
  SetFormAreaOptions();
  CardModuleState& m = CardModule();
  if (platform::IsColourDisplay()) {
    m.cardForeground = 15;
    m.cardBackground = 1;
  } else {
    m.cardForeground = 7;
    m.cardBackground = 0;
  }
}

void SetCardColours(int foreground, int background) {
  // Keeps the low four bits, so 17 becomes 1. An open form keeps its colours, since they are read
  // when the window is opened.
  CardModule().cardForeground = foreground & 15;
  CardModule().cardBackground = background & 15;
}

void OpenCardForm(const CardRecord& card) {
  CardModuleState& m = CardModule();
  platform::WindowSpec windowSpec;
  windowSpec.left = 20;
  windowSpec.top = 4;
  windowSpec.right = 79;
  windowSpec.bottom = 22;
  windowSpec.foreground = m.cardForeground;
  windowSpec.background = m.cardBackground;
  windowSpec.frame = 1;
  windowSpec.shadow = true;
  platform::OpenWindow(windowSpec);
  m.formOpen = true;
  const std::uint8_t attr = platform::MakeAttr(m.cardForeground, m.cardBackground);
  for (const Label& label : Labels) platform::WriteAt(23, label.row, attr, label.text);
  // Showing a group takes a writable record, so the const card is copied first.
  CardRecord shown = card;
  ShowCardFields(shown, EveryField());
}

void CloseCardForm() {
  CardModuleState& m = CardModule();
  // CloseWindow names no window, so the flag limits it to one call for each opened form.
  if (!m.formOpen) return;
  platform::CloseWindow();
  m.formOpen = false;
}

void ShowCardFields(CardRecord& card, std::string_view groups) {
  for (char code : groups)
    if (IsGroup(code)) ShowGroup(card, code);
}

void EditCardFields(CardRecord& card, std::string_view groups) {
  // Filtered before the loop so that a step back lands on a real group instead of an ignored code.
  std::vector<char> list;
  for (char code : groups)
    if (IsGroup(code)) list.push_back(code);
  // Leaves before the colours and the exit setting are changed, so there is nothing to restore.
  if (list.empty()) return;
  ui::SetFieldColours(FieldForeground, FieldBackground);
  ui::SetExitWhenFull(false);
  SetFormAreaOptions();
  std::size_t i = 0;
  // With AllGroups the order is 3, 9, 11, 1, 2: going back from 9 returns to 3, and moving on from
  // 2 ends the loop.
  while (i < list.size()) {
    EditGroup(card, list[i]);
    const std::uint8_t exit = ui::DialogExit();
    // Cancelling ends the whole run, but groups already edited keep their new text in the card.
    if (exit == ui::ExitCancelled) break;
    if (exit == ui::ExitBack) {
      if (i > 0)
        --i;
      else
        ui::DialogExit() = ui::ExitConfirmed;  // the first group again, from its top
    } else {
      ++i;
    }
  }
  ui::RestoreExitWhenFull();
  ui::RestoreFieldColours();
}

void ShowCurrentCard() {
  CardModuleState& m = CardModule();
  if (m.formOpen) ShowCardFields(m.current, AllGroups);
}

void ShowCurrentMark() {
  CardModuleState& m = CardModule();
  if (m.formOpen) ShowCardFields(m.current, MarkOnly);
}

}  // namespace addresses
