// Letters in a real terminal: three cards entered and marked in Kelmo get one serial letter
// each through a printer driver that prints into a file, and a letter to one card takes the
// letterhead that the configuration keeps from one run to the next.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tavrin_fixture.h"

namespace e2e {
namespace {

// A printer driver of its own: output 4 (BRIEF.ASC, every printer byte), 20 lines a sheet
// with 2 lines of perforation, 2 blanks of margin, bold on ESC E and off ESC F, and a
// character table that gives ü as "}" (as the German 7-bit set does) and leaves the rest.
std::string LetterDriver() {
  std::string driver(1004, '\0');
  const std::string name = "BRIEF";
  driver[0] = static_cast<char>(name.size());
  driver.replace(1, name.size(), name);
  driver[9] = 4;
  driver[10] = 20;
  driver[11] = 2;
  driver[12] = 2;
  auto entry = [&](int n, const std::string& command, const std::string& codes) {
    const std::size_t at = 13 + static_cast<std::size_t>(n - 1) * 35;
    driver[at] = 3;
    driver.replace(at + 1, 3, command);
    driver.replace(at + 25, codes.size(), codes);
    driver[at + 34] = static_cast<char>(codes.size());
  };
  entry(8, ".BF", "\x1B" "E");
  entry(9, ".EF", "\x1B" "F");
  for (int c = 0; c < 256; ++c) driver[748 + static_cast<std::size_t>(c)] = static_cast<char>(c);
  driver[748 + 0x81] = '}';
  return driver;
}

// TAVRIN.CFG with the start values and the driver BRIEF.
std::string Configuration(const std::string& letterhead = "") {
  std::string cfg = "BRIEF\r\n" + letterhead + "\r\n";
  for (const char* value : {"0", "7", "15", "1", "14", "15", "1", "15", "1", "15", "1", "0", "1", "1", "0", "1", "0",
                            "0", "0", "F", "10", "4", "36", "4"})
    cfg += std::string(value) + "\r\n";
  return cfg;
}

// The template as the editor writes it: CR LF, a paragraph mark (255) at each paragraph's end.
const std::string kTemplate =
    ".FIRMA\r\n"
    ".VORNAME .NAME\r\n"
    ".STRASSE\r\n"
    "\r\n"
    ".ORT\r\n"
    "\r\n"
    "Guten Tag .VORNAME .NAME,\xFF\r\n"
    ".BFAngebot.EF f\x81r .ORT\xFF\r\n";

struct Card {
  std::string code, name, firstName, company, street, town;  // UTF-8, as typed
};

// One printed letter: the template filled from the card, each line behind the margin and
// ended by CR LF, an empty line as one blank; filled to the 18 lines of the page body, then
// the 2 perforation lines. Expected bytes are code page 437 after the driver's table.
std::string PrintedLetter(const std::vector<std::string>& filled) {
  std::string out;
  for (std::size_t n = 0; n < 20; ++n) {
    const std::string line = n < filled.size() && !filled[n].empty() ? filled[n] : " ";
    out += "  " + line + "\r\n";
  }
  return out;
}

class LettersE2E : public TavrinE2E {
 protected:
  // In the card module: a new card with the address block typed line by line.
  void EnterCard(const Card& card, bool first, int count) {
    if (first) {
      ASSERT_TRUE(session.WaitForScreen("Es ist noch keine Adresse in der Datenbank enthalten!")) << session.Screen();
      session.Keys("Enter");
      ASSERT_TRUE(session.WaitForScreen("Bitte geben Sie den ersten Datensatz ein")) << session.Screen();
    } else {
      session.Keys("F4");
      ASSERT_TRUE(WaitFor([&] { return session.Row(6).find("Zugriffscode....:  ") != std::string::npos; }))
          << session.Screen();
    }
    session.Type(card.code);
    session.Keys("Enter");
    // Name, first name, company, addition, street, town: one line each.
    for (const std::string* field : {&card.name, &card.firstName, &card.company}) {
      session.Type(*field);
      session.Keys("Enter");
    }
    session.Keys("Enter");
    session.Type(card.street);
    session.Keys("Enter");
    session.Type(card.town);
    ASSERT_TRUE(session.WaitForScreen(card.town)) << session.Screen();
    session.Keys("Escape");
    ASSERT_TRUE(session.WaitForScreen("Karten:     " + std::to_string(count))) << session.Screen();
    session.Type("+");
    ASSERT_TRUE(session.WaitForScreen("davon markiert:     " + std::to_string(count))) << session.Screen();
  }

