/*
 * Routes printer bytes to a port or an output file according to PortIndex, which OpenPrinterOutput
 * derives from the driver record. SendToPrinter is the common entry: files are written directly,
 * parallel ports pass a status check first, and serial ports go straight to the retry loop. All
 * functions share one OutputState, whose PrintAborted flag stops port output until ResetPrintAbort
 * clears it. EndPrintJob closes the port but only flushes the file, so successive jobs add to the
 * same file until the output is opened again.
 */
#include "printing/printer_output.h"

#include <memory>

#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "printing/printer_driver.h"
#include "printing/printer_windows.h"
#include "ui/message_box.h"

namespace printing {

namespace {

// 144 is 0x90 and has neither the 0x08 nor the 0x20 bit set, so CheckPrinterReady accepts it at
// once.
constexpr std::uint8_t StatusReady = 144;
constexpr std::uint8_t StatusIoError = 0x08;
constexpr std::uint8_t StatusPaperOut = 0x20;

bool IsFileOutput(std::uint8_t portIndex) { return portIndex == 2 || portIndex == 3; }

// The default stands for index 0; the file indexes 2 and 3 are handled by the callers before they
// ask for a port.
PortKind PortFor(std::uint8_t portIndex) {
  switch (portIndex) {
    case 1:
      return PortKind::Parallel2;
    case 4:
      return PortKind::Serial1;
    case 5:
      return PortKind::Serial2;
    default:
      return PortKind::Parallel1;
  }
}

// True when a key is waiting and it is ESC; any waiting key is consumed.
bool EscapePressed() {
  if (!platform::KeyPressed()) return false;
  return platform::ReadKeyCode() == platform::keys::Escape;
}

void CloseOutputFile(OutputState& state) {
  if (state.outputFile != nullptr) std::fclose(state.outputFile);
  state.outputFile = nullptr;
}

// A null file counts as a failed write, which is how a failed fopen in OpenPrinterOutput comes to
// light.
void WriteToFile(OutputState& state, std::string_view bytes) {
  if (state.outputFile == nullptr ||
      std::fwrite(bytes.data(), 1, bytes.size(), state.outputFile) != bytes.size()) {
    state.fileError = true;
    state.jobFileFailed = true;
  }
}

// Sends bytes to a port; a refused byte opens the window of `kind` and is retried until
// the port takes it or ESC sets PrintAborted.
void SendToPort(OutputState& state, std::string_view bytes, PrinterWindowKind kind) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const PortKind port = PortFor(state.PortIndex);
  std::size_t sent = 0;
  // Partial writes advance sent. If 4 of 10 bytes are taken, the window opens and the retry starts
  // at offset 4; once 2 more are taken, the window closes and the outer loop offers the last 4
  // with the longer timeout.
  while (sent < bytes.size() && !state.PrintAborted) {
    sent += state.port.Write(port, data + sent, bytes.size() - sent, state.acceptTimeoutMs);
    if (sent == bytes.size()) break;
    PrinterWindow window(kind);
    for (;;) {
      platform::PresentScreen();
      if (state.RetryHook) state.RetryHook();
      const std::size_t taken =
          state.port.Write(port, data + sent, bytes.size() - sent, state.retryTimeoutMs);
      // ESC is looked at after the write, so bytes taken in the same round still count as sent.
      if (EscapePressed()) state.PrintAborted = true;
      sent += taken;
      if (taken > 0 || state.PrintAborted) break;
    }
  }
}

}  // namespace

OutputState& Output() {
  static OutputState state;
  return state;
}

// exitHookId keeps its value, so a later InitPrinterOutput does not register the exit hook a
// second time.
void ResetOutputModule() {
  OutputState& state = Output();
  CloseOutputFile(state);
  state.port.Close();
  state.PortIndex = 0;
  state.fileError = false;
  state.jobFileFailed = false;
  state.fileFailureTold = false;
  state.PrintAborted = false;
  state.NoStatusCheck = false;
  state.acceptTimeoutMs = 1000;
  state.retryTimeoutMs = 100;
  state.RetryHook = nullptr;
  state.StatusHook = nullptr;
  state.SendObserver = nullptr;
}

void ReadPrinterSwitches(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (platform::UpperCaseGerman(argument) == "/NOSTAT") Output().NoStatusCheck = true;
  }
}

std::string OutputFileName() {
  const PrinterDriver& driver = Driver();
  const std::string stem = DriverFileStem(driver.DriverName.view());
  if (driver.Output == 3) return stem + ".TXT";
  if (driver.Output == 4) return stem + ".ASC";
  return "";
}

