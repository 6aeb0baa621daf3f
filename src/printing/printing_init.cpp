/*
 * Connects the printing modules at start-up: exitHookId keeps the exit hook from being registered
 * twice, and the driver is reset before the output opens, because OpenPrinterOutput reads it.
 */
#include "printing/printing_init.h"

#include "platform/process.h"
#include "printing/print_engine.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"

namespace printing {

void InitPrinterOutput(const std::vector<std::string>& arguments) {
  ReadPrinterSwitches(arguments);
  OutputState& state = Output();
  if (state.exitHookId < 0) state.exitHookId = platform::AddExitHook(ClosePrinterOutput);
}

void InitPrinterDriver() {
  ResetPrinterDriver();
  OpenPrinterOutput();
  Engine().LineOutputHook = PrintLine;
}

}  // namespace printing
