#include <gtest/gtest.h>

#include <string>

#include "commands_fixture.h"
#include "editor/editor_state.h"
#include "editor/main_menu.h"
#include "printing/printer_driver.h"

namespace editor_test {
namespace {

using editor::Editor;

// Alt-S in the editor: the control-code menu over the text.
class ControlCodeTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    printing::ResetDriverModule();
    editor::BuildMenuTexts();
    ui::SetMenuSpacingThreshold(1);
  }
  // Chooses the item by its hot letter with the cursor at the column.
  bool Choose(std::uint8_t key, int column) {
    Editor().CursorColumn = static_cast<std::int16_t>(column);
    Key(key);
    return editor::InsertControlCode();
  }
};

TEST_F(ControlCodeTest, EachItemInsertsTheCommandOfTheNextDriverEntry) {
  struct Case {
    std::uint8_t hotLetter;
    const char* command;
  } cases[] = {
      {'E', ".BE"}, {'L', ".EE"}, {'D', ".BG"}, {'A', ".EG"}, {'S', ".BS"}, {'C', ".ES"}, {'F', ".BF"},
      {'T', ".EF"}, {'O', ".BD"}, {'P', ".ED"}, {'K', ".BI"}, {'R', ".EI"}, {'U', ".BU"}, {'N', ".EU"},
  };
  for (const Case& c : cases) {
    SetText({"abc"});
    EXPECT_TRUE(Choose(c.hotLetter, 2)) << c.command;
    EXPECT_EQ(Line(1), std::string("a") + c.command + "bc");
    EXPECT_EQ(Editor().CursorColumn, 5);
  }
  // The text on the screen is redrawn with the code in it.
  EXPECT_EQ(platform::Screen().rowText(editor::ScreenRowOf(1), 1, 6), "a.EUbc");
}

TEST_F(ControlCodeTest, TheDriverInMemoryGivesTheCommand) {
  printing::Driver().Entry(8).Command.assign(".FX");
  SetText({"abc"});
  Choose('F', 4);
  EXPECT_EQ(Line(1), "abc.FX");
}

TEST_F(ControlCodeTest, NothingInsertedForZurueckEscapeOrNoRoom) {
  SetText({"abc"});
  EXPECT_FALSE(Choose('Z', 2));
  EXPECT_FALSE(Choose(keys::Escape, 2));
  EXPECT_EQ(Line(1), "abc");
  EXPECT_EQ(Editor().CursorColumn, 2);

  // Column 136 still takes a code where the text then fits; a code that would push text
  // off the line's end is refused, like typing, and the line stays whole.
  SetText({std::string(130, 'x')});
  Choose('F', 136);
  EXPECT_EQ(Line(1), std::string(130, 'x') + "     .BF");
  EXPECT_EQ(Editor().CursorColumn, 139);
  const std::string full(139, 'x');
  SetText({full});
  Choose('F', 136);
  EXPECT_EQ(Line(1), full);
  EXPECT_EQ(Editor().CursorColumn, 136);
  SetText({"abc"});
  Choose('F', 137);
  EXPECT_EQ(Line(1), "abc");
  EXPECT_EQ(Editor().CursorColumn, 137);
}

}  // namespace
}  // namespace editor_test
