#pragma once
// When the program is ended from outside (SIGTERM, SIGHUP) or stopped by a storage failure
// while the text is changed, the text is kept in a rescue file in the program's own text
// format (lines with CR LF, the paragraph mark as byte 255): the current file's name with
// the extension ".RET" beside it, or "NONAME.RET" in the start directory; where that
// cannot be written, the file-name part in the start directory.

#include <string>
#include <string_view>

namespace editor {

// Writes lines first..last in the text format; false when the file cannot be written.
bool WriteTextLines(std::string_view name, int first, int last);

// The rescue file's name for the current file (CP437).
std::string RescueFileName();

// Writes the rescue file when the text is changed; returns the name written (empty when
// nothing needed saving or nothing could be written).
std::string RescueText();

// The exit hook: rescues a changed text and leaves a line for standard error naming the
// file, written once the terminal is restored.
void RescueTextOnExit();

}  // namespace editor
