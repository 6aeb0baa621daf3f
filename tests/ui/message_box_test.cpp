/*
 * Opens message boxes, ends them by key or mouse and compares the screen while they wait and after
 * they close. ShowMessage waits for an answer and then removes its box, whereas OpenTextBox
 * returns at once and needs CloseTextBox. Boxes such as GeneralMessageBox are shared objects whose
 * lines can be filled beforehand. ScreenWhileWaiting must be created before the waiting call,
 * because the box is gone when that call returns. Tests that need input in the middle of a wait
 * queue it from a tick hook.
 */
#include "dialog_fixture.h"
#include "ui/message_box.h"

namespace ui_test {
namespace {

class MessageBoxTest : public DialogTest {};

TEST_F(MessageBoxTest, OneLineOfTenGivesTwelveByThreeInside) {
  ScreenWhileWaiting seen;
  Key(keys::Enter);
  ui::ShowMessage("0123456789");
  ASSERT_TRUE(seen.taken());
  // Frame 33..46 x 11..15: inside 12 columns by 3 rows.
  EXPECT_EQ(seen.cell(33, 11).ch, 0xDA);
  EXPECT_EQ(seen.cell(46, 15).ch, 0xD9);
  EXPECT_EQ(seen.row(12, 34, 45), " 0123456789 ");
  EXPECT_EQ(seen.row(13, 34, 45), std::string(12, ' '));
  EXPECT_EQ(seen.row(14, 34, 45), "     OK     ");
  // The button is four columns wide, " OK " with its blanks, so column 37 beside it keeps the box
  // colour.
  for (int c = 38; c <= 41; ++c) EXPECT_EQ(seen.cell(c, 14).attr, WhiteOnBlack) << c;
  EXPECT_EQ(seen.cell(37, 14).attr, WhiteOnCyan);
  EXPECT_EQ(seen.cell(34, 12).attr, WhiteOnCyan);
  // Shadow: two columns right, one row below.
  EXPECT_EQ(seen.cell(47, 12).attr, 0x08);
  EXPECT_EQ(seen.cell(40, 16).attr, 0x08);
  // Closed again: the screen below is back.
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_EQ(Attr(40, 16), 0x07);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

TEST_F(MessageBoxTest, LineWithSemicolonKeepsItsRowBlank) {
  auto& box = ui::GeneralMessageBox();
  ui::SetBoxLine(box, 0, "Erste Zeile");
  ui::SetBoxLine(box, 1, ";versteckt");
  ui::SetBoxLine(box, 2, "Dritte");
  ScreenWhileWaiting seen;
  Key(keys::Escape);
  // The empty text leaves the prepared lines in place. The longest has 11 characters, which with a
  // blank on each side gives 13 columns, 34 to 46; the hidden line still takes up its row.
  ui::ShowMessage("");
  // 3 lines + 2: frame rows 10..16 on 25 rows.
  EXPECT_EQ(seen.row(11, 34, 46), platform::PadCentre("Erste Zeile", 13));
  EXPECT_EQ(seen.row(12, 34, 46), std::string(13, ' '));
  EXPECT_EQ(seen.row(13, 34, 46), platform::PadCentre("Dritte", 13));
  EXPECT_EQ(seen.cell(33, 10).ch, 0xDA);
  EXPECT_EQ(seen.cell(33, 16).ch, 0xC0);
}

TEST_F(MessageBoxTest, FiftyRowScreenCentresAroundRowTwentyFive) {
  Fresh(50);
  ScreenWhileWaiting seen;
  Key(keys::Enter);
  ui::ShowMessage("Mitte");
  // Five rows around row 25 are 23 to 27. "Mitte" with two blanks needs 7 columns, so the frame
  // begins at 36.
  EXPECT_EQ(seen.cell(36, 23).ch, 0xDA);
  EXPECT_EQ(seen.row(24, 37, 43), " Mitte ");
  EXPECT_EQ(seen.row(26, 38, 41), " OK ");
  EXPECT_EQ(seen.cell(36, 27).ch, 0xC0);
}

TEST_F(MessageBoxTest, DiskErrorBoxLinesLineUp) {
  ScreenWhileWaiting seen;
  Key(keys::Enter);
  ui::ShowMessage("", ui::DiskErrorBox());
  auto& box = ui::DiskErrorBox();
  ASSERT_EQ(box.LineCount(), 8);
  EXPECT_EQ(box.lines[2], "o Diskette ist schreibgesch\x81tzt ");
  // Lines are centred one by one, so the four must have equal length to start in the same column.
  // The trailing blank in the line above brings it to 32.
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(box.lines[static_cast<std::size_t>(i)].size(), 32u) << i;
  // Longest line 44 + 2: the four middle lines start in the same column.
  int first = box.x1 + 1 + (46 - 32) / 2;
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(seen.cell(first, box.y1 + 1 + i).ch, 'o') << i;
}

TEST_F(MessageBoxTest, TallBoxStaysOnTheScreen) {
  auto& box = ui::GeneralMessageBox();
  for (int i = 0; i < 24; ++i) ui::SetBoxLine(box, i, "Zeile " + std::to_string(i));
  Key(keys::Enter);
  // 24 lines, two rows for the button part and two for the frame would need 28 rows, so the box is
  // held to the 25 of the screen.
  ui::ShowMessage("");
  EXPECT_EQ(box.y1, 1);
  EXPECT_EQ(box.y2, 25);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

TEST_F(MessageBoxTest, WithPointerMouseOnlyKeysButtonOrCloseMarkEnd) {
  Fresh(25, true);
  ASSERT_TRUE(ui::PointerMouse());
  term().pushMouse(10, 10, true, false);  // elsewhere: the box goes on waiting
  term().pushMouse(10, 10, false, false);
  bool stillWaiting = false;
  // Queued only once the box has waited past the first click.
  int ticks = 0;
  int id = platform::AddTickHook([&] {
    // Acts on the third tick alone, so the click is queued once. By then the first click has been
    // read, and a box still open proves that it did not end the wait.
    if (++ticks != 3) return;
    stillWaiting = platform::OpenWindowCount() == 1;
    term().pushMouse(39, 14, true, false);  // on " OK "
    term().pushMouse(39, 14, false, false);
  });
  ScreenWhileWaiting seen;
  ui::ShowMessage("0123456789");
  // The hook captures local variables by reference, so it has to be removed before they go out of
  // scope.
  platform::RemoveTickHook(id);
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(seen.row(11, 34, 36), "\xB4\xFE\xC3");
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  // A closed box must take its mark off the shared list, or a later click there would still find
  // it.
  EXPECT_TRUE(ui::Dialogs().closeMarks.empty());
}

TEST_F(MessageBoxTest, MouseAsCursorKeysStillAnswersOnlyOnOkAndItsHeldClickTypesNothing) {
  // The editor lets the mouse work as cursor keys; a message box still wants its button.
  Fresh(25, true);
  platform::Mouse().pointerMode = false;
  term().pushMouse(10, 10, true, false);
  term().pushMouse(10, 10, false, false);
  bool stillWaiting = false;
  int ticks = 0;
  int id = platform::AddTickHook([&] {
    ++ticks;
    // Press and release are five ticks apart, so the box sees the button held down. The 'a' is
    // queued behind the release to show which key is read next.
    if (ticks == 3) {
      stillWaiting = platform::OpenWindowCount() == 1;
      term().pushMouse(39, 14, true, false);  // pressed on " OK " and held a while
    } else if (ticks == 8) {
      term().pushMouse(39, 14, false, false);
      term().pushKey('a');
    }
  });
  ui::ShowMessage("0123456789");
  EXPECT_TRUE(stillWaiting);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  // The button counts as up on return, so the box has waited for the release at tick 8. The mouse
  // mode must also be off again, as the caller had set it.
  EXPECT_FALSE(platform::Mouse().left);
  EXPECT_FALSE(platform::Mouse().pointerMode);
  // The click is used up: the next key is the typed one, not a left-button key.
  EXPECT_EQ(platform::ReadKeyCode(), 'a');
  platform::RemoveTickHook(id);
}

TEST_F(MessageBoxTest, ClickOnCloseMarkEndsTheBox) {
  Fresh(25, true);
  term().pushMouse(35, 11, true, false);
  term().pushMouse(35, 11, false, false);
  ui::ShowMessage("0123456789");
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  // Both the press and the release must be used up, so that the release does not reach the next
  // dialog.
  EXPECT_TRUE(term().queueEmpty());
}

TEST_F(MessageBoxTest, PlainBoxStaysOpenUntilClosed) {
  // No key is queued, since this call does not wait.
  ui::OpenTextBox("Ich drucke...");
  EXPECT_EQ(platform::OpenWindowCount(), 1);
  EXPECT_EQ(Row(13, 33, 47), " Ich drucke... ");
  ui::CloseTextBox();
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  EXPECT_EQ(Row(13), std::string(80, ' '));
}

TEST_F(MessageBoxTest, StackedBoxesRestoreWhatEachCovered) {
  platform::WriteAt(1, 13, 0x1E, std::string(80, '#'));
  ui::OpenTextBox("Unten");
  Key(keys::Enter);
  ui::ShowMessage("Eine Meldung darüber");
  // The message covered rows 11 to 15 and with them this box, so closing it has to give back the
  // box first and the '#' row only with the next close.
  EXPECT_EQ(Row(13, 37, 43), " Unten ");
  ui::CloseTextBox();
  EXPECT_EQ(Row(13), std::string(80, '#'));
  EXPECT_EQ(Attr(40, 13), 0x1E);
}

TEST_F(MessageBoxTest, CtrlAltDelNoticeShowsThreeLinesAndGoesOn) {
  ui::OpenTextBox("Ich drucke...");
  ScreenWhileWaiting seen;
  // Calls the installed hook directly, in place of the key combination. No key is queued, so the
  // notice must end without one.
  platform::Keyboard().ctrlAltDelHook();
  EXPECT_EQ(seen.row(12, 16, 64), "Reset nicht zul\x84ssig!     Strg-Alt-Entf gesperrt.");
  EXPECT_EQ(seen.row(13, 16, 64), "Um Datenverluste zu vermeiden bitte nicht Booten.");
  EXPECT_EQ(seen.row(14, 16, 64), "Beenden Sie das Programm bitte auf korrektem Weg.");
  // The caller's plain box is untouched and still open.
  EXPECT_EQ(platform::OpenWindowCount(), 1);
  // The notice must not use the plain box for its text, because that box may be open, as it is
  // here.
  EXPECT_EQ(ui::PlainBox().lines[0], "Ich drucke...");
  EXPECT_EQ(Row(13, 33, 47), " Ich drucke... ");
}

}  // namespace
}  // namespace ui_test
