/*
 * Encodes a range of stored lines as one string, writes it in a single call, and builds the rescue
 * of a changed text on that. The rescue goes from the name derived from the current file to a
 * second try in the start directory, and the exit hook turns the outcome into a message.
 * TextModified is only read here, so calling the rescue again writes again.
 */
#include "editor/rescue_file.h"

#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "editor/program.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"

namespace editor {

bool WriteTextLines(std::string_view name, int first, int last) {
  std::string contents;
  for (int n = first; n <= last; ++n) {
    contents += StoredLine(n);
    contents += "\r\n";
  }
  return platform::WriteWholeFile(name, contents);
}

namespace {

std::string InStartDirectory(const std::string& name) {
  const std::string& start = Program().startDirectory;
  // The parts are joined as they are, so startDirectory has to end with a separator.
  return start.empty() ? name : start + name;
}

}  // namespace

std::string RescueFileName() {
  const std::string& current = Editor().CurrentFileName;
  if (current.empty() || current == "NONAME.TXT") return InStartDirectory("NONAME.RET");
  const std::string stem = platform::StripExtension(current);
  const std::string name = stem + ".RET";
  return platform::DirectoryPart(name).empty() ? InStartDirectory(name) : name;
}

std::string RescueText() {
  if (!Store().TextModified) return {};
  const int last = Store().LineCount;
  std::string name = RescueFileName();
  if (WriteTextLines(name, 1, last)) return name;
  name = InStartDirectory(platform::FileNamePart(name));
  if (WriteTextLines(name, 1, last)) return name;
  return {};
}

void RescueTextOnExit() {
  if (!Store().TextModified) return;
  const std::string name = RescueText();
  if (name.empty())
    platform::AddExitMessage("Tavrin: Der ge\xC3\xA4nderte Text konnte nicht gesichert werden!");
  else
    platform::AddExitMessage("Tavrin: Der ge\xC3\xA4nderte Text wurde in " + platform::Cp437ToUtf8(name) +
                             " gesichert.");
}

}  // namespace editor
