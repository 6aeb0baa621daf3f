/*
 * Checks the message row at the bottom of the screen by calling the ui functions and reading back
 * its characters and attributes. ShowInfo replaces the text, PushInfo and PopInfo treat the row as
 * a stack of saved contents, and ConfirmWithKey shows its own text until a key arrives. The key
 * for such a waiting call has to be queued beforehand.
 */
#include "dialog_fixture.h"
#include "ui/info_line.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"

namespace ui_test {
namespace {

class InfoLineTest : public DialogTest {};

TEST_F(InfoLineTest, ShowCentresAndFallsBackToTheDefault) {
  ui::ShowInfo("Bitte warten...");
  EXPECT_EQ(Row(25), platform::PadCentre("Bitte warten...", 80));
  EXPECT_EQ(Attr(1, 25), BlackOnGrey);
  ui::SetInfoDefault("F1:Hilfe");
  ui::ShowInfo("");
  EXPECT_EQ(Row(25), platform::PadCentre("F1:Hilfe", 80));
}

// Text wider than 80 columns loses half the excess in front, rounded down: 84 characters lose 2
// and 2, while 85 lose 2 in front and 3 behind, which leaves one "<".
TEST_F(InfoLineTest, LongTextKeepsItsMiddlePart) {
  std::string text = "<<" + std::string(80, 'm') + ">>";
  ui::ShowInfo(text);
  EXPECT_EQ(Row(25), std::string(80, 'm'));
  std::string odd = "<<<" + std::string(80, 'm') + ">>";
  ui::ShowInfo(odd);
  EXPECT_EQ(Row(25), "<" + std::string(79, 'm'));
}

TEST_F(InfoLineTest, PushTwicePopTwiceRestoresTheRowExactly) {
  platform::WriteAt(1, 25, 0x1F, "Unten steht etwas");
  ui::PushInfo("Erste");
  ui::PushInfo("Zweite");
  EXPECT_EQ(Row(25), platform::PadCentre("Zweite", 80));
  // Spoils the pushed row, so the pop has to bring back the cells saved by the second push.
  platform::WriteAt(1, 25, 0x4E, "dazwischen geschrieben");
  ui::PopInfo();
  EXPECT_EQ(Row(25), platform::PadCentre("Erste", 80));
  ui::PopInfo();
  EXPECT_EQ(Row(25), "Unten steht etwas" + std::string(63, ' '));
  EXPECT_EQ(Attr(1, 25), 0x1F);
  // Column 30 lies behind the 17 written characters, so it must come back with its own attribute,
  // not 0x1F.
  EXPECT_EQ(Attr(30, 25), 0x07);
  ui::PopInfo();  // empty stack: nothing
  EXPECT_EQ(Row(25), "Unten steht etwas" + std::string(63, ' '));
}

TEST_F(InfoLineTest, SixthPushIsIgnored) {
  // The stack holds five rows. The sixth call neither saves nor draws, so a single pop leads to
  // "Text 4".
  for (int i = 1; i <= 6; ++i) ui::PushInfo("Text " + std::to_string(i));
  EXPECT_EQ(Row(25), platform::PadCentre("Text 5", 80));
  EXPECT_EQ(ui::TheInfoLine().saved.size(), 5u);
  ui::PopInfo();
  EXPECT_EQ(Row(25), platform::PadCentre("Text 4", 80));
}

TEST_F(InfoLineTest, ConfirmWithKeyWaitsAndRestores) {
  ui::ShowInfo("Vorher");
  ScreenWhileWaiting seen;
  Key('q');
  ui::ConfirmWithKey();
  EXPECT_EQ(seen.row(25), platform::PadCentre("Mit einer [Taste] best\x84tigen", 80));
  EXPECT_EQ(Row(25), platform::PadCentre("Vorher", 80));
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(InfoLineTest, ColoursFollowTheConfigurationAndMonochrome) {
  ui::Colours().infoForeground = 15;
  ui::Colours().infoBackground = 1;
  ui::Colours().dialogBackground = 1;
  ui::ApplyDialogColours();
  ui::ShowInfo("x");
  // Background 1 times 16 plus foreground 15 gives 0x1F.
  EXPECT_EQ(Attr(1, 25), 0x1F);
  EXPECT_EQ(ui::GeneralMessageBox().background, 1);
  ui::SetDialogShadow(false);
  EXPECT_FALSE(ui::YesNoPrompt().shadow);
  EXPECT_FALSE(ui::PlainBox().shadow);
}

TEST_F(InfoLineTest, FiftyRowsPutTheInfoLineAtTheBottom) {
  Fresh(50);
  ui::ShowInfo("unten");
  EXPECT_EQ(Row(50), platform::PadCentre("unten", 80));
}

}  // namespace
}  // namespace ui_test
