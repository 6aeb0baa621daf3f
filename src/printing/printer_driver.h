#pragma once
// The one printer driver in memory and its file NAME.PRN.

#include <string>
#include <string_view>

#include "printing/driver_record.h"

namespace printing {

struct DriverState {
  PrinterDriver driver{};
  // The last driver loaded came from the program's directory; saving goes there too.
  bool FoundInProgramDir = false;
  // Where the delivered drivers live (with a trailing "/"), tried after the current directory.
  std::string programDirectory;
};

DriverState& DriverModule();
PrinterDriver& Driver();
// Fresh module state with the built-in defaults (start-up and tests).
void ResetDriverModule();

void ResetPrinterDriver();
// Loads NAME.PRN from the current directory, else from the program's directory. Silent
// when neither exists; shows its own message for a wrong size or a read error.
bool LoadPrinterDriver(std::string_view name);
// Writes NAME.PRN (into the program's directory when the driver came from there); the
// disk error box on failure.
bool SavePrinterDriver(std::string_view name);
// DriverName without trailing blanks.
std::string CurrentDriverName();

// The base of NAME.PRN, NAME.TXT and NAME.ASC: the first 8 characters, without any
// directory part, so a name from a file cannot reach outside the directory meant.
std::string DriverFileStem(std::string_view name);

}  // namespace printing
