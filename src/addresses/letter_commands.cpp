/*
 * Connects the letterhead with program start, the menu and program end, and adds the letter
 * series' database to the storage clean-up.
 */
#include "addresses/letter_commands.h"

#include <utility>

#include "addresses/card_module_state.h"
#include "addresses/letter_state.h"
#include "addresses/letter_top.h"
#include "cardfile/card_database.h"

namespace addresses {

void LoadLetterheadCommand() { LoadLetterhead(true); }

void StartLetters(const std::string& configuredLetterhead) {
  // Clearing comes first, so the configured name is set on a fresh letterhead.
  ClearLetterhead();
  LetterState& s = Letters();
  s.LetterheadFileName = configuredLetterhead.substr(0, MaxLetterFileName);
  if (!s.LetterheadFileName.empty()) LoadLetterhead(false);
}

std::string LetterheadForConfiguration() { return Letters().LetterheadFileName.substr(0, MaxLetterFileName); }

void InstallLetters() {
  CardModuleHooks& hooks = CardModule().hooks;
  // The hook set earlier is kept and runs first; assigning storageCleanup afresh later would drop
  // both steps.
  auto previous = std::move(hooks.storageCleanup);
  hooks.storageCleanup = [previous] {
    if (previous) previous();
    cardfile::CardDatabase& db = Letters().MergeDatabase;
    if (db.IsOpen()) cardfile::CloseCardDatabase(db);
  };
}

}  // namespace addresses
