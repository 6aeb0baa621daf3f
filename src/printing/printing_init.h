#pragma once
// Start-up of the printing subsystem.

#include <string>
#include <vector>

namespace printing {

// Reads "/NOSTAT" from the command line (printer output comes before the dialogs).
void InitPrinterOutput(const std::vector<std::string>& arguments);
// The built-in driver, its output opened, LineOutputHook = PrintLine, and the output
// closed again at the program's end.
void InitPrinterDriver();

}  // namespace printing
