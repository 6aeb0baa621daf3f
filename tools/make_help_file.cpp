// make_help_file SOURCE OUTPUT
//
// Turns the help texts (UTF-8) into TAVRIN.HLP, the help viewer's file of 51-byte records
// (length byte + up to 50 characters of code page 437).
//
// Source format, one record per line:
//   # ...        a comment (only with "#" in the first column); not written
//   *G,I text    opens the topic of group G, item I (0 to 99); the text after the numbers
//                is kept plain in the rest of the key record, for whoever reads the file
//   .Title       the window title of the topic (at most 36 characters: the viewer shows it
//                as "M/ " + title + " " and windows cut titles at 40)
//   \text        a text line that begins with the backslash's next character (so a line
//                can start with "#"); a line that would start with "." or "*" gets a blank
//                in front, because the viewer reads such a record as a title or as the
//                next topic's key
//   anything     a text line of at most 50 characters; an empty line is a blank line
//                (blank lines at the end of a topic are left out)
// Lines before the first "*" line form the topic of group 0, item 0.
//
// Scrambling (the rule of ui/help_file.h, shared with the viewer): key records are stored
// plain; in every other record the first character stays and the character at position p
// (2 to 50, counted from 1 after the length byte) has bit (p mod 8) inverted. Applying the
// rule twice gives the plain text back.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "ui/help_file.h"

namespace {

constexpr int MaxTitleLength = 36;
constexpr int MaxTopicLines = 99;

struct Problem {
  int line;
  std::string text;
};

bool ParseNumber(const std::string& text, std::size_t& pos, int& value) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: make_help_file QUELLTEXT HILFEDATEI\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_help_file: " << argv[1] << " kann nicht gelesen werden\n";
    return 1;
  }

  std::vector<ui::help::Record> records;
  std::vector<Problem> problems;
  std::set<std::string> keys;
  std::string line;
  int number = 0;
  int topicLines = 0;
  int pendingBlanks = 0;  // blank lines at the end of a topic are dropped
  std::string topicKey = ui::help::TopicKey(0, 0);

  auto addText = [&](const std::string& cp437) {
    ui::help::Record record = ui::help::MakeRecord(cp437);
    ui::help::Scramble(record);
    records.push_back(record);
  };

  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (!platform::Utf8FitsCp437(line)) {
      problems.push_back({number, "Zeichen außerhalb von Codepage 437"});
      continue;
    }
    std::string text = platform::Utf8ToCp437(line);

    if (!text.empty() && text[0] == '*') {
      std::size_t pos = 1;
      int group = 0, item = 0;
      bool ok = ParseNumber(text, pos, group);
      while (ok && pos < text.size() && (text[pos] == ',' || text[pos] == ' ')) ++pos;
      ok = ok && ParseNumber(text, pos, item);
      if (!ok || group > 99 || item > 99) {
        problems.push_back({number, "Themenkopf braucht *Gruppe,Punkt mit Zahlen von 0 bis 99"});
        continue;
      }
      topicKey = ui::help::TopicKey(group, item);
      if (!keys.insert(topicKey).second) problems.push_back({number, "Thema doppelt: " + topicKey});
      std::string rest = pos < text.size() ? text.substr(pos) : std::string();
      while (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      std::string key = topicKey + (rest.empty() ? "" : " " + rest);
      records.push_back(ui::help::MakeRecord(key));  // key records stay plain
      topicLines = 0;
      pendingBlanks = 0;
      continue;
    }

    if (!text.empty() && text[0] == '.') {
      if (static_cast<int>(text.size()) - 1 > MaxTitleLength)
        problems.push_back({number, "Titel länger als 36 Zeichen"});
      addText(text);
      continue;
    }

    if (text.empty()) {
      ++pendingBlanks;
      continue;
    }
    if (text[0] == '\\') {
      text.erase(0, 1);
      // The first character decides the kind of a record.
      if (!text.empty() && (text[0] == '.' || text[0] == '*')) text.insert(0, 1, ' ');
    }
    if (text.empty()) text = " ";
    for (; pendingBlanks > 0; --pendingBlanks) {
      ++topicLines;
      addText(" ");
    }
    if (static_cast<int>(text.size()) > ui::help::RecordTextLength)
      problems.push_back({number, "Zeile länger als 50 Zeichen"});
    if (++topicLines > MaxTopicLines)
      problems.push_back({number, "Thema " + topicKey + " hat mehr als 99 Zeilen"});
    addText(text);
  }

  if (!problems.empty()) {
    for (const Problem& p : problems) std::cerr << argv[1] << ":" << p.line << ": " << p.text << "\n";
    return 1;
  }

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (const ui::help::Record& record : records)
    out.write(reinterpret_cast<const char*>(record.data()), ui::help::RecordSize);
  out.close();
  if (!out) {
    std::cerr << "make_help_file: " << argv[2] << " kann nicht geschrieben werden\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
