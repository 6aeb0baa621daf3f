#include "addresses/label_printing.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "addresses/card_module_state.h"
#include "addresses/card_print_walk.h"
#include "platform/window_toolkit.h"
#include "printing/print_engine.h"
#include "printing/printer_output.h"
#include "ui/dialog_colours.h"
#include "ui/info_line.h"
#include "ui/prompt_box.h"
#include "ui/text_area.h"

namespace addresses {

namespace {

constexpr std::string_view Indent = "    ";
constexpr std::string_view ForAttention = "    z.H. ";

std::string& AreaLine(int n) { return ui::TheTextArea().lines[static_cast<std::size_t>(n)]; }

// Opens the window with the label lines of the current card in the shared text area, whose
// previous state (the card form's) is kept.
void OpenLabelWindow() {
  const ui::DialogColours& colours = ui::Colours();
  platform::WindowSpec window;
  window.left = LabelLeft;
  window.top = LabelTop;
  window.right = LabelRight;
  window.bottom = LabelBottom;
  window.foreground = colours.dialogForeground;
  window.background = colours.dialogBackground;
  window.frame = 1;
  window.title = "Adressen-Etikett";
  window.shadow = ui::DialogShadow();
  platform::OpenWindow(window);

  ui::SaveTextAreaState();
  ui::SetTextArea(LabelLeft + 1, LabelTop + 1, LabelRight - 1, LabelBottom - 1, colours.dialogForeground,
                  colours.dialogBackground);
  ui::TextArea& area = ui::TheTextArea();
  // Not bound to a record: what is edited here never reaches the card.
  area.binding = ui::TextAreaBinding{};
  area.options.perLineWidths = false;
  area.options.startOnLastRow = false;
  area.firstVisibleColumn = 1;
  ui::ClearTextArea();
  const auto lines = LabelLines(CardModule().current);
  for (int n = 1; n <= LabelLineCount; ++n) AreaLine(n) = platform::PadRight(lines[n - 1], ui::TextAreaLineLength);
  ui::RedrawTextArea();
}

void CloseLabelWindow() {
  ui::RestoreTextAreaState();
  platform::CloseWindow();
}

}  // namespace

std::array<std::string, LabelLineCount> LabelLines(const CardRecord& card) {
  std::array<std::string, LabelLineCount> lines;
  std::size_t next = 1;  // line 2
  const std::string company = TrimRight(card.Company.view());
  const std::string addition = TrimRight(card.Addition.view());
  const std::string firstName = TrimRight(card.FirstName.view());
  if (!company.empty()) lines[next++] = std::string(Indent) + company;
  if (!addition.empty()) lines[next++] = std::string(Indent) + addition;
  if (!firstName.empty()) {
    lines[next] = std::string(next == 1 ? Indent : ForAttention) + firstName + " " + TrimRight(card.Name.view());
    ++next;
  }
  lines[next++] = std::string(Indent) + TrimRight(card.Street.view());
  ++next;
  lines[next] = std::string(Indent) + TrimRight(card.Town.view());
  return lines;
}

void PrintLabel() {
  if (!printing::CheckPrinterReady()) return;
  for (int n = 1; n <= LabelLineCount; ++n) {
    // The edited lines are padded; the blanks behind the text are not printed.
    printing::PrintLine(TrimRight(std::string_view(AreaLine(n)).substr(0, LabelWidth)));
  }
  printing::PrintLine("");
}

void LabelDialog(bool batch) {
  OpenLabelWindow();
  if (batch) {
    PrintLabel();
  } else {
    ui::RunTextArea();
    while (ui::AskYesNoBack("Etikett drucken") == 1) {
      PrintLabel();
      printing::EndPrintJob();
    }
  }
  CloseLabelWindow();
}

void PrintLabels() {
  KeptCurrentCard kept;
  CardWalk walk(CardSelection::Marked);
  int count = 0;
  // No printer test in the loop: after a cancel the walk runs out without printing.
  while (walk.Next()) {
    ++count;
    ui::ShowInfo("Drucke Etikett Nr. " + std::to_string(count));
    if (printing::CheckPrinterReady()) LabelDialog(true);
  }
}

}  // namespace addresses
