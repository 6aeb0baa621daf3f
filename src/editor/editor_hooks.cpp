/*
 * Keeps the single hook table that modules fill and the editor reads; a reset empties it in place.
 */
#include "editor/editor_hooks.h"

namespace editor {

EditorHooks& Hooks() {
  static EditorHooks hooks;
  return hooks;
}

void ResetHooks() { Hooks() = EditorHooks{}; }

}  // namespace editor
