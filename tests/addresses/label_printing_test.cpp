#include <gtest/gtest.h>

#include <array>
#include <string>

#include "addresses/label_printing.h"
#include "card_print_fixture.h"

namespace card_print_test {
namespace {

using addresses::LabelLines;
using Lines = std::array<std::string, addresses::LabelLineCount>;

TEST(LabelLinesTest, LinesFollowTheCard) {
  struct Case {
    CardFields card;
    Lines lines;
  } cases[] = {
      // The name line is the first used one: no "z.H.".
      {{"A", "Meier", "Hans", "", "", "Weg 1", "12345 Ort"},
       {"", "    Hans Meier", "    Weg 1", "", "    12345 Ort", "", "", ""}},
      {{"B", "Meier", "Hans", "Firma GmbH", "", "Weg 1", "12345 Ort"},
       {"", "    Firma GmbH", "    z.H. Hans Meier", "    Weg 1", "", "    12345 Ort", "", ""}},
      {{"C", "Meier", "Hans", "", "Abteilung 3", "Weg 1", "12345 Ort"},
       {"", "    Abteilung 3", "    z.H. Hans Meier", "    Weg 1", "", "    12345 Ort", "", ""}},
      // Without a first name there is no name line; the street is always there.
      {{"D", "Meier", "", "Firma GmbH", "Abteilung 3", "", "12345 Ort"},
       {"", "    Firma GmbH", "    Abteilung 3", "    ", "", "    12345 Ort", "", ""}},
      {{"E", "Meier", "Hans", "Firma GmbH", "Abteilung 3", "Weg 1", "12345 Ort"},
       {"", "    Firma GmbH", "    Abteilung 3", "    z.H. Hans Meier", "    Weg 1", "", "    12345 Ort", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(LabelLines(MakeCard(c.card)), c.lines) << c.card.code;
}

class LabelPrintingTest : public CardPrintTest {};

// Nine lines per label, each cut to 31 characters, the blanks behind the text left out.
std::string PrintedLabel(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Line(addresses::TrimRight(line.substr(0, addresses::LabelWidth)));
  return bytes + Line("");
}

TEST_F(LabelPrintingTest, LabelsForTheMarkedCards) {
  const CardFields first{"A", "Meier", "Hans", "Ingenieurb\x81ro Meier und S\x94hne GmbH & Co.", "", "Weg 1", "12345 Ort", true};
  const CardFields second{"B", "Schulz", "", "", "", "Platz 2", "54321 Dorf"};
  const CardFields third{"C", "Weber", "Eva", "", "", "Gasse 3", "11111 Stadt", true};
  AddCard(first);
  AddCard(second);
  AddCard(third);
  MakeCurrent("B");

  addresses::RunCardPrintMenuItem(7);

  EXPECT_EQ(Printed(), PrintedLabel(LabelLines(MakeCard(first))) + PrintedLabel(LabelLines(MakeCard(third))));
  EXPECT_EQ(Printed().substr(0, 36), " \r\n    Ingenieurb\x81ro Meier und S\x94h\r\n");
  EXPECT_EQ(platform::Screen().rowText(25), ui::TheInfoLine().Fitted("Drucke Etikett Nr. 2"));
  EXPECT_EQ(addresses::CardModule().current.AccessCode.view(), "B");
  // The label window is gone again.
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

TEST_F(LabelPrintingTest, InteractiveLabelIsEditedAndPrintedAfterEveryJa) {
  AddCard({"A", "Meier", "Hans", "Firma GmbH", "", "Weg 1", "12345 Ort"});
  MakeCurrent("A");
  // Type into line 1, end the editing, then Ja, Ja, Escape.
  GiveKeys({'X', 10, platform::keys::Enter, platform::keys::Enter, platform::keys::Escape});

  addresses::RunCardPrintMenuItem(2);

  Lines edited = LabelLines(MakeCard({"A", "Meier", "Hans", "Firma GmbH", "", "Weg 1", "12345 Ort"}));
  edited[0] = "X";
  EXPECT_EQ(Printed(), PrintedLabel(edited) + PrintedLabel(edited));

  ASSERT_GE(screens.size(), 3u);
  // The window from column 10, row 10 to column 42, row 19, the lines inside it.
  EXPECT_EQ(SeenRow(0, 10, 10, 10), "\xDA");
  EXPECT_NE(SeenRow(0, 10, 10, 42).find("Adressen-Etikett"), std::string::npos);
  EXPECT_EQ(SeenRow(0, 19, 42, 42), "\xD9");
  EXPECT_EQ(SeenRow(0, 12, 11, 41), "    Firma GmbH                 ");
  EXPECT_EQ(SeenRow(0, 13, 11, 41), "    z.H. Hans Meier            ");
  const std::uint8_t dialogAttr = platform::MakeAttr(ui::Colours().dialogForeground, ui::Colours().dialogBackground);
  EXPECT_EQ(screens[0].cells[11][10].attr, dialogAttr);
  EXPECT_EQ(SeenRow(2, 11, 11, 12), "X ");
  EXPECT_TRUE(SeenAnywhere("Etikett drucken"));

  // The edit stays out of the card.
  cardfile::CardRecord stored{};
  ASSERT_TRUE(addresses::ExactLookup(stored, "A"));
  EXPECT_EQ(addresses::LabelLines(stored)[0], "");
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

}  // namespace
}  // namespace card_print_test
