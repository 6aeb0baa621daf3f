#pragma once
// A fresh printing subsystem in its own temporary directory, on a headless 80 x 25 screen.
// Every piece handed to SendToPrinter is recorded; every wait for a key is answered with
// Enter after the screen was noted, so message boxes can be checked after they closed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"
#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/window_toolkit.h"
#include "printing/print_engine.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"
#include "ui/dialog_state.h"

namespace printing_test {

inline std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= platform::Screen().rows(); ++row)
    text += platform::Screen().rowText(row) + "\n";
  return text;
}

class PrintingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto terminal = std::make_unique<platform::HeadlessTerminal>(25);
    terminal_ = terminal.get();
    terminal_->escapeAfterIdlePolls = 5000;
    platform::InstallTerminal(std::move(terminal));
    platform::ResetWindowToolkit();
    platform::ResetKeyboard();
    platform::Screen().setRows(25);
    platform::Screen().clear();
    ui::InitDialogs();

    std::filesystem::create_directory(directory_ / "program");

    printing::ResetDriverModule();
    printing::DriverModule().programDirectory = (directory_ / "program").string() + "/";
    printing::ResetOutputModule();
    printing::ResetEngineModule();
    printing::Output().acceptTimeoutMs = 20;
    printing::Output().retryTimeoutMs = 5;
    printing::Output().SendObserver = [this](std::string_view piece) {
      pieces.emplace_back(piece);
    };
    for (const char* name : {"TAVRIN_LST1", "TAVRIN_LST2", "TAVRIN_COM1", "TAVRIN_COM2"}) {
      ::setenv(name, (directory_ / name).c_str(), 1);
    }
    tickHook_ = platform::AddTickHook([this] {
      // Only a wait for a key is answered; a plain delay must be let run out.
      if (!terminal_->queueEmpty() || platform::KeyPressed()) return;
      screensAtWait.push_back(ScreenText());
      terminal_->pushKey(platform::keys::Enter);
    });
  }

  void TearDown() override {
    platform::RemoveTickHook(tickHook_);
    printing::ResetOutputModule();
  }

  // A driver with a name (so codes are sent) and the given output.
  static void NamedDriver(std::uint8_t output, const char* name = "TEST") {
    printing::ResetPrinterDriver();
    printing::Driver().DriverName.assign(name);
    printing::Driver().Output = output;
    printing::OpenPrinterOutput();
  }
  static void SetCodes(int n, std::initializer_list<int> codes) {
    printing::ControlEntry& entry = printing::Driver().Entry(n);
    entry.CodeCount = static_cast<std::uint8_t>(codes.size());
    int k = 0;
    for (int code : codes) entry.Codes[k++] = static_cast<std::uint8_t>(code);
  }

  bool SeenAtWait(std::string_view text) const {
    for (const std::string& screen : screensAtWait)
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }

  std::string Joined() const {
    std::string all;
    for (const auto& piece : pieces) all += piece;
    return all;
  }

  test_support::ScratchDirectory scratch_{"printing-test-"};
  const std::filesystem::path directory_ = scratch_.path();
  platform::HeadlessTerminal* terminal_ = nullptr;
  std::vector<std::string> pieces;
  std::vector<std::string> screensAtWait;
  int tickHook_ = -1;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::string contents;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
      contents.append(buffer, n);
    std::fclose(f);
  }
  return contents;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view contents) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(contents.data(), 1, contents.size(), f);
  std::fclose(f);
}

}  // namespace printing_test
