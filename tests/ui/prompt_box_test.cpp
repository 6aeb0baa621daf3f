/*
 * Asks questions with a bar of answers below the text and checks the answer, the exit code and the
 * drawing. AskChoice draws the box, lets the bar read keys or clicks and returns the number of the
 * highlighted item, counted from 1. DialogExit then tells whether that item was chosen (0), the
 * question was cancelled (1) or the bar was left upwards (2), so the answer alone is not enough.
 * YesNoPrompt and SearchBar are shared objects that keep their highlight between calls.
 * AskYesNoBack starts afresh each time and turns a cancel into its third answer.
 */
#include "dialog_fixture.h"
#include "ui/prompt_box.h"

namespace ui_test {
namespace {

class PromptBoxTest : public DialogTest {};

TEST_F(PromptBoxTest, YesNoLayoutAndColours) {
  ScreenWhileWaiting seen;
  Key(keys::Enter);
  EXPECT_EQ(ui::AskChoice("Weiter?", ui::YesNoPrompt()), 1);
  // Bar width 14 sets the box: frame 32..47, rows 11..15, bar in row 14.
  EXPECT_EQ(seen.cell(32, 11).ch, 0xDA);
  EXPECT_EQ(seen.row(12, 33, 46), platform::PadCentre("Weiter?", 14));
  // A margin of 1, 4 columns for Ja with its markers, a gap of 2, 6 for Nein with its blanks and a
  // margin of 1 make 14. Nein therefore starts with a blank in column 40 and its N stands in 41.
  EXPECT_EQ(seen.row(14, 33, 46), " \x10Ja\x11   Nein  ");
  for (int c = 34; c <= 37; ++c) EXPECT_EQ(seen.cell(c, 14).attr, WhiteOnBlack);
  EXPECT_EQ(seen.cell(41, 14).attr, 0x34);  // hot letter N in red
  EXPECT_EQ(seen.cell(42, 14).attr, WhiteOnCyan);
}

// One run of the bar: the keys to queue and the answer, exit code and number of beeps expected. An
// answer is given for cancelled runs too, because the highlighted item is still returned.
struct BarCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  bool plain;
  int answer;
  std::uint8_t exit;
  int beeps;
};

class YesNoKeys : public PromptBoxTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(YesNoKeys, Answer) {
  const BarCase& c = GetParam();
  for (std::uint8_t k : c.keys) term().pushKey(k, c.plain && k >= 32 && k < 127);
  int answer = ui::AskChoice("Frage", ui::YesNoPrompt());
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(ui::DialogExit(), c.exit);
  EXPECT_EQ(term().beeps(), c.beeps);
}

// Right, Left and Tab go round the ends, while mouse moves stop there: MouseRight twice stays on
// Nein. A letter that fits no item beeps, but other unused keys such as F3 are passed over
// silently.
INSTANTIATE_TEST_SUITE_P(
    Keys, YesNoKeys,
    ::testing::Values(BarCase{"n_chooses_nein", {'n'}, true, 2, 0, 0},
                      BarCase{"capital_j_chooses_ja", {'J'}, true, 1, 0, 0},
                      BarCase{"x_beeps_and_stays", {'x', keys::Enter}, true, 1, 0, 1},
                      BarCase{"right_from_nein_wraps_to_ja", {keys::Right, keys::Right, keys::Enter}, false, 1, 0, 0},
                      BarCase{"left_from_ja_wraps_to_nein", {keys::Left, keys::Enter}, false, 2, 0, 0},
                      BarCase{"tab_moves_on", {keys::Tab, keys::Enter}, false, 2, 0, 0},
                      BarCase{"mouse_right_stops_at_last", {keys::MouseRight, keys::MouseRight, keys::MouseLeftButton}, false, 2, 0, 0},
                      BarCase{"mouse_left_stops_at_first", {keys::MouseLeft, keys::Enter}, false, 1, 0, 0},
                      BarCase{"escape_keeps_highlight", {keys::Right, keys::Escape}, false, 2, 1, 0},
                      BarCase{"f10_cancels", {keys::F10}, false, 1, 1, 0},
                      BarCase{"right_button_cancels", {keys::MouseRightButton}, false, 1, 1, 0},
                      BarCase{"up_goes_back", {keys::Right, keys::Up}, false, 2, 2, 0},
                      BarCase{"other_keys_ignored", {keys::F3, keys::Home, keys::Enter}, false, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptBoxTest, DownChoosesAndTellsTheBarWasLeftDownwards) {
  Key(keys::Right);
  Key(keys::Down);
  EXPECT_EQ(ui::AskChoice("Frage", ui::YesNoPrompt()), 2);
  // Down counts as a choice here, with exit code 0 and not the 3 an input field gives. The
  // separate flag carries the direction, and the next question clears it.
  EXPECT_EQ(ui::DialogExit(), 0);
  EXPECT_TRUE(ui::BarLeftDownwards());
  Key(keys::Enter);
  ui::AskChoice("Frage", ui::YesNoPrompt());
  EXPECT_FALSE(ui::BarLeftDownwards());
}

TEST_F(PromptBoxTest, AskYesNoBackEscapeAnswersThreeWhateverIsHighlighted) {
  Key(keys::Right);
  Key(keys::Escape);
  // Nein is highlighted when Escape arrives, yet the answer is 3. A caller can thus test for 3
  // alone.
  EXPECT_EQ(ui::AskYesNoBack("Etikett drucken"), 3);
  EXPECT_EQ(ui::DialogExit(), 1);
  // Choosing "Zurück" is the same.
  term().pushKey('z', true);
  EXPECT_EQ(ui::AskYesNoBack("Etikett drucken"), 3);
  EXPECT_EQ(ui::DialogExit(), 1);
  // Each question starts on Ja again.
  Key(keys::Enter);
  EXPECT_EQ(ui::AskYesNoBack("Etikett drucken"), 1);
  EXPECT_EQ(ui::DialogExit(), 0);
}

TEST_F(PromptBoxTest, YesNoBackBarIsCentredInsideItsBox) {
  ScreenWhileWaiting seen;
  Key(keys::Enter);
  ui::AskYesNoBack("Etikett drucken");
  // Bar width 30: frame 24..55, items with one blank on either side.
  EXPECT_EQ(seen.cell(24, 11).ch, 0xDA);
  EXPECT_EQ(seen.cell(55, 11).ch, 0xBF);
  // The items take 4, 6 and 14 columns; two gaps of 2 and two margins of 1 bring that to 30. The
  // literal is split because the c of "ck" would otherwise be read as part of the hex escape.
  EXPECT_EQ(seen.row(14, 25, 54), " \x10Ja\x11   Nein    Zur\x81" "ck [ESC]  ");
}

TEST_F(PromptBoxTest, ClickOnItemChoosesItAndCloseMarkCancels) {
  Fresh(25, true);
  // Column 42 lies inside Nein, which covers 40 to 45. A click also records the hot letter of its
  // item, as if that letter had been typed.
  term().pushMouse(42, 14, true, false);
  term().pushMouse(42, 14, false, false);
  EXPECT_EQ(ui::AskChoice("Frage", ui::YesNoPrompt()), 2);
  EXPECT_EQ(ui::DialogExit(), 0);
  EXPECT_EQ(ui::YesNoPrompt().bar.lastHotLetter, 'N');

  // The click left Nein highlighted in the shared prompt. Cancelling returns the highlighted item,
  // so without this line the second answer would be 2.
  ui::YesNoPrompt().bar.selected = 1;
  term().pushMouse(34, 11, true, false);  // middle of the close mark at 33..35
  term().pushMouse(34, 11, false, false);
  EXPECT_EQ(ui::AskChoice("Frage", ui::YesNoPrompt()), 1);
  EXPECT_EQ(ui::DialogExit(), 1);
}

TEST_F(PromptBoxTest, SearchBarBlanksItsRowAndUsesGapThree) {
  ui::ChoiceBar& bar = ui::SearchBar();
  bar.SetItems("Weitersuchen/Abbrechen/");
  bar.selected = 1;
  platform::WriteAt(1, 25, 0x1F, std::string(80, '#'));
  term().pushKey('a', true);
  EXPECT_EQ(ui::RunChoiceBar(bar), 2);
  EXPECT_EQ(bar.lastHotLetter, 'A');
  // The bar blanks columns 2 to 79 and leaves the '#' at both ends. Between the names stand the
  // closing blank of the first item and the gap of 3, then the marker of the second.
  EXPECT_EQ(Row(25), "# Weitersuchen    \x10" "Abbrechen\x11" + std::string(50, ' ') + "#");
  // The W in column 3 has the hot letter colour, the next letter the plain one.
  EXPECT_EQ(Attr(3, 25), 0x74);
  EXPECT_EQ(Attr(4, 25), BlackOnGrey);
}

TEST_F(PromptBoxTest, BarItemsAreCutAndCounted) {
  // Fourteen items are given and the last two are dropped. Below, the name of 37 characters is cut
  // to 20 without disturbing the item after it.
  ui::ChoiceBar bar("A/B/C/D/E/F/G/H/I/J/K/L/M/N/");
  EXPECT_EQ(bar.ItemCount(), 12);
  bar.SetItems("Ein sehr langer Eintrag ueber zwanzig/Kurz/");
  EXPECT_EQ(bar.items[0].size(), 20u);
  // HotLetter counts from 1, whereas the items array starts at 0, so 2 means "Kurz".
  EXPECT_EQ(bar.HotLetter(2), 'K');
  bar.SetItems("\x81" "ber/");
  EXPECT_EQ(bar.HotLetter(1), 0x9A);  // ü becomes Ü
}

}  // namespace
}  // namespace ui_test
