/*
 * Checks how text passes between file bytes and editor lines, and what saving and loading do to
 * the current name, the changed flag, the cursor, the margins and the pick list. TextReader and
 * EncodeText are tested on plain byte strings, the commands on real files in the current
 * directory. Dialog input is queued before a command runs and must follow the order of its
 * questions: the name, the overwrite question if the file exists, then the identification text. A
 * failed or cancelled command is expected to leave text, name and flag as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "commands_fixture.h"
#include "editor/pick_list.h"
#include "editor/text_file.h"
#include "editor/text_module.h"

namespace editor_test {
namespace {

using editor::Editor;
using editor::Store;

std::vector<std::string> ReadAll(const std::string& bytes) {
  editor::TextReader reader(bytes);
  // AtEnd is asked before the first ReadLine, so an empty file gives no lines at all rather than
  // one empty line.
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

TEST(TextReader, LineEndsCtrlZAndLongLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The Ctrl-Z literal is split because "e" and "f" are hex digits and would run into \x1A. A line
  // end at the very end of the bytes does not open a further empty line.
  const Case cases[] = {
      {"CR LF", "ab\r\n\r\ncd\xFF\r\n", {"ab", "", "cd\xFF"}},
      {"LF alone and no end at the last line", "ab\ncd", {"ab", "cd"}},
      {"CR alone", "ab\rcd\r", {"ab", "cd"}},
      {"Ctrl-Z ends the text", "ab\r\ncd\x1A" "ef\r\n", {"ab", "cd"}},
      {"a long line keeps 140 characters, the rest is skipped", std::string(150, 'x') + "\r\nz", {std::string(140, 'x'), "z"}},
      {"tabs stay as they are", "a\tb\r\n", {"a\tb"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.what;
}

class TextFileTest : public CommandsTest {
 protected:
  // F2 on "NONAME.TXT": the name, then the identification text.
  void SaveAsNew(const std::string& name, const std::string& ident = "") {
    // The name must not exist yet, or the overwrite question would take the input meant for the
    // identification text.
    Replace(name);
    Answer(ident);
    editor::SaveCommand();
  }
};

TEST_F(TextFileTest, BothFormatsByteForByte) {
  SetText({"  abc  ", "", "de    f\xFF", "   weiter", "ende\xFF"});
  // Line by line: trailing blanks go, leading blanks stay.
  EXPECT_EQ(editor::EncodeText(1, 5, true, false), "  abc\r\n\r\nde    f\xFF\r\n   weiter\r\nende\xFF\r\n");
  EXPECT_EQ(editor::EncodeText(1, 5, false, false), "abc  de    f\xFF\r\nweiter ende\xFF\r\n");
  // Runs of blanks shrink inside a line ("de    f" to "de f"), but the two blanks from the joints
  // remain, so the squeezing does not touch the joined result.
  EXPECT_EQ(editor::EncodeText(1, 5, false, true), "abc  de f\xFF\r\nweiter ende\xFF\r\n");
  // A range whose first line lies behind its last gives no bytes.
  EXPECT_EQ(editor::EncodeText(2, 1, true, false), "");
}

TEST_F(TextFileTest, NewTextIsNamedSavedAndListed) {
  SetText({"Hallo", "Welt\xFF"});
  Editor().CursorLine = 2;
  Editor().CursorColumn = 7;
  SaveAsNew("brief", "Mein Brief");
  // The missing extension is added, while the typed case of the name is kept.
  EXPECT_EQ(File("brief.TXT"), "Hallo\r\nWelt\xFF\r\n");
  EXPECT_EQ(Editor().CurrentFileName, Path("brief.TXT"));
  EXPECT_FALSE(Store().TextModified);
  const auto list = editor::ReadPickList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->entries[0].PickName.view(), Path("brief.TXT"));
  EXPECT_EQ(list->entries[0].PickIdent.view(), "Mein Brief");
  // The cursor column at the time of saving is stored, so that loading can return to it.
  EXPECT_EQ(list->entries[0].PickColumn, 7);
  EXPECT_EQ(editor::UsedPickEntries(*list), 1);

  // Saving again keeps the previous version as .BAK.
  editor::PutLine(1, "Hallo du");
  // Nothing is queued: the text has a name and an identification text by now, so this save asks no
  // question.
  editor::SaveCommand();
  EXPECT_EQ(File("brief.TXT"), "Hallo du\r\nWelt\xFF\r\n");
  EXPECT_EQ(File("brief.BAK"), "Hallo\r\nWelt\xFF\r\n");
}

TEST_F(TextFileTest, BlanksAroundATypedNameAreNotPartOfIt) {
  // Ctrl-Y empties the field but leaves the cursor where it stood: what is typed next
  // starts behind blanks.
  SetText({"Hallo"});
  // Leaves the cursor behind two characters, so the field holds "  brief " once the answer is
  // typed.
  Type("xy");
  Key(keys::CtrlY);
  Answer("brief ");
  Answer("");
  editor::SaveCommand();
  EXPECT_EQ(File("brief.TXT"), "Hallo\r\n");
  EXPECT_EQ(Editor().CurrentFileName, Path("brief.TXT"));

  Key(keys::CtrlY);
  Answer("  brief.TXT");
  editor::LoadText(true);
  // The streamed messages[0] is evaluated only if the expectation fails, so an empty list is not
  // indexed.
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(Line(1), "Hallo");
}

TEST_F(TextFileTest, OverwriteNeedsJa) {
  ASSERT_TRUE(platform::WriteWholeFile("alt.TXT", "alt\r\n"));
  SetText({"neu"});
  // Another letter, a plain no and Escape all count as a refusal, and none may touch file, name or
  // flag.
  for (std::uint8_t answer : {std::uint8_t('z'), std::uint8_t('n'), std::uint8_t(keys::Escape)}) {
    Replace("alt");
    Key(answer);
    EXPECT_FALSE(editor::SaveText(true, 1, 1, true));
    EXPECT_EQ(File("alt.TXT"), "alt\r\n");
    EXPECT_EQ(Editor().CurrentFileName, "NONAME.TXT");
    EXPECT_TRUE(Store().TextModified);
  }
  Replace("alt");
  Key('j');
  // The identification text is asked for after the overwrite question has been answered with yes.
  Answer("");
  EXPECT_TRUE(editor::SaveText(true, 1, 1, true));
  EXPECT_EQ(File("alt.TXT"), "neu\r\n");
  EXPECT_EQ(File("alt.BAK"), "alt\r\n");
}

TEST_F(TextFileTest, FailedSaveKeepsNameFlagAndList) {
  SetText({"text"});
  // The directory does not exist, so writing fails. No identification text is queued because the
  // command gives up before asking for it.
  Replace("fehlt/brief.txt");
  editor::SaveCommand();
  ASSERT_EQ(messages.size(), 1u);
  // The message shows the name without its directory.
  EXPECT_EQ(messages[0], "brief.txt konnte nicht gespeichert werden");
  EXPECT_EQ(Editor().CurrentFileName, "NONAME.TXT");
  EXPECT_TRUE(Store().TextModified);
  EXPECT_FALSE(platform::FileExists(editor::PickFileName));
}

TEST_F(TextFileTest, LoadingTakesMarginsFromLongLinesAndThePickList) {
  ASSERT_TRUE(platform::WriteWholeFile("lang.txt", std::string(90, 'x') + "\r\nkurz\r\n"));
  Answer("lang.txt");
  editor::LoadText(true);
  EXPECT_EQ(Line(1), std::string(90, 'x'));
  EXPECT_EQ(Line(2), "kurz");
  // The file is not in the pick list yet, so the margin comes from the longest line: 90 - 1 = 89.
  EXPECT_EQ(Editor().RightTextMargin, 89);
  EXPECT_EQ(Editor().CurrentFileName, Path("lang.txt"));
  EXPECT_FALSE(Store().TextModified);

  // Saved with other settings, loaded again: they come back from the pick list.
  Editor().LeftTextMargin = 5;
  Editor().RightTextMargin = 60;
  Editor().CursorLine = 2;
  Editor().CursorColumn = 3;
  Editor().OverwriteMode = true;
  Editor().JustifyMode = false;
  Answer("");  // identification text
  editor::SaveCommand();
  // Wipes the settings in memory, so the values checked below can only come from the pick list.
  editor::ResetEditorState();
  Editor().CurrentFileName = Path("lang.txt");
  editor::LoadText(false);
  EXPECT_EQ(Editor().LeftTextMargin, 5);
  // The stored margin wins over the one derived from the line of 90 characters, which would be 89
  // again.
  EXPECT_EQ(Editor().RightTextMargin, 60);
  EXPECT_EQ(Editor().CursorLine, 2);
  EXPECT_EQ(Editor().CursorColumn, 3);
  EXPECT_TRUE(Editor().OverwriteMode);
  EXPECT_FALSE(Editor().JustifyMode);
}

TEST_F(TextFileTest, LoadFailuresAndTheLineLimit) {
  SetText({"bleibt"});
  Answer("fehlt.txt");
  editor::LoadText(true);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "fehlt.txt nicht gefunden!");
  // The old text is still there, so it must not be cleared before the file has been found.
  EXPECT_EQ(Line(1), "bleibt");
  EXPECT_EQ(Editor().CurrentFileName, "NONAME.TXT");

  std::string big;
  // Two lines more than the limit of 9999. The number in a line equals its line number, so "z9999"
  // on the last line shows that nothing was skipped or shifted.
  for (int i = 1; i <= 10001; ++i) big += "z" + std::to_string(i) + "\r\n";
  ASSERT_TRUE(platform::WriteWholeFile("gross.txt", big));
  messages.clear();
  Editor().CurrentFileName = "gross.txt";
  editor::LoadText(false);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "gross.txt konnte nicht ganz geladen werden");
  EXPECT_EQ(Store().LineCount, 9999);
  EXPECT_EQ(Line(9999), "z9999");
  // The part in memory is a new text: F2 cannot put it, and then its backup, over the file.
  EXPECT_EQ(Editor().CurrentFileName, "NONAME.TXT");
  std::string kept;
  ASSERT_TRUE(platform::ReadWholeFile("gross.txt", kept));
  EXPECT_EQ(kept, big);
}

TEST_F(TextFileTest, AFullPathLongerThanAPickEntryIsKeptWholeAndNotListed) {
  const std::string dir = platform::CurrentDirectory() + std::string(90, 'v');
  // The standard library needs the system's form of the name, hence SystemPath around the editor's
  // own form.
  ASSERT_TRUE(std::filesystem::create_directory(platform::SystemPath(dir)));
  const std::string name = dir + "/brief.txt";
  ASSERT_TRUE(platform::WriteWholeFile(name, "Hallo\r\n"));
  Editor().CurrentFileName = name;
  editor::LoadText(false);
  EXPECT_EQ(Editor().CurrentFileName, name);
  EXPECT_EQ(Line(1), "Hallo");
  // The path is not cut to fit an entry, as a cut name would lead to another file or none. With
  // nothing else to list, the pick file is not even created.
  EXPECT_FALSE(platform::FileExists("TAVRIN.PCK"));
}

TEST_F(TextFileTest, ALongNameChosenInTheFileBoxIsLoadedByItsFullName) {
  const std::string name = "LANG" + std::string(81, 'n') + ".txt";
  ASSERT_TRUE(platform::WriteWholeFile(name, "Hallo\r\n"));
  // A mask instead of a name opens the file box.
  Answer("*.txt");
  Type("LANG");  // quick search in the file box
  Key(keys::Enter);
  editor::LoadText(true);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(Line(1), "Hallo");
  EXPECT_EQ(Editor().CurrentFileName, Path(name));
}

TEST_F(TextFileTest, WarningQuestionGuardsTheText) {
  SetText({"ungespeichert"});
  // The three answers in turn: Escape keeps the text, "n" drops it, and "j" drops it only if the
  // save it starts goes through.
  Key(keys::Escape);  // Zurück: the command does not go on
  editor::NewText();
  EXPECT_EQ(Line(1), "ungespeichert");

  Key('n');  // Nein: dropped without saving
  editor::NewText();
  EXPECT_EQ(Line(1), "");
  EXPECT_EQ(Editor().CurrentFileName, "NONAME.TXT");

  SetText({"wieder"});
  Key('j');          // Ja: F2 asks for the name of NONAME.TXT ...
  Key(keys::Escape); // ... which is cancelled, so nothing is dropped
  editor::NewText();
  EXPECT_EQ(Line(1), "wieder");
}

TEST_F(TextFileTest, DtpSaveJoinsAParagraphIntoOneFileLine) {
  SetText({"erste Zeile", "zweite Zeile\xFF"});
  Replace("satz");
  Answer("");
  // Uses the paragraph format and adds .ASC where the plain save adds .TXT.
  editor::SaveDtpCommand();
  EXPECT_EQ(File("satz.ASC"), "erste Zeile zweite Zeile\xFF\r\n");
  EXPECT_EQ(Editor().CurrentFileName, Path("satz.ASC"));
}

TEST_F(TextFileTest, TextModuleIsFedFromTheChosenFile) {
  ASSERT_TRUE(platform::WriteWholeFile("MODUL.TXT", "abc"));
  Type("MOD");  // quick search in the file box
  Key(keys::Enter);
  editor::StartTextModule();
  EXPECT_TRUE(editor::TextModule().IsOpen());
  // While a module is open, input comes from its characters instead of the keyboard.
  EXPECT_FALSE(Editor().KeyboardInput);
  EXPECT_EQ(editor::TextModule().Next(), 'a');
  // One of three characters has been read, so the module is still open and has to be closed by
  // hand before the next part.
  editor::TextModule().Close();

  SetText({"alt"});
  Key('n');            // the warning: Nein
  Key(keys::Escape);   // nothing chosen in the file box
  editor::LoadDtpCommand();
  EXPECT_EQ(Line(1), "");  // "dtP laden" empties the text first
  EXPECT_FALSE(editor::TextModule().IsOpen());
}

}  // namespace
}  // namespace editor_test
