#pragma once
// The printer driver record. A driver file NAME.PRN holds exactly this record, byte for byte:
//
//   offset  size  field
//        0     9  DriverName    length byte + 8 characters (CP437)
//        9     1  Output        1..6: LST1, LST2, NAME.TXT, NAME.ASC, COM1, COM2
//       10     1  PaperLength   lines per sheet, 1..255
//       11     1  LeftMargin    blanks in front of every printed line
//       12     1  Perforation   empty lines after the body of every page
//       13   735  Entries       21 control entries of 35 bytes, numbered 1..21
//      748   256  CharTable     byte sent for each character 0..255
//
// A control entry: Command (length byte + 3), Description (length byte + 20), nine code
// bytes and CodeCount. Bytes behind a string's length mean nothing. Length bytes and
// CodeCount come from files and are clamped wherever they are read.
//
// Header-only so that the build-time driver maker can use the layout and the defaults.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/short_string.h"

namespace printing {

using platform::ShortString;

inline constexpr int ControlEntryCount = 21;
inline constexpr int MaxControlCodes = 9;
// Entries whose codes go around every character still below 32 after translation.
inline constexpr int ControlCharOnEntry = 16;
inline constexpr int ControlCharOffEntry = 17;

struct ControlEntry {
  ShortString<3> Command;
  ShortString<20> Description;
  std::uint8_t Codes[MaxControlCodes];
  std::uint8_t CodeCount;

  int Count() const { return std::min<int>(CodeCount, MaxControlCodes); }
};
static_assert(sizeof(ControlEntry) == 35);

struct PrinterDriver {
  ShortString<8> DriverName;
  std::uint8_t Output;
  std::uint8_t PaperLength;
  std::uint8_t LeftMargin;
  std::uint8_t Perforation;
  ControlEntry Entries[ControlEntryCount];
  std::uint8_t CharTable[256];

  // Entry n, counted from 1 as everywhere in the program.
  ControlEntry& Entry(int n) { return Entries[n - 1]; }
  const ControlEntry& Entry(int n) const { return Entries[n - 1]; }
};
static_assert(sizeof(PrinterDriver) == 1004);
static_assert(offsetof(PrinterDriver, Output) == 9);
static_assert(offsetof(PrinterDriver, Entries) == 13);
static_assert(offsetof(PrinterDriver, CharTable) == 748);

inline constexpr std::size_t DriverFileSize = sizeof(PrinterDriver);

struct DefaultEntry {
  const char* command;
  const char* description;
};

inline constexpr DefaultEntry DefaultEntries[ControlEntryCount] = {
    {".IN", "Initialisieren"},
    {".BE", "Elite ein"},
    {".EE", "Elite aus"},
    {".BG", "Doppeldruck ein"},
    {".EG", "Doppeldruck aus"},
    {".BS", "Schmal ein"},
    {".ES", "Schmal aus"},
    {".BF", "Fett ein"},
    {".EF", "Fett aus"},
    {".BD", "Doppelt Breit ein"},
    {".ED", "Doppelt Breit aus"},
    {".BI", "Kursiv ein"},
    {".EI", "Kursiv aus"},
    {".BU", "Unterstreichen ein"},
    {".EU", "Unterstreichen aus"},
    {".BA", "\"ASCII < 32\" ein"},
    {".EA", "\"ASCII < 32\" aus"},
    {".  ", "frei"},
    {".  ", "frei"},
    {".  ", "frei"},
    {".  ", "frei"},
};

// The built-in defaults: no name, LST1, 72 lines, no margin, 6 lines perforation, the
// standard dot commands without codes, the identity table.
inline void FillDefaultDriver(PrinterDriver& driver) {
  std::memset(&driver, 0, sizeof driver);
  driver.DriverName.assign("");
  driver.Output = 1;
  driver.PaperLength = 72;
  driver.LeftMargin = 0;
  driver.Perforation = 6;
  for (int n = 1; n <= ControlEntryCount; ++n) {
    driver.Entry(n).Command.assign(DefaultEntries[n - 1].command);
    driver.Entry(n).Description.assign(DefaultEntries[n - 1].description);
  }
  for (int c = 0; c < 256; ++c) driver.CharTable[c] = static_cast<std::uint8_t>(c);
}

// A command takes part in matching when it is exactly three characters after trailing
// blanks are removed.
inline std::string_view ActiveCommand(const ControlEntry& entry) {
  std::string_view command = entry.Command.view();
  while (!command.empty() && command.back() == ' ') command.remove_suffix(1);
  return command.size() == 3 ? command : std::string_view{};
}

}  // namespace printing
