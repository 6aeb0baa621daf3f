/*
 * Keeps what the terminal was last sent next to what is still to be delivered: the drawn fields
 * let present() skip unchanged work, the decoded fields queue input between calls of waitInput(),
 * and the pair table fills as colours appear.
 */
#pragma once
// The real terminal: ncursesw draws the cell screen, input is read raw from standard
// input and decoded by the KeyDecoder. Only one can exist; StartTerminal creates it.

#include <memory>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/terminal.h"

namespace platform {

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;

  void present(const CellScreen& screen) override;
  bool waitInput(int timeoutMs, InputEvent& event) override;
  void beep() override;
  int availableRows() const override;
  bool hasMouse() const override { return mouse_; }
  bool hasColour() const override { return colourMode_ != ColourMode::Mono; }
  bool setPaletteColour(int colour, int red, int green, int blue) override;
  void resetPalette() override;
  void suspend() override;
  void resume() override;

 private:
  enum class ColourMode { Mono, Eight, Sixteen };
  int pairFor(int foreground, int background);
  void cellAttributes(std::uint8_t attr, unsigned int& attrs, short& pair);
  void writeRaw(const char* text);
  void enableMouse(bool on);
  void checkResize();
  void drawNotice(int rowsNeeded);

  ColourMode colourMode_ = ColourMode::Mono;
  bool mouse_ = false;
  bool suspended_ = false;
  bool paletteChanged_ = false;
  int escDelayMs_ = 25;
  int pairLimit_ = 0;
  int nextPair_ = 1;
  // Indexed by DOS foreground, then background; 0 means that no pair is assigned yet.
  short pairs_[16][16] = {};
  std::uint64_t drawnGeneration_ = ~0ull;
  // -1 matches no window size, so the first present() draws whatever the generation is.
  int drawnLines_ = -1, drawnColumns_ = -1;
  CursorShape drawnShape_ = CursorShape::Hidden;
  bool shapeKnown_ = false;
  KeyDecoder decoder_;
  std::vector<InputEvent> decoded_;
  // Index of the next event in decoded_; both are reset once the last one is taken.
  std::size_t nextDecoded_ = 0;
};

}  // namespace platform
