#pragma once
// Plugs the block, search, formatting, file, configuration, help and menu commands into
// the key loop's and the start-up's seams, and the editor's text into the print engine.
// Hooks that another module has installed already are left alone where the command is
// not this module's own (Ctrl-F5, Ctrl-K P, the printer-abort reset).

namespace editor {

void InstallEditorCommands();
// After InstallEditorCommands: the card module (Alt-A, "Adressenverwaltung", its colours) and
// the letter commands of "Brief/Drucker" with the letterhead.
void InstallCardModuleHooks();
void InstallLetterHooks();

}  // namespace editor
