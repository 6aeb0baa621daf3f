#include <string>

#include "platform/cell_screen.h"
#include "platform/window_toolkit.h"
#include "printing/driver_editor.h"
#include "ui/info_line.h"

namespace printing {

void ShowHintLine(std::string_view left, std::string_view right) {
  const ui::InfoLine& line = ui::TheInfoLine();
  const std::uint8_t attr = platform::MakeAttr(line.foreground, line.background);
  // Written straight onto the row; the info line's saved rows stay as they are.
  platform::WriteAt(1, line.row, attr, std::string(platform::ScreenColumns, ' '));
  platform::WriteAt(2, line.row, attr, left);
  platform::WriteAt(80 - static_cast<int>(right.size()), line.row, attr, right);
}

}  // namespace printing
