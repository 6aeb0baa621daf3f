/*
 * Checks the help viewer on a small help file written for each test, and the delivered help file
 * record by record. A topic is the run of records after its key record, and records before the
 * first key form topic 0, 0. Key records are stored plain and the others scrambled, so a reader
 * has to test for a key before unscrambling. The viewer returns only when closed, so its window is
 * examined in screen copies taken while it waits for input.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "../support/scratch_directory.h"
#include "picker_fixture.h"
#include "ui/help_file.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;
namespace help = ui::help;

// Two digits give every line the same 8 columns and keep a search for one line from matching
// another, as "Zeile 1" would match "Zeile 12".
std::string Numbered(int i) { return std::string("Zeile ") + (i < 10 ? "0" : "") + std::to_string(i); }

class HelpViewerTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    file_ = (dir_ / "TEST.HLP").string();

    // Topic 1, 1 is shorter than the window's 11 lines and topic 1, 2 longer, with a second title
    // after its fifth line. The key 99, 9 carries extra text behind its five characters and ends
    // the file, so it has no lines.
    std::vector<std::string> texts = {"Vorwort zur Hilfe", "* 1 1", ".Editieren", "Zeile A", "Zeile B", "Zeile C",
                                      "* 1 2"};
    for (int i = 1; i <= 30; ++i) {
      texts.push_back(Numbered(i));
      if (i == 5) texts.push_back(".Neuer Titel");
    }
    texts.push_back("*99 9 zuletzt");
    Write(texts);
    ui::SetHelpFileName(file_);
  }

  // Replaces the whole file; the stream closes on return, so the viewer can read it at once.
  void Write(const std::vector<std::string>& texts, std::string_view tail = {}) {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    for (const std::string& text : texts) {
      help::Record record = help::MakeRecord(text);
      // Scramble undoes itself: the check of the delivered file calls the same function to read
      // the text.
      if (!help::IsKeyRecord(text)) help::Scramble(record);
      out.write(reinterpret_cast<const char*>(record.data()), help::RecordSize);
    }
    out << tail;
  }

  // Must stay declared before dir_, which is initialised from it. Unlike in the file box tests it
  // can be a plain member, as the current directory is left alone.
  test_support::ScratchDirectory scratch_{"help", test_support::ScratchDirectory::Mode::Stay};
  const fs::path dir_ = scratch_.path();
  std::string file_;
};

TEST_F(HelpViewerTest, ShortTopicFillsTheWindowWithBlankLines) {
  ScreenWhileWaiting seen;
  // Three lines fit into the window, so Down has nothing to scroll and Enter closes.
  Key(keys::Down);
  Key(keys::Enter);
  ui::ShowHelpTopic(1, 1);
  ASSERT_TRUE(seen.taken());
  // 50 x 11 inside, centred: frame 14,7 .. 65,19, in the help colours.
  EXPECT_EQ(seen.cell(14, 7).ch, 0xDA);
  EXPECT_EQ(seen.cell(65, 19).ch, 0xD9);
  EXPECT_EQ(seen.cell(15, 8).attr, platform::MakeAttr(15, 1));
  EXPECT_EQ(seen.row(7, 34, 44), " Editieren ");
  EXPECT_EQ(seen.row(8, 15, 64), platform::PadRight("Zeile A", 50));
  EXPECT_EQ(seen.row(10, 15, 64), platform::PadRight("Zeile C", 50));
  for (int row = 11; row <= 18; ++row) EXPECT_EQ(seen.row(row, 15, 64), std::string(50, ' ')) << row;
  // No arrow marks; the F1 mark on the bottom line.
  EXPECT_EQ(seen.row(7, 62, 64), "\xC4\xC4\xC4");
  EXPECT_EQ(seen.row(19, 62, 64), "\xC4\xC4\xC4");
  EXPECT_EQ(seen.row(19, 15, 18), "\xB4" "F1\xC3");
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  EXPECT_EQ(Row(8), std::string(80, ' '));
}

TEST_F(HelpViewerTest, LongTopicScrollsAndItsLaterTitleWins) {
  ScreenWhileWaiting start;
  ScreenWhenShown atEnd(Numbered(30));
  ScreenWhenShown pagedUp(Numbered(19));
  Key(keys::End);
  Key(keys::PgUp);
  Key(keys::Escape);
  ui::ShowHelpTopic(1, 2);
  ASSERT_TRUE(start.taken() && atEnd.taken() && pagedUp.taken());
  // The title record took no line.
  EXPECT_EQ(start.row(8, 15, 22), Numbered(1));
  EXPECT_EQ(start.row(13, 15, 22), Numbered(6));
  EXPECT_NE(start.row(7).find(" Neuer Titel "), std::string::npos);
  EXPECT_EQ(start.row(7, 62, 64), "\xC4\xC4\xC4");
  EXPECT_EQ(start.row(19, 62, 64), "\xB4\x19\xC3");
  // End: lines 20 to 30, the up mark only.
  EXPECT_EQ(atEnd.row(8, 15, 22), Numbered(20));
  EXPECT_EQ(atEnd.row(18, 15, 22), Numbered(30));
  EXPECT_EQ(atEnd.row(7, 62, 64), "\xB4\x18\xC3");
  EXPECT_EQ(atEnd.row(19, 62, 64), "\xC4\xC4\xC4");
  // PgUp from there: lines 9 to 19.
  EXPECT_EQ(pagedUp.row(8, 15, 22), Numbered(9));
  EXPECT_EQ(pagedUp.row(18, 15, 22), Numbered(19));
}

TEST_F(HelpViewerTest, GroupZeroItemZeroIsWhatStandsBeforeTheFirstKey) {
  ScreenWhileWaiting seen;
  Key(keys::Escape);
  ui::ShowHelpTopic(0, 0);
  EXPECT_EQ(seen.row(8, 15, 31), "Vorwort zur Hilfe");
  EXPECT_EQ(seen.row(9, 15, 64), std::string(50, ' '));
}

TEST_F(HelpViewerTest, MissingTopicsAndFileAreReported) {
  struct Case {
    int group, item;
    const char* message;
  };
  // One message covers numbers too large for the two places a key gives each, a key with no lines
  // after it and a key that is not in the file. Enter closes the message so that the next case
  // starts with no window open.
  for (const Case& c : {Case{100, 1, "Es ist kein Hilfetext definiert!"},
                        Case{1, 100, "Es ist kein Hilfetext definiert!"},
                        Case{99, 9, "Es ist kein Hilfetext definiert!"},  // its key is the last record
                        Case{7, 7, "Es ist kein Hilfetext definiert!"}}) {
    ScreenWhenShown message(c.message);
    Key(keys::Enter);
    ui::ShowHelpTopic(c.group, c.item);
    EXPECT_TRUE(message.taken()) << c.group << "/" << c.item;
    EXPECT_EQ(platform::OpenWindowCount(), 0);
  }
  ui::SetHelpFileName((dir_ / "FEHLT.HLP").string());
  ScreenWhenShown missing("Hilfedatei kann nicht gefunden werden!");
  Key(keys::Enter);
  ui::ShowHelpTopic(1, 1);
  EXPECT_TRUE(missing.taken());
}

TEST_F(HelpViewerTest, DamagedRecordsAreReadWithinTheirBounds) {
  // A length byte beyond the record, and a cut-off last record.
  std::string bogus = std::string(1, '\xFF') + std::string(50, 'x');
  {
    // The inner block closes the stream, so everything is on disk before the viewer opens the
    // file.
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    help::Record key = help::MakeRecord("* 3 3");
    out.write(reinterpret_cast<const char*>(key.data()), help::RecordSize);
    // The last record claims 5 characters but ends after 3; it must not appear, so the second line
    // stays blank. The literal is split because "abc" would continue the hex escape.
    out << bogus << "\x05" "abc";
  }
  ScreenWhileWaiting seen;
  Key(keys::Escape);
  ui::ShowHelpTopic(3, 3);
  ASSERT_TRUE(seen.taken());
  // The expected line is worked out with the viewer's own helpers: a length of 255 is cut to the
  // 50 characters the record holds.
  help::Record damaged;
  std::copy(bogus.begin(), bogus.end(), damaged.begin());
  help::Scramble(damaged);
  EXPECT_EQ(seen.row(8, 15, 64), help::RecordText(damaged));
  EXPECT_EQ(seen.row(9, 15, 64), std::string(50, ' '));
}

TEST_F(HelpViewerTest, FiftyRowScreenCentresTheWindow) {
  // The window is 13 rows high, so on 50 rows it starts at (50 - 13) / 2 + 1 = 19; on 25 rows the
  // same sum gives 7.
  Fresh(50);
  FreshPickers();
  ui::SetHelpFileName(file_);
  ScreenWhileWaiting seen;
  Key(keys::Escape);
  ui::ShowHelpTopic(1, 1);
  EXPECT_EQ(seen.cell(14, 19).ch, 0xDA);
  EXPECT_EQ(seen.cell(65, 31).ch, 0xD9);
  EXPECT_EQ(seen.row(31, 15, 18), "\xB4" "F1\xC3");
}

TEST_F(HelpViewerTest, F1ShowsTheHelpOnHelp) {
  // The test file has no such text, so this help cannot come from it.
  ScreenWhenShown onHelp("Hilfe zur Hilfe");
  Key(keys::F1);
  Key(keys::Enter);
  ui::ShowHelpTopic(1, 1);
  ASSERT_TRUE(onHelp.taken());
  EXPECT_NE(onHelp.rowOf("\x11\xD9, ESC: Anzeige des Hilfetextes beenden"), 0);
}

// The delivered help file has a topic, with a title, for every menu and item the program
// hands to the viewer.
TEST(DeliveredHelpFile, CoversEveryMenuItem) {
  std::string path = std::string(TAVRIN_DATA_DIR) + "/TAVRIN.HLP";
  std::ifstream in(path, std::ios::binary);
  if (!in) GTEST_SKIP() << "not built: " << path;
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(contents.size() % help::RecordSize, 0u);

  std::set<std::string> keys;
  std::set<std::string> titled;
  std::map<std::string, int> titles;   // a text line read as a title would make a second one
  // Topic 0, 0 has no key record of its own; it is simply what is current until the first key is
  // met.
  std::string current = help::TopicKey(0, 0);
  int preface = 0;
  for (std::size_t at = 0; at < contents.size(); at += help::RecordSize) {
    help::Record record;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(contents.data()) + at, help::RecordSize, record.begin());
    std::string raw = help::RecordText(record);
    if (help::IsKeyRecord(raw)) {
      // Only the first five characters are the key, as in "*99 9 zuletzt"; anything behind them is
      // ignored. The insert below fails on a key that occurs twice.
      current = raw.substr(0, 5);
      EXPECT_TRUE(keys.insert(current).second) << current;
      continue;
    }
    help::Scramble(record);
    std::string text = help::RecordText(record);
    if (help::IsTitleRecord(text)) {
      titled.insert(current);
      ++titles[current];
    }
    if (current == help::TopicKey(0, 0)) ++preface;
  }
  EXPECT_GT(preface, 0);
  // Each pair is a group and its number of items, counted from 1: {6, 1} asks for topic 6, 1
  // alone.
  const std::pair<int, int> menus[] = {{1, 16}, {2, 16}, {3, 7}, {4, 8}, {5, 9}, {6, 1},
                                       {10, 5}, {11, 7}, {12, 9}, {13, 9}, {14, 8}};
  for (auto [group, items] : menus)
    for (int item = 1; item <= items; ++item) {
      std::string key = help::TopicKey(group, item);
      EXPECT_TRUE(keys.count(key)) << key;
      EXPECT_TRUE(titled.count(key)) << key;
    }
  // Stands outside the menu list, and only its key is required, not a title.
  EXPECT_TRUE(keys.count(help::TopicKey(88, 88)));
  for (const auto& [key, count] : titles) EXPECT_EQ(count, 1) << key;
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(HelpViewerTest, MouseOnTheMarksScrollsAndTheCloseMarkCloses) {
  Fresh(25, true);
  FreshPickers();
  ui::SetHelpFileName(file_);
  ScreenWhenShown scrolled(Numbered(12));
  term().pushMouse(63, 19, true, false);  // the down mark
  term().pushMouse(63, 19, false, false);
  term().pushMouse(16, 7, true, false);   // the close mark
  term().pushMouse(16, 7, false, false);
  ui::ShowHelpTopic(1, 2);
  ASSERT_TRUE(scrolled.taken());
  EXPECT_EQ(scrolled.row(8, 15, 22), Numbered(2));
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

}  // namespace
}  // namespace ui_test
