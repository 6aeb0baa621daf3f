#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "printer_driver_file.h"
#include "tavrin_fixture.h"

// Printing as a user does it: a driver chosen in the program, a text printed from the main
// menu and as a block, a printer that does not take the bytes, an address list from the
// card module. What the printer received is compared byte for byte.

namespace e2e {
namespace {

const std::string kBoldOn = "\x1B" "E";
const std::string kBoldOff = "\x1B" "F";

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

class PrintingE2E : public TavrinE2E {
 protected:
  // Until the file holds exactly the bytes (about ten seconds).
  bool WaitForFileBytes(const std::string& name, const std::string& bytes) {
    return WaitFor([&] { return File(name) == bytes; });
  }
  bool WaitForText(const std::string& utf8) { return session.WaitForScreen(utf8); }
  bool WaitForTextGone(const std::string& utf8) {
    return WaitFor([&] { return session.Screen().find(utf8) == std::string::npos; });
  }
  // "drucker Wählen" from the main menu: the file box, the driver's name typed to find it.
  bool ChooseDriverInFileBox(const std::string& name) {
    session.Keys("i");
    if (!WaitForText("drucker Wählen")) return false;
    session.Keys("w");
    if (!WaitForText("Wählen Sie einen Druckertreiber aus!")) return false;
    session.Type(name);
    session.Keys("Enter");
    if (!WaitForTextGone("/..")) return false;
    session.Keys("Escape");
    return WaitForTextGone("[ Brief/Drucker ]");
  }
};

TEST_F(PrintingE2E, ABoldWordGoesIntoTheAscFileAsTheDriversCodes) {
  DriverFileSpec fett{"FETT", 4, 10, 0, 2, {{8, kBoldOn}, {9, kBoldOff}}, {{0x84, '{'}}};
  WriteFile("FETT.PRN", DriverFileBytes(fett));
  WriteFile("brief.txt", "Text .BFfett.EF normal\r\nGr\x84\xE1" "e .bf\r\n");
  ASSERT_TRUE(StartTavrin("brief.txt", false)) << session.Screen();

  // The setup form loads the driver by its name; the left margin becomes 2; then it is saved.
  session.Keys("i");
  ASSERT_TRUE(WaitForText("druckerCodes anpassen")) << session.Screen();
  session.Keys("c");
  ASSERT_TRUE(WaitForText("Druckertreiber speichern...")) << session.Screen();
  session.Keys("e");
  ASSERT_TRUE(WaitForText("Bitte geben Sie den Namen des Druckers ein")) << session.Screen();
  session.Keys("C-y");
  session.Type("FETT");
  session.Keys("Enter");
  ASSERT_TRUE(WaitForText("Erfassung des Druckerports")) << session.Screen();
  EXPECT_NE(session.Row(7).find("Druckausgabe: 4"), std::string::npos) << session.Row(7);
  session.Keys("Enter");
  session.Type("2");
  session.Keys("Enter Enter Enter");
  ASSERT_TRUE(WaitForText("Bitte wählen Sie, welchen Teil des Treibers")) << session.Screen();
  // The menu opens on the item chosen last; three down is "Druckertreiber speichern...".
  session.Keys("Down Down Down Enter");
  ASSERT_TRUE(WaitForText("Druckertreiber in \"FETT.PRN\"speichern?")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitForTextGone("speichern?")) << session.Screen();
  fett.leftMargin = 2;
  EXPECT_TRUE(WaitForFileBytes("FETT.PRN", DriverFileBytes(fett)));
  // Saved: leaving the menu shows no warning.
  session.Keys("Escape");
  ASSERT_TRUE(WaitForText("[ Brief/Drucker ]")) << session.Screen();
  EXPECT_EQ(session.Screen().find("Hinweis:"), std::string::npos) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(WaitForTextGone("[ Brief/Drucker ]")) << session.Screen();

  session.Keys("d");
  ASSERT_TRUE(WaitForText("Text auf Drucker ausgeben?")) << session.Screen();
  session.Keys("Enter");
  // Margin, text with the codes in place of the dot commands, "ä" through the table, lower
  // case kept as text; the page filled to 8 lines and 2 lines of perforation.
  const std::string page = "  Text " + kBoldOn + "fett" + kBoldOff + " normal\r\n" + "  Gr{\xE1" "e .bf\r\n" +
                           Lines("   \r\n", 6) + Lines("   \r\n", 2);
  EXPECT_TRUE(WaitForFileBytes("FETT.ASC", page)) << File("FETT.ASC");

  // Ctrl-K P: the second line as a whole-line block, no page layout.
  ASSERT_TRUE(WaitForTextGone("[ TAVRIN")) << session.Screen();
  session.Keys("C-Home Down C-k b C-k k C-k x C-k p");
  ASSERT_TRUE(WaitForText("Block mit 1 Zeilen drucken?")) << session.Screen();
  session.Keys("Enter");
  EXPECT_TRUE(WaitForFileBytes("FETT.ASC", page + "  Gr{\xE1" "e .bf\r\n")) << File("FETT.ASC");

  ASSERT_TRUE(QuitWithAltX());
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

TEST_F(PrintingE2E, APrinterThatTakesNothingShowsTheBusyWindowUntilItReadsOrEscape) {
  WriteFile("LST.PRN", DriverFileBytes({"LST", 1, 4, 0, 1, {{8, kBoldOn}, {9, kBoldOff}}, {}}));
  WriteFile("brief.txt", "Erste .BFZeile.EF\r\n");
  const std::string fifo = (session.dir() / "drucker").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(StartTavrin("brief.txt", false, "TAVRIN_LST1=" + Quote(fifo))) << session.Screen();
  ASSERT_TRUE(ChooseDriverInFileBox("LST")) << session.Screen();

  session.Keys("d");
  ASSERT_TRUE(WaitForText("Text auf Drucker ausgeben?")) << session.Screen();
  session.Keys("Enter");
  // Nobody reads: the first byte is refused.
  ASSERT_TRUE(WaitForText("Druckermeldung")) << session.Screen();
  const std::string window = session.Screen();
  for (const char* line : {"│      Auf dem Drucker kann nicht gedruckt werden!      │",
                           "│    Ihr Drucker scheint gerade beschäftigt zu sein     │",
                           "│prüfen Sie bitte, ob der Drucker richtig angeschlossen,│",
                           "│        Fehler beheben oder mit [ESC] abbrechen        │"})
    EXPECT_NE(window.find(line), std::string::npos) << line << "\n" << window;

  // The printer starts reading: the job goes on with the refused byte and ends its page.
  const std::string printed = (session.dir() / "gedruckt.bin").string();
  // (timeout: a reader left behind by a failed run must not wait for a writer for ever)
  ASSERT_EQ(std::system(("timeout 30 cat " + Quote(fifo) + " > " + Quote(printed) + " &").c_str()), 0);
  EXPECT_TRUE(WaitForFileBytes("gedruckt.bin", "Erste " + kBoldOn + "Zeile" + kBoldOff + "\r\n" + Lines(" \r\n", 3)))
      << File("gedruckt.bin");
  EXPECT_TRUE(WaitForTextGone("Druckermeldung")) << session.Screen();

  // Again with nobody reading; ESC in the window gives up the job and the text comes back.
  ASSERT_TRUE(WaitForTextGone("[ TAVRIN")) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(WaitForText("[ TAVRIN 2.03 ]")) << session.Screen();
  session.Keys("d");
  ASSERT_TRUE(WaitForText("Text auf Drucker ausgeben?")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitForText("Druckermeldung")) << session.Screen();
  session.Keys("Escape");
  EXPECT_TRUE(WaitForTextGone("Druckermeldung")) << session.Screen();
  EXPECT_TRUE(WaitForText("Erste .BFZeile.EF")) << session.Screen();

  ASSERT_TRUE(QuitWithAltX());
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

TEST_F(PrintingE2E, TheAddressListOfTheMarkedCardsIsOneLinePerCardUnderItsHeader) {
  WriteFile("ADR.PRN", DriverFileBytes({"ADR", 4, 12, 0, 0, {}, {}}));
  ASSERT_TRUE(StartTavrin("", false)) << session.Screen();
  ASSERT_TRUE(ChooseDriverInFileBox("ADR")) << session.Screen();

  session.Keys("a");
  ASSERT_TRUE(WaitForText("A C H T U N G !")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(WaitForText("Bitte geben Sie den ersten Datensatz ein")) << session.Screen();
  // Code, name, first name, company, addition, street, town; telephone, telex and the three
  // lines of remarks stay empty.
  auto card = [&](const std::string& code, const std::string& name, const std::string& firstName,
                  const std::string& company, const std::string& street, const std::string& town) {
    for (const std::string& field : {code, name, firstName, company, std::string(), street, town}) {
      if (!field.empty()) session.Type(field);
      session.Keys("Enter");
    }
    session.Keys("Enter Enter Enter Enter Enter");
  };
  card("MEIER", "Meier", "Hans", "", "Hauptstr. 1", "12345 Berlin");
  ASSERT_TRUE(WaitForText("Karten:     1")) << session.Screen();
  session.Keys("F4");
  card("ABEL", "Abel", "Karl", "", "Am Markt 5", "50667 Köln");
  ASSERT_TRUE(WaitForText("Karten:     2")) << session.Screen();
  session.Keys("+");
  ASSERT_TRUE(WaitForText("davon markiert:     1")) << session.Screen();
  session.Keys("F4");
  card("SCHULZ", "Schulz", "Anna", "Schulz GmbH", "Ringweg 22", "80331 München");
  ASSERT_TRUE(WaitForText("Karten:     3")) << session.Screen();
  session.Keys("+");
  ASSERT_TRUE(WaitForText("davon markiert:     2")) << session.Screen();

  session.Keys("d");
  ASSERT_TRUE(WaitForText("Liste        (markierte)")) << session.Screen();
  session.Keys("l");
  auto column = [](const std::string& text) { return text + std::string(25 - text.size(), ' '); };
  const std::string list = Lines(" \r\n", 3) + "Name                      Stra\xE1" "e                    Wohnort\r\n" +
                           "------------------------- ------------------------- --------------------\r\n" +
                           column("Abel, Karl") + " " + column("Am Markt 5") + " " + column("50667 K\x94ln") + " \r\n" +
                           column("Schulz, Anna") + " " + column("Ringweg 22") + " " + column("80331 M\x81nchen") +
                           " \r\n" + Lines(" \r\n", 5);
  EXPECT_TRUE(WaitForFileBytes("ADR.ASC", list)) << File("ADR.ASC");
  // The card that was current before is current again.
  EXPECT_TRUE(WaitForText("Zugriffscode....: SCHULZ")) << session.Screen();

  session.Keys("Escape");
  ASSERT_TRUE(QuitWithAltX());
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");
}

}  // namespace
}  // namespace e2e
