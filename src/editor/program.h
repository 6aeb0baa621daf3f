#pragma once
// The whole run of Tavrin: start-up, the main loop of menu and editor, and shut-down.
//
// Command line: exactly one parameter that is not a switch names the text to open. A
// switch starts with "/" and has no further "/" ("/NOSTAT"); on this system a path such
// as /home/anna/BRIEF.TXT is a file name, not a switch.

#include <functional>
#include <string>
#include <vector>

namespace editor {

inline constexpr const char* ProgramVersion = "2.03";
inline constexpr long RequiredStartMemory = 64000;

struct ProgramState {
  std::vector<std::string> arguments;  // CP437
  std::string startDirectory;          // CP437, with a trailing "/"
  int startRows = 25;
  bool fullScreenWindowOpen = false;
};

ProgramState& Program();
void ResetProgramState();

bool IsSwitch(const std::string& argument);
// The file named on the command line, or empty (none, a switch, or several parameters).
std::string CommandLineFile(const std::vector<std::string>& arguments);
// True when one of the parameters is the switch (compared without regard to case).
bool HasSwitch(const std::vector<std::string>& arguments, const std::string& name);

struct StartOptions {
  // Takes the terminal once the start-up checks on standard output are done; false when
  // there is none (the program then ends with a message).
  std::function<bool()> startTerminal;
};

// Runs the program; returns its exit code (0 at every normal end).
int StartProgram(const std::vector<std::string>& arguments, const StartOptions& options = {});

// The parts of the run, for the start-up and the tests.
void SetUpEditorScreen();
void MainLoop();
void ShutDown();

// Loads CurrentFileName without a dialog: the text format, lines cut at 140, at most 9999
// lines; a file that cannot be opened leaves the text empty and keeps the name.
void LoadNamedText();

}  // namespace editor
