/*
 * Checks the list of recently used files and the file it is kept in, which has a fixed size of
 * 1770 bytes: 15 entries of 118 bytes, newest first. UpdatePickList puts a name at the top. If the
 * name was already listed, its entry moves up and its saved margins and cursor position go into
 * Editor(). ReadPickList gives back the stored record or nothing, and the menu text and the pick
 * command build on it. Answers and keys are queued before the call that asks for them.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "commands_fixture.h"
#include "editor/pick_list.h"

namespace editor_test {
namespace {

using editor::Editor;
using editor::PickEntry;

// Entries go to the file as they lie in memory. The name takes 80 bytes and the identification 31,
// each with a length byte in front. The line number is a two-byte value at 114, so padding added
// by a change to the struct would shift the fields behind it and make existing files unreadable.
TEST(PickListRecord, LayoutMatchesTheFile) {
  EXPECT_EQ(offsetof(PickEntry, PickIdent), 80u);
  EXPECT_EQ(offsetof(PickEntry, PickLeftMargin), 111u);
  EXPECT_EQ(offsetof(PickEntry, PickLine), 114u);
  EXPECT_EQ(offsetof(PickEntry, PickJustify), 117u);
}

class PickListTest : public CommandsTest {
 protected:
  // Entries count from 1 here as in the menu. The result is a copy, so it stays valid when the
  // record was a temporary.
  static std::string NameOf(const editor::PickListRecord& r, int entry) {
    return std::string(r.entries[static_cast<std::size_t>(entry - 1)].PickName.view());
  }
};

TEST_F(PickListTest, EntriesBytesAfterLoadingAndSaving) {
  Editor().LeftTextMargin = 12;
  Editor().RightTextMargin = 66;
  Editor().CursorColumn = 7;
  Editor().CursorLine = 300;
  Editor().OverwriteMode = true;
  Editor().JustifyMode = false;
  editor::UpdatePickList("/A/B.TXT", false);
  std::string bytes = File("TAVRIN.PCK");
  ASSERT_EQ(bytes.size(), 1770u);
  const std::string expected = std::string("\x08/A/B.TXT") + std::string(71, '\0') +  // name
                               std::string(31, '\0') +                               // ident
                               std::string("\x0C\x42\x07\x2C\x01\x01\x00", 7);  // 12, 66, 7, 300, 1, 0
  EXPECT_EQ(bytes.substr(0, 118), expected);
  EXPECT_EQ(bytes.substr(118), std::string(1770 - 118, '\0'));
}

TEST_F(PickListTest, FoundEntriesMoveUpAndKeepTheirIdentification) {
  for (int i = 1; i <= 5; ++i) {
    Answer("Datei " + std::to_string(i));
    editor::UpdatePickList("/T/" + std::to_string(i) + ".TXT", true);
  }
  auto list = editor::ReadPickList();
  ASSERT_TRUE(list);
  EXPECT_EQ(NameOf(*list, 1), "/T/5.TXT");
  EXPECT_EQ(NameOf(*list, 5), "/T/1.TXT");

  // The second argument false means no identification is asked for. The entry must bring its old
  // one along from place 5.
  editor::UpdatePickList("/T/1.TXT", false);  // entry 5 becomes entry 1
  list = editor::ReadPickList();
  EXPECT_EQ(NameOf(*list, 1), "/T/1.TXT");
  EXPECT_EQ(list->entries[0].PickIdent.view(), "Datei 1");
  EXPECT_EQ(NameOf(*list, 2), "/T/5.TXT");
  EXPECT_EQ(editor::UsedPickEntries(*list), 5);

  // Eleven new names meet five old ones, one too many for 15 places. Before the loop the order was
  // 1, 5, 4, 3, 2, so 2 stands last and drops out, which leaves 3 in place 15.
  for (int i = 6; i <= 16; ++i) {
    Answer("");
    editor::UpdatePickList("/T/" + std::to_string(i) + ".TXT", true);
  }
  list = editor::ReadPickList();
  EXPECT_EQ(editor::UsedPickEntries(*list), 15);
  EXPECT_EQ(NameOf(*list, 1), "/T/16.TXT");
  EXPECT_EQ(NameOf(*list, 15), "/T/3.TXT");  // the sixteenth name dropped /T/2.TXT

  // The letter commands' work file is not entered, so the top entry stays as it was.
  editor::UpdatePickList("/T/MAIL.$$$", false);
  EXPECT_EQ(NameOf(*editor::ReadPickList(), 1), "/T/16.TXT");
}

TEST_F(PickListTest, ListAndConfigurationStayInTheStartDirectory) {
  // A file box has left a subdirectory current, as choosing a file there does.
  std::filesystem::create_directory(Path("unter"));
  ASSERT_EQ(chdir(Path("unter").c_str()), 0);
  editor::UpdatePickList(Path("unter/TIEF.TXT"), false);
  editor::WriteConfiguration();
  EXPECT_FALSE(std::filesystem::exists(Path("unter/TAVRIN.PCK")));
  EXPECT_FALSE(std::filesystem::exists(Path("unter/TAVRIN.CFG")));
  EXPECT_EQ(NameOf(*editor::ReadPickList(), 1), Path("unter/TIEF.TXT"));
  // The current directory belongs to the whole process and would carry over into later tests.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  EXPECT_EQ(File("TAVRIN.PCK").size(), 1770u);
  EXPECT_FALSE(File("TAVRIN.CFG").empty());
}

TEST_F(PickListTest, DamagedFilesDoNotStopTheProgram) {
  // Another size: no list; the next update writes a fresh one.
  ASSERT_TRUE(platform::WriteWholeFile("TAVRIN.PCK", std::string(100, 'x')));
  // A wrong size counts as no list at all. The menu then reports this and returns the escape
  // marker, as if the user had cancelled.
  EXPECT_FALSE(editor::ReadPickList());
  EXPECT_TRUE(ui::IsEscMarker(editor::ShowPickList()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Keine Pick-Liste gefunden!");
  editor::UpdatePickList("/T/A.TXT", false);
  EXPECT_EQ(File("TAVRIN.PCK").size(), 1770u);

  // Length bytes beyond their fields, and settings no editor can use.
  std::string bytes(1770, '\0');
  // The length bytes claim 255 characters, more than the fields hold. Reading cuts them to 79 and
  // 30, so a view cannot run into the next field.
  bytes[0] = '\xFF';
  for (int i = 1; i < 80; ++i) bytes[static_cast<std::size_t>(i)] = 'N';
  bytes[80] = '\xFF';
  bytes[111] = '\x50';  // left 80
  bytes[112] = '\x14';  // right 20
  bytes[113] = '\xFF';  // column 255
  bytes[114] = '\xFF';
  bytes[115] = '\xFF';  // line 65535
  ASSERT_TRUE(platform::WriteWholeFile("TAVRIN.PCK", bytes));
  const auto list = editor::ReadPickList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->entries[0].PickName.view().size(), 79u);
  EXPECT_EQ(list->entries[0].PickIdent.view().size(), 30u);
  editor::UpdatePickList(std::string(79, 'N'), false);
  EXPECT_EQ(Editor().LeftTextMargin, 10);
  EXPECT_EQ(Editor().RightTextMargin, 70);
  EXPECT_EQ(Editor().CursorColumn, 140);
  EXPECT_EQ(Editor().CursorLine, 9999);
}

TEST_F(PickListTest, MenuListsUsedEntriesAndLoadsTheChoice) {
  // ZWEI.TXT is the one file that really exists; the choice of EINS.TXT further down depends on
  // its absence.
  ASSERT_TRUE(platform::WriteWholeFile("ZWEI.TXT", "zwei\r\n"));
  Answer("Eins \\ zwei");  // the menu's separator cannot break the item
  editor::UpdatePickList(Path("EINS.TXT"), true);
  Answer("");
  editor::UpdatePickList(Path("ZWEI.TXT"), true);
  // Items are separated by backslashes, so the one in the answer turns into a blank. The
  // identification is padded to 31 characters, here 11 + 20. A zero byte ends the text and has to
  // be added as a string of length 1, since a literal would stop before it.
  const std::string text = editor::PickMenuText(*editor::ReadPickList());
  EXPECT_EQ(text, " ZWEI.TXT      : " + std::string(31, ' ') + "\\" +
                      " EINS.TXT      : Eins   zwei" + std::string(20, ' ') + "\\" +
                      "    - keine Datei ausw\x84hlen - [ESC] Taste -    \\" + std::string(1, '\0'));

  Key(keys::Enter);  // entry 1
  editor::PickListCommand();
  EXPECT_EQ(Editor().CurrentFileName, Path("ZWEI.TXT"));
  EXPECT_EQ(Line(1), "zwei");

  Key(keys::Down);  // entry 2: its file is gone, nothing happens
  Key(keys::Enter);
  editor::PickListCommand();
  EXPECT_EQ(Editor().CurrentFileName, Path("ZWEI.TXT"));

  Key(keys::Escape);
  editor::PickListCommand();
  EXPECT_EQ(Editor().CurrentFileName, Path("ZWEI.TXT"));
}

}  // namespace
}  // namespace editor_test
