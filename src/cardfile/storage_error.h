#pragma once
// The storage error box: every storage failure other than a file that cannot be opened ends
// here. A small window "TA E!" shows the code; for 100, 101 and 4 the shared message box
// explains it. Then the host's clean-up hook runs once and the program stops with exit code
// 0 through platform::ExitProgram, which restores the terminal. An error raised while the
// hook runs stops at once, without a second box.

#include <functional>
#include <string_view>

namespace cardfile {

struct StorageErrorState {
  // `StorageErrorHook`: the host's clean-up (Tavrin closes the card database); none in Vardun.
  std::function<void()> hook;
  bool hookBusy = false;
  // The code the box showed (StorageStatus may change while the hook runs).
  int reportedStatus = 0;
  // How the program ends; platform::ExitProgram unless a test replaced it (must not return).
  std::function<void(int)> stop;
};

StorageErrorState& StorageErrors();
void ResetStorageErrors();

std::function<void()>& StorageErrorHook();
// Tests replace the final stop (for example with a throw); nullptr puts ExitProgram back.
void SetStorageStopHandler(std::function<void(int)> stop);

// `StorageError`: shows the box for StorageStatus, runs the hook and stops.
[[noreturn]] void StorageError();

// The explanation lines for a code (empty for codes without an explanation); line 0 first.
int StorageErrorLineCount(int code);
std::string_view StorageErrorLine(int code, int line);

}  // namespace cardfile
