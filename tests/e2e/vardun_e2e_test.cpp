// The card database's way through damage and repair, in a real terminal: Tavrin killed
// while the card module is open leaves stale files, a damaged database stops Tavrin with
// the storage error box, and Vardun, typed at in its own pane, repairs both so that the
// card module shows the cards again.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tavrin_fixture.h"

namespace e2e {
namespace {

const std::string kVardun = std::string(TAVRIN_BINARY_DIR) + "/vardun";

// ---- the card database's bytes, written and read here on their own ----

void PutLe(std::string& bytes, std::size_t at, std::int64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

std::int32_t GetLe32(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

std::string Header(int recordLength, std::int32_t root = 0) {
  std::string slot(static_cast<std::size_t>(recordLength), '\0');
  PutLe(slot, 0, -1, 4);
  PutLe(slot, 8, root, 4);
  PutLe(slot, 12, recordLength, 2);
  return slot;
}

// A card: Mark (string[1]) at 0, AccessCode (string[37]) at 2, Name (string[37]) at 40.
std::string CardSlot(const std::string& code, bool marked = false) {
  std::string slot(512, '\0');
  slot[0] = 1;
  slot[1] = marked ? '*' : ' ';
  slot[2] = static_cast<char>(code.size());
  slot.replace(3, code.size(), code);
  const std::string name = "Name " + code;
  slot[40] = static_cast<char>(name.size());
  slot.replace(41, name.size(), name);
  return slot;
}

constexpr int PageSize = 1109;   // (37 + 9) * 24 + 5

// A leaf page of (data reference, key) entries.
std::string LeafPage(const std::vector<std::pair<std::int32_t, std::string>>& entries) {
  std::string page(PageSize, '\0');
  page[0] = static_cast<char>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::size_t at = 5 + i * 46;
    PutLe(page, at, entries[i].first, 4);
    page[at + 8] = static_cast<char>(entries[i].second.size());
    page.replace(at + 9, entries[i].second.size(), entries[i].second);
  }
  return page;
}

// The keys of an index file in the order of its root page (a one-page tree), or of the
// root's own entries.
std::vector<std::string> RootKeys(const std::string& index) {
  std::vector<std::string> keys;
  const std::int32_t root = GetLe32(index, 8);
  const std::size_t base = static_cast<std::size_t>(root) * PageSize;
  if (root <= 0 || base + PageSize > index.size()) return keys;
  const int count = static_cast<std::uint8_t>(index[base]);
  for (int i = 0; i < count && i < 24; ++i) {
    const std::size_t at = base + 5 + static_cast<std::size_t>(i) * 46;
    keys.push_back(index.substr(at + 9, std::min<std::size_t>(static_cast<std::uint8_t>(index[at + 8]), 37)));
  }
  return keys;
}

// ---- the screen with its colours, from capture-pane -e ----

struct Cell {
  std::string glyph;   // UTF-8
  int fg = 39, bg = 49;
  bool blink = false;
};

// Rows of cells, with the SGR state carried from cell to cell as the terminal keeps it.
std::vector<std::vector<Cell>> ParseScreen(const std::string& captured) {
  std::vector<std::vector<Cell>> rows(1);
  Cell pen;
  for (std::size_t i = 0; i < captured.size();) {
    const unsigned char c = static_cast<unsigned char>(captured[i]);
    if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      const std::size_t end = captured.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      if (end == std::string::npos) break;
      if (captured[end] == 'm') {
        std::vector<int> params;
        std::string number;
        for (std::size_t k = i + 2; k <= end; ++k) {
          if (k == end || captured[k] == ';') {
            params.push_back(number.empty() ? 0 : std::stoi(number));
            number.clear();
          } else {
            number += captured[k];
          }
        }
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          if (p == 0) pen = Cell{};
          else if (p == 5) pen.blink = true;
          else if (p == 25) pen.blink = false;
          else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97) || p == 39) pen.fg = p;
          else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107) || p == 49) pen.bg = p;
          else if ((p == 38 || p == 48) && k + 1 < params.size()) k += params[k + 1] == 5 ? 2 : 4;
        }
      }
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    Cell cell = pen;
    cell.glyph = captured.substr(i, length);
    rows.back().push_back(cell);
    i += length;
  }
  return rows;
}

