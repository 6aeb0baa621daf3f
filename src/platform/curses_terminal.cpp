// Draws the cell screen through ncurses and turns raw bytes from standard input into input events.
// present() repaints when the screen generation or the window size has changed, and pairFor()
// hands out colour pairs as they are first needed. waitInput() serves decoded events first, then a
// pending resize, then polls for more bytes. Mouse, cursor shape and palette sequences bypass
// curses through writeRaw(). suspend() undoes the terminal settings and resume() sets them again;
// StartTerminal() installs the one instance and StopTerminal() replaces it with a headless one.
#define NCURSES_WIDECHAR 1
#include "platform/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless_terminal.h"
#include "platform/mouse.h"
#include "platform/process.h"

namespace platform {

namespace {

// The handler merely sets this flag, since curses must not be called from a signal handler;
// checkResize() does the work later.
volatile std::sig_atomic_t resizePending = 0;
extern "C" void OnResize(int) { resizePending = 1; }

CursesTerminal* current = nullptr;

// DOS colour numbers run blue, green, cyan, red; the terminal's run red, green, yellow, blue.
constexpr short DosToTerminal[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Bits 0 to 2 pick the hue and bit 3 adds 8 for the bright one: DOS 9 gives COLOR_BLUE + 8 = 12.
short TerminalColour(int dos) { return static_cast<short>(DosToTerminal[dos & 7] + ((dos & 8) ? 8 : 0)); }

int EscDelayFromEnvironment() {
  const char* text = std::getenv("TAVRIN_ESCDELAY");
  if (text == nullptr || *text == '\0') return 25;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Text without digits, with trailing characters such as "25ms", or with a negative value gives
  // the default; large values are capped at 2000 ms.
  if (end == text || *end != '\0' || value < 0) return 25;
  return static_cast<int>(value > 2000 ? 2000 : value);
}

// Box drawing and umlauts need a UTF-8 locale for the character type.
void ChooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

CursesTerminal::CursesTerminal() {
  escDelayMs_ = EscDelayFromEnvironment();
  newterm(nullptr, stdout, stdin);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);

  // Everything raw: Ctrl-S/Q, Ctrl-C/Z/\, Ctrl-O/V and CR reach the program as keys.
  struct termios t;
  // Comes after the curses mode calls, so these flags have the last word; def_prog_mode() below
  // then saves them as the state that resume() restores.
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | IEXTEN | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  def_prog_mode();

  if (has_colors()) {
    start_color();
    colourMode_ = COLORS >= 16 ? ColourMode::Sixteen : ColourMode::Eight;
    // Pair 0 is the terminal's default and is not handed out, so 64 pairs leave 63; 256 covers all
    // 16 x 16 combinations.
    pairLimit_ = COLOR_PAIRS - 1 < 256 ? COLOR_PAIRS - 1 : 256;
  }
  const char* mouseKey = tigetstr(const_cast<char*>("kmous"));
  mouse_ = mouseKey != nullptr && mouseKey != reinterpret_cast<char*>(-1) && std::getenv("TAVRIN_NOMOUSE") == nullptr;

  // Installed after newterm() so that it replaces the handler curses may have set for SIGWINCH.
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);

