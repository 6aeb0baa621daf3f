/*
 * Points the function hooks of the letter commands at a FakeText and at recording vectors. A test
 * fills text.lines, runs a command and then compares the lines, the re-flowed paragraphs, the
 * messages or the printed letters. SetUp resets the module states first and sets the hooks
 * afterwards. The hooks hold the address of the fixture, so TearDown resets them before it goes
 * away.
 */
#pragma once
// The letter commands against a text of plain strings instead of the editor, in a private
// temporary directory on a headless screen. Messages and printed letters are recorded; the
// letter file is kept in memory under its name.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../support/scratch_directory.h"
#include "addresses/card_module_state.h"
#include "addresses/letter_state.h"
#include "addresses/letter_text.h"
#include "cardfile/card_database.h"
#include "cardfile/page_cache.h"
#include "platform/heap.h"
#include "cardfile/storage_error.h"
#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"

namespace letters_test {

using Lines = std::vector<std::string>;

// Takes off blanks only, no tabs or line ends; a string of nothing but blanks becomes empty.
inline std::string Trimmed(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// The text the letters work on: line n is lines[n - 1], stored without trailing blanks.
struct FakeText {
  Lines lines;
  int cursor = 1;
  bool modified = false;
  std::vector<int> formattedAt;  // the cursor line of each paragraph re-flow
  std::map<std::string, Lines> files;
  bool saveFails = false;

  // An empty text counts as one line, so loops from 1 to Count() run once and get a blank line.
  int Count() const { return lines.empty() ? 1 : static_cast<int>(lines.size()); }
  // The result is 140 characters long whatever n is: short lines are padded, longer ones cut, and
  // a line outside the text is all blanks.
  std::string Get(int n) const {
    std::string line = n >= 1 && n <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n - 1)] : "";
    line.resize(140, ' ');
    return line;
  }
  void Put(int n, std::string_view s) {
    if (n < 1) return;
    if (static_cast<int>(lines.size()) < n) lines.resize(static_cast<std::size_t>(n));
    lines[static_cast<std::size_t>(n - 1)] = Trimmed(s.substr(0, 140));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    modified = true;
  }

  // The lambdas capture this, so the object must stay where it is for as long as the hooks are in
  // use.
  void Install() {
    addresses::LetterText& t = addresses::TheLetterText();
    t.lineCount = [this] { return Count(); };
    t.getLine = [this](int n) { return Get(n); };
    t.putLine = [this](int n, std::string_view s) { Put(n, s); };
    t.cursorLine = [this] { return cursor; };
    t.setCursorLine = [this](int n) { cursor = n; };
    // Only notes the cursor line and moves no words, so expected lines keep their breaks.
    t.formatParagraph = [this] { formattedAt.push_back(cursor); };
    // A fixed date keeps the expected letters the same on every day.
    t.dateText = [] { return std::string("24.12.99"); };
    // Keeps a copy, so later changes to the text do not reach the file. A failing save leaves an
    // older file of that name as it was.
    t.saveLetterFile = [this](std::string_view name) {
      if (saveFails) return false;
      files[std::string(name)] = lines;
      return true;
    };
    // An unknown name returns false and leaves the text alone.
    t.loadLetterFile = [this](std::string_view name) {
      const auto file = files.find(std::string(name));
      if (file == files.end()) return false;
      lines = file->second;
      return true;
    };
    t.textModified = [this] { return modified; };
    t.setTextModified = [this](bool m) { modified = m; };
  }
};

class LetterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto terminal = std::make_unique<platform::HeadlessTerminal>(50);
    terminal_ = terminal.get();
    terminal_->escapeAfterIdlePolls = 20;
    platform::InstallTerminal(std::move(terminal));
    platform::ResetWindowToolkit();
    platform::ResetKeyboard();
    platform::SetScreenRows(25);
    platform::Screen().setRows(25);
    platform::Screen().clear(7);
    ui::InitDialogs();
    cardfile::InitPageCache();
    cardfile::ResetStorageErrors();
    cardfile::ResetCardDatabaseNames();

    addresses::ResetLetterText();
    addresses::ResetLetters();
    addresses::ResetCardModule();
    text.Install();
    addresses::LetterState& s = addresses::Letters();
    s.showMessage = [this](std::string_view m) { messages.emplace_back(m); };
    // No dialog opens: the question is noted and the command gets the value a test has put into
    // answer.
    s.askYesNoBack = [this](std::string_view q) {
      questions.emplace_back(q);
      return answer;
    };
    s.showInfo = [this](std::string_view i) { infos.emplace_back(i); };
    // Copies the text at the moment of printing, so each letter of a series can be compared even
    // after the text has been changed or restored. The letter is noted even when printResult
    // reports a failure.
    s.printText = [this] {
      Lines letter;
      for (int n = 1; n <= text.Count(); ++n) letter.push_back(Trimmed(text.Get(n)));
      printed.push_back(letter);
      return printResult;
    };
  }

  void TearDown() override {
    addresses::ResetLetterText();
    addresses::ResetLetters();
    cardfile::ResetPageCache();
    // The cache is charged to the heap once per run; later tests count the heap from zero.
    if (cardfile::ThePageCache().memoryCharged) {
      platform::Heap().give(cardfile::PageCacheMemory);
      // Cleared together with the memory, so that the next TearDown does not give it back a second
      // time.
      cardfile::ThePageCache().memoryCharged = false;
    }
  }

  // Keys for the dialogs that run for real.
  void Type(std::string_view keys) { terminal_->pushText(keys); }
  void Key(std::uint8_t key) { terminal_->pushKey(key); }

  // The stream is a temporary and closes at the end of the statement, so the bytes can be read on
  // return. Binary mode keeps CR, LF and 1A as given.
  static void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  FakeText text;
  std::vector<std::string> messages, questions, infos;
  std::vector<Lines> printed;
  int answer = 1;
  bool printResult = true;

 private:
  // As a member it exists before SetUp starts and lasts until TearDown is done.
  test_support::ScratchDirectory scratch_{"letters-test-"};
  // Not owned: InstallTerminal took over the object, and this pointer only feeds keys into it.
  platform::HeadlessTerminal* terminal_ = nullptr;
};

// The name serves as the access code too, so cards with the same name share a code. Fields without
// a parameter stay empty, not padded.
inline cardfile::CardRecord Card(std::string_view name, std::string_view firstName, std::string_view company = "",
                                 std::string_view addition = "", std::string_view street = "",
                                 std::string_view town = "") {
  cardfile::CardRecord card{};
  card.Mark.assign(" ");
  card.AccessCode.assign(name);
  // Fields as the card form stores them: blank-padded to their full width.
  auto field = [](cardfile::ShortString<37>& f, std::string_view v) {
    // Values above 37 characters are cut by the resize.
    std::string padded(v);
    padded.resize(37, ' ');
    f.assign(padded);
  };
  field(card.Name, name);
  field(card.FirstName, firstName);
  field(card.Company, company);
  field(card.Addition, addition);
  field(card.Street, street);
  field(card.Town, town);
  return card;
}

}  // namespace letters_test
