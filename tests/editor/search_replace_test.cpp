/*
 * Checks searching and replacing through the global editor state: text lines, cursor, and the
 * remembered word and options. The dialogs take their input from a queue, so it must be filled
 * before the command is called and in the order of the questions: word, replacement when
 * replacing, options, then a key for a place that is offered. Columns count from 1, and FindInLine
 * returns 0 when nothing is found.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "editor/search_replace.h"

namespace editor_test {
namespace {

using editor::Editor;
using editor::Search;
using editor::Store;

TEST(UpperCaseText, CapitalisesLettersAndUmlautsOnly) {
  // \xE1 (ß) stays as it is because the code page has no capital for it; \x84, \x94 and \x81
  // become \x8E, \x99 and \x9A.
  EXPECT_EQ(editor::UpperCaseText("abz \x84\x94\x81\xE1 \x8E\x99\x9A 1!"), "ABZ \x8E\x99\x9A\xE1 \x8E\x99\x9A 1!");
  EXPECT_EQ(editor::FindInLine("Die GR\x99\xE1" "E", "gr\x94\xE1" "e", true), 5);
  EXPECT_EQ(editor::FindInLine("Die GR\x99SSE", "gr\x94\xE1" "e", true), 0);  // ß is compared as it is
  // With case respected, "G" and "g" already differ.
  EXPECT_EQ(editor::FindInLine("Die Gr\x94\xE1" "e", "gr\x94\xE1" "e", false), 0);
  // An empty word finds nothing instead of matching at column 1.
  EXPECT_EQ(editor::FindInLine("abc", "", false), 0);
}

class SearchReplaceTest : public CommandsTest {};

TEST_F(SearchReplaceTest, SearchStartsAtTheCursorLineAndUsesGlobalOnce) {
  SetText({"wort eins", "nichts", "noch ein wort, und wort", "ende"});
  Search().SearchWord = "wort";
  Search().SearchOptions = "GU";
  Editor().CursorLine = 3;
  Editor().CursorColumn = 40;
  editor::SearchText(false);  // G: from line 1
  EXPECT_EQ(Editor().CursorLine, 1);
  EXPECT_EQ(Editor().CursorColumn, 1);
  EXPECT_EQ(Search().SearchOptions, "U");

  Editor().CursorLine = 3;
  editor::SearchText(false);  // the first occurrence of the line, also left of the cursor
  EXPECT_EQ(Editor().CursorLine, 3);
  EXPECT_EQ(Editor().CursorColumn, 10);

  editor::SearchAgain();  // the next line on: not found, cursor behind the text
  EXPECT_EQ(Editor().CursorLine, 5);
  EXPECT_EQ(Editor().CursorColumn, 10);
}

TEST_F(SearchReplaceTest, AFailedSearchInAFullTextStaysOnItsLastLine) {
  SetText({"eins"});
  // Puts text on the last possible line, so there is no line behind the text for the cursor to go
  // to.
  editor::PutLine(editor::MaxLines, "ende");
  Search().SearchWord = "fehlt";
  Editor().CursorLine = 1;
  editor::SearchText(false);
  EXPECT_EQ(Editor().CursorLine, editor::MaxLines);
  editor::SearchAgain();
  EXPECT_EQ(Editor().CursorLine, editor::MaxLines);
}

TEST_F(SearchReplaceTest, SearchDialogsTakeWordAndOptions) {
  SetText({"eins", "zwei Zwei"});
  Answer("ZWEI");
  Answer("u");
  editor::SearchCommand();
  EXPECT_EQ(Search().SearchWord, "ZWEI");
  // Options are stored in capitals, so a typed "u" works like "U". It is needed here: "ZWEI"
  // matches "zwei" only without regard to case.
  EXPECT_EQ(Search().SearchOptions, "U");
  EXPECT_EQ(Editor().CursorLine, 2);
  EXPECT_EQ(Editor().CursorColumn, 1);

  Key(keys::Escape);  // Escape ends the command at once
  Editor().CursorLine = 1;
  editor::SearchCommand();
  EXPECT_EQ(Editor().CursorLine, 1);
}

TEST_F(SearchReplaceTest, ReplaceAllFollowsTheResumeRule) {
  struct Case {
    const char* what;
    std::string line, word, replacement, expected;
  };
  const std::string full = std::string(130, 'a') + " xy " + std::string(6, 'b');  // 140
  // The results fit one rule: after a replacement, the next occurrence counts only if it lies
  // beyond the column right behind the new text. "aaaa" becomes "baaa", where the next "a" is in
  // column 2, exactly that column, so the line ends. In "Fett und \x99L" the next one is in column
  // 10, beyond column 5, and is replaced.
  const Case cases[] = {
      {"a replacement containing the word ends the line", "ab ab", "ab", "xaby", "xaby ab"},
      {"occurrences right behind each other: the second starts at resume", "aaaa", "a", "b", "baaa"},
      {"case-free with umlauts", "\x94l und \x99L", "\x99l", "Fett", "Fett und Fett"},
  };
  for (const Case& c : cases) {
    editor::ClearText();
    SetText({c.line});
    editor::ReplaceOccurrences(1, c.word, c.replacement, true, true, nullptr);
    EXPECT_EQ(Line(1), c.expected) << c.what;
  }
}

TEST_F(SearchReplaceTest, AReplacementThatWouldPushTextOutOfTheLineIsNotMade) {
  // 130 + 4 + 6 = 140 characters, the most a line holds; "wxyz" for "xy" would make it 142. The
  // marked line has one "a" less, but its paragraph mark counts too.
  const std::string full = std::string(130, 'a') + " xy " + std::string(6, 'b');  // 140
  const std::string marked = std::string(129, 'a') + " xy " + std::string(6, 'b') + "\xFF";
  SetText({full, "xy und ab", marked, std::string(134, 'c') + " xy"});
  Answer("xy");
  Answer("wxyz");
  Answer("gn");
  editor::ReplaceText();
  EXPECT_EQ(Line(1), full);
  EXPECT_EQ(Line(2), "wxyz und ab");
  EXPECT_EQ(Line(3), marked);
  EXPECT_EQ(Line(4), std::string(134, 'c') + " wxyz");  // 139: still fits
  // Both refused places are collected in one message after the run.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Zeile zu lang: 2 Stellen nicht ersetzt!");

  // Asking: such a place is not even offered.
  editor::ClearText();
  messages.clear();
  SetText({full, "xy"});
  Replace("xy");
  Replace("wxyz");
  Replace("g");
  // One key is enough for two lines with "xy", since the full line raises no question.
  Key('j');
  editor::ReplaceText();
  EXPECT_EQ(Line(1), full);
  EXPECT_EQ(Line(2), "wxyz");
  EXPECT_EQ(messages, std::vector<std::string>{"Zeile zu lang: 1 Stelle nicht ersetzt!"});
}

TEST_F(SearchReplaceTest, AskingReplacesSkipsToTheNextLineOrStops) {
  SetText({"x x", "x", "x", "x"});
  Answer("x");
  Answer("y");
  Answer("g");
  Key('j');          // line 1, column 1: replace; column 3 is then offered
  Key('n');          // column 3 declined: on with line 2
  Key('J');          // line 2
  Key(keys::Escape); // line 3: stop
  editor::ReplaceText();
  EXPECT_EQ(Line(1), "y x");
  EXPECT_EQ(Line(2), "y");
  EXPECT_EQ(Line(3), "x");
  EXPECT_EQ(Line(4), "x");
  // The cursor stays at the place whose question was broken off.
  EXPECT_EQ(Editor().CursorLine, 3);
  EXPECT_EQ(Search().SearchWord, "");  // the search keeps its own word
}

}  // namespace
}  // namespace editor_test
