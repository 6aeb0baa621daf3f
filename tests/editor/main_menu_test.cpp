/*
 * Plays scripted keys into the help screens, the main menu and a complete program run, then checks
 * the screens, the text and the configuration they leave. A tick hook hands over a key when the
 * terminal's queue is empty and saves the screen just before. So screens[0] shows what stood
 * before the first key took effect, screens[1] what that key brought about, and so on. A script
 * has to hold enough keys to bring the menu to its end, and the number of saved screens tells how
 * many keys were used.
 */
#include <gtest/gtest.h>

#include <deque>

#include "commands_fixture.h"
#include "editor/editor_state.h"
#include "editor/help_screens.h"
#include "editor/pick_list.h"
#include "editor/editor_commands.h"
#include "editor/main_menu.h"
#include "editor/program.h"
#include "platform/keyboard.h"
#include "printing/printer_driver.h"

namespace editor_test {
namespace {

using editor::Editor;

// Each time the key reader waits, a copy of the screen is kept and the next key is given.
class KeysWhileWaiting {
 public:
  // The hook keeps the address of this object and a reference to the terminal. The object must
  // therefore stay where it is, and the terminal must outlive it.
  explicit KeysWhileWaiting(std::deque<std::uint8_t> keys, platform::HeadlessTerminal& terminal)
      : keys_(std::move(keys)) {
    id_ = platform::AddTickHook([this, &terminal] {
      // While a key is still unread nothing is saved or pushed, so a key gets one screen, however
      // many ticks pass.
      if (keys_.empty() || !terminal.queueEmpty()) return;
      screens.emplace_back();
      platform::Screen().save(screens.back());
      terminal.pushKey(keys_.front());
      keys_.pop_front();
    });
  }
  // Without this the hook would go on using a destroyed object.
  ~KeysWhileWaiting() { platform::RemoveTickHook(id_); }
  // Rows and columns count from 1 as on the screen, the cells from 0. The at call throws if a test
  // asks for a screen that was not saved.
  std::string Row(std::size_t screen, int row, int first = 1, int last = 80) const {
    std::string text;
    for (int c = first; c <= last; ++c) text += static_cast<char>(screens.at(screen).cells[row - 1][c - 1].ch);
    return text;
  }
  // Takes the column before the row, the other way round from Row.
  std::uint8_t Attr(std::size_t screen, int column, int row) const {
    return screens.at(screen).cells[row - 1][column - 1].attr;
  }
  std::vector<platform::CellScreen::Snapshot> screens;

 private:
  std::deque<std::uint8_t> keys_;
  int id_ = 0;
};

class MainMenuTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    printing::ResetDriverModule();
    editor::BuildMenuTexts();
    ui::SetMenuSpacingThreshold(1);
    ui::SetMenuHook(editor::GlobalKeyHook);
  }
  void TearDown() override {
    // The hook belongs to the ui module and would otherwise still be set when the next test
    // starts.
    ui::SetMenuHook(nullptr);
    CommandsTest::TearDown();
  }
  // Runs one turn of the main menu with these keys given one per wait.
  std::unique_ptr<KeysWhileWaiting> Run(std::deque<std::uint8_t> keys) {
    // Created before the menu starts so that its first wait is caught, and on the heap because the
    // tick hook holds its address. A result kept by the test stays registered during later runs,
    // but with its keys used up it does nothing.
    auto waits = std::make_unique<KeysWhileWaiting>(std::move(keys), *terminal_);
    editor::RunMainMenu();
    return waits;
  }
};

TEST_F(MainMenuTest, HelpScreensOneAfterTheOther) {
  SetText({"", "", "Text bleibt"});
  platform::Screen().writeText(1, 5, "Text bleibt", 0x70);
  // Foreground 0 and background 3. The background goes into the upper four bits of the attribute,
  // which gives the 0x30 expected below.
  editor::HelpScreens().colours = {0, 3};
  KeysWhileWaiting waits({'x', 'y'}, *terminal_);
  editor::ShowHelpScreens();
  ASSERT_EQ(waits.screens.size(), 2u);
  EXPECT_EQ(waits.Row(0, 3, 3, 3), "\xDA");
  EXPECT_EQ(waits.Row(0, 4, 4, 71), "Hilfe: Editorbefehle (Cursorsteuerung, Kommandos, Suchen & Ersetzen)");
  EXPECT_EQ(waits.Attr(0, 4, 4), 0x30);
  EXPECT_EQ(waits.Row(0, 6, 4, 12), "\x1E\x1F\x10\x11     ");
  EXPECT_EQ(waits.Row(0, 22, 4, 67), "Ctrl-Y   : Zeile l\x94schen             \xB3" "ESC,F10 : Editor verlassen");
  EXPECT_EQ(waits.Row(0, 25), ui::TheInfoLine().Fitted("Mit einer [Taste] best\x84tigen"));
  EXPECT_EQ(waits.Row(1, 4, 9, 65), "Hilfe: Editorbefehle (Blockbearbeitung, Druckersteuerung)");
  EXPECT_EQ(waits.Row(1, 15, 9, 72), "Block re-formatieren: Ctrl-KN   \xC3" + std::string(31, '\xC4'));
  // Columns 1 to 7 show the text again while the second help window is up, so the first window was
  // taken away before the second opened.
  EXPECT_EQ(waits.Row(1, 5, 1, 7), "Text bl");  // left of the second window
  EXPECT_EQ(platform::Screen().rowText(5, 1, 11), "Text bleibt");
}

