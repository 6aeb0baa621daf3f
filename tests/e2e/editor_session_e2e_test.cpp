#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tavrin_fixture.h"

// Whole runs of the editor as a user works with it: real keys through tmux, real files in
// the session's directory, the screen read back as the terminal shows it.

namespace e2e {
namespace {

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// One pick-list entry (118 bytes) of TAVRIN.PCK.
struct PickEntry {
  std::string name, ident;
  int left = 0, right = 0, column = 0, line = 0, overwrite = -1, justify = -1;
};

PickEntry PickEntryOf(const std::string& record, int n) {
  PickEntry e;
  if (record.size() != 1770) return e;
  const std::string entry = record.substr(static_cast<std::size_t>(n - 1) * 118, 118);
  auto byte = [&](int offset) { return static_cast<std::uint8_t>(entry[static_cast<std::size_t>(offset)]); };
  e.name = entry.substr(1, byte(0));
  e.ident = entry.substr(81, byte(80));
  e.left = byte(111);
  e.right = byte(112);
  e.column = byte(113);
  e.line = byte(114) + 256 * byte(115);
  e.overwrite = byte(116);
  e.justify = byte(117);
  return e;
}

// The configuration a first run writes, with the two modes and the row mode as given.
std::string Configuration(int overwrite, int lineMode, int justify) {
  std::string c = "\r\n\r\n0\r\n7\r\n15\r\n1\r\n14\r\n15\r\n1\r\n15\r\n1\r\n15\r\n1\r\n0\r\n1\r\n";
  c += std::to_string(overwrite) + "\r\n" + std::to_string(lineMode) + "\r\n" + std::to_string(justify) + "\r\n";
  c += "0\r\n0\r\n0\r\nF\r\n10\r\n4\r\n36\r\n4\r\n";
  return c;
}

TEST_F(TavrinE2E, ALetterIsJustifiedSavedAndComesBackAsItWasLeft) {
  ASSERT_TRUE(StartTavrin()) << session.Screen();
  // Without a configuration: overwrite mode and justification on.
  EXPECT_NE(session.Row(1).find("BLK"), std::string::npos) << session.Row(1);
  EXPECT_EQ(session.Row(1).find("INS"), std::string::npos) << session.Row(1);
  session.Keys("IC");
  ASSERT_TRUE(session.WaitForScreen("INS")) << session.Row(1);

  // Margins at columns 5 and 55.
  Repeat("Left", 5);
  session.Keys("C-o l");
  Repeat("Right", 50);
  session.Keys("C-o r");
  ASSERT_TRUE(WaitForRow(2, Blanks(4) + ">" + Blanks(49) + "<")) << session.Row(2);

  session.Keys("Home");
  session.Type("Liebe Jürgen, hier kommt ein längerer Absatz über die schönen Tage in München, "
               "der über mehrere Zeilen läuft und später formatiert wird.");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Zeile    4  Spalte   5")) << session.Screen();
  // Wrapped as typed, justified to the right margin.
  EXPECT_EQ(session.Row(3), "    Liebe Jürgen, hier kommt ein längerer  Absatz  über");
  EXPECT_EQ(session.Row(4), "    die schönen  Tage  in  München,  der  über  mehrere");
  EXPECT_EQ(session.Row(5), "    Zeilen läuft und später formatiert wird.◄");

  // Ragged from now on; a word put in front, then the paragraph formatted anew (Alt-F
  // always justifies), and the second line tidied with Ctrl-B.
  session.Keys("C-o x");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).find("BLK") == std::string::npos; })) << session.Row(1);
  session.Keys("C-q r");
  session.Type("Na, ");
  ASSERT_TRUE(session.WaitForScreen("Na, Liebe")) << session.Screen();
  session.Keys("M-f");
  ASSERT_TRUE(WaitForRow(3, "    Na, Liebe Jürgen, hier kommt  ein  längerer  Absatz")) << session.Screen();
  EXPECT_EQ(session.Row(4), "    über  die  schönen  Tage  in  München,   der   über");
  EXPECT_EQ(session.Row(5), "    mehrere Zeilen läuft und später formatiert wird.◄");
  session.Keys("Down C-b");
  ASSERT_TRUE(WaitForRow(4, "    über die schönen Tage in München, der über")) << session.Screen();

  // F2 on NONAME.TXT asks for the name, then for the identification text.
  session.Keys("F2");
  ASSERT_TRUE(session.WaitForScreen("Text speichern")) << session.Screen();
  session.Keys("C-y");
  session.Type("brief");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Erkennungstext")) << session.Screen();
  session.Type("Brief an Jürgen");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Text:brief.TXT")) << session.Screen();
  EXPECT_EQ(session.Row(1).rfind("   Zeile    2  Spalte   9", 0), 0u) << session.Row(1);  // no "*"
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");

  // The file in code page 437, CR LF, 255 at the paragraph's end.
  EXPECT_EQ(File("brief.TXT"),
            "    Na, Liebe J\x81rgen, hier kommt  ein  l\x84ngerer  Absatz\r\n"
            "    \x81" "ber die sch\x94nen Tage in M\x81nchen, der \x81" "ber\r\n"
            "    mehrere Zeilen l\x84uft und sp\x84ter formatiert wird.\xFF\r\n");
  EXPECT_EQ(File("TAVRIN.CFG"), Configuration(0, 0, 0));
  const PickEntry top = PickEntryOf(File("TAVRIN.PCK"), 1);
  EXPECT_EQ(top.name, session.dir().string() + "/brief.TXT");
  EXPECT_EQ(top.ident, "Brief an J\x81rgen");
  EXPECT_EQ(top.left, 5);
  EXPECT_EQ(top.right, 55);
  EXPECT_EQ(top.column, 9);
  EXPECT_EQ(top.line, 2);
  EXPECT_EQ(top.overwrite, 0);
  EXPECT_EQ(top.justify, 0);
  EXPECT_EQ(PickEntryOf(File("TAVRIN.PCK"), 2).name, "");

  // Started again with the name: the text, cursor, margins and modes as they were left.
  ASSERT_TRUE(RestartTavrin("brief.TXT")) << session.Screen();
  EXPECT_EQ(session.Row(1).rfind("   Zeile    2  Spalte   9  Seite   1             INS  ", 0), 0u) << session.Row(1);
  EXPECT_EQ(session.Row(1).find("BLK"), std::string::npos) << session.Row(1);
  EXPECT_EQ(session.Row(2), Blanks(4) + ">" + Blanks(49) + "<");
  EXPECT_EQ(session.Row(3), "    Na, Liebe Jürgen, hier kommt  ein  längerer  Absatz");
  EXPECT_EQ(session.Row(4), "    über die schönen Tage in München, der über");
  EXPECT_NE(session.Row(25).find("Text:brief.TXT"), std::string::npos) << session.Row(25);
  EXPECT_EQ(Cursor(), std::make_pair(9, 4));
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

