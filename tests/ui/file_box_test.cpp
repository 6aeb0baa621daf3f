/*
 * Runs the file selection box against a scratch directory with known names and checks its listing,
 * quick search, directory and drive changes, messages and mouse handling. The fixture makes that
 * directory the current one, queues the keys and calls ui::FileBox, which returns the chosen name
 * or ui::EscMarker(). Choosing a directory entry changes the current directory of the whole
 * process, so the fixture has to leave the scratch directory again. The layout and the drive
 * permission are shared settings that last from one call to the next.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "../support/scratch_directory.h"
#include "picker_fixture.h"
#include "platform/files.h"
#include "platform/heap.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

// Longer than the 12 characters an entry can show, so the list shortens it while search and result
// use the full name.
const std::string LongName = "a_very_long_document_name.txt";

class FileBoxTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // Entered only after the pickers have taken the start directory.
    scratch_.emplace("filebox");
    dir_ = scratch_->path();
    previous_ = scratch_->previous();
    fs::create_directory(dir_ / "archiv");
    for (const char* name : {"brief.txt", "Zeugnis.TXT", "\xC3\xA4rger.txt", "notes.doc"}) Touch(dir_ / name);
    Touch(dir_ / LongName);
  }
  // Undoes SetUp in reverse: the scratch directory goes before the picker state it was entered
  // after.
  void TearDown() override {
    scratch_.reset();
    PickerTest::TearDown();
  }

  static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

  // The flag is true for printable ASCII and for 132, the code page 437 "ä", so these are queued
  // as typed characters and all other codes as plain keys.
  std::string Box(const std::vector<std::uint8_t>& keyCodes, std::string_view mask = "*.TXT") {
    for (std::uint8_t k : keyCodes) term().pushKey(k, (k >= 32 && k < 127) || k == 132);
    return ui::FileBox(mask);
  }

  // Optional because creating it changes the current directory; a plain member would do so before
  // SetUp had run.
  std::optional<test_support::ScratchDirectory> scratch_;
  fs::path dir_, previous_;
};

TEST_F(FileBoxTest, DirectoriesFirstThenFilesSortedByCapitals) {
  ScreenWhileWaiting seen;
  EXPECT_EQ(Box({keys::Escape}), ui::EscMarker());
  ASSERT_TRUE(seen.taken());
  // Wide layout 10,8 .. 68,18; entries at columns 11, 25, 39, 53.
  EXPECT_EQ(seen.cell(10, 8).ch, 0xDA);
  EXPECT_EQ(seen.row(8, 11, 14), "\xB4\xFE\xC3\xC4");
  EXPECT_EQ(seen.row(8, 15, 14 + static_cast<int>(platform::CurrentDirectory().size())),
            platform::CurrentDirectory());
  // Four entries of 14 columns each fill 11 to 66. The marks \x10 and \x11 enclose the selected
  // entry, which is the first one on opening.
  EXPECT_EQ(seen.row(9, 11, 66),
            "\x10/.          \x11"
            " /..          "
            " /archiv      "
            " a_very_~.txt ");
  EXPECT_EQ(seen.cell(11, 9).attr, WhiteOnBlack);
  EXPECT_EQ(seen.cell(25, 9).attr, WhiteOnCyan);
  // notes.doc does not match; the umlaut sorts behind Z as in code page 437.
  EXPECT_EQ(seen.row(10, 11, 66),
            " brief.txt    "
            " Zeugnis.TXT  "
            " \x84rger.txt    "
            "              ");
  // Brackets around 12 places for the quick search, with the cursor in the first.
  EXPECT_EQ(seen.row(18, 54, 67), "[_           ]");
  EXPECT_EQ(seen.cell(55, 18).attr, BlackOnGrey);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

struct SearchCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  std::string result;
  int beeps;
};

class FileBoxSearchTest : public FileBoxTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FileBoxSearchTest, QuickSearch) {
  EXPECT_EQ(Box(GetParam().keys), GetParam().result);
  EXPECT_EQ(term().beeps(), GetParam().beeps);
}

// Letters are compared without case against full file names, never directories: "A" finds the long
// name, and "AR" beeps although archiv exists. A letter without a match is dropped, so B, Q, R
// searches for "BR" after one beep. The buffer holds 12 letters: "A_VERY_LONG_" fits, and the D
// beeps though the name goes on with it. Left empties the buffer, otherwise "ZB" would beep.
// Entries run row by row, so Down from "." skips four to brief.txt and Right reaches Zeugnis.TXT.
INSTANTIATE_TEST_SUITE_P(
    Keys, FileBoxSearchTest,
    ::testing::Values(
        SearchCase{"TwoLettersInAnyCase", {'z', 'E', keys::Enter}, "Zeugnis.TXT", 0},
        SearchCase{"UmlautKey", {132, keys::Enter}, "\x84rger.txt", 0},
        SearchCase{"LongNameIsReturnedInFull", {'A', '_', 'V', keys::Enter}, LongName, 0},
        SearchCase{"NoMatchBeepsAndDropsTheLetter", {'B', 'Q', 'R', keys::Enter}, "brief.txt", 1},
        SearchCase{"ThirteenthLetterBeeps",
                   {'A', '_', 'V', 'E', 'R', 'Y', '_', 'L', 'O', 'N', 'G', '_', 'D', keys::Enter}, LongName, 1},
        SearchCase{"OtherKeyEmptiesTheBuffer", {'Z', keys::Left, 'B', keys::Enter}, "brief.txt", 0},
        SearchCase{"DirectoriesNeverMatch", {'A', 'R', keys::Enter}, LongName, 1},
        SearchCase{"CursorKeysWalkTheColumns", {keys::Down, keys::Right, keys::Enter}, "Zeugnis.TXT", 0},
        SearchCase{"EndGoesToTheLastEntry", {keys::End, keys::Enter}, "\x84rger.txt", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileBoxTest, ChosenUmlautNameOpensTheFile) {
  std::string name = Box({132, keys::Enter});
  // The box returns the name in code page 437 while the disk holds the UTF-8 bytes C3 A4, so the
  // file is found only if the platform layer converts it back.
  EXPECT_TRUE(platform::FileExists(name));
}

TEST_F(FileBoxTest, DirectoryEntriesChangeTheDirectory) {
  // Into archiv and out again through "..", then choose a file.
  EXPECT_EQ(Box({keys::Right, keys::Right, keys::Enter, keys::Right, keys::Enter, 'B', keys::Enter}), "brief.txt");
  EXPECT_EQ(fs::current_path(), fs::canonical(dir_));
  // Escape gives up the choice but not the directory change made before it.
  Box({keys::Right, keys::Right, keys::Enter, keys::Escape});
  EXPECT_EQ(fs::current_path(), fs::canonical(dir_ / "archiv"));
}

TEST_F(FileBoxTest, DotGoesToTheRoot) {
  EXPECT_EQ(Box({keys::Enter, keys::Escape}), ui::EscMarker());
  EXPECT_EQ(platform::CurrentDirectory(), "/");
  // The start directory is the one that was current before the fixture entered its scratch
  // directory.
  ui::ReturnToStartDirectory();
  EXPECT_EQ(fs::current_path(), previous_);
}

TEST_F(FileBoxTest, TabSwitchesToTheTallLayoutForTheNextCall) {
  Box({keys::Tab, keys::Escape});
  EXPECT_TRUE(ui::FileBoxes().tallLayout);
  ScreenWhileWaiting seen;
  Box({keys::Escape});
  EXPECT_EQ(seen.cell(30, 3).ch, 0xDA);
  EXPECT_EQ(seen.cell(45, 23).ch, 0xD9);
  EXPECT_EQ(seen.row(4, 31, 44), "\x10/.          \x11");
  EXPECT_EQ(seen.row(5, 31, 44), " /..          ");
}

TEST_F(FileBoxTest, PagingInTheTallLayout) {
  fs::path many = dir_ / "archiv";
  // The leading zero makes the sort by name follow the numbers; with "." and ".." in front, entry
  // k is file k - 2.
  for (int i = 1; i <= 30; ++i) Touch(many / ("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt"));
  fs::current_path(many);
  ui::FileBoxes().tallLayout = true;
  // 32 entries, 19 rows: PgDn from the first passes n - 19 and acts as End (top 14).
  ScreenWhenShown end("\x10" "f30.txt");
  EXPECT_EQ(Box({keys::PgDn, keys::Escape}), ui::EscMarker());
  ASSERT_TRUE(end.taken());
  EXPECT_EQ(end.row(4, 31, 44), " f12.txt      ");
  EXPECT_EQ(end.row(22, 31, 44), "\x10" "f30.txt     \x11");
  // PgUp from the end: cursor 13, top (13 + 1) div 1 = 14, brought back to show the cursor.
  ScreenWhenShown up("\x10" "f11.txt");
  EXPECT_EQ(Box({keys::End, keys::PgUp, keys::Enter}), "f11.txt");
  ASSERT_TRUE(up.taken());
  EXPECT_EQ(up.row(4, 31, 44), "\x10" "f11.txt     \x11");
}

TEST_F(FileBoxTest, DriveChangeOnlyWhenAllowed) {
  EXPECT_EQ(Box({keys::CtrlA, keys::Escape}), ui::EscMarker());
  EXPECT_EQ(term().beeps(), 0);

  ui::AllowDriveChange() = true;
  ScreenWhenShown message("Laufwerk A:");
  // The message box empties the keyboard buffer afterwards; the box then ends idle.
  EXPECT_EQ(Box({keys::CtrlA, keys::Enter}), ui::EscMarker());
  ASSERT_TRUE(message.taken());
  EXPECT_NE(message.rowOf("Das ausgew\x84hlte Laufwerk A: ist nicht bereit!"), 0);
  EXPECT_EQ(term().beeps(), 1);
  EXPECT_EQ(fs::current_path(), fs::canonical(dir_));

  // D: lies beyond the last drive and is ignored; C: is the root of the one tree.
  EXPECT_EQ(Box({keys::CtrlD, keys::CtrlC, keys::Escape}), ui::EscMarker());
  EXPECT_EQ(platform::CurrentDirectory(), "/");
  // The count is still the one beep from A:, so neither D: nor C: added another.
  EXPECT_EQ(term().beeps(), 1);
}

TEST_F(FileBoxTest, HelpBoxJoinsItsLinesToTheFrameAndNamesTheDriveKeysOnlyWhenAllowed) {
  ScreenWhenShown help("Hilfe zur Dateiauswahlbox");
  Box({keys::F1, keys::Enter, keys::Escape});
  ASSERT_TRUE(help.taken());
  EXPECT_EQ(help.rowOf("Strg+Lw"), 0);
  int separator = help.rowOf("Hilfe zur Dateiauswahlbox") + 1;
  EXPECT_EQ(help.row(separator, 20, 59), std::string(40, '\xC4'));
  EXPECT_EQ(help.row(separator, 18, 19), "\xC3\xC4");
  EXPECT_EQ(help.row(separator, 60, 61), "\xC4\xB4");
  EXPECT_EQ(help.cell(19, separator).attr, platform::MakeAttr(15, 1));  // the help colours

  ui::AllowDriveChange() = true;
  ScreenWhenShown withDrive("Hilfe zur Dateiauswahlbox");
  Box({keys::F1, keys::Enter, keys::Escape});
  EXPECT_NE(withDrive.rowOf("Strg+Lw: Anderes Quelllaufwerk ausw\x84hlen"), 0);
}

TEST_F(FileBoxTest, TooLittleMemoryShowsTheMessage) {
  platform::HeapBudget& heap = platform::Heap();
  std::int64_t budget = heap.budget();
  // Leaves 59999 bytes free, which is too little for the box. The budget is shared, so it is put
  // back before the last check.
  heap.setBudget(heap.used() + 59999);
  ScreenWhenShown message("Nicht genug freier Speicher!");
  EXPECT_EQ(Box({keys::Enter}), ui::EscMarker());
  heap.setBudget(budget);
  EXPECT_TRUE(message.taken());
}

// The limit is 12 characters, and "~" marks the cut. A short extension survives: 7 letters, "~"
// and ".txt" make 12. Without one, or with one as long as ".backup", the first 11 characters and
// "~" remain.
TEST(FileBoxNames, LongNamesAreShortenedVisibly) {
  EXPECT_EQ(ui::ShortFileName("BRIEF.TXT"), "BRIEF.TXT");
  EXPECT_EQ(ui::ShortFileName("abcdefgh.txt"), "abcdefgh.txt");
  EXPECT_EQ(ui::ShortFileName("Jahresbericht.txt"), "Jahresb~.txt");
  EXPECT_EQ(ui::ShortFileName("eine-lange-notiz"), "eine-lange-~");
  EXPECT_EQ(ui::ShortFileName("archiv.2023.backup"), "archiv.2023~");
}

// The room is right minus left minus 5: 45 - 30 - 5 = 10. A longer path first keeps only its last
// directory behind "/../"; if that is still too long, ".." and its last 8 characters are left,
// without the final slash.
TEST(FileBoxNames, TitlePathIsShortenedToTheFrame) {
  // Tall layout: 10 characters.
  EXPECT_EQ(ui::FileBoxTitlePath("/usr/", 30, 45), "/usr/");
  EXPECT_EQ(ui::FileBoxTitlePath("/home/anna/texte/", 30, 45), "/../texte/");
  EXPECT_EQ(ui::FileBoxTitlePath("/home/anna/korrespondenz/", 30, 45), "..spondenz");
  // Wide layout: 53.
  EXPECT_EQ(ui::FileBoxTitlePath("/home/anna/texte/", 10, 68), "/home/anna/texte/");
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(FileBoxTest, ClickMovesTheBarAndASecondClickChooses) {
  // Also while the mouse otherwise works as cursor keys, as in the editor.
  for (bool pointerMode : {true, false}) {
    Fresh(25, true);
    FreshPickers();
    platform::Mouse().pointerMode = pointerMode;
    // "brief.txt" is the first entry of the second row (column 11, row 10).
    for (int i = 0; i < 2; ++i) {
      term().pushMouse(15, 10, true, false);
      term().pushMouse(15, 10, false, false);
    }
    // Queued behind both clicks to show that the box takes exactly its own mouse events and leaves
    // later input alone.
    term().pushKey('q');
    EXPECT_EQ(ui::FileBox("*.TXT"), "brief.txt") << pointerMode;
    EXPECT_EQ(platform::Mouse().pointerMode, pointerMode);
    // The click was the box's: the next key is the typed one.
    EXPECT_EQ(platform::ReadKeyCode(), 'q') << pointerMode;
  }
}

TEST_F(FileBoxTest, CloseBoxActsAsEscape) {
  Fresh(25, true);
  FreshPickers();
  // Column 12 of the top line is the \xFE mark checked in the layout test.
  term().pushMouse(12, 8, true, false);
  term().pushMouse(12, 8, false, false);
  term().pushText("B");
  EXPECT_EQ(ui::FileBox("*.TXT"), ui::EscMarker());
}

}  // namespace
}  // namespace ui_test
