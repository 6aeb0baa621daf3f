#pragma once
// The three printer warning windows: yellow on red text boxes, built for the occasion.

#include <cstdint>

#include "ui/text_box.h"

namespace printing {

enum class PrinterWindowKind { SerialError, Busy, Status };

class PrinterWindow {
 public:
  explicit PrinterWindow(PrinterWindowKind kind);
  ~PrinterWindow();
  PrinterWindow(const PrinterWindow&) = delete;
  PrinterWindow& operator=(const PrinterWindow&) = delete;

  // Puts the status text for a parallel status byte into the second line and redraws.
  void ShowStatus(std::uint8_t status);
  const ui::TextBox& Box() const { return box_; }

 private:
  ui::TextBox box_;
};

}  // namespace printing
