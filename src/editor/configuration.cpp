/*
 * Translates between the lines of the configuration file, the shared Configuration struct and the
 * modules that use the values while the program runs. ReadConfiguration parses the file on top of
 * the values already held, so an invalid line costs only its own value, and then copies the result
 * into the editor state and the keyboard layer. WriteConfiguration goes the other way: it gathers
 * the live values back into the same struct, formats it and writes the file. Parsing and
 * formatting know a value only by its line position, so both must keep the fields in the same
 * order.
 */
#include "editor/configuration.h"

#include <charconv>
#include <optional>

#include "editor/editor_state.h"
#include "editor/help_screens.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "ui/ascii_table.h"
#include "ui/dialog_colours.h"
#include "ui/file_box.h"
#include "ui/help_viewer.h"
#include "ui/pulldown_menu.h"

namespace editor {
namespace {

// Walks the file line by line; line ends are CR LF or a lone LF.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }

  // A missing line gives nullopt, an empty one an empty view, and callers tell the two apart. A
  // last line without a line end is still returned. The view points into the bytes given to the
  // constructor, so they must outlive it.
  std::optional<std::string_view> Next() {
    if (AtEnd()) return std::nullopt;
    const std::size_t end = bytes_.find('\n', pos_);
    std::string_view line = bytes_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? bytes_.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  // The first byte of the line as it stands, any byte at all (a CR, a LF or Ctrl-Z are
  // characters F5 may type); nothing for an empty line. The rest of the line is skipped.
  std::optional<std::uint8_t> NextCharacter() {
    if (AtEnd()) return std::nullopt;
    const char first = bytes_[pos_];
    const std::string_view rest = bytes_.substr(pos_ + 1);
    // CR LF is an empty line. A lone LF is one too, unless CR LF follows: then the LF is itself
    // the stored character. So the bytes LF CR LF give 10, while LF followed by "10" gives
    // nothing.
    if ((first == '\r' && !rest.empty() && rest[0] == '\n') ||
        (first == '\n' && rest.substr(0, 2) != "\r\n")) {
      Next();
      return std::nullopt;
    }
    // Steps over the character before skipping the rest. Without this, a stored LF would be taken
    // for the line end, and its CR LF would count as one more line and shift all later values.
    ++pos_;
    Next();
    return static_cast<std::uint8_t>(first);
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// A 16-bit number at the start of the line (blanks in front allowed, anything behind it
// ignored).
std::optional<int> NumberOf(std::optional<std::string_view> line) {
  if (!line) return std::nullopt;
  std::string_view s = *line;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // from_chars accepts a minus sign but no plus sign, so a plus is removed here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character that is no digit, so "12 x" gives 12. "40000" converts
  // but is rejected by the 16-bit limits; a number too large for int already fails with an error.
  if (error != std::errc{} || end == s.data() || value < -32768 || value > 32767) return std::nullopt;
  return value;
}

// The line is used up even when its value is rejected, which keeps the following values on their
// own lines. The limits passed in lie within 0..255, so the cast loses nothing.
void ReadNumber(LineReader& reader, std::uint8_t& into, int low, int high) {
  const std::optional<int> n = NumberOf(reader.Next());
  if (n && *n >= low && *n <= high) into = static_cast<std::uint8_t>(*n);
}

void ReadNumber(LineReader& reader, int& into, int low, int high) {
  const std::optional<int> n = NumberOf(reader.Next());
  if (n && *n >= low && *n <= high) into = *n;
}

// Only 0 and 1 count; a 2 leaves the flag as it was.
void ReadFlag(LineReader& reader, bool& into) {
  const std::optional<int> n = NumberOf(reader.Next());
  if (n && (*n == 0 || *n == 1)) into = *n == 1;
}

std::string Line(int value) { return std::to_string(value) + "\r\n"; }

}  // namespace

// The state is created at the first call and shared by all callers until the program ends.
ConfigurationState& ConfigurationModule() {
  static ConfigurationState state;
  return state;
}

Configuration& Config() { return ConfigurationModule().values; }

// This also empties the handOn and collect hooks, so they have to be installed again afterwards.
// References to the state stay valid, because it is assigned to and not replaced.
void ResetConfiguration() { ConfigurationModule() = ConfigurationState{}; }

// Each statement uses up exactly one line, so moving, adding or dropping one changes the file
// format.
Configuration ParseConfiguration(std::string_view bytes, const Configuration& start) {
  Configuration c = start;
  LineReader reader(bytes);
  // An empty line is a valid, empty name; only a missing line keeps the start value.
  if (auto line = reader.Next()) c.DriverName = std::string(line->substr(0, 8));
  if (auto line = reader.Next()) c.LetterheadFile = std::string(line->substr(0, 79));
  ReadNumber(reader, c.TextForeground, 0, 15);
  ReadNumber(reader, c.TextBackground, 0, 15);
  ReadNumber(reader, c.StatusForeground, 0, 15);
  ReadNumber(reader, c.StatusBackground, 0, 15);
  ReadNumber(reader, c.Highlight, 0, 15);
  ReadNumber(reader, c.InfoForeground, 0, 15);
  ReadNumber(reader, c.InfoBackground, 0, 15);
  ReadNumber(reader, c.HelpForeground, 0, 15);
  ReadNumber(reader, c.HelpBackground, 0, 15);
  ReadNumber(reader, c.DialogForeground, 0, 15);
  ReadNumber(reader, c.DialogBackground, 0, 15);
  ReadNumber(reader, c.Reserved14, 0, 255);
  ReadFlag(reader, c.Shadow);
  ReadFlag(reader, c.OverwriteMode);
  ReadFlag(reader, c.LineMode);
  ReadFlag(reader, c.JustifyMode);
  ReadFlag(reader, c.ScreenSaver);
  ReadFlag(reader, c.PageDisplay);
  // NumberOf has already limited the number to 16 bits, so no further range is checked.
  if (const std::optional<int> n = NumberOf(reader.Next())) c.Reserved21 = static_cast<std::int16_t>(*n);
  if (const std::optional<std::uint8_t> ch = reader.NextCharacter()) c.AsciiChar = *ch;
  ReadNumber(reader, c.MainMenuColumn, 1, 80);
  ReadNumber(reader, c.MainMenuRow, 1, 50);
  ReadNumber(reader, c.SubmenuColumn, 1, 80);
  ReadNumber(reader, c.SubmenuRow, 1, 50);
  return c;
}

std::string FormatConfiguration(const Configuration& c) {
  std::string out;
  out += c.DriverName.substr(0, 8) + "\r\n";
  out += c.LetterheadFile.substr(0, 79) + "\r\n";
  for (int value : {c.TextForeground, c.TextBackground, c.StatusForeground, c.StatusBackground,
                    c.Highlight, c.InfoForeground, c.InfoBackground, c.HelpForeground,
                    c.HelpBackground, c.DialogForeground, c.DialogBackground, c.Reserved14}) {
    out += Line(value);
  }
  for (bool flag : {c.Shadow, c.OverwriteMode, c.LineMode, c.JustifyMode, c.ScreenSaver, c.PageDisplay}) {
    out += Line(flag ? 1 : 0);
  }
  out += Line(c.Reserved21);
  // Written as the raw byte, not as a number: 70 becomes "F". NextCharacter reads it back the same
  // way.
  out += static_cast<char>(c.AsciiChar);
  out += "\r\n";
  for (int value : {c.MainMenuColumn, c.MainMenuRow, c.SubmenuColumn, c.SubmenuRow}) out += Line(value);
  return out;
}

void ApplyConfiguration(const Configuration& c) {
  EditorState& e = Editor();
  e.TextColours = {c.TextForeground, c.TextBackground};
  e.StatusColours = {c.StatusForeground, c.StatusBackground};
  e.InfoColours = {c.InfoForeground, c.InfoBackground};
  e.OverwriteMode = c.OverwriteMode;
  e.JustifyMode = c.JustifyMode;
  e.PageDisplay = c.PageDisplay;
  e.CurrentAsciiChar = c.AsciiChar;
  // Only the wish is stored here. CollectConfiguration later takes the flag from the actual number
  // of screen rows.
  e.LineModeWanted = c.LineMode;
  platform::Keyboard().screenSaverEnabled = c.ScreenSaver;
}

void ReadConfiguration() {
  ConfigurationState& state = ConfigurationModule();
  std::string bytes;
  // Without a file the start values hold, and they are handed on just the same.
  if (!platform::FileExists(ConfigurationFileName) ||
      !platform::ReadWholeFile(ConfigurationFileName, bytes)) {
    ApplyConfiguration(state.values);
    return;
  }
  // The old values serve as start values. Parsing works on a copy, so the shared state changes
  // only once the result is complete.
  state.values = ParseConfiguration(bytes, state.values);
  ApplyConfiguration(state.values);
  // The two help screens and the card window take the dialog colours of the file.
  HelpScreens().colours = {state.values.DialogForeground, state.values.DialogBackground};
  if (state.handOn) state.handOn(state.values);
}

// Reads Config(), not the editor state, so colours changed there arrive here only after
// CollectConfiguration has run.
void ApplyColours() {
  const Configuration& c = Config();
  ui::DialogColours& colours = ui::Colours();
  colours.dialogForeground = c.DialogForeground;
  colours.dialogBackground = c.DialogBackground;
  colours.infoForeground = c.InfoForeground;
  colours.infoBackground = c.InfoBackground;
  ui::ApplyDialogColours();
  ui::SetDialogShadow(c.Shadow);
  ui::SetMenuColours(c.StatusForeground, c.StatusBackground, 15, 0, c.Highlight);
  ui::SetMenuShadow(c.Shadow);
  ui::SetHelpColours(c.HelpForeground, c.HelpBackground);
  ui::SetHelpShadow(c.Shadow);
  ui::SetAsciiMarkerColour(c.Highlight);
}

// Fields not gathered here, such as the driver name or the help colours, keep what c already
// holds, unless the collect hook changes them.
void CollectConfiguration(Configuration& c) {
  const EditorState& e = Editor();
  c.TextForeground = e.TextColours.foreground;
  c.TextBackground = e.TextColours.background;
  c.StatusForeground = e.StatusColours.foreground;
  c.StatusBackground = e.StatusColours.background;
  c.InfoForeground = e.InfoColours.foreground;
  c.InfoBackground = e.InfoColours.background;
  c.OverwriteMode = e.OverwriteMode;
  c.JustifyMode = e.JustifyMode;
  c.PageDisplay = e.PageDisplay;
  c.AsciiChar = e.CurrentAsciiChar;
  // 25 rows give false, 43 or 50 rows give true.
  c.LineMode = e.ScreenRows > 30;
  c.ScreenSaver = platform::Keyboard().screenSaverEnabled;
  // The hook runs last, so what it sets wins over the values gathered above.
  if (ConfigurationModule().collect) ConfigurationModule().collect(c);
}

void WriteConfiguration() {
  Configuration& c = Config();
  CollectConfiguration(c);
  // Nothing is reported when the file cannot be written. It goes where it was read from,
  // the start directory, also when a dialog has left another directory current.
  platform::WriteWholeFile(ui::StartDirectory() + std::string(ConfigurationFileName), FormatConfiguration(c));
}

}  // namespace editor
