#include "restore/vardun_program.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "cardfile/page_cache.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "restore/console_writer.h"
#include "restore/deferred_terminal.h"
#include "restore/name_prompt.h"
#include "restore/restore_procedure.h"
#include "ui/dialog_state.h"

namespace restore {
namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a closed console: the repair goes on regardless
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

ConsoleWriter& Console() {
  static ConsoleScreen screen;
  static ConsoleWriter console = [] {
    ConsoleWriter writer([](std::string_view utf8) { WriteAll(STDOUT_FILENO, utf8); },
                         isatty(STDOUT_FILENO) != 0);
    writer.mirrorTo(&screen);
    return writer;
  }();
  return console;
}

// The box vanishes with the full-screen terminal; its explanation stays on the console.
void ExplainOnConsole(int code) {
  ConsoleWriter& out = Console();
  out.setColour(LightGrey);
  out.writeLine();
  const int lines = cardfile::StorageErrorLineCount(code);
  if (lines == 0) {
    out.writeLine("Datenverwaltungsfehler : TAE! " + std::to_string(code) + "E!");
  }
  for (int n = 0; n < lines; ++n) {
    const std::string_view line = cardfile::StorageErrorLine(code, n);
    out.writeLine(line == " " ? std::string_view{} : line);
  }
}

}  // namespace

void VardunMain() {
  platform::ResetKeyboard();
  platform::InstallSignalHandlers();
  InstallDeferredTerminal([] { Console().flush(); });
  ui::InitDialogs();
  cardfile::InitPageCache();

  platform::AddExitHook([] {
    AbandonRestore();
    Console().resetColours();
  });
  // After the box: back to the console, which keeps the explanation. The files are put in
  // order by the exit hook as the program stops.
  cardfile::StorageErrorHook() = [] {
    platform::StopTerminal();
    ExplainOnConsole(cardfile::StorageStatus());
  };

  const auto poll = [] { platform::HandlePendingSignals(); };
  const int code =
      RunRestore(Console(), [&] { return ReadNameLine(STDIN_FILENO, [] { Console().flush(); }, poll); }, poll);
  platform::ExitProgram(code);
}

}  // namespace restore
