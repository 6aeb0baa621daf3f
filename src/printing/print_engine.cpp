/*
 * Turns text lines into printer bytes and runs the print jobs for a whole text, a marked block and
 * a screen region. PrintText and PrintBlock fetch lines from the installed source, strip them and
 * pass them to PrintLine, which adds margin and line end around the translation. The translation
 * maps each character through the driver's table, replaces three-character dot commands with their
 * code bytes and sends the result in pieces. Both jobs reset the abort state before printing and
 * end the print job afterwards.
 */
#include "printing/print_engine.h"

#include <array>
#include <cstdio>

#include "platform/cell_screen.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"
#include "ui/text_box.h"

namespace printing {

namespace {

constexpr char ParagraphMark = '\xFF';
constexpr std::size_t PendingCapacity = 255;

// The code bytes of entry n, straight from the driver (no copy).
std::string_view CodeBytes(int n) {
  const PrinterDriver& driver = Driver();
  if (n < 1 || n > ControlEntryCount) return {};
  // Without codes the dot commands are still matched and taken out of the text; nothing is put in
  // their place.
  if (driver.Output == 3 || driver.DriverName.view().empty()) return {};
  const ControlEntry& entry = driver.Entry(n);
  // The length comes from the count, so zero bytes among the codes are kept. The view points into
  // the driver and goes stale when another one is loaded.
  return {reinterpret_cast<const char*>(entry.Codes), static_cast<std::size_t>(entry.Count())};
}

// The translated text not yet sent, with room behind it for the codes that go out with it.
class PendingBuffer {
 public:
  // No bounds check here: Translate keeps the size below PendingCapacity between characters.
  void Append(char c) { bytes_[size_++] = c; }
  void Append(std::string_view text) {
    for (char c : text) bytes_[size_++] = c;
  }
  bool EndsWith(std::string_view tail) const {
    return size_ >= tail.size() && View().substr(size_ - tail.size()) == tail;
  }
  void DropLast(std::size_t n) { size_ -= n; }
  bool Full() const { return size_ >= PendingCapacity; }
  std::string_view View() const { return {bytes_.data(), size_}; }
  void Send() {
    SendToPrinter(View());
    size_ = 0;
  }
  // Sends all but the last `keep` characters, so a command being written still matches.
  void SendKeeping(std::size_t keep) {
    SendToPrinter(View().substr(0, size_ - keep));
    // Copying upwards is right even if the ranges overlap, as the source lies at or behind the
    // target. `keep` must not exceed the size.
    for (std::size_t i = 0; i < keep; ++i) bytes_[i] = bytes_[size_ - keep + i];
    size_ = keep;
  }

