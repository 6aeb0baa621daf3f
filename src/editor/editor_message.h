#pragma once
// Messages of the editor's commands, in the general message box. They go the line store's
// message way, so that a replaced hook (the tests) sees every message of the editor; a
// message of several lines reaches such a hook with its lines joined by "\n".

#include <initializer_list>
#include <string_view>

namespace editor {

void ShowEditorMessage(std::string_view text);
void ShowEditorMessage(std::initializer_list<std::string_view> lines);

}  // namespace editor
