// The address cards as a user meets them: Alt-A from the editor on an empty directory, cards
// typed in, one marked, the module left; then the three card files must agree with each
// other. A second Tavrin on the same directory must keep its hands off the open database,
// and an end from outside in the middle of a re-key must not lose the card.

#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <string>
#include <vector>

#include "card_files.h"
#include "tavrin_fixture.h"

namespace e2e {
namespace {

using namespace card_files;

class CardsE2E : public TavrinE2E {
 protected:
  // Alt-A on a directory without card files: the notice, then the first card's code.
  bool EnterEmptyModule() {
    session.Keys("Escape a");
    if (!session.WaitForScreen("A C H T U N G !")) return false;
    EXPECT_TRUE(session.WaitForScreen("Es ist noch keine Adresse in der Datenbank enthalten!"));
    EXPECT_TRUE(session.WaitForScreen("Sie müssen nun eine Adresse eingeben, um arbeiten zu können!"));
    session.Keys("Enter");
    return session.WaitForScreen("Bitte geben Sie den ersten Datensatz ein") && CodeFieldShows("");
  }
  // The access code on the form (row 6 from column 41), without the blanks after it.
  std::string ShownCode() const {
    const std::string row = session.Row(6);
    const std::string label = "Zugriffscode....: ";
    const std::size_t at = row.find(label);
    if (at == std::string::npos) return "?";
    std::string value = row.substr(at + label.size());
    value = value.substr(0, value.find("│"));
    return value.erase(value.find_last_not_of(' ') + 1);
  }
  bool CodeFieldShows(const std::string& utf8) {
    return WaitFor([&] { return ShownCode() == utf8; });
  }
  // Types a card into the form whose code field has the cursor: the code, then name, first
  // name and town; Escape ends the edit (the lines are kept), the card is stored and the
  // counts line says so. (Waiting for that keeps the Escape apart from the next key, which
  // would otherwise make an Alt key of it.)
  bool TypeCard(const std::string& code, const std::string& name, const std::string& firstName,
                const std::string& town, int cardsAfter) {
    session.Type(code);
    if (!CodeFieldShows(code)) return false;
    session.Keys("Enter");
    session.Type(name);
    session.Keys("Down Home");
    session.Type(firstName);
    session.Keys("Down Down Down Down Home");
    session.Type(town);
    if (!session.WaitForScreen(town)) return false;
    session.Keys("Escape");
    return CountsShow(cardsAfter, -1) &&
           session.WaitForScreen("^PgUp/^PgDn:Blättern  F2:Editieren  F10:Liste  F4:Neu  +/-:Markieren  ESC:Text");
  }
  // The counts line from column 4; a marked count below 0 is not compared.
  bool CountsShow(int cards, int marked) {
    char text[64];
    if (marked < 0)
      std::snprintf(text, sizeof text, "Karten:%6d, davon markiert:", cards);
    else
      std::snprintf(text, sizeof text, "Karten:%6d, davon markiert:%6d", cards, marked);
    return WaitFor([&] { return session.Row(1).find(text) == 3; });
  }
  // Escape in the module's main menu leaves it; the editor's status line comes back.
  bool LeaveModule() {
    session.Keys("Escape");
    return WaitFor([&] { return session.Row(1).find("Zeile") != std::string::npos; });
  }

