/*
 * Holds the card module's single state object, created on first use, and resets it in place, so
 * references to it stay valid.
 */
#include "addresses/card_module_state.h"

namespace addresses {

CardModuleState& CardModule() {
  static CardModuleState state;
  return state;
}

void ResetCardModule(bool clearHooks) {
  CardModuleState& m = CardModule();
  // Taken out first, because the assignment below replaces the hooks as well.
  CardModuleHooks hooks = std::move(m.hooks);
  m = CardModuleState{};
  if (!clearHooks) m.hooks = std::move(hooks);
}

std::string TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool CodeIsEmpty(const CardRecord& card) { return TrimRight(card.AccessCode.view()).empty(); }

}  // namespace addresses
