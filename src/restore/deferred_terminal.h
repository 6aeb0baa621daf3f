#pragma once
// Vardun talks on the console and needs the full-screen terminal only when the storage
// error box opens. This stand-in shows nothing until the first beep, screen update or key
// wait, and then starts the real terminal in its place. Without a terminal to start (output
// to a pipe or file) nobody can answer a box, so every wait for a key gets Escape at once.

#include <functional>
#include <memory>

#include "platform/terminal.h"

namespace restore {

class DeferredTerminal : public platform::Terminal {
 public:
  // `beforeStart` runs just before the real terminal takes over (the console is flushed).
  explicit DeferredTerminal(std::function<void()> beforeStart);

  void present(const platform::CellScreen& screen) override;
  bool waitInput(int timeoutMs, platform::InputEvent& event) override;
  void beep() override;
  int availableRows() const override { return 25; }
  bool hasMouse() const override { return false; }
  bool hasColour() const override { return true; }
  bool setPaletteColour(int, int, int, int) override { return false; }
  void resetPalette() override {}
  void suspend() override {}
  void resume() override {}

 private:
  // True when the real terminal now stands in this one's place; this object is then gone
  // and the caller must not touch it again.
  bool takeOver();

  std::function<void()> beforeStart_;
  bool tried_ = false;
};

// Installs a DeferredTerminal as the active terminal.
void InstallDeferredTerminal(std::function<void()> beforeStart);

}  // namespace restore