  struct Files {
    RecordFileImage data;
    IndexImage index, marks;
  };
  Files ReadCardFiles() const {
    return {ReadRecordFile(File("KELMO.DAT"), 512), ReadIndexFile(File("KELMO.KDX")), ReadIndexFile(File("KELMO.TAG"))};
  }
  // Every card has its code in the card index with its own slot and nothing else is there,
  // in code-page order; the marks index holds exactly the cards whose Mark is "*".
  static void ExpectConsistent(const Files& f) {
    ASSERT_TRUE(f.data.sound && f.index.sound && f.marks.sound);
    const std::vector<StoredCard> cards = CardsOf(f.data);
    std::map<std::string, std::int32_t> indexed(f.index.entries.begin(), f.index.entries.end());
    EXPECT_EQ(indexed.size(), f.index.entries.size()) << "a key twice in KELMO.KDX";
    EXPECT_EQ(f.index.entries.size(), cards.size());
    for (std::size_t i = 1; i < f.index.entries.size(); ++i)
      EXPECT_LT(f.index.entries[i - 1].first, f.index.entries[i].first);
    std::map<std::string, std::int32_t> marked;
    for (const StoredCard& card : cards) {
      ASSERT_TRUE(indexed.count(card.code)) << card.code;
      EXPECT_EQ(indexed[card.code], card.slot) << card.code;
      if (card.mark == "*") marked[card.code] = card.slot;
    }
    const std::map<std::string, std::int32_t> inMarks(f.marks.entries.begin(), f.marks.entries.end());
    EXPECT_EQ(inMarks, marked);
  }
  static std::vector<std::string> Codes(const IndexImage& index) {
    std::vector<std::string> codes;
    for (const auto& entry : index.entries) codes.push_back(entry.first);
    return codes;
  }
};

TEST_F(CardsE2E, CardsTypedAndMarkedFromTheEditorLeaveThreeFilesThatAgree) {
  ASSERT_TRUE(StartTavrin());
  ASSERT_TRUE(EnterEmptyModule()) << session.Screen();
  ASSERT_TRUE(TypeCard("Meier", "Meier", "Anna", "10115 Berlin", 1)) << session.Screen();
  ASSERT_TRUE(CountsShow(1, 0)) << session.Row(1);
  EXPECT_NE(session.Screen().find("[Kelmo]"), std::string::npos);

  session.Keys("F4");
  ASSERT_TRUE(CodeFieldShows("")) << session.Screen();
  ASSERT_TRUE(TypeCard("Müller", "Müller", "Hans", "50667 Köln", 2)) << session.Screen();
  // The new card is the current one: "+" in the menu marks it, the form shows the mark.
  session.Type("+");
  ASSERT_TRUE(CountsShow(2, 1)) << session.Row(1);
  EXPECT_NE(session.Row(5).find("  │*  "), std::string::npos) << session.Row(5);

  session.Keys("F4");
  ASSERT_TRUE(CodeFieldShows("")) << session.Screen();
  ASSERT_TRUE(TypeCard("Adam", "Adam", "Eva", "01067 Dresden", 3)) << session.Screen();
  ASSERT_TRUE(CountsShow(3, 1)) << session.Row(1);

  // The sorted list shows the codes in order, the marked one with its star.
  session.Keys("F10");
  ASSERT_TRUE(session.WaitForScreen("Aufsteigend sortierte Karteikarten-Liste")) << session.Screen();
  EXPECT_NE(session.Row(6).find("│    Adam                          01067 Dresden"), std::string::npos) << session.Screen();
  EXPECT_NE(session.Row(7).find("│    Meier                         10115 Berlin"), std::string::npos);
  EXPECT_NE(session.Row(8).find("│  * Müller                        50667 Köln"), std::string::npos);
  session.Keys("Escape");
  ASSERT_TRUE(CodeFieldShows("Adam")) << session.Screen();

  ASSERT_TRUE(LeaveModule()) << session.Screen();
  const Files files = ReadCardFiles();
  ExpectConsistent(files);
  EXPECT_EQ(Codes(files.index), (std::vector<std::string>{"Adam", "Meier", "M\x81ller"}));
  EXPECT_EQ(Codes(files.marks), (std::vector<std::string>{"M\x81ller"}));
  // The placeholder of the first entry took slot 1 for a moment; the next card reused it.
  // Each card has its lines at full width.
  EXPECT_EQ(files.data.slots, 4);
  EXPECT_TRUE(files.data.freeSlots.empty());
  for (const StoredCard& card : CardsOf(files.data)) EXPECT_EQ(card.name.size(), 37u) << card.code;
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
}

TEST_F(CardsE2E, ASecondTavrinIsRefusedWhileTheModuleRunsAndChangesNothing) {
  ASSERT_TRUE(StartTavrin());
  ASSERT_TRUE(EnterEmptyModule()) << session.Screen();
  ASSERT_TRUE(TypeCard("Adam", "Adam", "Eva", "01067 Dresden", 1)) << session.Screen();
  const std::string data = File("KELMO.DAT"), index = File("KELMO.KDX"), marks = File("KELMO.TAG");

  TmuxSession second;
  const std::string exitFile = (second.dir() / "exitcode").string();
  ASSERT_TRUE(second.Start("cd " + Quote(session.dir().string()) + " && " + Quote(kTavrin) + "; echo EXIT=$? > " +
                           Quote(exitFile) + "; sleep 60"));
  ASSERT_TRUE(second.WaitForScreen("[ TAVRIN 2.03 ]")) << second.Screen();
  second.Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return second.Screen().find("[ TAVRIN") == std::string::npos; })) << second.Screen();
  second.Keys("Escape a");
  ASSERT_TRUE(second.WaitForScreen("Die Adreßdatei wird gerade von einem anderen Programm benutzt!")) << second.Screen();
  second.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return second.Screen().find("Adreßdatei") == std::string::npos; })) << second.Screen();
  EXPECT_EQ(second.Screen().find("[Kelmo]"), std::string::npos) << second.Screen();
  second.Keys("Escape x");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(exitFile); })) << second.Screen();
  EXPECT_TRUE(File("KELMO.DAT") == data);
  EXPECT_TRUE(File("KELMO.KDX") == index);
  EXPECT_TRUE(File("KELMO.TAG") == marks);

  // The first goes on undisturbed.
  session.Type("+");
  ASSERT_TRUE(CountsShow(1, 1)) << session.Row(1);
  ASSERT_TRUE(LeaveModule()) << session.Screen();
  const Files files = ReadCardFiles();
  ExpectConsistent(files);
  EXPECT_EQ(Codes(files.marks), (std::vector<std::string>{"Adam"}));
  ASSERT_TRUE(QuitWithAltX()) << session.Screen();
}

