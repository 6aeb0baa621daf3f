#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tavrin_fixture.h"

namespace e2e {
namespace {

// xterm SGR mouse reports as the terminal sends them.
std::string Press(int column, int row) {
  return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}
std::string Release(int column, int row) {
  return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m";
}

// The screen column (from 1) where the UTF-8 text starts in the line, 0 when it is not there.
int ColumnOf(const std::string& line, const std::string& utf8) {
  std::size_t at = line.find(utf8);
  if (at == std::string::npos) return 0;
  int column = 1;
  for (std::size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
  return column;
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

class DialogsE2E : public TavrinE2E {
 protected:
  void Click(int column, int row) {
    session.Type(Press(column, row));
    session.Type(Release(column, row));
  }
  // F3 with an empty name opens the file box on *.TXT.
  bool OpenFileBox() {
    session.Keys("F3");
    if (!session.WaitForScreen("Text laden")) return false;
    session.Keys("C-y Enter");
    return session.WaitForScreen("Dateiauswahl");
  }
};

TEST_F(DialogsE2E, NamesWithUmlautsAndLongNamesAreChosenInTheFileBoxAndLoaded) {
  WriteFile("B\xC3\xBC" "cher.TXT", "Regal voller Buecher\r\n");
  WriteFile("ein_sehr_langer_dateiname_2024.txt", "Langer Name\r\n");
  WriteFile("ANDERES.TXT", "anderes\r\n");
  ASSERT_TRUE(StartTavrin()) << session.Screen();

  // Quick search with an umlaut: "bü" jumps to the name, Enter loads it.
  ASSERT_TRUE(OpenFileBox()) << session.Screen();
  ASSERT_NE(session.Row(9).find("/.  "), std::string::npos) << session.Screen();   // directories first
  session.Type("b\xC3\xBC");
  ASSERT_TRUE(session.WaitForScreen("\xE2\x96\xBA" "B\xC3\xBC" "cher.TXT")) << session.Screen();
  EXPECT_NE(session.Row(18).find("[B\xC3\x9C_"), std::string::npos) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Text:B\xC3\xBC" "cher.TXT")) << session.Screen();
  ASSERT_TRUE(WaitFor([&] { return session.Row(3).find("Regal voller Buecher") != std::string::npos; }))
      << session.Screen();

  // TAB gives the tall layout; a long name shows shortened and is chosen with the mouse: a
  // press moves the bar there, a second press (held a while) chooses it.
  ASSERT_TRUE(OpenFileBox()) << session.Screen();
  session.Keys("Tab");
  ASSERT_TRUE(WaitFor([&] { return ColumnOf(session.Row(4), "\xE2\x94\x82\xE2\x96\xBA/.") == 30; })) << session.Screen();
  // Rows 4 to 8: ".", "..", ANDERES.TXT, Bücher.TXT, the long name.
  ASSERT_NE(session.Row(8).find("ein_seh~.txt"), std::string::npos) << session.Screen();
  Click(36, 8);
  ASSERT_TRUE(session.WaitForScreen("\xE2\x96\xBA" "ein_seh~.txt")) << session.Screen();
  session.Type(Press(36, 8));
  Pause(400);
  session.Type(Release(36, 8));
  ASSERT_TRUE(session.WaitForScreen("Text:ein_sehr_langer")) << session.Screen();
  ASSERT_TRUE(WaitFor([&] { return session.Row(3).find("Langer Name") != std::string::npos; })) << session.Screen();
  // The held button typed nothing into the text: unchanged, one line, cursor on line 1.
  Pause(300);
  EXPECT_EQ(session.Row(1).substr(0, 17), "   Zeile    1  Sp") << session.Screen();
  EXPECT_EQ(session.Row(4), "") << session.Screen();

  // The next box opens in the tall layout again.
  ASSERT_TRUE(OpenFileBox()) << session.Screen();
  ASSERT_TRUE(WaitFor([&] { return ColumnOf(session.Row(4), "\xE2\x94\x82\xE2\x96\xBA/.") == 30; })) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("Dateiauswahl") == std::string::npos; }));
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

TEST_F(DialogsE2E, TheAsciiTableChoosesWhatF5TypesAndCtrlSPicksASpecialCharacter) {
  ASSERT_TRUE(StartTavrin()) << session.Screen();

  // Ctrl-F5 opens the table on F5's character F (70); PgDn goes 64 on, to 134 (å).
  session.Keys("C-F5");
  ASSERT_TRUE(session.WaitForScreen("ASCII #  70")) << session.Screen();
  session.Keys("PgDn");
  ASSERT_TRUE(session.WaitForScreen("ASCII # 134")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("ASCII #") == std::string::npos; })) << session.Screen();
  session.Keys("F5 F5");
  ASSERT_TRUE(WaitFor([&] { return session.Row(3).find("\xC3\xA5\xC3\xA5") != std::string::npos; }))
      << session.Screen();

