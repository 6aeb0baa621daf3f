// The console side of Vardun in-process: colours, the count-down at column 47, notices.

#include <gtest/gtest.h>

#include <string>

#include "platform/cell_screen.h"
#include "restore/console_screen.h"
#include "restore/console_writer.h"
#include "restore/restore_procedure.h"
#include "restore_fixture.h"

namespace restore_test {
namespace {

using restore::ConsoleWriter;

// The low four bits are the text colour, the next three the background, the top bit blinking. DOS
// and SGR number red and blue the other way round: 0x1E is yellow (93) on DOS blue 1, which
// becomes 44, and red 4 becomes 31. A black background adds nothing, and the leading 0 clears what
// was set before.
TEST(ConsoleColours, DosAttributesBecomeSgrSequences) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  for (const Case& c : {Case{restore::White, "\x1b[0;97m"}, Case{restore::BlinkingWhite, "\x1b[0;5;97m"},
                       Case{restore::LightGrey, "\x1b[0;37m"},
                       Case{restore::BlinkingLightGrey, "\x1b[0;5;37m"},
                       Case{0x1E, "\x1b[0;93;44m"}, Case{0x04, "\x1b[0;31m"}}) {
    // The cast prints the attribute as a number; a std::uint8_t would be streamed as a character.
    EXPECT_EQ(restore::SgrFor(c.attr), c.sgr) << int(c.attr);
  }
}

// Collects the UTF-8 output of a writer. The callback holds `this`, so an object must stay where
// it was built, and `text` is declared first so that it exists before the writer.
struct Captured {
  std::string text;
  ConsoleWriter writer;
  explicit Captured(bool ansi)
      : writer([this](std::string_view utf8) { text.append(utf8); }, ansi) {}
};

TEST(ConsoleWriterTest, PlainConsoleLeavesOutCountersAndCompletesTheLine) {
  Captured out(false);
  out.writer.write("        Eintragen der Datens\x84tze..............");
  out.writer.setColour(restore::BlinkingLightGrey);
  out.writer.gotoColumn(47);
  out.writer.writeCounter(12, 47);
  out.writer.setColour(restore::LightGrey);
  // The line already stands there up to the dots, and without ANSI it can't be overwritten, so
  // only "ok" is added. Colours, column and counter leave no trace, and \x84 comes out as "ä".
  out.writer.rewriteLine("        Eintragen der Datens\x84tze..............ok");
  out.writer.writeLine();
  EXPECT_EQ(out.text, "        Eintragen der Datensätze..............ok\n");
}

TEST(ConsoleWriterTest, NoticeBreaksIntoTheLineAndWritesItAgain) {
  for (const bool ansi : {false, true}) {
    Captured out(ansi);
    out.writer.write("Bitte:");
    out.writer.setColour(restore::BlinkingLightGrey);
    out.writer.write("7");
    // The notice starts on a new line in light grey. Afterwards "Bitte:7" is repeated with the
    // blinking colour before the 7, so the "!" continues as if nothing had happened.
    out.writer.interject({"Eins", "Zwei"});
    out.writer.write("!");
    out.writer.flush();
    if (ansi) {
      EXPECT_EQ(out.text, "Bitte:\x1b[0;5;37m7\n\x1b[0;37mEins\nZwei\nBitte:\x1b[0;5;37m7!");
    } else {
      EXPECT_EQ(out.text, "Bitte:7\nEins\nZwei\nBitte:7!");
    }
  }
}

class AnsiRunTest : public RestoreTest {};

TEST_F(AnsiRunTest, CountersRunDownAtColumn47AndOkOverwritesThem) {
  WriteFile("KELMO.DAT", DataFileBytes({CardSlot({"MEIER", true}), FreeSlot(4),
                                        CardSlot({"ALBERS", false}), FreeSlot(-1),
                                        CardSlot({"ZANDER", true})},
                                       2, 2));
  Captured out(true);
  const int code = restore::RunRestore(out.writer, [&] { return std::optional<std::string>(Path("KELMO")); });
  EXPECT_EQ(code, 0);
  const std::string grey = "\x1b[0;37m", blinking = "\x1b[0;5;37m";
  // After each number the cursor returns to column 47, so the next one overwrites it; the blank
  // wipes the second digit when 10 becomes 9.
  auto counter = [](int n) { return std::to_string(n) + " \x1b[47G"; };
  // Slots 1, 3 and 5 of slots 0 to 5 are cards: last - i is 4, 2 and 0.
  const std::string copy = "        Eintragen der Datensätze.............." + blinking + "\x1b[47G" +
                           counter(4) + counter(2) + counter(0) + grey +
                           "\r        Eintragen der Datensätze..............ok\n";
  EXPECT_NE(out.text.find(copy), std::string::npos) << out.text;
  // This step counts the three cards, 2, 1, 0, whereas the copying step counts slots and skips the
  // free ones.
  const std::string keys = "        Neuerstellung der Indexbezüge........." + blinking + "\x1b[47G" +
                           counter(2) + counter(1) + counter(0) + grey +
                           "\r        Neuerstellung der Indexbezüge.........ok\n";
  EXPECT_NE(out.text.find(keys), std::string::npos) << out.text;
  // Banner in white, "ACHTUNG:" blinking, the rest light grey; the terminal's colours at the end.
  EXPECT_EQ(out.text.rfind("\n\x1b[0;97mVardun 1.02", 0), 0u);
  EXPECT_NE(out.text.find("\n\x1b[0;5;97mACHTUNG:\n\x1b[0;37mDieses Programm"), std::string::npos);
  EXPECT_EQ(out.text.substr(out.text.size() - 4), "\x1b[0m");
}

}  // namespace
}  // namespace restore_test