class VardunE2E : public TavrinE2E {
 protected:
  void SetUp() override {
    TavrinE2E::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(std::filesystem::exists(kVardun)) << kVardun;
  }

  // A new pane in the same directory running Vardun; ready at its name prompt.
  bool StartVardun() {
    if (!EndPane()) return false;
    // As from an interactive shell, which outlives a Ctrl-C that ends its foreground program.
    return session.Start("trap : INT; " + Quote(kVardun) + "; echo EXIT=$? > exitcode; stty -a > stty.txt; sleep 60") &&
           session.WaitForScreen("Bitte geben Sie den Namen der defekten Datei ein:");
  }
  // Types the name and waits for the end of the run.
  bool RepairWith(const std::string& typed) {
    session.Type(typed);
    session.Keys("Enter");
    return session.WaitForFile("exitcode");
  }
  std::string ExitCode() const { return File("exitcode"); }
  bool TerminalRestored() {
    if (!session.WaitForFile("stty.txt")) return false;
    const std::string stty = File("stty.txt");
    return stty.find("-icanon") == std::string::npos && stty.find("-echo ") == std::string::npos;
  }

  // Tavrin from its main menu into the card module.
  bool EnterCardModule() {
    session.Keys("a");
    return WaitFor([&] { return session.Screen().find("Zugriffscode....:") != std::string::npos; });
  }
  // Closing text and steps of a repair as the pane shows them (the run scrolls the banner away).
  void ExpectRepairTexts(const std::string& shownBase) {
    const std::string screen = session.Tmux("capture-pane -p -S -60");
    for (const char* line :
         {"Action: Vorbereitung der Restauration.........ok\n", "        Anlegen der neuen Datendatei..........ok\n",
          "        Eintragen der Datensätze..............ok\n", "        Löschen der defekten Dateien..........ok\n",
          "        Neuanlage der Indexdatei..............ok\n", "        Neuanlage der Markierungsdatei........ok\n",
          "        Neuerstellung der Indexbezüge.........ok\n", "        Schließen der Dateien.................ok\n",
          "Auf Ihrem Datenträger befindet sich jetzt die Datei\n",
          "KELMO aus der Kartei. Nun sollte der Bestand bestmöglich\n", "restauriert sein.\n"})
      EXPECT_NE(screen.find(line), std::string::npos) << line << screen;
    EXPECT_NE(screen.find("\n" + shownBase + ".BAK, welche keine Bedeutung mehr hat.\n"), std::string::npos) << screen;
  }
};