  // Ctrl-S: right, right, down gives ò.
  session.Keys("C-s");
  ASSERT_TRUE(session.WaitForScreen("Sonderzeichen")) << session.Screen();
  session.Keys("Right Right Down Enter");
  ASSERT_TRUE(WaitFor([&] { return session.Row(3).find("\xC3\xA5\xC3\xA5\xC3\xB2") != std::string::npos; }))
      << session.Screen();

  // ESC in the table keeps F5's character.
  session.Keys("C-F5");
  ASSERT_TRUE(session.WaitForScreen("ASCII # 134")) << session.Screen();
  session.Keys("Right");
  ASSERT_TRUE(session.WaitForScreen("ASCII # 135")) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("ASCII #") == std::string::npos; })) << session.Screen();
  session.Keys("F5");
  ASSERT_TRUE(WaitFor([&] {
    return session.Row(3).find("\xC3\xA5\xC3\xA5\xC3\xB2\xC3\xA5") != std::string::npos;
  })) << session.Screen();

  // Ctrl-A in a text field: the table types its choice into the field.
  session.Keys("F3");
  ASSERT_TRUE(session.WaitForScreen("WARNUNG")) << session.Screen();
  session.Type("n");
  ASSERT_TRUE(session.WaitForScreen("Text laden")) << session.Screen();
  session.Keys("C-y C-a");
  ASSERT_TRUE(session.WaitForScreen("ASCII # 134")) << session.Screen();
  EXPECT_NE(session.Row(25).find("ASCII-Zeichen Auswahlbox"), std::string::npos) << session.Screen();
  session.Keys("Left Left");
  ASSERT_TRUE(session.WaitForScreen("ASCII # 132")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return session.Row(14).find("\xE2\x94\x82 \xC3\xA4 ") != std::string::npos; }))
      << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("Text laden") == std::string::npos; })) << session.Screen();
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
}

TEST_F(DialogsE2E, TheMouseClosesAMessageOnlyOnItsOkOrCloseMarkAndAnswersPrompts) {
  ASSERT_TRUE(StartTavrin()) << session.Screen();
  session.Keys("F3");
  ASSERT_TRUE(session.WaitForScreen("Text laden")) << session.Screen();
  session.Keys("C-y");
  session.Type("fehlt.txt");
  session.Keys("Enter");
  // 25 characters: frame from column 26, row 11 to column 54, row 15; " OK " at 38 to 41, row 14.
  ASSERT_TRUE(session.WaitForScreen("fehlt.txt nicht gefunden!")) << session.Screen();
  EXPECT_EQ(ColumnOf(session.Row(11), "\xE2\x94\x8C\xE2\x94\xA4\xE2\x96\xA0\xE2\x94\x9C"), 26) << session.Screen();
  EXPECT_EQ(ColumnOf(session.Row(14), "OK"), 39) << session.Screen();
  EXPECT_EQ(ColumnOf(session.Row(15), "\xE2\x94\x98"), 54) << session.Screen();

  // A click beside the button leaves the message on the screen.
  Click(30, 12);
  Click(45, 14);
  Pause(400);
  ASSERT_NE(session.Screen().find("fehlt.txt nicht gefunden!"), std::string::npos) << session.Screen();
  // A click on " OK " closes it; nothing reaches the text.
  Click(39, 14);
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("nicht gefunden") == std::string::npos; }))
      << session.Screen();
  Pause(300);
  EXPECT_EQ(session.Row(1).substr(0, 17), "   Zeile    1  Sp") << session.Screen();

  // The same message once more, closed on the middle of its close mark.
  session.Keys("F3");
  ASSERT_TRUE(session.WaitForScreen("Text laden")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("fehlt.txt nicht gefunden!")) << session.Screen();
  Click(28, 11);
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("nicht gefunden") == std::string::npos; }))
      << session.Screen();

  // A changed text: Alt-X asks. The close mark answers Zurück (the program goes on),
  // a click on "Nein" ends it without saving.
  session.Type("x");
  session.Keys("Escape x");
  ASSERT_TRUE(session.WaitForScreen("WARNUNG")) << session.Screen();
  ASSERT_NE(session.Row(14).find("\xE2\x96\xBA" "Ja\xE2\x97\x84   Nein"), std::string::npos) << session.Screen();
  Click(16, 11);
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("WARNUNG") == std::string::npos; })) << session.Screen();
  Pause(300);
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "exitcode"));
  ASSERT_TRUE(session.WaitForScreen("[ TAVRIN 2.03 ]")) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[ TAVRIN") == std::string::npos; }));
  session.Keys("Escape x");
  ASSERT_TRUE(session.WaitForScreen("WARNUNG")) << session.Screen();
  Click(34, 14);
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "NONAME.TXT"));
}

}  // namespace
}  // namespace e2e