 private:
  // The largest case is a control character arriving at 254 pending bytes: 254 + 9 + 1 + 9 = 273,
  // and there is room for 274.
  std::array<char, PendingCapacity + 2 * MaxControlCodes + 1> bytes_{};
  std::size_t size_ = 0;
};

bool EscapeWaiting() {
  // The key is consumed even when it is not ESC.
  if (!platform::KeyPressed()) return false;
  return platform::ReadKeyCode() == platform::keys::Escape;
}

void TrimRight(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The translation walk; PrintLine lets it pass over NULs instead of copying the line.
void Translate(std::string_view line, bool skipNul) {
  const PrinterDriver& driver = Driver();
  PendingBuffer pending;
  for (const char original : line) {
    // Tests the character before translation; one that the table maps to 0 is still sent as a
    // control character.
    if (skipNul && original == '\0') continue;
    const char c = static_cast<char>(driver.CharTable[static_cast<std::uint8_t>(original)]);
    // The cast matters where char is signed: bytes from 128 up would be negative and pass as
    // control characters.
    if (static_cast<std::uint8_t>(c) < 32) {
      pending.Append(CodeBytes(ControlCharOnEntry));
      pending.Append(c);
      pending.Append(CodeBytes(ControlCharOffEntry));
      pending.Send();
      continue;
    }
    // Commands are compared after translation, so they must match what the table makes of the
    // typed characters.
    pending.Append(c);
    bool matched = false;
    // The lowest entry wins if two share a command. "Text.BF" loses its last three characters and
    // goes out as "Text" plus the codes of that entry.
    for (int n = 1; n <= ControlEntryCount && !matched; ++n) {
      const std::string_view command = ActiveCommand(driver.Entry(n));
      if (command.empty() || !pending.EndsWith(command)) continue;
      pending.DropLast(3);
      pending.Append(CodeBytes(n));
      pending.Send();
      matched = true;
    }
    // Two characters stay back because they may begin a three-character command: of 255 pending,
    // 253 are sent.
    if (!matched && pending.Full()) pending.SendKeeping(2);
  }
  pending.Send();
}

}  // namespace

EngineState& Engine() {
  static EngineState state{{}, PrintLine};
  return state;
}

void ResetEngineModule() { Engine() = EngineState{{}, PrintLine}; }

void InstallPrintSource(PrintSource source) { Engine().source = std::move(source); }

// Returns a copy, which stays valid when the driver changes.
std::string ControlCodeString(int n) { return std::string(CodeBytes(n)); }

void TranslateAndSend(std::string_view line) { Translate(line, false); }

void PrintLine(std::string_view line) {
  static const std::string Blanks(255, ' ');
  if (line.empty()) line = " ";
  std::size_t first = 0;
  while (first < line.size() && line[first] == '\0') ++first;
  // A form feed at the start, after any NULs, is sent alone: no margin, no line end, and the rest
  // of the line is dropped.
  if (first < line.size() && line[first] == '\f') {
    SendToPrinter("\f");
  } else {
    // LeftMargin is a single byte, so 255 blanks cover its whole range.
    SendToPrinter(std::string_view(Blanks).substr(0, Driver().LeftMargin));
    Translate(line, true);
    SendLineEnd("");
  }
  ClearOutputFileError();
  // Written at once, so the file holds every finished line; a full disk shows here.
  if (Output().outputFile != nullptr && std::fflush(Output().outputFile) != 0) Output().jobFileFailed = true;
}

std::string PrintableTextLine(std::string_view line) {
  std::string text(line);
  TrimRight(text);
  // Removes one mark and then the blanks in front of it: "abc", two blanks and a mark give "abc".
  if (!text.empty() && text.back() == ParagraphMark) {
    text.pop_back();
    TrimRight(text);
  }
  return text;
}

bool PrintText(bool ask) {
  const PrintSource& source = Engine().source;
  ResetPrintAbort();
  if (ask && ui::AskYesNoBack("Text auf Drucker ausgeben?") != 1) return false;
  ui::OpenTextBox("Ausgabe auf Drucker");
  const PrinterDriver& driver = Driver();
  // 72 lines with 6 for the perforation leave a body of 66. At zero or below, paging and filling
  // are left out.
  const int pageBody = static_cast<int>(driver.PaperLength) - static_cast<int>(driver.Perforation);
  const int lastLine = source.LastLine ? source.LastLine() : 0;
  bool escape = false;
  int printed = 0;
  for (int i = 1; i <= lastLine && !escape; ++i) {
    // On ESC the current line is still printed, and the page is then filled as at a normal end.
    if (platform::KeyPressed()) escape = platform::ReadKeyCode() == platform::keys::Escape;
    PrintLine(PrintableTextLine(source.GetLine(i)));
    printed = i;
    // The last line is left out because the perforation after the loop closes its page; otherwise
    // a text of exactly 66 lines would get it twice.
    if (pageBody > 0 && i != lastLine && i % pageBody == 0) {
      for (int k = 0; k < driver.Perforation; ++k) PrintLine("");
    }
  }
  if (pageBody > 0) {
    // Fills the last page: after 70 lines with a body of 66, 62 more bring it to 132.
    for (; printed % pageBody != 0; ++printed) PrintLine(" ");
  }
  for (int k = 0; k < driver.Perforation; ++k) PrintLine("");
  ui::CloseTextBox();
  EndPrintJob();
  if (escape) {
    ui::ShowMessage("Ausdruck vom Benutzer abgebrochen!");
    return false;
  }
  // ESC in a printer window ended the job as well; a series of letters must stop too.
  return !PrintAborted();
}

void PrintBlock() {
  const PrintSource& source = Engine().source;
  ResetPrintAbort();
  if (!source.CheckBlock || !source.CheckBlock()) return;
  const BlockBounds block = source.Block();
  const int count = block.lastLine - block.firstLine + 1;
  if (ui::AskYesNoBack("Block mit " + std::to_string(count) + " Zeilen drucken?") != 1) return;
  for (int n = block.firstLine; n <= block.lastLine; ++n) {
    const std::string line = source.GetLine(n);
    std::string part;
    // A line that ends before the first column gives an empty part and still prints as a blank
    // line. Columns 5 to 8 become substr(4, 4), which stops at the end of a shorter line.
    if (block.firstColumn >= 1 && static_cast<std::size_t>(block.firstColumn) <= line.size() &&
        block.lastColumn >= block.firstColumn) {
      part = line.substr(static_cast<std::size_t>(block.firstColumn - 1),
                         static_cast<std::size_t>(block.lastColumn - block.firstColumn + 1));
    }
    PrintLine(PrintableTextLine(part));
    if (EscapeWaiting()) break;
  }
  EndPrintJob();
}

void PrintScreenRegion(int x1, int y1, int x2, int y2) {
  const platform::CellScreen& screen = platform::Screen();
  for (int y = y1; y <= y2; ++y) {
    if (!CheckPrinterReady()) continue;
    // Reversed columns give an empty row, which still goes to the hook.
    std::string row = x2 >= x1 ? screen.rowText(y, x1, x2) : std::string();
    TrimRight(row);
    if (row.size() > 80) row.resize(80);
    if (Engine().LineOutputHook) Engine().LineOutputHook(row);
  }
}

}  // namespace printing
