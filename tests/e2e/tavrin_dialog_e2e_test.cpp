#include <gtest/gtest.h>

#include <string>

#include "tavrin_fixture.h"

namespace e2e {
namespace {

// xterm SGR mouse reports as the terminal sends them: motion (button 35), left press/release.
std::string MouseMove(int column, int row) {
  return "\x1b[<35;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}
std::string LeftClick(int column, int row) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M" + "\x1b[<0;" + at + "m";
}

TEST_F(TavrinE2E, TheMouseMovesTheMenuBarAndItsClickOpensTheChosenDialog) {
  ASSERT_TRUE(StartTavrin("", false)) << session.Screen();
  ASSERT_NE(session.Row(5).find("►Editieren"), std::string::npos) << session.Screen();

  // Moving the mouse down by more than a row gives one "moved down" key.
  session.Type(MouseMove(40, 13));
  session.Type(MouseMove(40, 16));
  ASSERT_TRUE(session.WaitForScreen("►Laden")) << session.Screen();

  session.Type(LeftClick(40, 16));
  ASSERT_TRUE(session.WaitForScreen("Text laden")) << session.Screen();

  // ESC leaves the dialog and the menu again; the right button leaves too.
  session.Keys("Escape");
  ASSERT_TRUE(session.WaitForScreen("►Laden")) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(ReadFile(session.dir() / "exitcode"), "EXIT=0\n");
}

TEST_F(TavrinE2E, HelpFromAnotherDirectoryComesFromTheProgramsDataFiles) {
  // The session's directory holds no TAVRIN.HLP; F1 in the main menu still finds the help.
  ASSERT_FALSE(std::filesystem::exists(session.dir() / "TAVRIN.HLP"));
  ASSERT_TRUE(StartTavrin("", false)) << session.Screen();
  session.Keys("F1");
  ASSERT_TRUE(session.WaitForScreen("Schließt das Hauptmenü und bringt Sie in den")) << session.Screen();
  session.Keys("Escape");
  session.Keys("Escape");
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
}

}  // namespace
}  // namespace e2e
