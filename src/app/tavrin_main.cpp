// Tavrin: parse the few Unix options, wire the terminal and the signal handling, run.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "addresses/card_module.h"
#include "addresses/card_printing.h"
#include "cardfile/page_cache.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/program.h"
#include "editor/rescue_file.h"
#include "platform/cp437.h"
#include "platform/process.h"
#include "printing/printing_init.h"
#include "ui/dialog_state.h"
#include "ui/menus_and_pickers.h"

namespace {

void PrintHelp() {
  std::printf(
      "Aufruf: tavrin [DATEI] [/NOSTAT]\n"
      "\n"
      "Tavrin ist ein Textprogramm mit Adressverwaltung (Kelmo) und Serienbriefen.\n"
      "\n"
      "  DATEI       der zu ladende Text (genau ein Name; sonst beginnt ein neuer Text)\n"
      "  /NOSTAT     der Parallel-Drucker meldet sich immer bereit\n"
      "  --help      diese Hilfe zeigen und beenden\n"
      "  --version   die Versionsnummer zeigen und beenden\n"
      "\n"
      "Umgebung: TAVRIN_HEAP (Speicher in Bytes, vorgegeben 2 MiB).\n"
      "Tasten im Editor: F1 Hilfe, F10 oder ESC Men\xC3\xBC, Alt-X Programm beenden.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintHelp();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Tavrin  Version %s\n", editor::ProgramVersion);
    return 0;
  }

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(platform::Utf8ToCp437(argv[i]));

  // The modules' set-up in their order: printer output, dialogs, file box and pickers,
  // printer driver defaults, storage engine, address cards.
  editor::Hooks().initSubsystems = [arguments] {
    printing::InitPrinterOutput(arguments);
    ui::InitDialogs();
    ui::InitMenusAndPickers();
    printing::InitPrinterDriver();
    cardfile::InitPageCache();
    addresses::InstallAddresses();
    addresses::InstallCardPrinting();
  };
  editor::InstallEditorCommands();
  editor::InstallCardModuleHooks();
  editor::InstallLetterHooks();

  platform::InstallSignalHandlers();
  // Ended from outside or by a storage stop: keep a changed text. The normal end has asked.
  const int rescueHook = platform::AddExitHook(editor::RescueTextOnExit);

  editor::StartOptions options;
  options.startTerminal = [] { return platform::StartTerminal(); };
  int code = 0;
  try {
    code = editor::StartProgram(arguments, options);
  } catch (const std::exception& error) {
    // Keep the text and give the terminal back rather than die in raw mode.
    platform::AddExitMessage(std::string("Tavrin: interner Fehler: ") + error.what());
    platform::ExitProgram(1);
  }
  platform::RemoveExitHook(rescueHook);
  platform::ExitProgram(code);
}