TEST_F(CardsE2E, AnEndFromOutsideInTheMiddleOfACommandLeavesTheCardsAsTheyWere) {
  // Ended while the first card is typed: no card under an empty code stays behind, so the
  // next entry asks for a first card again.
  ASSERT_TRUE(StartTavrin());
  ASSERT_TRUE(EnterEmptyModule()) << session.Screen();
  session.Type("Halb");
  ASSERT_TRUE(CodeFieldShows("Halb")) << session.Screen();
  ASSERT_EQ(kill(TavrinPid(), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  {
    const Files files = ReadCardFiles();
    ExpectConsistent(files);
    EXPECT_TRUE(files.index.entries.empty());
  }
  ASSERT_TRUE(RestartTavrin());
  ASSERT_TRUE(EnterEmptyModule()) << session.Screen();
  ASSERT_TRUE(TypeCard("Adam", "Adam", "Eva", "01067 Dresden", 1)) << session.Screen();
  session.Type("+");
  ASSERT_TRUE(CountsShow(1, 1)) << session.Row(1);
  // Ended while "Zugriffscode änd." asks for the new code, with the card out of the
  // database meanwhile: it is back under its old code, still marked.
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Zugriffscode änd.")) << session.Screen();
  session.Keys("Down Down Down Down Down Enter");
  ASSERT_TRUE(session.WaitForScreen("Neuer Zugriffscode angeben")) << session.Screen();
  session.Type("Berta");
  ASSERT_TRUE(session.WaitForScreen("BertaAdam")) << session.Screen();
  ASSERT_EQ(kill(TavrinPid(), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_EQ(File("exitcode"), "EXIT=0\n");

  const Files files = ReadCardFiles();
  ExpectConsistent(files);
  EXPECT_EQ(Codes(files.index), (std::vector<std::string>{"Adam"}));
  EXPECT_EQ(Codes(files.marks), (std::vector<std::string>{"Adam"}));
}

}  // namespace
}  // namespace e2e