  // From the main menu: the "Brief/Drucker" menu.
  bool OpenLetterMenu() {
    session.Keys("i");
    return session.WaitForScreen("[ Brief/Drucker ]");
  }
};

TEST_F(LettersE2E, MarkedCardsGetOneSerialLetterEachInTheDriversFile) {
  WriteFile("BRIEF.PRN", LetterDriver());
  WriteFile("TAVRIN.CFG", Configuration());
  WriteFile("SERIE.TXT", kTemplate);
  ASSERT_TRUE(StartTavrin("SERIE.TXT", false)) << session.Screen();

  const std::vector<Card> cards = {
      {"MEIER", "Meier", "Eva", "", "Hauptstraße 5", "79098 Freiburg"},
      {"KRUEGER", "Krüger", "Jonas", "Praxis am Schillerweg", "Schillerweg 17", "79102 Freiburg"},
      {"OZTUERK", "Öztürk", "", "Familie", "Am Bächle 3", "79104 Freiburg"},
  };
  session.Keys("a");
  for (std::size_t i = 0; i < cards.size(); ++i) {
    EnterCard(cards[i], i == 0, static_cast<int>(i) + 1);
    if (HasFatalFailure()) return;
  }
  // Leaving Kelmo leads into the editor, which holds the template.
  session.Keys("Escape");
  ASSERT_TRUE(session.WaitForScreen("Text:SERIE.TXT")) << session.Screen();
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[Kelmo]") == std::string::npos; })) << session.Screen();

  session.Keys("F10");
  ASSERT_TRUE(session.WaitForScreen("[ TAVRIN 2.03 ]")) << session.Screen();
  ASSERT_TRUE(OpenLetterMenu()) << session.Screen();
  session.Keys("k");
  ASSERT_TRUE(session.WaitForScreen("Wollen Sie 3 Serienbriefe drucken?")) << session.Screen();
  EXPECT_TRUE(session.WaitForScreen("Serienbriefdruck mit markierten Adressen aus Kelmo")) << session.Screen();
  session.Keys("j");

  // In access-code order: KRUEGER, MEIER, OZTUERK.
  const std::string expected =
      PrintedLetter({"Praxis am Schillerweg", "Jonas Kr}ger", "Schillerweg 17", "", "79102 Freiburg", "",
                     "Guten Tag Jonas Kr}ger,", "\x1B" "EAngebot\x1B" "F f}r 79102 Freiburg"}) +
      PrintedLetter({"", "Eva Meier", "Hauptstra\xE1" "e 5", "", "79098 Freiburg", "", "Guten Tag Eva Meier,",
                     "\x1B" "EAngebot\x1B" "F f}r 79098 Freiburg"}) +
      PrintedLetter({"Familie", " \x99zt}rk", "Am B\x84" "chle 3", "", "79104 Freiburg", "", "Guten Tag  \x99zt}rk,",
                     "\x1B" "EAngebot\x1B" "F f}r 79104 Freiburg"});
  ASSERT_TRUE(WaitFor([&] { return File("BRIEF.ASC").size() >= expected.size(); })) << File("BRIEF.ASC");
  // The series is over once the menu is back: the template is in the editor again.
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[ Brief/Drucker ]") != std::string::npos; }));
  EXPECT_TRUE(File("BRIEF.ASC") == expected) << File("BRIEF.ASC");
  EXPECT_TRUE(File("MAIL.$$$") == kTemplate);

  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[ Brief/Drucker ]") == std::string::npos; }));
  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[ TAVRIN") == std::string::npos; })) << session.Screen();
  EXPECT_EQ(session.Row(3), ".FIRMA") << session.Screen();
  EXPECT_EQ(session.Row(10), ".BFAngebot.EF für .ORT◄") << session.Screen();
  // Unchanged: no question at the end.
  EXPECT_EQ(session.Row(1).substr(0, 3), "   ") << session.Row(1);

  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "MAIL.$$$"));
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "MAIL.BAK"));
  EXPECT_TRUE(File("SERIE.TXT") == kTemplate);
  EXPECT_TRUE(File("BRIEF.ASC") == expected);
}