void OpenPrinterOutput() {
  OutputState& state = Output();
  CloseOutputFile(state);
  state.jobFileFailed = false;
  state.fileFailureTold = false;
  PrinterDriver& driver = Driver();
  // Without a stem no output file can be named, so LST1 is chosen, even if a serial port was
  // selected.
  if (DriverFileStem(driver.DriverName.view()).empty()) driver.Output = 1;
  // A value from a foreign file outside 1..6 would select nothing at all; LST1 is the default.
  if (driver.Output < 1 || driver.Output > 6) driver.Output = 1;
  const std::uint8_t portIndex = static_cast<std::uint8_t>(driver.Output - 1);
  // The port is closed only when the index changes; opening the same output again leaves a running
  // port job open.
  if (portIndex != state.PortIndex) state.port.Close();
  state.PortIndex = portIndex;
  if (IsFileOutput(portIndex)) {
    // Mode "wb" empties an existing file. A failure here stays silent until the first write or the
    // end of the job.
    state.outputFile = std::fopen(platform::SystemPath(OutputFileName()).c_str(), "wb");
  }
}

void ClosePrinterOutput() {
  OutputState& state = Output();
  CloseOutputFile(state);
  state.port.Close();
}

void EndPrintJob() {
  OutputState& state = Output();
  // fwrite may only have filled the buffer, so a full disk can first show up in this flush.
  if (state.outputFile != nullptr && std::fflush(state.outputFile) != 0) state.jobFileFailed = true;
  if (state.jobFileFailed && !state.fileFailureTold && IsFileOutput(state.PortIndex)) {
    // Stays set until the next OpenPrinterOutput, so later failing jobs on the same opening show
    // no further message.
    state.fileFailureTold = true;
    ui::ShowMessage("Die Ausgabedatei " + OutputFileName() + " kann nicht geschrieben werden!");
  }
  state.jobFileFailed = false;
  if (!state.port.IsOpen()) return;
  const int failure = state.port.Close();
  if (failure != 0) {
    ui::ShowMessage("Der Druckbefehl meldet den Fehler " + std::to_string(failure) + "!");
  }
}

void ClearOutputFileError() { Output().fileError = false; }

bool& PrintAborted() { return Output().PrintAborted; }

void ResetPrintAbort() {
  // The old job is finished before the flag is cleared, so what follows starts as a new job.
  EndPrintJob();
  Output().PrintAborted = false;
}

std::uint8_t PrinterStatus() {
  OutputState& state = Output();
  // Only the parallel ports, indexes 0 and 1, are asked for a status; files and serial ports count
  // as ready.
  if (state.NoStatusCheck || state.PortIndex > 1) return StatusReady;
  if (state.StatusHook) return state.StatusHook();
  return state.port.ParallelStatus(PortFor(state.PortIndex));
}

// Returns false only if the job was already aborted on entry. ESC during the wait still ends in
// true, which is why SendToPrinter tests PrintAborted once more.
bool CheckPrinterReady() {
  OutputState& state = Output();
  if (state.PrintAborted) return false;
  state.fileError = false;
  std::uint8_t status = PrinterStatus();
  if ((status & (StatusIoError | StatusPaperOut)) == 0) return true;
  PrinterWindow window(PrinterWindowKind::Status);
  do {
    status = PrinterStatus();
    window.ShowStatus(status);
    if (state.RetryHook) state.RetryHook();
    if (EscapePressed()) state.PrintAborted = true;
    // The BIOS loop ran flat out; here the wait shows the screen and keeps the clock going.
    if (!state.PrintAborted && (status & (StatusIoError | StatusPaperOut)) != 0) {
      platform::Delay(state.retryTimeoutMs);
    }
  } while ((status & (StatusIoError | StatusPaperOut)) != 0 && !state.PrintAborted);
  return true;
}

void SendToPrinter(std::string_view bytes) {
  OutputState& state = Output();
  if (bytes.empty()) return;
  // The observer also sees pieces that an aborted job then drops.
  if (state.SendObserver) state.SendObserver(bytes);
  // Files come before the abort test, so PrintAborted does not stop file output.
  if (IsFileOutput(state.PortIndex)) {
    WriteToFile(state, bytes);
    return;
  }
  if (state.PrintAborted) return;
  if (state.PortIndex >= 4) {
    SendToPort(state, bytes, PrinterWindowKind::SerialError);
    return;
  }
  if (!CheckPrinterReady() || state.PrintAborted) return;
  SendToPort(state, bytes, PrinterWindowKind::Busy);
}

void SendLineEnd(std::string_view bytes) {
  // An empty line sends nothing here, and only the CR LF goes out.
  SendToPrinter(bytes);
  SendToPrinter("\r\n");
}

}  // namespace printing