TEST_F(VardunE2E, CardsOfAKilledTavrinComeBackAfterVardun) {
  ASSERT_TRUE(StartTavrin("", false));
  ASSERT_TRUE(EnterCardModule()) << session.Screen();
  // An empty database: the first card must be entered.
  ASSERT_TRUE(session.WaitForScreen("Es ist noch keine Adresse in der Datenbank enthalten!")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Bitte geben Sie den ersten Datensatz ein")) << session.Screen();
  session.Type("MEIER");
  session.Keys("Enter");
  session.Type("Meier");
  session.Keys("Escape");
  ASSERT_TRUE(session.WaitForScreen("Karten:     1, davon markiert:     0")) << session.Screen();
  int cards = 1;
  for (const char* code : {"SCHULZE", "ADAM"}) {
    session.Keys("F4");
    ASSERT_TRUE(WaitFor([&] { return session.Row(6).find("Zugriffscode....:  ") != std::string::npos; }))
        << session.Screen();
    session.Type(code);
    session.Keys("Enter");
    session.Type(std::string("Name ") + code);
    session.Keys("Escape");
    ASSERT_TRUE(session.WaitForScreen("Karten:     " + std::to_string(++cards))) << session.Screen();
  }
  session.Type("+");
  ASSERT_TRUE(session.WaitForScreen("davon markiert:     1")) << session.Screen();

  // Killed while the module is open: the headers and index pages on disk are those of the
  // moment the files were made.
  ASSERT_EQ(kill(TavrinPid(), SIGKILL), 0);
  ASSERT_TRUE(session.WaitForFile("exitcode"));
  const std::string stale = File("KELMO.DAT");
  EXPECT_EQ(File("KELMO.KDX"), Header(PageSize)) << "the card index never reached the disk";
  EXPECT_EQ(File("KELMO.TAG"), Header(PageSize));
  EXPECT_EQ(stale.substr(0, 512), Header(512));
  for (const std::string code : {"MEIER", "SCHULZE", "ADAM"})
    EXPECT_NE(stale.find(static_cast<char>(code.size()) + code), std::string::npos) << code;

  // Vardun takes the name in any case and with or without its extension.
  ASSERT_TRUE(StartVardun()) << session.Screen();
  ASSERT_TRUE(RepairWith("kelmo")) << session.Screen();
  EXPECT_EQ(ExitCode(), "EXIT=0\n");
  ExpectRepairTexts("KELMO");
  EXPECT_TRUE(File("KELMO.BAK") == stale);
  const std::string repaired = File("KELMO.DAT");
  ASSERT_EQ(repaired.size(), 4u * 512) << "the header and the three cards, no free slots";
  EXPECT_EQ(repaired.substr(0, 512), Header(512));
  EXPECT_EQ(RootKeys(File("KELMO.KDX")), (std::vector<std::string>{"ADAM", "MEIER", "SCHULZE"}));
  EXPECT_EQ(RootKeys(File("KELMO.TAG")), (std::vector<std::string>{"ADAM"}));

  ASSERT_TRUE(RestartTavrin("", false));
  ASSERT_TRUE(EnterCardModule()) << session.Screen();
  ASSERT_TRUE(session.WaitForScreen("Karten:     3, davon markiert:     1")) << session.Screen();
  EXPECT_NE(session.Row(6).find("Zugriffscode....: ADAM"), std::string::npos) << session.Screen();
  session.Keys("F10");
  ASSERT_TRUE(session.WaitForScreen("Aufsteigend sortierte Karteikarten-Liste")) << session.Screen();
  const std::string list = session.Screen();
  const std::size_t adam = list.find("│  * ADAM"), meier = list.find("│    MEIER"), schulze = list.find("│    SCHULZE");
  ASSERT_NE(adam, std::string::npos) << list;
  ASSERT_NE(meier, std::string::npos) << list;
  ASSERT_NE(schulze, std::string::npos) << list;
  EXPECT_LT(adam, meier);
  EXPECT_LT(meier, schulze);
}

TEST_F(VardunE2E, TheCountDownRunsAtColumn47AndGarbageSlotsAreDropped) {
  // 60000 slots: cards, freed slots, and rubbish that either fails or passes the copy test.
  std::string dat = Header(512);
  int copied = 0, marked = 0;
  for (int i = 1; i < 60000; ++i) {
    std::string slot;
    switch (i % 101) {
      case 7:   // freed, linked to the slot before
      case 8:   // freed, the end of the chain
        slot.assign(512, '\0');
        PutLe(slot, 0, i % 101 == 7 ? i - 1 : -1, 4);
        break;
      case 9: slot = CardSlot("\xFF" "GARBAGE"); break;
      case 10: slot = CardSlot("\x05" "GARBAGE"); break;
      case 11: slot = CardSlot("\x1F"); break;
      default: {
        char code[16];
        std::snprintf(code, sizeof code, "KARTE%06d", i);
        slot = CardSlot(code, i % 7 == 0);
        ++copied;
        marked += i % 7 == 0;
      }
    }
    dat += slot;
  }
  dat += CardSlot("\x1F" "X");           // code 31 with more after it is a card
  dat += CardSlot("\xA0" "lvarez", true);  // á
  copied += 2;
  marked += 1;
  WriteFile("KELMO.DAT", dat);

  ASSERT_TRUE(StartVardun()) << session.Screen();
  session.Type("KELMO.DAT");
  session.Keys("Enter");
  // The counter of copied slots counts down at column 47 in blinking light grey.
  const std::string label = "        Eintragen der Datensätze..............";
  std::vector<long> seen;
  for (int poll = 0; poll < 2000 && seen.size() < 2 && !std::filesystem::exists(session.dir() / "exitcode"); ++poll) {
    for (const std::vector<Cell>& row : ParseScreen(session.Tmux("capture-pane -p -e"))) {
      std::string text, digits;
      for (std::size_t column = 0; column < row.size() && column < 46; ++column) text += row[column].glyph;
      if (text != label) continue;
      bool blinkingGrey = true;
      for (std::size_t column = 46; column < row.size() && row[column].glyph != " "; ++column) {
        digits += row[column].glyph;
        blinkingGrey = blinkingGrey && row[column].blink && row[column].fg == 37;
      }
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      EXPECT_TRUE(blinkingGrey) << digits;
      if (seen.empty() || std::stol(digits) != seen.back()) seen.push_back(std::stol(digits));
    }
  }
  ASSERT_EQ(seen.size(), 2u) << "the count-down was not seen running";
  EXPECT_GT(seen[0], seen[1]);
  EXPECT_LT(seen[0], 60001);

  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_EQ(ExitCode(), "EXIT=0\n");
  ExpectRepairTexts("KELMO");
  // "ok" has taken the counter's place, in light grey.
  for (const std::vector<Cell>& row : ParseScreen(session.Tmux("capture-pane -p -e"))) {
    std::string text;
    for (const Cell& cell : row) text += cell.glyph;
    if (text.rfind(label, 0) != 0) continue;
    EXPECT_EQ(text.substr(label.size(), 2), "ok");
    EXPECT_FALSE(row[46].blink);
    EXPECT_FALSE(row[47].blink);
  }
  EXPECT_EQ(File("KELMO.DAT").size(), static_cast<std::size_t>(copied + 1) * 512);

  ASSERT_TRUE(RestartTavrin("", false));
  ASSERT_TRUE(EnterCardModule()) << session.Screen();
  char counts[64];
  std::snprintf(counts, sizeof counts, "Karten: %5d, davon markiert: %5d", copied, marked);
  ASSERT_TRUE(session.WaitForScreen(counts)) << counts << "\n" << session.Screen();
  // The smallest key is the one starting with code 31 (shown as ▼).
  EXPECT_NE(session.Row(6).find("Zugriffscode....: ▼X"), std::string::npos) << session.Screen();
}

TEST_F(VardunE2E, CtrlCAtTheNamePromptEndsWith255AndChangesNothing) {
  const std::string dat = Header(512) + CardSlot("MEIER");
  WriteFile("KELMO.DAT", dat);
  ASSERT_TRUE(StartVardun()) << session.Screen();
  session.Type("KELMO");
  session.Keys("C-c");
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_EQ(ExitCode(), "EXIT=255\n");
  EXPECT_TRUE(TerminalRestored()) << File("stty.txt");
  EXPECT_TRUE(File("KELMO.DAT") == dat);
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "KELMO.BAK"));
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "KELMO.KDX"));
}

