#pragma once
// Delivers the print engine's bytes to the driver's output: a parallel or serial port, or the
// output file NAME.TXT (control codes suppressed) / NAME.ASC (every printer byte). A port
// that refuses a byte opens a warning window and the same byte is retried until it is taken
// or the user presses ESC, which sets PrintAborted for the rest of the job.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/port_destination.h"

namespace printing {

struct OutputState {
  // Output - 1: 0 LST1, 1 LST2, 2 NAME.TXT, 3 NAME.ASC, 4 COM1, 5 COM2.
  std::uint8_t PortIndex = 0;
  std::FILE* outputFile = nullptr;
  bool fileError = false;
  // A write to the output file failed during the current job; told once per opening, so a
  // file that cannot be written does not swallow every job in silence.
  bool jobFileFailed = false;
  bool fileFailureTold = false;
  bool PrintAborted = false;
  bool NoStatusCheck = false;
  PortDestination port;
  // How long a port may take a byte before it counts as refused, and the wait of every
  // retry while a warning window is open.
  int acceptTimeoutMs = 1000;
  int retryTimeoutMs = 100;
  // Runs on every retry while a warning window is open, after the screen was shown.
  std::function<void()> RetryHook;
  // When set, the parallel status comes from here instead of the port (tests).
  std::function<std::uint8_t()> StatusHook;
  // Sees every piece SendToPrinter is given, before it is delivered (a print log, tests).
  std::function<void(std::string_view)> SendObserver;
  int exitHookId = -1;
};

OutputState& Output();
// Closes everything and starts from a fresh state (tests).
void ResetOutputModule();

// Reads the command line: "/NOSTAT" (in any case) switches the status check off.
void ReadPrinterSwitches(const std::vector<std::string>& arguments);

void OpenPrinterOutput();
void ClosePrinterOutput();
void SendToPrinter(std::string_view bytes);
void SendLineEnd(std::string_view bytes);
std::uint8_t PrinterStatus();
bool CheckPrinterReady();
void ResetPrintAbort();
bool& PrintAborted();

// Ends the current job at the port: a print command receives the end of its input and
// starts printing. Runs when a print command ends and whenever the abort flag is reset.
void EndPrintJob();
// Clears the output file's error state (each printed line starts afresh).
void ClearOutputFileError();
// The name of the output file for Output 3 or 4 ("" for the ports).
std::string OutputFileName();

}  // namespace printing
