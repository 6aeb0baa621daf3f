/*
 * Drives the real editor in a tmux pane and checks three ways a session ends: Alt-X, SIGTERM with
 * changed text and SIGHUP with unchanged text. Each test waits for the exitcode file, written by
 * the surrounding shell, before it looks at the files left behind. Keys take effect
 * asynchronously, so typed text is awaited before its rows are compared.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tavrin_fixture.h"

namespace e2e {
namespace {

TEST_F(TavrinE2E, TypeMoveEditAndQuitWithAltX) {
  ASSERT_TRUE(StartTavrin());
  EXPECT_NE(session.Row(1).find("Zeile    1  Spalte  10  Seite   1"), std::string::npos) << session.Screen();
  // The edit below needs insert mode: in overwrite mode the "n" would replace the blank after
  // "Grüße".
  if (session.Row(1).find("INS") == std::string::npos) {  // the configuration may start in overwrite mode
    session.Keys("IC");
    ASSERT_TRUE(session.WaitForScreen("INS")) << session.Screen();
  }
  EXPECT_NE(session.Row(25).find("F1:Hilfe  F2:Speichern  F3:Laden  Alt-F3:Pick  F10:Menu    Text:NONAME.TXT"),
            std::string::npos)
      << session.Screen();

  session.Type("Grüße aus Köln");
  // The text starts at column 10, and its 14 characters move the cursor to 10 + 14 = 24.
  ASSERT_TRUE(session.WaitForScreen("Spalte  24")) << session.Screen();
  EXPECT_EQ(session.Row(3).rfind("         Grüße aus Köln", 0), 0u) << session.Row(3);

  // Five steps right lead past "Grüße", so the n gives "Grüßen"; four deletions from the end then
  // remove "Köln".
  session.Keys("Home Right Right Right Right Right");
  session.Type("n");
  session.Keys("End BSpace BSpace BSpace BSpace");
  session.Type("Bonn");
  session.Keys("Enter");
  session.Type("Zweite Zeile");
  ASSERT_TRUE(session.WaitForScreen("Zweite Zeile")) << session.Screen();
  EXPECT_EQ(session.Row(3).rfind("         Grüßen aus Bonn◄", 0), 0u) << session.Row(3);
  EXPECT_EQ(session.Row(4).rfind("         Zweite Zeile", 0), 0u) << session.Row(4);
  EXPECT_NE(session.Row(1).find(" * Zeile    2  Spalte  22"), std::string::npos) << session.Row(1);

  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(ReadFile(session.dir() / "exitcode"), "EXIT=0\n");
  ASSERT_TRUE(session.WaitForFile("stty.txt"));
  const std::string stty = ReadFile(session.dir() / "stty.txt");
  // stty puts a minus before a setting that is off; the blank after "-echo" keeps names such as
  // -echonl from matching.
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_NE(stty.find("icanon"), std::string::npos) << stty;
  // A normal end asks about saving (the menu's work); it leaves no rescue file.
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "NONAME.RET"));
}

TEST_F(TavrinE2E, SigtermKeepsAChangedTextInARescueFile) {
  ASSERT_TRUE(StartTavrin());
  // SIGINT and SIGQUIT are answered like Ctrl-Alt-Del: the program goes on.
  ASSERT_EQ(kill(TavrinPid(), SIGINT), 0);
  ASSERT_EQ(kill(TavrinPid(), SIGQUIT), 0);
  session.Type("Rettung für später");
  ASSERT_TRUE(session.WaitForScreen("Rettung für später")) << session.Screen();
  ASSERT_EQ(kill(TavrinPid(), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_EQ(ReadFile(session.dir() / "exitcode"), "EXIT=0\n");
  // Nine margin blanks come first, and ü and ä are the DOS code page bytes 0x81 and 0x84.
  EXPECT_EQ(ReadFile(session.dir() / "NONAME.RET"), "         Rettung f\x81r sp\x84ter\r\n");
  EXPECT_TRUE(session.WaitForScreen("NONAME.RET gesichert")) << session.Screen();
}

TEST_F(TavrinE2E, AFileOnTheCommandLineIsShownAndAnUnchangedTextNeedsNoRescue) {
  std::ofstream(session.dir() / "BRIEF.TXT", std::ios::binary) << "Sehr geehrte Frau M\x81ller,\xFF\r\n\r\nText\r\n";
  ASSERT_TRUE(StartTavrin("BRIEF.TXT"));
  // The 0xFF after the comma in the file is expected as ◄, and loaded text gets no margin blanks.
  EXPECT_EQ(session.Row(3).rfind("Sehr geehrte Frau Müller,◄", 0), 0u) << session.Screen();
  EXPECT_EQ(session.Row(5).rfind("Text", 0), 0u);
  EXPECT_NE(session.Row(25).find("Text:BRIEF.TXT"), std::string::npos) << session.Row(25);
  ASSERT_EQ(kill(TavrinPid(), SIGHUP), 0);
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "BRIEF.RET"));
}

}  // namespace
}  // namespace e2e
