/*
 * Drives the printer driver dialogs by keystrokes: a test queues the whole input, calls the
 * dialog, which reads until it is left, and then looks at Driver(), the saved file or the recorded
 * screens. The keys have to match the order of the fields, since one too many or too few shifts
 * the later answers into wrong fields. Where the open form itself is checked, a tick hook copies
 * the screen and then types.
 */
#include "printing/driver_editor.h"

#include <string>

#include "platform/cp437.h"
#include "platform/window_toolkit.h"
#include "printing_fixture.h"
#include "ui/choice_list.h"

namespace printing_test {
namespace {

using printing::Driver;
namespace keys = platform::keys;

class DriverEditorTest : public PrintingFixture {
 protected:
  void SetUp() override {
    PrintingFixture::SetUp();
    ui::ResetChoiceListState();
    printing::ResetDriverEditor();
    NamedDriver(1);
    // Entry 8 has two codes from the start; the setup form test counts them again after renaming
    // the driver.
    SetCodes(8, {27, 69});
  }
  // Codes from 32 to 126 go in as plain characters and the rest as special keys, so 'B' is text
  // while Enter and the cursor keys are not.
  void Keys(std::initializer_list<int> keys) {
    for (int key : keys) terminal_->pushKey(static_cast<std::uint8_t>(key), key >= 32 && key < 127);
  }
};

TEST_F(DriverEditorTest, PredefinedCharacterSets) {
  struct Case {
    int set;
    std::vector<std::pair<int, int>> expected;  // entry, value
  };
  // Entry 132 is ä in CP437 and shows the sets best: 132, the brace of the German 7-bit set, 204
  // and 228. A character that a set lacks becomes a space.
  const Case cases[] = {
      {1, {{132, 132}, {201, 201}, {21, 21}}},
      {2, {{132, '{'}, {225, '~'}, {201, ' '}, {179, '|'}, {196, '-'}, {65, 65}, {200, ' '}}},
      {3, {{21, 189}, {132, 204}, {156, ' '}, {176, ' '}, {225, 222}, {254, 252}, {65, 65}}},
      {4, {{21, 167}, {132, 228}, {225, 223}, {166, ' '}, {254, ' '}, {152, 255}, {250, ' '}}},
  };
  for (const Case& c : cases) {
    // A reset for each set, so that no value of the previous one can make a check pass.
    printing::ResetPrinterDriver();
    // A marker in the last entry, to show that a character set leaves entry 255 alone.
    Driver().CharTable[255] = 99;
    printing::ApplyCharacterSet(c.set);
    for (const auto& [entry, value] : c.expected)
      EXPECT_EQ(Driver().CharTable[entry], value) << "set " << c.set << " entry " << entry;
    EXPECT_EQ(Driver().CharTable[255], 99) << "set " << c.set;
  }
}

TEST_F(DriverEditorTest, CharacterSetChoiceByHotLetter) {
  Keys({'B'});  // "7-|Bit ASCII ..."
  printing::CharacterSetChoice();
  EXPECT_EQ(Driver().CharTable[132], '{');
  // Leaving the list with Escape must keep the table of the first choice.
  Keys({keys::Escape});
  printing::CharacterSetChoice();
  EXPECT_EQ(Driver().CharTable[132], '{');
}

TEST_F(DriverEditorTest, ControlCodeValues) {
  // Entry 1: description and command kept, 27, then 256 (a zero byte), then 0 ends the entry.
  Keys({keys::Enter, keys::Enter, '2', '7', keys::Enter, '2', '5', '6', keys::Enter, keys::Enter,
        keys::Escape});
  printing::ControlCodeEditor();
  const printing::ControlEntry& first = Driver().Entry(1);
  EXPECT_EQ(first.Command.str(), ".IN");
  // The count tells how many codes are in use, not a closing zero, so the zero byte from 256 is
  // kept as the second code.
  EXPECT_EQ(first.CodeCount, 2);
  EXPECT_EQ(first.Codes[0], 27);
  EXPECT_EQ(first.Codes[1], 0);

  // 999 on code 1 empties the entry.
  SetCodes(1, {0, 5, 6});
  Keys({keys::Enter, keys::Enter, '9', '9', '9', keys::Enter, keys::Escape});
  printing::ControlCodeEditor();
  EXPECT_EQ(Driver().Entry(1).CodeCount, 0);
  EXPECT_EQ(printing::ControlCodeString(1), "");
  // Emptying also clears the codes behind the first one: this was 5 before.
  EXPECT_EQ(Driver().Entry(1).Codes[1], 0);
}

TEST_F(DriverEditorTest, FreeEntryGetsACommand) {
  // Down the table to entry 18 by finishing each entry with 0 on its first empty code.
  for (int n = 1; n <= 17; ++n) {
    // Two Enters pass the description and the command, one passes each code, and one more on the
    // first empty code ends the entry. With two codes that makes 2 + 2 + 1 = 5. An entry with nine
    // codes has no empty one left, so the last Enter is left out.
    const int count = Driver().Entry(n).Count();
    Keys({keys::Enter, keys::Enter});
    for (int k = 0; k < count; ++k) Keys({keys::Enter});
    if (count < 9) Keys({keys::Enter});
  }
  // The first Enter keeps the description, Ctrl-Y clears the command field before .XY is typed,
  // and 7 becomes the only code.
  Keys({keys::Enter, keys::CtrlY, '.', 'X', 'Y', keys::Enter, '7', keys::Enter, keys::Escape});
  printing::ControlCodeEditor();
  EXPECT_EQ(Driver().Entry(18).Command.str(), ".XY");
  printing::PrintLine("a.XYb");
  // The command is taken out of the text and its code 7 is sent in its place.
  EXPECT_EQ(pieces, (std::vector<std::string>{"a\x07", "b", "\r\n"}));
}

TEST_F(DriverEditorTest, SetupFormCopiesTheDriverUnderANewName) {
  platform::RemoveTickHook(tickHook_);
  std::vector<platform::Cell> layout;
  tickHook_ = platform::AddTickHook([&] {
    // The hook runs again at later ticks. Without this check it would type the answers again and
    // replace the cells noted before the first key.
    if (!layout.empty()) return;
    auto& s = platform::Screen();
    layout = {s.cell(49, 7), s.cell(46, 15), s.cell(50, 9), s.cell(27, 8), s.cell(13, 20)};
    // New name, an output out of range then 4, margin kept, paper length 0, perforation kept.
    Keys({keys::CtrlY, 'N', 'E', 'U', keys::Enter, '7', keys::Enter, keys::CtrlY, '4', keys::Enter,
          keys::Enter, keys::CtrlY, '0', keys::Enter, keys::Enter});
  });
  printing::PrinterSetupForm();
  const std::uint8_t dialog = platform::MakeAttr(15, 3);
  EXPECT_EQ(layout,
            (std::vector<platform::Cell>{
                {0xC5, dialog}, {0x1F, dialog}, {' ', 0x77}, {0x18, dialog}, {0xC0, dialog}}));
  EXPECT_EQ(printing::CurrentDriverName(), "NEU");
  EXPECT_EQ(Driver().Output, 4);
  // The 0 typed for the paper length is raised to 1.
  EXPECT_EQ(Driver().PaperLength, 1);
  EXPECT_EQ(Driver().Perforation, 6);
  EXPECT_EQ(Driver().Entry(8).CodeCount, 2);  // no NEU.PRN: the codes stay
}

TEST_F(DriverEditorTest, SetupFormDrawsThePaperPicture) {
  platform::RemoveTickHook(tickHook_);
  std::vector<std::string> rows;
  tickHook_ = platform::AddTickHook([&] {
    if (!rows.empty()) return;
    // Columns 13 to 63 are 51 characters, the width to which the expected rows are filled up
    // below.
    for (int row = 6; row <= 20; ++row) rows.push_back(platform::Screen().rowText(row, 13, 63));
    Keys({keys::Escape});
  });
  printing::PrinterSetupForm();
  // Rows 6 to 20 from column 13 while the name is edited, the values in their fields.
  const char* expected[] = {
      "Druckername.: TEST      Linker Rand",
      "Druckausgabe: 1         ├──── 0─────┼─────────────┤",
      "              ↑                  ┬  ┌─────────────┐",
      "┌─────────────┘                  │  │             │",
      "├ 1. Port 1 (LST1)       Papier- │  │             │",
      "│                        länge in│  │             │",
      "├ 2. Port 2 (LST2)       Zeilen: 72 │             │",
      "│                                │  │             │",
      "├ 3. TXT ohne Steuercodes        │  │             │",
      "│                                ▼  └─────────────┘",
      "├ 4. ASC mit  Steuercodes            ↑",
      "│                                    6 Perforation",
      "├ 5. Serieller Port 1 (COM1)         ↓",
      "│                                   ┌─────────────┐",
      "└ 6. Serieller Port 2 (COM2)        │             │",
  };
  // ASSERT, because the loop takes its limit from rows and indexes expected with it.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The picture is written in UTF-8, where a line character takes three bytes. On the screen it
    // is one CP437 byte, so the text is converted before it is measured and compared.
    std::string want = platform::Utf8ToCp437(expected[i]);
    want.resize(51, ' ');
    EXPECT_EQ(rows[i], want) << "row " << i + 6;
  }
}

TEST_F(DriverEditorTest, MenuWarnsAboutUnsavedChangesUntilSaved) {
  // Item 4 (hot letter E), cancelled at once, still counts as a change.
  Keys({'E', keys::Escape, keys::Escape});
  printing::DriverMenu("");
  EXPECT_FALSE(printing::DriverEditor().DriverSaved);
  EXPECT_TRUE(SeenAtWait("Hinweis:"));

  // Item 8 is reached with the cursor only; "Ja" saves.
  screensAtWait.clear();
  // The cursor keys below are counted from the list's starting position, so a remembered choice
  // must not move it.
  ui::ResetChoiceListState();
  Keys(
      {keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Enter, 'J', keys::Escape});
  printing::DriverMenu("");
  EXPECT_TRUE(printing::DriverEditor().DriverSaved);
  EXPECT_TRUE(std::filesystem::exists(directory_ / "TEST.PRN"));
  EXPECT_FALSE(SeenAtWait("Hinweis:"));
}

TEST_F(DriverEditorTest, ListedModelIsLoadedWithItsCharacterSetAndSaved) {
  printing::DriverModule().programDirectory = (directory_ / "program").string() + "/";
  std::filesystem::copy_file(std::string(TAVRIN_DATA_DIR) + "/hpii.PRN", directory_ / "hpii.PRN");
  Keys({'H', 'R'});  // "|HP LaserJet II", then "|ROMAN-8"
  printing::ChooseListedDriver();
  EXPECT_EQ(printing::CurrentDriverName(), "hpii");
  // 204 is ä in ROMAN-8, the same value as in character set 3 above.
  EXPECT_EQ(Driver().CharTable[132], 204);
  const std::string saved = ReadFile(directory_ / "hpii.PRN");
  // The character table ends the file: 748 + 256 = 1004.
  ASSERT_EQ(saved.size(), 1004u);
  // The cast is needed where char is signed, as 204 would read as -52 there.
  EXPECT_EQ(static_cast<unsigned char>(saved[748 + 132]), 204);

  Keys({'N'});  // nec is not there
  printing::ChooseListedDriver();
  EXPECT_TRUE(SeenAtWait("Druckertreiber nicht gefunden!"));
}

TEST_F(DriverEditorTest, FileBoxRefusesANameLongerThanADriversName) {
  // Cut to 8 characters, laserjet4 would load laserjet instead.
  std::string other(1004, '\0');
  // The first byte is the length of the name that follows, so both files hold a driver called LJ.
  // If the name is still TEST afterwards, neither of them was loaded.
  other[0] = 2;
  other[1] = 'L';
  other[2] = 'J';
  WriteFile(directory_ / "laserjet.PRN", other);
  WriteFile(directory_ / "laserjet4.PRN", other);
  for (char c : std::string("laserjet4")) Keys({c});
  Keys({keys::Enter});
  printing::ChooseDriverFile();
  EXPECT_EQ(printing::CurrentDriverName(), "TEST");
  EXPECT_TRUE(SeenAtWait("Der Name des Druckertreibers ist l\x84nger als 8 Zeichen!"));

  screensAtWait.clear();
  // Nine characters are typed, but the name before the dot has eight, so the box accepts it and
  // laserjet.PRN is loaded.
  for (char c : std::string("laserjet.")) Keys({c});
  Keys({keys::Enter});
  printing::ChooseDriverFile();
  EXPECT_EQ(printing::CurrentDriverName(), "LJ");
  EXPECT_FALSE(SeenAtWait("Zeichen!"));
}

}  // namespace
}  // namespace printing_test
