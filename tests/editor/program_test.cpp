/*
 * Starts the complete editor in-process through StartProgram and checks what it leaves in the
 * global state, on the screen and in a scratch directory. Input has to be prepared before the
 * start, because the call returns when the program has ended: keys are queued on the fixture's
 * terminal, and hooks stand in for the main menu and the question about unsaved text. Something in
 * that input must end the run, either a queued Alt-X or a hook that sets QuitRequested. The hooks
 * also serve as probes, since they run while the text and the windows still exist.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/scratch_directory.h"
#include "editor/editor_screen.h"
#include "editor/program.h"
#include "editor/rescue_file.h"
#include "editor_fixture.h"
#include "platform/files.h"
#include "platform/key_codes.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
using editor::Editor;
using editor::Store;

// Runs in a fresh temporary directory, which is the current directory meanwhile.
class ProgramTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    editor::ResetProgramState();
  }
  // Runs the program with the arguments; Alt-X ends it in the editor.
  int RunProgram(const std::vector<std::string>& arguments) {
    // Goes behind the keys the test has queued already, so those are handled first.
    terminal_->pushKey(platform::keys::AltX);
    return editor::StartProgram(arguments);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Must stay above dir_: members are initialised in declaration order, and dir_ reads the path
  // from here.
  test_support::ScratchDirectory scratch_{"tavrin-program-"};
  const std::string dir_ = scratch_.path().string();
};

TEST_F(ProgramTest, OnlyASingleParameterWithoutSlashNamesAFile) {
  ASSERT_TRUE(platform::WriteWholeFile(Path("A.TXT"), "a\r\n"));
  // No argument, two names, a switch alone, a name with a switch. A.TXT exists, so NONAME.TXT in
  // the result means the argument was ignored, not that loading failed.
  const std::vector<std::vector<std::string>> noFile = {{}, {"A.TXT", "B.TXT"}, {"/NOSTAT"}, {"A.TXT", "/NOSTAT"}};
  for (const auto& arguments : noFile) {
    // The runs share global state; without the reset a name taken by one run could show up in the
    // next.
    editor::ResetEditorState();
    EXPECT_EQ(RunProgram(arguments), 0);
    EXPECT_EQ(Editor().CurrentFileName, "NONAME.TXT");
    EXPECT_FALSE(Store().TextModified);
  }
  EXPECT_EQ(editor::CommandLineFile({Path("A.TXT")}), Path("A.TXT"));  // a path is a file
  EXPECT_TRUE(editor::HasSwitch({"A.TXT", "/nostat"}, "/NOSTAT"));
}

TEST_F(ProgramTest, AMissingFileStartsANewTextOfThatName) {
  EXPECT_EQ(RunProgram({"NEU.TXT"}), 0);
  // CurrentDirectory ends with a slash, so the name is appended directly.
  EXPECT_EQ(Editor().CurrentFileName, platform::CurrentDirectory() + "NEU.TXT");
  EXPECT_FALSE(platform::FileExists("NEU.TXT"));
}

TEST_F(ProgramTest, AFileNamedOnTheCommandLineIsLoaded) {
  // Covers a paragraph mark (\xFF), an empty line, a line over the limit, a bare LF and a Ctrl-Z.
  // Of the 150 y the first 140 are kept, and what follows \x1A is not loaded and adds no line.
  std::string contents = "Erste Zeile\r\nEnde des Absatzes\xFF\r\n\r\n" + std::string(90, 'x') + "\r\n" +
                         std::string(150, 'y') + "\r\nunix\n\x1A" "nicht mehr";
  ASSERT_TRUE(platform::WriteWholeFile(Path("BRIEF.TXT"), contents));
  editor::EditorHooks& hooks = editor::Hooks();
  std::vector<std::string> lines;
  hooks.runMainMenu = [&] {
    for (int n = 1; n <= Store().LineCount; ++n) lines.push_back(editor::TrimRight(editor::GetLine(n)));
    Editor().QuitRequested = true;
  };
  EXPECT_EQ(editor::StartProgram({"BRIEF.TXT"}), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"Erste Zeile", "Ende des Absatzes\xFF", "", std::string(90, 'x'),
                                             std::string(140, 'y'), "unix"}));
  // The longest kept line has 140 characters, and the margin is one less.
  EXPECT_EQ(Editor().RightTextMargin, 139);
  EXPECT_EQ(Editor().CurrentFileName, platform::CurrentDirectory() + "BRIEF.TXT");
}

TEST_F(ProgramTest, LoadingMovesTheRightMarginToTheLongestLine) {
  ASSERT_TRUE(platform::WriteWholeFile(Path("B.TXT"), "kurz\r\n" + std::string(90, 'x') + "\r\n"));
  Editor().CurrentFileName = "B.TXT";
  // Set beforehand so that the false below proves that loading clears the flag.
  Store().TextModified = true;
  editor::LoadNamedText();
  EXPECT_EQ(Editor().RightTextMargin, 89);
  EXPECT_EQ(Store().LineCount, 2);
  EXPECT_FALSE(Store().TextModified);
}

TEST_F(ProgramTest, TooLittleMemoryEndsBeforeTheScreenIsTouched) {
  platform::Screen().clear(7);
  // The budget includes what is already in use, so exactly 63999 remains for the program, which is
  // too little. The exit code is 0 all the same.
  platform::Heap().setBudget(platform::Heap().used() + 63999);
  EXPECT_EQ(editor::StartProgram({}), 0);
  EXPECT_EQ(platform::Screen().rowText(1), std::string(80, ' '));
  EXPECT_EQ(platform::Screen().attrAt(1, 1), 7);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

TEST_F(ProgramTest, StartScreenAndShutDown) {
  ASSERT_TRUE(platform::WriteWholeFile(Path("MAIL.$$$"), "x"));
  ASSERT_TRUE(platform::WriteWholeFile(Path("MAIL.BAK"), "x"));
  fs::create_directory(Path("sub"));
  std::string statusRow, ruler, infoRow;
  // The screen has to be read here, because the windows are closed by the time StartProgram
  // returns.
  editor::Hooks().runMainMenu = [&] {
    statusRow = platform::Screen().rowText(1, 1, 36);
    ruler = platform::Screen().rowText(2);
    infoRow = platform::Screen().rowText(25);
    platform::ChangeDirectory("sub");  // as the file box may
    Editor().QuitRequested = true;
  };
  EXPECT_EQ(editor::StartProgram({}), 0);
  EXPECT_EQ(statusRow, "   Zeile    1  Spalte  10  Seite   1");
  // The string counts from 0: index 9 is column 10, where the status row puts the cursor, and
  // index 69 is column 70.
  EXPECT_EQ(ruler[9], '>');
  EXPECT_EQ(ruler[69], '<');
  EXPECT_NE(infoRow.find("F1:Hilfe  F2:Speichern"), std::string::npos);
  EXPECT_NE(infoRow.find("NONAME.TXT"), std::string::npos);
  // Leftovers with these two endings are removed although no text called MAIL was opened.
  EXPECT_FALSE(platform::FileExists(Path("MAIL.$$$")));
  EXPECT_FALSE(platform::FileExists(Path("MAIL.BAK")));
  // The hook left the program in "sub"; ending it restores the directory it was started from.
  EXPECT_EQ(platform::CurrentDirectory(), dir_ + "/");
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

TEST_F(ProgramTest, EscapeReturnsToTheMainLoopAndTheEditorComesBack) {
  int menus = 0;
  // Without QuitRequested the editor follows the menu. Menu 1 leads to "ab" and Escape, menu 2 to
  // "c" and F10, menu 3 to the Alt-X from RunProgram, which makes three.
  editor::Hooks().runMainMenu = [&] { ++menus; };
  terminal_->pushText("ab");
  terminal_->pushKey(platform::keys::Escape);
  terminal_->pushText("c");
  terminal_->pushKey(platform::keys::F10);
  std::string text;
  editor::Hooks().warnIfModified = [&] {
    text = editor::TrimRight(editor::GetLine(1));
    return true;
  };
  EXPECT_EQ(RunProgram({}), 0);
  EXPECT_EQ(menus, 3);
  // Typing starts in column 10, hence nine blanks, and "c" continues behind "ab" because the
  // cursor survives the menu.
  EXPECT_EQ(text, "         abc");
}

TEST_F(ProgramTest, GoingBackFromTheSaveQuestionAtTheEndKeepsTheProgramRunning) {
  int menus = 0, questions = 0;
  // The first menu enters the editor; the second one quits again.
  editor::Hooks().runMainMenu = [&] {
    if (++menus == 2) Editor().QuitRequested = true;
  };
  // The first question answers false, so Alt-X does not end the program and menu 2 comes up. Its
  // quit request asks again, and this time true lets the program end.
  editor::Hooks().warnIfModified = [&] { return ++questions == 2; };
  terminal_->pushText("ab");
  terminal_->pushKey(platform::keys::AltX);
  EXPECT_EQ(RunProgram({}), 0);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(menus, 2);
}

TEST_F(ProgramTest, RescueFileKeepsAChangedText) {
  // Set by hand, since this test does not go through StartProgram.
  editor::Program().startDirectory = platform::CurrentDirectory();
  EXPECT_EQ(editor::RescueText(), "");  // unchanged: nothing to keep
  // The literal is split because the "e" is a hex digit and would otherwise become part of \xE1.
  editor::PutLine(1, "Gr\x81\xE1" "e\xFF");
  editor::PutLine(3, "Ende");
  EXPECT_EQ(editor::RescueFileName(), dir_ + "/NONAME.RET");
  EXPECT_EQ(editor::RescueText(), dir_ + "/NONAME.RET");
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile(Path("NONAME.RET"), contents));
  EXPECT_EQ(contents, "Gr\x81\xE1" "e\xFF\r\n\r\nEnde\r\n");

  fs::create_directory(Path("texte"));
  Editor().CurrentFileName = Path("texte/BRIEF.TXT");
  EXPECT_EQ(editor::RescueText(), Path("texte/BRIEF.RET"));
  // A directory that cannot be written falls back to the start directory.
  Editor().CurrentFileName = Path("fehlt/BRIEF.TXT");
  EXPECT_EQ(editor::RescueText(), Path("BRIEF.RET"));
}

}  // namespace
}  // namespace editor_test
