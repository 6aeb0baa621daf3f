/*
 * Checks how the editor's settings are turned into the text of the configuration file and back,
 * and how they pass between that file and the running program. The format tests work on strings
 * alone. The others use a real file in the fixture's temporary directory: reading fills the editor
 * state, and writing gathers the current values again. A setting is known by its line position, so
 * the order of lines is the format.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "editor/configuration.h"
#include "platform/keyboard.h"

namespace editor_test {
namespace {

using editor::Config;
using editor::Configuration;
using editor::Editor;

const std::string DefaultFile =
    "\r\n\r\n0\r\n7\r\n15\r\n1\r\n14\r\n15\r\n1\r\n15\r\n1\r\n15\r\n1\r\n0\r\n1\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\nF\r\n"
    "10\r\n4\r\n36\r\n4\r\n";

// Expects each line to end in CR LF, as in FormatConfiguration's output. A stored character 13
// gives CR CR LF, which is cut at the second CR and still counts as one line.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", pos);
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

TEST(ConfigurationFormat, StartValuesAndRoundTrip) {
  EXPECT_EQ(editor::FormatConfiguration(Configuration{}), DefaultFile);

  Configuration c;
  c.DriverName = "EPSON";
  c.LetterheadFile = "C:/BRIEFE/KOPF.KPF";
  c.TextForeground = 14;
  c.Reserved14 = 200;
  c.OverwriteMode = false;
  c.Reserved21 = -1234;
  c.AsciiChar = 13;  // a character that is a line end elsewhere in the file
  c.SubmenuRow = 9;
  const std::string bytes = editor::FormatConfiguration(c);
  EXPECT_EQ(Lines(bytes).size(), 26u);
  const Configuration back = editor::ParseConfiguration(bytes);
  // Comparing the formatted bytes covers each written field without naming it.
  EXPECT_EQ(editor::FormatConfiguration(back), bytes);
  EXPECT_EQ(back.AsciiChar, 13);
  EXPECT_EQ(back.Reserved21, -1234);
  EXPECT_EQ(back.Reserved14, 200);
}

TEST(ConfigurationFormat, MalformedLinesKeepTheirStartValues) {
  std::vector<std::string> lines = Lines(DefaultFile);
  lines[0] = "SEHRLANGERNAME";  // cut to 8
  lines[2] = "gelb";            // not a number
  lines[3] = "  3 Rest";        // blanks in front, text behind
  lines[4] = "99";              // no colour
  lines[15] = "0";              // insert mode
  lines[16] = "2";              // neither 0 nor 1
  lines[21] = " ";              // F5 types a blank
  lines[22] = "70000";          // beyond 16 bits
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";  // LF alone ends lines too
  // The last three lines take 2 + 3 + 2 = 7 bytes, so the eighth byte cut is the line end behind
  // "70000". That line is still read, but its value is refused and the column stays 10.
  bytes.resize(bytes.size() - 8);                               // the last lines missing
  const Configuration c = editor::ParseConfiguration(bytes);
  EXPECT_EQ(c.DriverName, "SEHRLANG");
  EXPECT_EQ(c.TextForeground, 0);
  EXPECT_EQ(c.TextBackground, 3);
  EXPECT_EQ(c.StatusForeground, 15);
  EXPECT_FALSE(c.OverwriteMode);
  EXPECT_FALSE(c.LineMode);
  EXPECT_EQ(c.AsciiChar, ' ');
  EXPECT_EQ(c.MainMenuColumn, 10);
  EXPECT_EQ(c.SubmenuRow, 4);
  // Empty input leaves the start character, 70, which is "F".
  EXPECT_EQ(editor::ParseConfiguration("").AsciiChar, 70);
}

class ConfigurationTest : public CommandsTest {};

TEST_F(ConfigurationTest, WithoutAFileTheStartValuesHoldAndAreWrittenAtTheEnd) {
  editor::ReadConfiguration();
  EXPECT_TRUE(Editor().OverwriteMode);
  EXPECT_TRUE(Editor().JustifyMode);
  // Background 7 sits in the high half of the byte, foreground 0 in the low half.
  EXPECT_EQ(Editor().TextColours.attr(), 0x70);
  EXPECT_EQ(Editor().CurrentAsciiChar, 'F');
  editor::WriteConfiguration();
  EXPECT_EQ(File("TAVRIN.CFG"), DefaultFile);

  // The dialogs take the configured colours, not their own defaults.
  editor::ApplyColours();
  EXPECT_EQ(ui::Colours().dialogForeground, 15);
  EXPECT_EQ(ui::Colours().dialogBackground, 1);
  EXPECT_EQ(ui::Menus().hotForeground, 14);
}

TEST_F(ConfigurationTest, ChangesMadeWhileRunningReachTheNextStart) {
  editor::ReadConfiguration();
  Editor().OverwriteMode = false;
  // The row count comes back after the restart as the wish for line mode, checked through
  // LineModeWanted.
  Editor().ScreenRows = 50;
  Editor().CurrentAsciiChar = 0xE1;
  Config().MainMenuColumn = 22;  // the menu was moved
  platform::Keyboard().screenSaverEnabled = true;
  editor::WriteConfiguration();

  // Stands in for a new program start. Without these resets the changed values would still be in
  // memory, and the checks would pass without the file being read.
  editor::ResetConfiguration();
  editor::ResetEditorState();
  platform::ResetKeyboard();
  editor::ReadConfiguration();
  EXPECT_FALSE(Editor().OverwriteMode);
  EXPECT_TRUE(Editor().LineModeWanted);
  EXPECT_EQ(Editor().CurrentAsciiChar, 0xE1);
  EXPECT_EQ(Config().MainMenuColumn, 22);
  EXPECT_TRUE(platform::Keyboard().screenSaverEnabled);
}

}  // namespace
}  // namespace editor_test
