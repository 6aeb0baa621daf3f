#pragma once
// One byte per key, as the BIOS gave them: characters as their CP437 value, Ctrl-letters
// 1..26, extended keys as scan code + 128, mouse emulation codes 127..134.

#include <cstdint>

namespace platform::keys {

using Key = std::uint8_t;

inline constexpr Key CtrlA = 1, CtrlB = 2, CtrlC = 3, CtrlD = 4, CtrlE = 5, CtrlF = 6, CtrlG = 7;
inline constexpr Key Backspace = 8, Tab = 9, CtrlJ = 10, CtrlK = 11, CtrlL = 12, Enter = 13;
inline constexpr Key CtrlN = 14, CtrlO = 15, CtrlP = 16, CtrlQ = 17, CtrlR = 18, CtrlS = 19;
inline constexpr Key CtrlT = 20, CtrlU = 21, CtrlV = 22, CtrlW = 23, CtrlX = 24, CtrlY = 25, CtrlZ = 26;
inline constexpr Key Escape = 27;

// Mouse emulation (ReadKeyCode with pointer mode off).
inline constexpr Key MouseDown = 127, MouseUp = 128, MouseLeft = 130, MouseRight = 131;
inline constexpr Key MouseLeftButton = 133, MouseRightButton = 134;

// Extended keys: scan code + 128.
inline constexpr Key ShiftTab = 15 + 128;
inline constexpr Key AltQ = 16 + 128, AltW = 17 + 128, AltE = 18 + 128, AltR = 19 + 128, AltT = 20 + 128;
inline constexpr Key AltY = 21 + 128, AltU = 22 + 128, AltI = 23 + 128, AltO = 24 + 128, AltP = 25 + 128;
inline constexpr Key AltA = 30 + 128, AltS = 31 + 128, AltD = 32 + 128, AltF = 33 + 128, AltG = 34 + 128;
inline constexpr Key AltH = 35 + 128, AltJ = 36 + 128, AltK = 37 + 128, AltL = 38 + 128;
inline constexpr Key AltZ = 44 + 128, AltX = 45 + 128, AltC = 46 + 128, AltV = 47 + 128, AltB = 48 + 128;
inline constexpr Key AltN = 49 + 128, AltM = 50 + 128;
inline constexpr Key F1 = 187, F2 = 188, F3 = 189, F4 = 190, F5 = 191, F6 = 192, F7 = 193, F8 = 194;
inline constexpr Key F9 = 195, F10 = 196;
inline constexpr Key Home = 199, Up = 200, PgUp = 201, Left = 203, Right = 205, End = 207, Down = 208;
inline constexpr Key PgDn = 209, Ins = 210, Del = 211;
inline constexpr Key ShiftF1 = 84 + 128;                       // 212 .. ShiftF10 221
inline constexpr Key CtrlF1 = 94 + 128, CtrlF3 = 224, CtrlF5 = 226, CtrlF6 = 227;  // CtrlF1 222 .. CtrlF10 231
inline constexpr Key AltF1 = 104 + 128, AltF3 = 234, AltF9 = 240;  // AltF1 232 .. AltF10 241
inline constexpr Key CtrlLeft = 243, CtrlRight = 244, CtrlEnd = 245, CtrlPgDn = 246, CtrlHome = 247;
// Alt-1 .. Alt-0 are scan codes 120 .. 129 (macro slots); Alt-1 is 248.
inline constexpr Key Alt1 = 248;
// Ctrl-PgUp has scan code 132 and is delivered as 254.
inline constexpr Key CtrlPgUp = 254;

}  // namespace platform::keys