// An index entry that names a slot beyond the data file: stepping onto it stops Tavrin with
// the box that sends the user to Vardun; the card module's clean-up closes the database
// first, so what was changed before reaches the disk. Vardun then rebuilds the index.
TEST_F(VardunE2E, ADamagedIndexStopsTavrinWithTheStorageErrorBoxAndVardunRepairsIt) {
  WriteFile("KELMO.DAT", Header(512) + CardSlot("ALBERS") + CardSlot("BECKER") + CardSlot("CRAMER"));
  WriteFile("KELMO.KDX", Header(PageSize, 1) + LeafPage({{1, "ALBERS"}, {2, "BECKER"}, {99, "CRAMER"}}));
  WriteFile("KELMO.TAG", Header(PageSize));

  ASSERT_TRUE(StartTavrin("", false));
  ASSERT_TRUE(EnterCardModule()) << session.Screen();
  ASSERT_TRUE(session.WaitForScreen("Karten:     3, davon markiert:     0")) << session.Screen();
  session.Type("+");   // ALBERS marked: a change that lives in the page cache until close
  ASSERT_TRUE(session.WaitForScreen("davon markiert:     1")) << session.Screen();
  session.Keys("C-NPage");
  ASSERT_TRUE(session.WaitForScreen("Zugriffscode....: BECKER")) << session.Screen();
  session.Keys("C-NPage");
  ASSERT_TRUE(session.WaitForScreen("Datenverwaltungsfehler : TAE! 100E!")) << session.Screen();
  const std::string box = session.Screen();
  for (const char* line : {"In der ausgewählten Kartei befindet sich ein Fehler, der die Integrität",
                           "der Datenstruktur durcheinandergebracht hat! In der Regel wurde ein",
                           "solcher Fehler durch ein früheres Ausschalten oder Resetten des Computers",
                           "während des Programmlaufes erzeugt. Versuchen Sie mit Hilfe des",
                           "\"Vardun\" Programmes die Daten wiederherzustellen.", " OK "})
    EXPECT_NE(box.find(line), std::string::npos) << line << "\n" << box;
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForScreen("Datenverwaltungs-Fehler. Programm wird angehalten!")) << session.Screen();
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "exitcode"));
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_EQ(ExitCode(), "EXIT=0\n");
  EXPECT_TRUE(TerminalRestored()) << File("stty.txt");
  EXPECT_EQ(RootKeys(File("KELMO.TAG")), (std::vector<std::string>{"ALBERS"})) << "the clean-up closed the database";

  ASSERT_TRUE(StartVardun()) << session.Screen();
  ASSERT_TRUE(RepairWith("KELMO")) << session.Screen();
  EXPECT_EQ(ExitCode(), "EXIT=0\n");
  EXPECT_EQ(RootKeys(File("KELMO.KDX")), (std::vector<std::string>{"ALBERS", "BECKER", "CRAMER"}));
  EXPECT_EQ(RootKeys(File("KELMO.TAG")), (std::vector<std::string>{"ALBERS"}));

  ASSERT_TRUE(RestartTavrin("", false));
  ASSERT_TRUE(EnterCardModule()) << session.Screen();
  ASSERT_TRUE(session.WaitForScreen("Karten:     3, davon markiert:     1")) << session.Screen();
  session.Keys("C-NPage");
  session.Keys("C-NPage");
  ASSERT_TRUE(session.WaitForScreen("Zugriffscode....: CRAMER")) << session.Screen();
  EXPECT_NE(session.Screen().find("Name............: Name CRAMER"), std::string::npos) << session.Screen();
}

