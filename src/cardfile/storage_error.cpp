/*
 * Reports the current storage status in a window and then ends the program. The status is copied
 * before the hook runs, because the hook may do storage work that changes it. The hook, its busy
 * flag, the reported code and the stop handler live in one shared state, through which a failure
 * during the hook is recognised. Codes with explanation lines go to the shared message box; the
 * others wait for a key.
 */
#include "cardfile/storage_error.h"

#include <array>
#include <string>

#include "cardfile/storage_status.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/window_toolkit.h"
#include "ui/message_box.h"
#include "ui/text_box.h"

namespace cardfile {

namespace {

constexpr std::array<std::string_view, 7> ReadFailedLines = {
    "Datenverwaltungsfehler : TAE! 100E!",
    " ",
    "In der ausgew\x84hlten Kartei befindet sich ein Fehler, der die Integrit\x84t",
    "der Datenstruktur durcheinandergebracht hat! In der Regel wurde ein",
    "solcher Fehler durch ein fr\x81heres Ausschalten oder Resetten des Computers",
    "w\x84hrend des Programmlaufes erzeugt. Versuchen Sie mit Hilfe des",
    "\"Vardun\" Programmes die Daten wiederherzustellen.",
};

constexpr std::array<std::string_view, 5> WriteFailedLines = {
    "Datenverwaltungsfehler : TAE! 101E!",
    " ",
    "Es k\x94nnen keine Daten auf Ihre Festplatte oder Diskette geschrieben",
    "werden! Vergewissern Sie sich, da\xE1 gen\x81gend freier Speicherplatz auf",
    "der Platte vorhanden ist und da\xE1 sie nicht schreibgesch\x81tzt ist!",
};

// The literal is split after \x94 because a hex escape takes in every hex digit that follows, and
// the f of "ffnet" is one.
constexpr std::array<std::string_view, 5> TooManyFilesLines = {
    "Datenverwaltungsfehler : TAE! 4E!",
    " ",
    "Es k\x94nnen keine zus\x84tzlichen Dateien ge\x94" "ffnet werden! Vergewissern Sie",
    "sich bitte, da\xE1 gen\x81gend FILES in der Datei CONFIG.SYS angegben sind",
    "und erh\x94hen Sie diesen Wert ggf.!",
};

constexpr int BoxLeft = 5, BoxTop = 13, BoxRight = 36, BoxBottom = 16;

// A replaced stop must leave by itself, for example by throwing; if it does return, ExitProgram
// still ends the program.
[[noreturn]] void StopProgram() {
  auto& state = StorageErrors();
  if (state.stop) state.stop(0);
  platform::ExitProgram(0);
}

}  // namespace

StorageErrorState& StorageErrors() {
  static StorageErrorState state;
  return state;
}

// The stop handler is left in place, so a test's replacement outlives the reset.
void ResetStorageErrors() {
  auto& state = StorageErrors();
  state.hook = nullptr;
  state.hookBusy = false;
  state.reportedStatus = 0;
}

std::function<void()>& StorageErrorHook() { return StorageErrors().hook; }

void SetStorageStopHandler(std::function<void(int)> stop) { StorageErrors().stop = std::move(stop); }

int StorageErrorLineCount(int code) {
  switch (code) {
    case StatusReadFailed: return static_cast<int>(ReadFailedLines.size());
    case StatusWriteFailed: return static_cast<int>(WriteFailedLines.size());
    case StatusTooManyFiles: return static_cast<int>(TooManyFilesLines.size());
    default: return 0;
  }
}

// The range check also rejects codes without lines, since their count is 0. The default case is
// therefore reached only for StatusTooManyFiles.
std::string_view StorageErrorLine(int code, int line) {
  if (line < 0 || line >= StorageErrorLineCount(code)) return {};
  const auto n = static_cast<std::size_t>(line);
  switch (code) {
    case StatusReadFailed: return ReadFailedLines[n];
    case StatusWriteFailed: return WriteFailedLines[n];
    default: return TooManyFilesLines[n];
  }
}

void StorageError() {
  auto& state = StorageErrors();
  // A failure inside the hook: the box was shown already.
  if (state.hookBusy) StopProgram();

  const int code = StorageStatus();
  state.reportedStatus = code;
  platform::WarningBeep();

  platform::WindowSpec windowSpec;
  windowSpec.left = BoxLeft;
  windowSpec.top = BoxTop;
  windowSpec.right = BoxRight;
  windowSpec.bottom = BoxBottom;
  windowSpec.foreground = 15;
  windowSpec.background = 0;
  windowSpec.frame = 1;
  windowSpec.title = "TA E!";
  windowSpec.shadow = true;
  platform::OpenWindow(windowSpec);
  platform::WriteAt(BoxLeft + 2, BoxTop + 2, platform::MakeAttr(15, 0),
                    std::to_string(code) + ": E!");

  const int lines = StorageErrorLineCount(code);
  if (lines > 0) {
    ui::MessageBox& box = ui::GeneralMessageBox();
    for (int n = 0; n < lines; ++n) ui::SetBoxLine(box, n, StorageErrorLine(code, n));
    ui::ShowMessage("", box);
  } else {
    // A code such as 1003 has no explanation, so the key wait keeps the small window on screen
    // until it has been seen.
    platform::ReadKeyCode();
  }
  platform::CloseWindow();

  if (state.hook) {
    // Set before the call and not cleared afterwards, so a storage error raised by the hook stops
    // at the top of StorageError.
    state.hookBusy = true;
    state.hook();
  }
  StopProgram();
}

}  // namespace cardfile
