/*
 * Holds the one driver record in a function-local static and moves it to and from disk as a raw
 * image of DriverFileSize bytes. A successful load overwrites the whole record and then reopens
 * the printer output, because the record's Output and DriverName decide where the bytes go.
 * Loading also notes which directory supplied the file, and a later save reads that note to choose
 * its target.
 */
#include "printing/printer_driver.h"

#include <cstring>

#include "platform/files.h"
#include "printing/printer_output.h"
#include "ui/message_box.h"

namespace printing {

namespace {

std::string DefaultProgramDirectory() {
  std::string dir = TAVRIN_DATA_DIR;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

DriverState MakeFreshState() {
  DriverState state;
  FillDefaultDriver(state.driver);
  state.programDirectory = DefaultProgramDirectory();
  return state;
}

}  // namespace

DriverState& DriverModule() {
  static DriverState state = MakeFreshState();
  return state;
}

PrinterDriver& Driver() { return DriverModule().driver; }

void ResetDriverModule() { DriverModule() = MakeFreshState(); }

void ResetPrinterDriver() { FillDefaultDriver(Driver()); }

std::string DriverFileStem(std::string_view name) {
  // The cut to 8 characters comes before the directory is removed, so "dir/printer" shrinks to
  // "dir/prin" and yields "prin".
  name = name.substr(0, 8);
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // DOS ignores blanks at the end of a name.
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

bool LoadPrinterDriver(std::string_view name) {
  DriverState& state = DriverModule();
  const std::string stem = DriverFileStem(name);
  // Cleared ahead of the early returns: after a load that finds no file, a save goes to the
  // current directory.
  state.FoundInProgramDir = false;
  if (stem.empty()) return false;

  std::string candidate = stem + ".PRN";
  if (!platform::FileExists(candidate)) {
    const std::string inProgramDir = state.programDirectory + stem + ".PRN";
    if (platform::FileExists(inProgramDir)) {
      candidate = inProgramDir;
      state.FoundInProgramDir = true;
    }
  }
  const PrinterDriver saved = state.driver;
  if (!platform::FileExists(candidate)) return false;
  if (platform::FileSizeOf(candidate) != static_cast<std::int64_t>(DriverFileSize)) {
    ui::ShowMessage("Inkompatibler Druckertreiber!");
    return false;
  }
  std::string bytes;
  // The size may change between the check and the read; anything but one record is a failure.
  if (!platform::ReadWholeFile(candidate, bytes) || bytes.size() != DriverFileSize) {
    state.driver = saved;
    ui::ShowMessage("Druckertreiber konnte nicht geladen werden!");
    return false;
  }
  // The copy relies on the size check above, which guarantees that bytes holds exactly one record.
  std::memcpy(&state.driver, bytes.data(), DriverFileSize);
  // The new record may select another port or file; this call also forces an Output outside 1..6
  // back to 1.
  OpenPrinterOutput();
  return true;
}

bool SavePrinterDriver(std::string_view name) {
  const DriverState& state = DriverModule();
  const std::string stem = DriverFileStem(name);
  std::string fileName = stem + ".PRN";
  if (state.FoundInProgramDir) fileName = state.programDirectory + fileName;
  const std::string_view bytes(reinterpret_cast<const char*>(&state.driver), DriverFileSize);
  if (stem.empty()) {
    // ".PRN" alone would be a hidden file that no load ever finds.
    ui::ShowMessage("Der Druckertreiber hat noch keinen Namen!");
    return false;
  }
  if (!platform::WriteWholeFile(fileName, bytes)) {
    ui::ShowMessage("", ui::DiskErrorBox());
    return false;
  }
  return true;
}

std::string CurrentDriverName() {
  std::string name = Driver().DriverName.str();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace printing