  enableMouse(true);
  current = this;
}

CursesTerminal::~CursesTerminal() {
  if (!suspended_) suspend();
  if (current == this) current = nullptr;
}

void CursesTerminal::writeRaw(const char* text) {
  // Flushes stdio first, because write() bypasses its buffer and would overtake text still held
  // there.
  std::fflush(stdout);
  std::size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t n = ::write(STDOUT_FILENO, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

void CursesTerminal::enableMouse(bool on) {
  if (!mouse_) return;
  // All motion (1003) in SGR form (1006), so that columns past 223 and releases are exact.
  writeRaw(on ? "\x1b[?1003h\x1b[?1006h" : "\x1b[?1006l\x1b[?1003l");
}

// Allocates the pair for two DOS colours on first use and returns the same one afterwards. When
// the pairs run out, bright colours fall back to their dark forms, so 14 on 1 becomes 6 on 1; if
// that has no pair either, the default pair 0 is used.
int CursesTerminal::pairFor(int foreground, int background) {
  short& pair = pairs_[foreground & 15][background & 15];
  if (pair != 0) return pair;
  if (nextPair_ <= pairLimit_) {
    pair = static_cast<short>(nextPair_++);
    if (colourMode_ == ColourMode::Sixteen)
      init_pair(pair, TerminalColour(foreground), TerminalColour(background));
    else
      init_pair(pair, DosToTerminal[foreground & 7], DosToTerminal[background & 7]);
    return pair;
  }
  // Out of pairs: the nearest colour without brightness.
  if ((foreground & 8) || (background & 8)) return pairFor(foreground & 7, background & 7);
  return 0;
}

void CursesTerminal::cellAttributes(std::uint8_t attr, unsigned int& attrs, short& pair) {
  int foreground = attr & 15, background = (attr >> 4) & 15;
  attrs = A_NORMAL;
  pair = 0;
  switch (colourMode_) {
    case ColourMode::Sixteen:
      pair = static_cast<short>(pairFor(foreground, background));
      break;
    case ColourMode::Eight:
      pair = static_cast<short>(pairFor(foreground & 7, background & 7));
      if (foreground & 8) attrs |= A_BOLD;
      break;
    case ColourMode::Mono:
      // Without colour, black on a non-black background is shown reversed: attribute 0x70 is
      // reversed, while 0x1F is just bold.
      if ((background & 7) != 0 && (foreground & 7) == 0) attrs |= A_REVERSE;
      if (foreground & 8) attrs |= A_BOLD;
      break;
  }
}

int CursesTerminal::availableRows() const {
  // Rounds down to one of three screen heights. A window below 25 lines still reports 25, and
  // present() shows the notice where the screen does not fit.
  if (LINES >= 50) return 50;
  if (LINES >= 43) return 43;
  return 25;
}

void CursesTerminal::checkResize() {
  if (!resizePending) return;
  // Cleared before the size is read, so a signal arriving meanwhile sets it again and is handled
  // on the next call.
  resizePending = 0;
  struct winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  // Forgets the drawn generation, so the next present() repaints even if the screen itself has not
  // changed.
  drawnGeneration_ = ~0ull;
}

void CursesTerminal::drawNotice(int rowsNeeded) {
  erase();
  curs_set(0);
  std::string text = "Das Terminalfenster ist zu klein: bitte auf mindestens 80 x " +
                     std::to_string(rowsNeeded) + " Zeichen vergrößern.";
  attrset(A_NORMAL);
  mvaddstr(0, 0, text.c_str());
  refresh();
}

void CursesTerminal::present(const CellScreen& screen) {
  if (suspended_) return;
  checkResize();
  int rows = screen.rows();
  if (screen.generation() == drawnGeneration_ && LINES == drawnLines_ && COLS == drawnColumns_) return;
  drawnGeneration_ = screen.generation();
  drawnLines_ = LINES;
  drawnColumns_ = COLS;
  if (COLS < ScreenColumns || LINES < rows) {
    drawNotice(rows);
    shapeKnown_ = false;
    return;
  }
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) {
      Cell cell = screen.cell(c, r);
      unsigned int attrs;
      short pair;
      cellAttributes(cell.attr, attrs, pair);
      if (r == screen.pointerRow() && c == screen.pointerColumn()) {
        // The pointer as DOS drew it in text mode: the cell with its colours swapped.
        std::uint8_t swapped = static_cast<std::uint8_t>(((cell.attr & 0x0F) << 4) | ((cell.attr >> 4) & 0x0F));
        cellAttributes(swapped, attrs, pair);
        if (colourMode_ == ColourMode::Mono) attrs ^= A_REVERSE;
      }
      wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, glyph, attrs, pair, nullptr);
      mvadd_wch(r - 1, c - 1, &cc);
    }
    // A wider terminal shows the screen in its top-left corner.
    if (COLS > ScreenColumns) {
      attrset(A_NORMAL);
      move(r - 1, ScreenColumns);
      clrtoeol();
    }
  }
  if (LINES > rows) {
    attrset(A_NORMAL);
    move(rows, 0);
    clrtobot();
  }
  CursorShape shape = screen.cursorShape();
  int column = screen.cursorColumn(), row = screen.cursorRow();
  bool visible = shape != CursorShape::Hidden && column >= 1 && column <= ScreenColumns && row >= 1 && row <= rows;
  // The move comes after all cell output, since drawing drags the curses cursor along; refresh()
  // then leaves it here.
  if (visible) move(row - 1, column - 1);
  curs_set(visible ? 1 : 0);
  refresh();
  if (visible && (!shapeKnown_ || shape != drawnShape_)) {
    // DECSCUSR: blinking underline or blinking block, as the PC's cursor.
    writeRaw(shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q");
    drawnShape_ = shape;
    shapeKnown_ = true;
  }
}

// Waits up to timeoutMs for an event; zero or less does not wait, except for an unfinished
// sequence. One read can decode into several events, which later calls take from decoded_ before
// the terminal is asked again.
bool CursesTerminal::waitInput(int timeoutMs, InputEvent& event) {
  if (suspended_) return false;
  auto deadline = nowMs() + (timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    if (nextDecoded_ < decoded_.size()) {
      event = decoded_[nextDecoded_++];
      if (nextDecoded_ == decoded_.size()) {
        decoded_.clear();
        nextDecoded_ = 0;
      }
      return true;
    }
    if (resizePending) {
      checkResize();
      event = InputEvent{};
      event.kind = InputEvent::Kind::Resize;
      return true;
    }
    std::int64_t left = deadline - nowMs();
    int wait = left > 0 ? static_cast<int>(left) : 0;
    // While the decoder holds an unfinished sequence the wait is escDelayMs_ instead, even if less
    // of the timeout is left. An ESC byte can be a key of its own or the start of a longer
    // sequence, and silence is what tells them apart: with no further byte in that time, flush()
    // below settles it.
    if (decoder_.waiting()) wait = escDelayMs_;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&fd, 1, wait);
    if (ready < 0) {
      // A signal such as SIGWINCH ends poll() early; the next round sees resizePending and keeps
      // the original deadline.
      if (errno == EINTR) continue;
      return false;
    }
    if (ready == 0) {
      if (decoder_.waiting()) {
        decoder_.flush(decoded_);
        continue;
      }
      return false;
    }
    char bytes[256];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // The terminal is gone (window closed): end as after SIGHUP, nothing typed is lost.
      RequestTermination();
      return false;
    }
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), decoded_);
    for (int dropped = decoder_.takeDropped(); dropped > 0; --dropped) beep();
  }
}

