#pragma once
// Raw terminal, signals and the program's end. Signal handlers only set flags; the key
// reader acts on them: SIGINT/SIGQUIT answer like Ctrl-Alt-Del (the program goes on),
// SIGTERM/SIGHUP end the program cleanly through the termination hooks.

#include <functional>
#include <string>

namespace platform {

void InstallSignalHandlers();
// Called by the key reader: runs the interrupt hook for SIGINT/SIGQUIT and, for
// SIGTERM/SIGHUP, the termination hooks and then exits.
void HandlePendingSignals();
bool TerminationRequested();
// As if SIGTERM had come (the terminal went away): the key reader ends the program cleanly.
void RequestTermination();

// Run at a clean end (normal, storage stop, signal), newest first: close the card
// database, rescue a changed text, restore the terminal.
int AddExitHook(std::function<void()> hook);
void RemoveExitHook(int id);
// Runs the exit hooks once, then ends the process with the code.
[[noreturn]] void ExitProgram(int code);
// A line for standard error, written by ExitProgram after the terminal is restored
// (such as the name of a rescue file). UTF-8.
void AddExitMessage(std::string text);

// Start the curses terminal as the active terminal (raw mode, mouse, colours).
// Returns false when standard input/output is not a terminal.
bool StartTerminal();
void StopTerminal();

}  // namespace platform
