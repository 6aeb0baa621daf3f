/*
 * Reads the local time, formats it, and keeps a clock drawn on the screen while a tick hook is
 * registered. StartClock registers ShowClock as that hook and draws at once; StopClock removes it.
 * The hook number and the switches for beeps and soft colours sit in one ClockState reached
 * through State(). The soft palette goes entry by entry to the active terminal and is taken back
 * as a whole if one entry is refused.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/cell_screen.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {

namespace {

struct ClockState {
  // 0 means that no hook is registered, so this number doubles as the running flag.
  int tickHook = 0;
  bool beepsEnabled = true;
  bool softColours = false;
};

ClockState& State() {
  static ClockState state;
  return state;
}

std::tm LocalNow(double* fraction = nullptr) {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Both parts come from the same now, so the fraction cannot belong to a different second than
  // local.
  if (fraction) {
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    *fraction = static_cast<double>(ms) / 1000.0;
  }
  return local;
}

std::string TwoDigits(int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

void ShowClock() {
  std::string text = TimeText();
  CellScreen& s = Screen();
  // Only a changed second touches the screen, so an idle screen is not presented again.
  if (s.rowText(1, 73, 80) == text && s.attrAt(73, 1) == 79) return;
  s.writeText(73, 1, text, 79);
}

// The soft palette, colours 1 to 14, on the 0..63 scale.
constexpr int SoftTable[14][3] = {
    {5, 16, 31}, {6, 24, 20},  {14, 24, 29}, {26, 17, 19}, {21, 12, 15}, {25, 25, 13}, {38, 42, 38},
    {22, 22, 22}, {0, 32, 52}, {11, 47, 39}, {27, 47, 57}, {51, 34, 38}, {42, 24, 30}, {49, 49, 26},
};

}  // namespace

// Falls back to 0 at midnight, so a difference taken across it is negative; 01:02:03.5 gives 3600
// + 120 + 3.5 = 3723.5.
double SecondsSinceMidnight() {
  double fraction = 0;
  std::tm t = LocalNow(&fraction);
  return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + fraction;
}

std::string TimeText() {
  std::tm t = LocalNow();
  return TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
}

Date Today() {
  std::tm t = LocalNow();
  return Date{t.tm_mday, t.tm_mon + 1, t.tm_year + 1900};
}

void StartClock() {
  if (State().tickHook != 0) return;
  State().tickHook = AddTickHook(ShowClock);
  ShowClock();
}

void StopClock() {
  if (State().tickHook == 0) return;
  RemoveTickHook(State().tickHook);
  State().tickHook = 0;
}

bool ClockRunning() { return State().tickHook != 0; }

void WarningBeep() {
  if (State().beepsEnabled) ActiveTerminal().beep();
}

void SetBeepsEnabled(bool enabled) { State().beepsEnabled = enabled; }

bool SetSoftColours() {
  Terminal& terminal = ActiveTerminal();
  bool ok = terminal.hasColour();
  // Stops at the first refused colour; row 0 of the table is colour 1, hence i + 1.
  for (int i = 0; ok && i < 14; ++i)
    ok = terminal.setPaletteColour(i + 1, SoftTable[i][0], SoftTable[i][1], SoftTable[i][2]);
  if (!ok) {
    terminal.resetPalette();
    State().softColours = false;
    return false;
  }
  State().softColours = true;
  return true;
}

void ResetSoftColours() {
  if (State().softColours) ActiveTerminal().resetPalette();
  State().softColours = false;
}

bool SoftColoursOn() { return State().softColours; }

}  // namespace platform