void CursesTerminal::beep() {
  if (!suspended_) ::beep();
}

bool CursesTerminal::setPaletteColour(int colour, int red, int green, int blue) {
  if (suspended_ || colourMode_ == ColourMode::Mono || !can_change_color() || colour < 0 || colour > 15) return false;
  // Clamps to 0..63 and stretches to 0..255: 31 gives 31 * 255 / 63 = 125.
  auto scale = [](int v) { return (v < 0 ? 0 : v > 63 ? 63 : v) * 255 / 63; };
  char text[64];
  short index = colourMode_ == ColourMode::Sixteen ? TerminalColour(colour) : DosToTerminal[colour & 7];
  std::snprintf(text, sizeof text, "\x1b]4;%d;rgb:%02x/%02x/%02x\x1b\\", index, scale(red), scale(green), scale(blue));
  writeRaw(text);
  paletteChanged_ = true;
  return true;
}

void CursesTerminal::resetPalette() {
  if (!paletteChanged_) return;
  writeRaw("\x1b]104\x1b\\");
  paletteChanged_ = false;
}

void CursesTerminal::suspend() {
  if (suspended_) return;
  // These sequences go out before endwin() hands the terminal back. resetPalette() clears
  // paletteChanged_, but the soft-colour flag in clock.cpp stays set, which is how resume() knows
  // to send the palette again.
  enableMouse(false);
  writeRaw("\x1b[0 q");
  resetPalette();
  curs_set(1);
  endwin();
  suspended_ = true;
}

void CursesTerminal::resume() {
  if (!suspended_) return;
  reset_prog_mode();
  suspended_ = false;
  enableMouse(true);
  shapeKnown_ = false;
  drawnGeneration_ = ~0ull;
  // Another program may have drawn over the window, so curses has to discard its record of the
  // contents and repaint in full.
  clearok(curscr, TRUE);
  if (SoftColoursOn()) SetSoftColours();
}

bool StartTerminal() {
  if (current != nullptr) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  // Must precede newterm(), as curses takes its character handling from the locale in force at
  // that time.
  ChooseUtf8Locale();
  InstallTerminal(std::make_unique<CursesTerminal>());
  InitMouse();
  return true;
}

void StopTerminal() {
  if (current == nullptr) return;
  current->suspend();
  // Whatever is drawn from now on goes nowhere.
  InstallTerminal(std::make_unique<HeadlessTerminal>());
  InitMouse();
}

}  // namespace platform