TEST_F(LettersE2E, TheLetterheadChosenOnceHeadsTheLetterToTheChosenCardAfterARestart) {
  WriteFile("BRIEF.PRN", LetterDriver());
  WriteFile("TAVRIN.CFG", Configuration());
  WriteFile("KOPF.KPF", "Anna Beispiel\xFF\r\nLindenweg 12\xFF\r\n");
  ASSERT_TRUE(StartTavrin("", false)) << session.Screen();
  session.Keys("a");
  EnterCard({"KRUEGER", "Krüger", "Jonas", "Praxis am Schillerweg", "Schillerweg 17", "79102 Freiburg"}, true, 1);
  if (HasFatalFailure()) return;
  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[Kelmo]") == std::string::npos; })) << session.Screen();

  // "briefkopf laden" has no hot letter: the bar goes up from "Briefkopf erstellen".
  session.Keys("F10");
  ASSERT_TRUE(session.WaitForScreen("[ TAVRIN 2.03 ]")) << session.Screen();
  ASSERT_TRUE(OpenLetterMenu()) << session.Screen();
  session.Keys("Up Up");
  ASSERT_TRUE(session.WaitForScreen("►briefkopf laden")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(HighlightInList("Right", "KOPF.KPF")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("►briefkopf laden")) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[ Brief/Drucker ]") == std::string::npos; }));
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
  EXPECT_EQ(File("TAVRIN.CFG"), Configuration("KOPF.KPF"));

  ASSERT_TRUE(RestartTavrin("", false)) << session.Screen();
  ASSERT_TRUE(OpenLetterMenu()) << session.Screen();
  session.Keys("a");
  ASSERT_TRUE(session.WaitForScreen("Aufsteigend sortierte Karteikarten-Liste")) << session.Screen();
  session.Keys("Enter");
  // The menu stays open after the choice.
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("Karteikarten-Liste") == std::string::npos; }));
  ASSERT_TRUE(session.WaitForScreen("[ Brief/Drucker ]")) << session.Screen();
  session.Keys("b");
  ASSERT_TRUE(session.WaitForScreen("Betreff")) << session.Screen();
  ASSERT_TRUE(WaitFor([&] { return session.Screen().find("[ Brief/Drucker ]") == std::string::npos; }));
  const std::vector<std::string> rows = {
      "Anna Beispiel◄", "Lindenweg 12◄", "", "", "", "", "", "", "", "",
      "         Praxis am Schillerweg", "         Jonas Krüger", "         Schillerweg 17", "",
      "         79102 Freiburg", "", "", ""};
  for (std::size_t n = 0; n < rows.size(); ++n)
    EXPECT_EQ(session.Row(static_cast<int>(n) + 3), rows[n]) << "line " << n + 1 << "\n" << session.Screen();
  // Line 19: the date from column 60; line 20: the subject.
  EXPECT_EQ(session.Row(21).find_first_not_of(' '), 59u) << session.Row(21);
  EXPECT_EQ(session.Row(21).size(), 67u) << session.Row(21);
  EXPECT_EQ(session.Row(22), "         Betreff");
}

}  // namespace
}  // namespace e2e
