#pragma once
// Time of day, the running clock in the top row, and the warning beep.

#include <string>

namespace platform {

// Seconds since midnight, local time (with fractions).
double SecondsSinceMidnight();
// "hh:mm:ss".
std::string TimeText();
// "dd.mm.yyyy" (the editor's date insertion formats its own; this is the raw date).
struct Date { int day, month, year; };
Date Today();

// The running clock: row 1, column 73, attribute 79, refreshed while keys are awaited.
void StartClock();
void StopClock();
bool ClockRunning();

// 500 Hz 10 ms, 1400 Hz 6 ms, 1200 Hz 6 ms on the PC speaker: here the terminal bell.
void WarningBeep();
void SetBeepsEnabled(bool enabled);

// The soft VGA palette (colours 1..14); "Weiche Farben ..." is the caller's message when false.
bool SetSoftColours();
void ResetSoftColours();
bool SoftColoursOn();

}  // namespace platform
