#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {

namespace {

volatile std::sig_atomic_t interruptPending = 0;
volatile std::sig_atomic_t terminatePending = 0;

struct ProcessState {
  std::vector<std::pair<int, std::function<void()>>> exitHooks;
  std::vector<std::string> exitMessages;
  int nextId = 1;
  bool exiting = false;
  bool inInterruptHook = false;
};

ProcessState& State() {
  static ProcessState state;
  return state;
}

extern "C" void OnInterrupt(int) { interruptPending = 1; }
extern "C" void OnTerminate(int) { terminatePending = 1; }

void RunExitHooks() {
  auto& state = State();
  if (state.exiting) return;
  state.exiting = true;
  // Newest first; each hook is taken off before it runs so that none runs twice.
  while (!state.exitHooks.empty()) {
    auto hook = std::move(state.exitHooks.back().second);
    state.exitHooks.pop_back();
    if (hook) hook();
  }
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, nullptr);
  sigaction(SIGQUIT, &interrupt, nullptr);
  struct sigaction terminate {};
  terminate.sa_handler = OnTerminate;
  sigemptyset(&terminate.sa_mask);
  sigaction(SIGTERM, &terminate, nullptr);
  sigaction(SIGHUP, &terminate, nullptr);
  // A closed terminal must not kill the program by a write before SIGHUP is handled.
  std::signal(SIGPIPE, SIG_IGN);
}

void HandlePendingSignals() {
  auto& state = State();
  // While the exit hooks run (they may wait for keys), a further signal changes nothing.
  if (state.exiting) return;
  if (terminatePending) {
    terminatePending = 0;
    ExitProgram(0);
  }
  if (interruptPending && !state.inInterruptHook) {
    interruptPending = 0;
    // The notice waits 3 seconds through the key reader; a second Ctrl-C then waits its turn.
    state.inInterruptHook = true;
    auto hook = Keyboard().ctrlAltDelHook;
    if (hook)
      hook();
    else
      ActiveTerminal().beep();
    state.inInterruptHook = false;
  }
}

bool TerminationRequested() { return terminatePending != 0; }

void RequestTermination() { terminatePending = 1; }

int AddExitHook(std::function<void()> hook) {
  auto& state = State();
  int id = state.nextId++;
  state.exitHooks.emplace_back(id, std::move(hook));
  return id;
}

void RemoveExitHook(int id) {
  auto& hooks = State().exitHooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it)
    if (it->first == id) {
      hooks.erase(it);
      return;
    }
}

void AddExitMessage(std::string text) { State().exitMessages.push_back(std::move(text)); }

void ExitProgram(int code) {
  RunExitHooks();
  StopTerminal();
  for (const auto& message : State().exitMessages) std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace platform
