// The editor's side of the card module: Alt-A and "Adressenverwaltung" enter it, the
// configured dialog colours reach the card window, and its counts line takes the status
// line's colours.

#include "addresses/card_form.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "editor/configuration.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/editor_state.h"

namespace editor {

void InstallCardModuleHooks() {
  Hooks().runCardModule = [] { addresses::RunCardModule(); };
  ConfigurationState& config = ConfigurationModule();
  auto handOn = std::move(config.handOn);
  config.handOn = [handOn](const Configuration& values) {
    if (handOn) handOn(values);
    addresses::SetCardColours(values.DialogForeground, values.DialogBackground);
  };
  addresses::CardModule().hooks.statusAttr = [] { return Editor().StatusColours.attr(); };
}

}  // namespace editor