// Codes without an explanation show only the small window and wait for any key. A data file
// of another record length is refused and left exactly as it was.
TEST_F(VardunE2E, AForeignDataFileShowsOnlyTheSmallWindowAndIsLeftAlone) {
  const std::string foreign = Header(256) + std::string(256, 'x');
  WriteFile("KELMO.DAT", foreign);
  ASSERT_TRUE(StartTavrin("", false));
  session.Keys("a");
  ASSERT_TRUE(session.WaitForScreen("1003: E!")) << session.Screen();
  const std::vector<std::vector<Cell>> screen = ParseScreen(session.Tmux("capture-pane -p -e"));
  auto text = [&](int row, int first, int last) {
    std::string out;
    const std::vector<Cell>& cells = screen.at(static_cast<std::size_t>(row - 1));
    for (int column = first; column <= last && column <= static_cast<int>(cells.size()); ++column)
      out += cells[static_cast<std::size_t>(column - 1)].glyph;
    return out;
  };
  // Columns 5 to 36, rows 13 to 16, single frame, title at the left, white on black.
  std::string rule;
  for (int i = 0; i < 25; ++i) rule += "─";
  EXPECT_EQ(text(13, 5, 36), "┌TA E!" + rule + "┐");
  EXPECT_EQ(text(15, 5, 36), "│ 1003: E!                     │");
  EXPECT_EQ(text(16, 5, 6), "└─");
  ASSERT_GT(screen.size(), 15u);
  ASSERT_GT(screen[14].size(), 6u);
  const Cell& digit = screen[14][6];
  EXPECT_EQ(digit.fg, 97);
  EXPECT_EQ(digit.bg, 40);
  EXPECT_EQ(session.Screen().find("Datenverwaltungsfehler : TAE!"), std::string::npos);

  session.Type("x");
  ASSERT_TRUE(session.WaitForScreen("Datenverwaltungs-Fehler. Programm wird angehalten!")) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitForFile("exitcode")) << session.Screen();
  EXPECT_EQ(ExitCode(), "EXIT=0\n");
  EXPECT_TRUE(TerminalRestored()) << File("stty.txt");
  EXPECT_TRUE(File("KELMO.DAT") == foreign);
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "KELMO.KDX"));
}

}  // namespace
}  // namespace e2e
