/*
 * Owns the single editor state; a reset assigns over it, so references stay valid.
 */
#include "editor/editor_state.h"

namespace editor {

EditorState& Editor() {
  static EditorState state;
  return state;
}

void ResetEditorState() { Editor() = EditorState{}; }

}  // namespace editor
