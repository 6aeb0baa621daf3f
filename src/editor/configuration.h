#pragma once
// TAVRIN.CFG: 26 text lines in the current directory, each ended by CR LF, one value per
// line. Numbers are decimal; line 22 is one character.
//
//    1 printer driver name (8)        14 reserved byte, kept as read
//    2 letterhead file name (79)      15 window shadows 0/1
//    3 text foreground                16 overwrite mode 0/1
//    4 text background                17 43/50-row mode at start-up 0/1
//    5 status line foreground         18 justify mode ("BLK") 0/1
//    6 status line background         19 screen saver 0/1
//    7 highlight (menu hot letters)   20 page display 0/1
//    8 info line foreground           21 reserved 16-bit number, kept as read
//    9 info line background           22 the character F5 types
//   10 help window foreground         23 main menu column
//   11 help window background         24 main menu row
//   12 dialog foreground              25 submenu column
//   13 dialog background              26 submenu row
//
// A line that does not hold a valid value (not a number, out of range, missing) keeps
// that value's start value; the other lines are read as usual.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace editor {

inline constexpr std::string_view ConfigurationFileName = "TAVRIN.CFG";

struct Configuration {
  std::string DriverName;         // line 1, at most 8 characters
  std::string LetterheadFile;     // line 2, at most 79
  std::uint8_t TextForeground = 0, TextBackground = 7;
  std::uint8_t StatusForeground = 15, StatusBackground = 1;
  std::uint8_t Highlight = 14;
  std::uint8_t InfoForeground = 15, InfoBackground = 1;
  std::uint8_t HelpForeground = 15, HelpBackground = 1;
  std::uint8_t DialogForeground = 15, DialogBackground = 1;
  std::uint8_t Reserved14 = 0;
  bool Shadow = true;
  bool OverwriteMode = true;
  bool LineMode = false;
  bool JustifyMode = true;
  bool ScreenSaver = false;
  bool PageDisplay = false;
  std::int16_t Reserved21 = 0;
  std::uint8_t AsciiChar = 70;
  // Where the menus stand; the menus move them, so they are the live positions too.
  int MainMenuColumn = 10, MainMenuRow = 4;
  int SubmenuColumn = 36, SubmenuRow = 4;
};

struct ConfigurationState {
  Configuration values;
  // Other modules' part: after reading, the values go to them (the letterhead name, the
  // card window's dialog colours); before writing, they put back what they changed.
  std::function<void(const Configuration&)> handOn;
  std::function<void(Configuration&)> collect;
};

ConfigurationState& ConfigurationModule();
Configuration& Config();
void ResetConfiguration();

// The values of a file's bytes, starting from start for every line that is not valid.
Configuration ParseConfiguration(std::string_view bytes, const Configuration& start = {});
// The 26 lines, each ended by CR LF.
std::string FormatConfiguration(const Configuration& values);

// Start-up: reads TAVRIN.CFG when it exists and hands the values to their owners.
void ReadConfiguration();
// Program end: gathers the values from their owners and writes TAVRIN.CFG anew.
void WriteConfiguration();

// Copies the values into the editor state and the keyboard layer.
void ApplyConfiguration(const Configuration& values);
// The colours and the shadow to the dialogs, menus and help windows.
void ApplyColours();
// Values changed while the program ran, taken back from their owners.
void CollectConfiguration(Configuration& values);

}  // namespace editor