TEST_F(TavrinE2E, BlocksAreCopiedMovedAndDeletedAndWordsReplaced) {
  const std::string list =
      "Einkauf f\x81r Montag:\xFF\r\n"
      "\x8Epfel   3,20\xFF\r\n"
      "Birnen  2,10\xFF\r\n"
      "\x84pfel und Birnen\xFF\r\n";
  WriteFile("LISTE.TXT", list);
  ASSERT_TRUE(StartTavrin("LISTE.TXT")) << session.Screen();
  auto rows = [&](int count) {
    std::string text;
    for (int r = 3; r < 3 + count; ++r) text += session.Row(r) + "|";
    return text;
  };

  // Lines 2 and 3 as a whole-line block, copied to the text start, the copy deleted again.
  session.Keys("Down C-k b Down C-k k C-k x C-q r C-k c");
  ASSERT_TRUE(WaitFor([&] { return rows(6) == "Äpfel   3,20◄|Birnen  2,10◄|Einkauf für Montag:◄|Äpfel   3,20◄|"
                                              "Birnen  2,10◄|äpfel und Birnen◄|"; }))
      << rows(6);
  EXPECT_EQ(session.Row(1).rfind(" * Zeile    1  Spalte   1", 0), 0u) << session.Row(1);
  session.Keys("C-k y");
  ASSERT_TRUE(WaitFor([&] { return rows(5) == "Einkauf für Montag:◄|Äpfel   3,20◄|Birnen  2,10◄|äpfel und Birnen◄||"; }))
      << rows(5);

  // The same lines moved behind the end of the text.
  session.Keys("Down C-k b Down C-k k C-k x C-q c Down C-k v");
  ASSERT_TRUE(WaitFor([&] { return rows(5) == "Einkauf für Montag:◄|äpfel und Birnen◄|Äpfel   3,20◄|Birnen  2,10◄||"; }))
      << rows(5);
  EXPECT_EQ(session.Row(1).rfind(" * Zeile    3  Spalte   1", 0), 0u) << session.Row(1);

  // The column of prices moved to the right and back: the paragraph marks stay.
  Repeat("Right", 8);
  session.Keys("C-k b Down Right Right Right C-k k Up Right Right Right C-k v");
  ASSERT_TRUE(WaitFor([&] { return rows(4).find("Äpfel         3,20◄|Birnen        2,10◄|") != std::string::npos; }))
      << rows(4);
  Repeat("Left", 6);
  session.Keys("C-k v C-k h");
  ASSERT_TRUE(WaitFor([&] { return rows(4) == "Einkauf für Montag:◄|äpfel und Birnen◄|Äpfel   3,20◄|Birnen  2,10◄|"; }))
      << rows(4);

  // Replacing with the options G and U asks at each place: N leaves it, J replaces.
  session.Keys("C-q a");
  ASSERT_TRUE(session.WaitForScreen("Suchwort")) << session.Screen();
  session.Type("äpfel");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Ersatzwort")) << session.Screen();
  session.Type("Kirschen");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Optionen (G,U,N)")) << session.Screen();
  session.Type("gu");
  session.Keys("Enter");
  ASSERT_TRUE(WaitForRow(25, "                            Wort ersetzen? (J/N/ESC)")) << session.Screen();
  EXPECT_EQ(session.Row(1).rfind(" * Zeile    2  Spalte   1", 0), 0u) << session.Row(1);
  EXPECT_EQ(Cursor(), std::make_pair(1, 4));
  session.Type("n");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).rfind(" * Zeile    3  Spalte   1", 0) == 0; })) << session.Row(1);
  EXPECT_EQ(Cursor(), std::make_pair(1, 5));
  session.Type("j");
  ASSERT_TRUE(session.WaitForScreen("Kirschen   3,20◄")) << session.Screen();
  EXPECT_NE(session.Row(25).find("Text:LISTE.TXT"), std::string::npos) << session.Row(25);

  // Searching from the text start; Ctrl-L goes on with the next line.
  session.Keys("C-q r C-q f");
  ASSERT_TRUE(session.WaitForScreen("Suchwort")) << session.Screen();
  session.Keys("C-y");
  session.Type("Birnen");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Optionen (G,U)")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).rfind(" * Zeile    2  Spalte  11", 0) == 0; })) << session.Row(1);
  session.Keys("C-l");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).rfind(" * Zeile    4  Spalte   1", 0) == 0; })) << session.Row(1);

  // F2 keeps the name it was loaded under; the old version stays as .BAK.
  session.Keys("F2");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).rfind("   Zeile", 0) == 0; })) << session.Row(1);
  EXPECT_EQ(File("LISTE.TXT"),
            "Einkauf f\x81r Montag:\xFF\r\n"
            "\x84pfel und Birnen\xFF\r\n"
            "Kirschen   3,20\xFF\r\n"
            "Birnen  2,10\xFF\r\n");
  EXPECT_EQ(File("LISTE.BAK"), list);
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