TEST_F(MainMenuTest, EscapeEntersTheEditorAndAltXQuits) {
  // Escape ends the menu without asking to quit, which leads on into the editor; Alt-X below sets
  // QuitRequested.
  auto waits = Run({keys::Escape});
  EXPECT_FALSE(Editor().QuitRequested);
  ASSERT_EQ(waits->screens.size(), 1u);
  EXPECT_NE(waits->Row(0, 4, 10, 40).find("[ TAVRIN 2.03 ]"), std::string::npos);
  EXPECT_EQ(waits->Row(0, 5, 12, 32), "\x10" "Editieren          \x11");

  Run({keys::AltX});
  EXPECT_TRUE(Editor().QuitRequested);
}

TEST_F(MainMenuTest, SubmenusGoBackOrRunTheirCommand) {
  SetText({"eins zwei"});
  Editor().CursorColumn = 7;
  // Blockbefehle, then Escape back to the main menu, then Cursor, zurück, then Escape.
  auto waits = Run({'B', keys::Escape, 'C', 'E', keys::Escape});
  // One screen for each of the five keys. screens[1] was taken after B, while the submenu was
  // open.
  EXPECT_EQ(waits->screens.size(), 5u);
  EXPECT_NE(waits->Row(1, 4, 30, 70).find("[ Blockbefehle ]"), std::string::npos);
  EXPECT_FALSE(Editor().QuitRequested);

  // "linien zeichnen" has no capital: the blank chooses it. Its message stands over the
  // submenu, which closes afterwards.
  std::string rowBehindMessage;
  editor::Store().showMessage = [&](std::string_view text) {
    messages.emplace_back(text);
    // Read inside the callback, because the submenu is closed by the time Run returns.
    rowBehindMessage = platform::Screen().rowText(4, 36, 80);
  };
  Run({'B', ' '});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "In dieser Version noch nicht vorhanden!");
  EXPECT_NE(rowBehindMessage.find("[ Blockbefehle ]"), std::string::npos) << rowBehindMessage;
  EXPECT_EQ(platform::Screen().rowText(4, 36, 80).find("[ Blockbefehle ]"), std::string::npos);

  Run({'B', 'X'});  // erweitern: no block, still none
  EXPECT_FALSE(editor::BlockMarked());
  Editor().CursorLine = 1;
  // Beginning and end of the block take two turns, since running a block command also ends the
  // main menu's turn.
  Run({'B', 'B'});
  Run({'B', 'K'});
  EXPECT_TRUE(editor::BlockMarked());
}

TEST_F(MainMenuTest, LetterMenuStaysOpenUntilZurueck) {
  int picked = 0, letterTop = 0;
  editor::MainMenu().hooks.pickAddress = [&] { ++picked; };
  editor::MainMenu().hooks.composeLetterTop = [&] { ++letterTop; };
  auto waits = Run({'I', 'A', 'A', 'Z', keys::Escape});
  EXPECT_EQ(picked, 2);
  EXPECT_EQ(waits->screens.size(), 5u);
  EXPECT_EQ(letterTop, 0);
  Run({'I', 'B'});  // Briefkopf erstellen ends the menu
  EXPECT_EQ(letterTop, 1);
}

TEST_F(MainMenuTest, ControlCodeFromTheMenuInsertsTheDotCommand) {
  SetText({"abc"});
  Editor().CursorColumn = 2;
  Run({'U', 'F'});  // steUercodes, Fettdruck ein
  EXPECT_EQ(Line(1), "a.BFbc");
  // The cursor moves past the three inserted characters, 2 + 3 = 5, so typing goes on behind the
  // code.
  EXPECT_EQ(Editor().CursorColumn, 5);

  auto waits = Run({'U', keys::Escape, keys::Escape});  // back to the main menu, then out
  EXPECT_EQ(waits->screens.size(), 3u);
  EXPECT_EQ(Line(1), "a.BFbc");

  Editor().CursorColumn = 137;  // no room: nothing inserted
  Run({'U', 'F'});
  EXPECT_EQ(Line(1), "a.BFbc");
}

TEST_F(MainMenuTest, MovedMenusKeepTheirPlaceInTheConfiguration) {
  // The digits move the menu window: two steps right and one down end at column 12, row 5. In the
  // configuration text the two values stand on lines of their own, column first.
  Run({'6', '6', '2', keys::Escape});
  EXPECT_EQ(editor::Config().MainMenuColumn, 12);
  EXPECT_EQ(editor::Config().MainMenuRow, 5);
  EXPECT_NE(editor::FormatConfiguration(editor::Config()).find("\r\n12\r\n5\r\n36\r\n4\r\n"), std::string::npos);
}

TEST_F(MainMenuTest, ProgramRunWithTheCommandsInstalled) {
  editor::ResetProgramState();
  editor::InstallEditorCommands();
  // The whole session is queued in advance, because StartProgram returns only after Alt-X has
  // ended it.
  Key(keys::Escape);  // from the main menu into the editor
  Type("Hallo");
  Key(keys::F2);      // NONAME.TXT: the name is asked for
  // Replaces the suggested name. The extension .TXT is added on saving, and the next answer
  // becomes the identification in the pick list.
  Replace("brief");
  Answer("Gruss");
  Key(keys::AltX);
  EXPECT_EQ(editor::StartProgram({}), 0);
  // Overwrite mode and the left margin are the start values without a configuration.
  EXPECT_EQ(File("brief.TXT"), "         Hallo\r\n");
  EXPECT_EQ(File("TAVRIN.CFG").substr(0, 2), "\r\n");
  EXPECT_EQ(editor::ParseConfiguration(File("TAVRIN.CFG")).OverwriteMode, true);
  // The program wrote the list itself, so this reads it back from the file.
  const auto list = editor::ReadPickList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->entries[0].PickIdent.view(), "Gruss");
}

}  // namespace
}  // namespace editor_test
