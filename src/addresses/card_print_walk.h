#pragma once
// The cards a print command works through, in key order: all cards (the card index from
// its start), or the marked ones (the marks file from its start, each code looked up
// exactly in the card index). Each card in turn becomes the current card; the walk ends at
// the first failure (the end, or a marked code without its card).

#include <string_view>

#include "cardfile/card_record.h"

namespace addresses {

enum class CardSelection { All, Marked };

class CardWalk {
 public:
  // Starts from the first card: resets the position of the index walked.
  explicit CardWalk(CardSelection selection);
  // The next chosen card into the current card; false at the end.
  bool Next();

 private:
  CardSelection selection_;
};

// The current card as it was before a print command, with the index position on it again
// once the command is done.
class KeptCurrentCard {
 public:
  KeptCurrentCard();
  ~KeptCurrentCard();
  KeptCurrentCard(const KeptCurrentCard&) = delete;
  KeptCurrentCard& operator=(const KeptCurrentCard&) = delete;

 private:
  cardfile::CardRecord kept_;
};

}  // namespace addresses