TEST_F(TavrinE2E, TextsComeThroughTheFileBoxAndThePickListAndGoOutForDesktopPublishing) {
  WriteFile("ERSTER.TXT", "Erster  Text und\r\n  noch mehr\xFF\r\n\r\nZweiter Absatz\xFF\r\n");
  WriteFile("zweiter.txt", "Zweiter Text\xFF\r\n");
  WriteFile("andere.doc", "x");
  std::filesystem::create_directory(session.dir() / "archiv");
  WriteFile("archiv/ALT.TXT", "Alter Text\xFF\r\n");
  ASSERT_TRUE(StartTavrin()) << session.Screen();

  // Through the file box into a subdirectory: the text is loaded from there, the pick list
  // stays beside the program's other files.
  session.Keys("F3");
  ASSERT_TRUE(session.WaitForScreen("Text laden")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(HighlightInList("Right", "/archiv")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(HighlightInList("Right", "ALT.TXT")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitForRow(3, "Alter Text◄")) << session.Screen();
  EXPECT_TRUE(std::filesystem::exists(session.dir() / "TAVRIN.PCK"));
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "archiv" / "TAVRIN.PCK"));

  // F3 with an empty name lists the *.TXT files, whatever their case, in the file box.
  session.Keys("F3");
  ASSERT_TRUE(session.WaitForScreen("Text laden")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("/archiv       ERSTER.TXT    │")) << session.Screen();
  EXPECT_NE(session.Screen().find("│ zweiter.txt   "), std::string::npos) << session.Screen();
  EXPECT_EQ(session.Screen().find("andere.doc"), std::string::npos) << session.Screen();
  EXPECT_NE(session.Row(25).find("Dateiauswahl: Cursortasten"), std::string::npos) << session.Row(25);
  ASSERT_TRUE(HighlightInList("Right", "ERSTER.TXT")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitForRow(3, "Erster  Text und")) << session.Screen();
  EXPECT_NE(session.Row(25).find("Text:ERSTER.TXT"), std::string::npos) << session.Row(25);

  // A name typed in the dialog is loaded directly.
  session.Keys("F3");
  ASSERT_TRUE(session.WaitForScreen("Text laden")) << session.Screen();
  session.Keys("C-y");
  session.Type("zweiter.txt");
  session.Keys("Enter");
  ASSERT_TRUE(WaitForRow(3, "Zweiter Text◄")) << session.Screen();

  // Alt-F3: the two texts, the last one used first; choosing one loads it.
  session.Keys("M-F3");
  ASSERT_TRUE(session.WaitForScreen("[ Pick-List ]")) << session.Screen();
  EXPECT_NE(session.Screen().find("► zweiter.txt   : "), std::string::npos) << session.Screen();
  EXPECT_NE(session.Screen().find("  ERSTER.TXT    : "), std::string::npos) << session.Screen();
  EXPECT_NE(session.Screen().find("  ALT.TXT       : "), std::string::npos) << session.Screen();
  EXPECT_NE(session.Screen().find("- keine Datei auswählen - [ESC] Taste -"), std::string::npos) << session.Screen();
  session.Keys("Down");
  ASSERT_TRUE(session.WaitForScreen("► ERSTER.TXT")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitForRow(3, "Erster  Text und")) << session.Screen();
  ASSERT_TRUE(session.WaitForScreen("Text:ERSTER.TXT")) << session.Screen();

  // "dTp speichern" from the main menu: one file line per paragraph, blanks tidied (BLK is on).
  session.Keys("Escape");
  ASSERT_TRUE(session.WaitForScreen("[ TAVRIN 2.03 ]")) << session.Screen();
  session.Type("t");
  ASSERT_TRUE(session.WaitForScreen("Text speichern")) << session.Screen();
  session.Keys("C-y");
  session.Type("erster");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Erkennungstext")) << session.Screen();
  session.Type("DTP");
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Text:erster.ASC")) << session.Screen();
  EXPECT_EQ(File("erster.ASC"), "Erster Text und noch mehr\xFF\r\n Zweiter Absatz\xFF\r\n");
  EXPECT_EQ(File("ERSTER.TXT"), "Erster  Text und\r\n  noch mehr\xFF\r\n\r\nZweiter Absatz\xFF\r\n");

  // Alt-F9 in a terminal of 50 rows: the text window reaches down to row 49, the info line
  // is row 50; the next start switches to 50 rows again.
  ASSERT_TRUE(ResizeTerminal(50));
  session.Keys("M-F9");
  ASSERT_TRUE(WaitFor([&] { return session.Row(50).find("F1:Hilfe  F2:Speichern") != std::string::npos; }))
      << session.Screen();
  EXPECT_EQ(session.Row(25), "");
  EXPECT_EQ(session.Row(3), "Erster  Text und");
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
  EXPECT_EQ(File("TAVRIN.CFG"), Configuration(1, 1, 1));
  EXPECT_EQ(PickEntryOf(File("TAVRIN.PCK"), 4).name, session.dir().string() + "/archiv/ALT.TXT");
  ASSERT_TRUE(RestartTavrin("", false, 50)) << session.Screen();
  EXPECT_TRUE(WaitFor([&] { return session.Row(50).find("F1:Hilfe  F2:Speichern") != std::string::npos; }))
      << session.Screen();
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

// 9999 lines of 140 characters: the largest text there is.
std::string FullText(const std::string& word) {
  std::string text;
  for (int i = 1; i <= 9999; ++i) {
    char head[32];
    std::snprintf(head, sizeof head, "Zeile %04d %s ", i, word.c_str());
    std::string line = head;
    for (int c = 0; line.size() < 140; ++c) line += static_cast<char>('a' + (i + c) % 26);
    text += line + "\r\n";
  }
  return text;
}

TEST_F(TavrinE2E, AFullTextRefusesMoreLinesAndIsReplacedAndSavedWithoutLoss) {
  const std::string text = FullText("alt");
  WriteFile("GROSS.TXT", text);
  ASSERT_TRUE(StartTavrin("GROSS.TXT")) << session.Screen();
  const std::string last = text.substr(text.size() - 142, 80);

  session.Keys("C-q c");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).rfind("   Zeile 9999  Spalte  10", 0) == 0; })) << session.Row(1);
  EXPECT_EQ(session.Row(24), last);

  // No line can be added, neither at the end nor at the start; nothing is pushed out.
  session.Keys("IC");
  ASSERT_TRUE(session.WaitForScreen("INS")) << session.Row(1);
  for (const char* keys : {"C-n", "End Enter", "C-q r C-n"}) {
    session.Keys(keys);
    ASSERT_TRUE(session.WaitForScreen("Textspeicher voll!")) << keys << "\n" << session.Screen();
    session.Keys("Enter");
    ASSERT_TRUE(WaitFor([&] { return session.Screen().find("Textspeicher voll!") == std::string::npos; }))
        << session.Screen();
  }
  EXPECT_EQ(session.Row(3), text.substr(0, 80));
  EXPECT_EQ(session.Row(1).rfind("   Zeile    1", 0), 0u) << session.Row(1);  // still unchanged

  // Replacing without questions: a longer word would push text out of every full line,
  // so nothing is replaced and the user is told; a word of the same length replaces all.
  auto replaceAll = [&](const std::string& word, const std::string& replacement) {
    session.Keys("C-q a");
    ASSERT_TRUE(session.WaitForScreen("Suchwort")) << session.Screen();
    session.Keys("C-y");
    session.Type(word);
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForScreen("Ersatzwort")) << session.Screen();
    session.Keys("C-y");
    session.Type(replacement);
    session.Keys("Enter");
    ASSERT_TRUE(session.WaitForScreen("Optionen (G,U,N)")) << session.Screen();
    session.Keys("C-y");
    session.Type("gn");
    session.Keys("Enter");
  };
  replaceAll("alt", "uralt");
  ASSERT_TRUE(session.WaitForScreen("Zeile zu lang: 9999 Stellen nicht ersetzt!")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("Zeile zu lang") == std::string::npos; })) << session.Screen();
  EXPECT_EQ(session.Row(3), text.substr(0, 80));
  replaceAll("alt", "neu");
  ASSERT_TRUE(WaitFor([&] { return session.Row(3).rfind("Zeile 0001 neu ", 0) == 0; })) << session.Screen();

  session.Keys("F2");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).rfind("   Zeile    1", 0) == 0; })) << session.Row(1);
  EXPECT_TRUE(File("GROSS.TXT") == FullText("neu"));
  EXPECT_TRUE(File("GROSS.BAK") == text);
  session.Keys("C-q c");
  ASSERT_TRUE(WaitFor([&] { return session.Row(1).rfind("   Zeile 9999", 0) == 0; })) << session.Row(1);
  EXPECT_EQ(session.Row(24), FullText("neu").substr(text.size() - 142, 80));
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

}  // namespace
}  // namespace e2e
