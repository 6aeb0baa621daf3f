/*
 * Fills the printer driver's character table, which gives an output code for each character code,
 * from one of four built-in sets or by hand. The choice list either passes its number on as the
 * set to apply or opens the editor. Both ways write directly into the current driver's table, so
 * changes take effect without a separate accept step. Entry 255 is left alone by both.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_toolkit.h"
#include "printing/driver_editor.h"
#include "printing/printer_driver.h"
#include "ui/choice_list.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/input_field.h"
#include "ui/input_line.h"

namespace printing {

namespace {

using Mapping = std::vector<std::pair<int, int>>;
using Ranges = std::vector<std::pair<int, int>>;

// Difference between a printer's character set and the plain table in which each code stands for
// itself.
struct CharacterSet {
  // Pairs of table index and output code; these win over any blanking.
  Mapping mapped;
  // First and last index of each range, both included.
  Ranges blank;
  bool upperHalfBlank = false;  // every entry 128..254 not mapped is a blank
};

// Codes below 128 go out unchanged; of the upper ones only the listed codes survive, such as 129,
// which is sent as 125.
const CharacterSet& SevenBitGerman() {
  static const CharacterSet set{{{129, 125},
                                 {132, 123},
                                 {142, 91},
                                 {148, 124},
                                 {153, 92},
                                 {154, 93},
                                 {174, 60},
                                 {175, 62},
                                 {179, 124},
                                 {196, 45},
                                 {225, 126}},
                                {},
                                true};
  return set;
}

// Pairs and blank ranges together cover 128 to 254. A code taken out of one must be added to the
// other, or it goes out unchanged.
const CharacterSet& Roman8() {
  static const CharacterSet set{
      {{21, 189},  {128, 180}, {129, 207}, {130, 197}, {131, 192}, {132, 204}, {133, 200},
       {134, 212}, {135, 181}, {136, 193}, {137, 205}, {138, 201}, {139, 221}, {140, 209},
       {141, 217}, {142, 216}, {143, 208}, {144, 220}, {145, 215}, {146, 211}, {147, 194},
       {148, 206}, {149, 202}, {150, 195}, {151, 203}, {152, 239}, {153, 218}, {154, 219},
       {155, 191}, {157, 188}, {160, 196}, {161, 213}, {162, 198}, {163, 199}, {164, 183},
       {165, 182}, {166, 249}, {167, 250}, {168, 195}, {171, 248}, {172, 249}, {173, 184},
       {174, 251}, {175, 253}, {225, 222}, {227, 244}, {237, 214}, {241, 254}, {248, 179},
       {249, 242}, {250, 242}, {254, 252}},
      {{156, 156},
       {158, 159},
       {169, 170},
       {176, 224},
       {226, 226},
       {228, 236},
       {238, 240},
       {242, 247},
       {251, 253}},
      false};
  return set;
}

// Here too pairs and ranges leave no gap from 128 to 254; below 128 only code 21 is changed.
const CharacterSet& Windows() {
  static const CharacterSet set{
      {{21, 167},  {128, 199}, {129, 252}, {130, 233}, {131, 226}, {132, 228}, {133, 224},
       {134, 229}, {135, 231}, {136, 234}, {137, 235}, {138, 232}, {139, 239}, {140, 238},
       {141, 236}, {142, 196}, {143, 197}, {144, 201}, {145, 230}, {146, 198}, {147, 244},
       {148, 246}, {149, 242}, {150, 251}, {151, 249}, {152, 255}, {153, 214}, {154, 220},
       {155, 162}, {156, 163}, {157, 165}, {160, 225}, {161, 237}, {162, 243}, {163, 250},
       {164, 241}, {165, 209}, {168, 191}, {170, 172}, {171, 189}, {172, 188}, {173, 161},
       {174, 171}, {175, 187}, {179, 124}, {196, 45},  {225, 223}, {227, 182}, {230, 181},
       {237, 248}, {241, 177}, {248, 186}},
      {{158, 159},
       {166, 167},
       {169, 169},
       {176, 178},
       {180, 195},
       {197, 224},
       {226, 226},
       {228, 229},
       {231, 236},
       {238, 240},
       {242, 247},
       {249, 254}},
      false};
  return set;
}

// Three passes, each overriding the one before: identity or blank, then the blank ranges, then the
// pairs. In the 7-bit set entry 129 is first a blank and then 125, while 130 stays a blank.
// Earlier manual changes to entries 0 to 254 are lost.
void Apply(const CharacterSet& set) {
  std::uint8_t* table = Driver().CharTable;
  for (int c = 0; c < 255; ++c)
    table[c] = static_cast<std::uint8_t>(set.upperHalfBlank && c >= 128 ? ' ' : c);
  for (const auto& [from, to] : set.blank)
    for (int c = from; c <= to && c < 255; ++c) table[c] = ' ';
  for (const auto& [c, value] : set.mapped) table[c] = static_cast<std::uint8_t>(value);
}

std::uint8_t DialogAttr() {
  return platform::MakeAttr(ui::Colours().dialogForeground, ui::Colours().dialogBackground);
}

}  // namespace

// An empty set makes entries 0 to 254 stand for themselves; an unknown number leaves the table as
// it is.
void ApplyCharacterSet(int set) {
  switch (set) {
    case 1:
      Apply(CharacterSet{});
      break;
    case 2:
      Apply(SevenBitGerman());
      break;
    case 3:
      Apply(Roman8());
      break;
    case 4:
      Apply(Windows());
      break;
    default:
      break;
  }
}

void CharacterSetChoice() {
  ShowHintLine("Bitte w\x84hlen Sie den von Ihrem Drucker verwendeten Zeichensatz",
               "\xB3 ESC=Abbruch");
  std::array<std::string, 6> items = {
      "|Normaler 8-Bit ASCII Zeichensatz (auch IBM oder PC8)",
      "7-|Bit ASCII Zeichensatz mit deutschen Umlauten",
      "|ROMAN-8 (Standardeinstellung bei HP LaserJet Druckern)",
      "|Windows Zeichensatz",
      "-",
      "|Zeichensatztabelle selbst ver\x84ndern...",
  };
  const int choice = ui::ChoiceList(items);
  // The numbers count from 1 in list order and go straight to ApplyCharacterSet, so the first four
  // items must keep the order of its cases. The separator takes number 5, which makes the editor
  // 6.
  if (choice >= 1 && choice <= 4) {
    ApplyCharacterSet(choice);
  } else if (choice == 6) {
    CharacterTableEditor();
  }
}

// Each value is stored as soon as its field is left, so ending with ESC does not take back earlier
// changes.
void CharacterTableEditor() {
  platform::WindowSpec windowSpec;
  windowSpec.left = 3;
  windowSpec.top = 4;
  windowSpec.right = 69;
  windowSpec.bottom = 21;
  windowSpec.foreground = ui::Colours().dialogForeground;
  windowSpec.background = ui::Colours().dialogBackground;
  windowSpec.frame = 1;
  windowSpec.shadow = ui::DialogShadow();
  windowSpec.title = "M/ Zeichensatztabelle V3.00";
  platform::OpenWindow(windowSpec);
  ShowHintLine("Definition der Zeichensatztabelle", "\xB3 ESC=Beenden");

  std::uint8_t* table = Driver().CharTable;
  // Cell of code n: grid column n / 16, grid row n % 16; the window's inside starts at (4, 5).
  auto column = [](int n) { return 4 + 4 * (n / 16); };
  auto row = [](int n) { return 5 + n % 16; };
  // Each cell is four columns wide, one for the character and three for its value: code 129 stands
  // at column 36, row 6, with the value in 37 to 39.
  for (int n = 0; n < 256; ++n) {
    platform::WriteAt(column(n), row(n), DialogAttr(), std::string(1, static_cast<char>(n)));
    platform::WriteAt(column(n) + 1, row(n), ui::FieldAttr(), platform::NumberText(table[n], 3));
  }
  int n = 0;
  // Entry 255 is shown but not edited; moving on from 254 ends the dialog.
  while (n != 255) {
    // Three digits allow up to 999, so the input is held in a wider type and asked for again until
    // it fits a byte.
    std::uint16_t value = table[n];
    do {
      platform::GotoXY(column(n) + 1, row(n));
      ui::EditWord(value, 3);
    } while (value > 255);
    table[n] = static_cast<std::uint8_t>(value);
    // Rewrites the field from the stored byte, right-aligned in its three columns.
    platform::WriteAt(column(n) + 1, row(n), ui::FieldAttr(), platform::NumberText(table[n], 3));
    const std::uint8_t exit = ui::DialogExit();
    if (exit == ui::ExitCancelled) break;
    if (exit == ui::ExitBack) {
      // Going back from code 0 leads to 15, the bottom of the first grid column; elsewhere it
      // leads to the code before.
      n = n == 0 ? 15 : n - 1;
    } else {
      ++n;
    }
  }
  platform::CloseWindow();
}

}  // namespace printing