namespace restore_test {
namespace {

TEST(ConsoleScreenTest, MirrorKeepsTheDialogueInTheCellScreen) {
  platform::Screen().setRows(25);
  platform::Screen().clear();
  // Declared before the writer that keeps a pointer to it, so it is destroyed after it.
  restore::ConsoleScreen screen;
  Captured out(false);
  out.writer.mirrorTo(&screen);
  for (int i = 1; i <= 30; ++i) out.writer.writeLine("Zeile " + std::to_string(i));
  out.writer.write("        Eintragen der Datens\x84tze..............");
  out.writer.setColour(restore::BlinkingLightGrey);
  out.writer.gotoColumn(47);
  out.writer.writeCounter(10, 47);
  // The mirror shows counters even though the plain text output leaves them out. Going from 10 to
  // 9 must not leave the old 0 behind.
  out.writer.writeCounter(9, 47);
  EXPECT_EQ(platform::Screen().rowText(25, 47, 50), "9   ");
  // attrAt takes the column first, rowText the row first.
  EXPECT_EQ(platform::Screen().attrAt(47, 25), restore::BlinkingLightGrey);
  out.writer.setColour(restore::LightGrey);
  out.writer.rewriteLine("        Eintragen der Datens\x84tze..............ok");
  // Lines 1 to 6 scrolled off; the step line is the last row.
  EXPECT_EQ(platform::Screen().rowText(1, 1, 8), "Zeile 7 ");
  EXPECT_EQ(platform::Screen().rowText(24, 1, 9), "Zeile 30 ");
  EXPECT_EQ(platform::Screen().rowText(25, 1, 50), "        Eintragen der Datens\x84tze..............ok  ");
  EXPECT_EQ(platform::Screen().attrAt(47, 25), restore::LightGrey);
  // The text with its dots fills columns 1 to 46 and "ok" takes 47 and 48, so the cursor ends at
  // 49.
  EXPECT_EQ(platform::Screen().cursorColumn(), 49);
}

}  // namespace
}  // namespace restore_test
