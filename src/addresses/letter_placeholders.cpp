#include "addresses/letter_placeholders.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

#include "addresses/letter_state.h"
#include "addresses/letter_text.h"

namespace addresses {
namespace {

constexpr std::array<std::string_view, 6> CardPlaceholders = {".NAME",  ".VORNAME",  ".FIRMA",
                                                              ".ZUSATZ", ".STRASSE", ".ORT"};
constexpr char ParagraphMark = '\xFF';
constexpr std::size_t NotFound = std::string::npos;

std::string WithoutTrailingBlanks(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

struct Found {
  std::size_t pos = NotFound;
  std::size_t length = 0;
  std::string_view placeholder;
};

// Inserted values must not be searched again. Their lead characters ('.' for the card
// placeholders, '&' for "&&") are inserted as a stand-in byte that neither the text nor
// any value holds, and turned back once the whole text is filled. Should every byte be
// taken, a budget still ends the filling: each real replacement uses up one lead
// character of the text as it was.
class Filler {
 public:
  Filler(char lead, std::string_view values) : lead_(lead) {
    std::array<bool, 256> used{};
    for (const unsigned char c : values) used[c] = true;
    for (int n = 1, count = TextLineCount(); n <= count; ++n) {
      const std::string line = TextLine(n);
      for (const unsigned char c : line) used[c] = true;
      budget_ += std::count(line.begin(), line.end(), lead);
    }
    for (int c = 1; c < 255 && standIn_ < 0; ++c) {
      // Bytes the files and the screen treat specially are kept out of the text.
      if (c == '\t' || c == '\n' || c == '\r' || c == 26 || c == 27 || (c >= 32 && c < 127)) continue;
      if (!used[static_cast<std::size_t>(c)]) standIn_ = c;
    }
  }

  std::string Protect(std::string value) const {
    value.erase(std::remove(value.begin(), value.end(), ParagraphMark), value.end());
    if (standIn_ >= 0) std::replace(value.begin(), value.end(), lead_, static_cast<char>(standIn_));
    return value;
  }

  bool TakeReplacement() {
    if (budget_ <= 0) return false;
    --budget_;
    return true;
  }

  void RestoreText() const {
    if (standIn_ < 0) return;
    const char standIn = static_cast<char>(standIn_);
    for (int n = 1, count = TextLineCount(); n <= count; ++n) {
      std::string line = TextLine(n);
      if (line.find(standIn) == NotFound) continue;
      std::replace(line.begin(), line.end(), standIn, lead_);
      StoreTextLine(n, line);
    }
  }

 private:
  char lead_;
  int standIn_ = -1;
  long budget_ = 0;
};

// Fills one 140-character line; true when a "!" asked for the paragraph to be re-flowed.
bool FillLine(std::string& line, Filler& filler, const std::function<Found(const std::string&)>& find,
              const std::function<std::string(std::string_view)>& value) {
  bool reformat = false;
  for (;;) {
    const Found found = find(line);
    if (found.pos == NotFound || !filler.TakeReplacement()) break;
    line.erase(found.pos, found.length);
    if (found.pos < line.size() && line[found.pos] == '!') {
      line.erase(found.pos, 1);
      reformat = true;
    }
    line.insert(found.pos, filler.Protect(value(found.placeholder)));
    if (line.size() > static_cast<std::size_t>(LetterLineLength)) line.resize(LetterLineLength);
  }
  line.resize(LetterLineLength, ' ');
  return reformat;
}

// Lines 1.. of the text, as long as mayStart allows a new line; a re-flow starts again at
// line 1, since it moves text between the lines of the paragraph.
void FillText(Filler& filler, const std::function<bool()>& mayStart,
              const std::function<bool(std::string&)>& fillLine) {
  for (int n = 1; n <= TextLineCount(); ++n) {
    if (!mayStart()) break;
    std::string line = TextLine(n);
    const bool reformat = fillLine(line);
    StoreTextLine(n, line);
    if (reformat) {
      const int cursor = TextCursorLine();
      SetTextCursorLine(n);
      FormatTextParagraph();
      SetTextCursorLine(cursor);
      n = 0;
    }
  }
  filler.RestoreText();
  RedrawLetterText();
}

Found FindCardPlaceholder(const std::string& line) {
  Found found;
  for (const std::string_view placeholder : CardPlaceholders) {
    const std::size_t pos = line.find(placeholder);
    if (pos != NotFound) found = {pos, placeholder.size(), placeholder};
  }
  return found;
}

}  // namespace

std::string CardFieldFor(std::string_view placeholder, const cardfile::CardRecord& card) {
  std::string_view field;
  if (placeholder == ".NAME") field = card.Name.view();
  else if (placeholder == ".VORNAME") field = card.FirstName.view();
  else if (placeholder == ".FIRMA") field = card.Company.view();
  else if (placeholder == ".ZUSATZ") field = card.Addition.view();
  else if (placeholder == ".STRASSE") field = card.Street.view();
  else if (placeholder == ".ORT") field = card.Town.view();
  return WithoutTrailingBlanks(field);
}

void FillCardPlaceholders() { FillCardPlaceholders(MergeCard()); }

void FillCardPlaceholders(const cardfile::CardRecord& card) {
  std::string values;
  for (const std::string_view placeholder : CardPlaceholders) values += CardFieldFor(placeholder, card);
  Filler filler('.', values);
  FillText(
      filler, [] { return true; },
      [&](std::string& line) {
        return FillLine(line, filler, FindCardPlaceholder,
                        [&](std::string_view placeholder) { return CardFieldFor(placeholder, card); });
      });
}

void FillDataFilePlaceholders(LineReader& data) {
  Filler filler('&', data.Bytes());
  const auto find = [](const std::string& line) {
    const std::size_t pos = line.find(DataPlaceholder);
    return pos == NotFound ? Found{} : Found{pos, DataPlaceholder.size(), DataPlaceholder};
  };
  const auto next = [&](std::string_view) {
    return data.AtEnd() ? std::string(DataFileUsedUp) : data.ReadLine();
  };
  FillText(
      filler, [&] { return !data.AtEnd(); },
      [&](std::string& line) { return FillLine(line, filler, find, next); });
}

bool TextHasDataPlaceholder() {
  for (int n = 1, count = TextLineCount(); n <= count; ++n) {
    if (TextLine(n).find(DataPlaceholder) != NotFound) return true;
  }
  return false;
}

}  // namespace addresses
