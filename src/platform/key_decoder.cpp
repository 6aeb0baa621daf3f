/*
 * Decodes terminal bytes into key and mouse events, keeping unfinished input between calls. feed
 * appends to buffer_ and lets decodeOne take one item at a time, which picks the CSI, SS3 or
 * character decoder by the bytes after ESC. These translate through the scan code tables and
 * append to the caller's vector. They get pos by reference: Done means it has moved past the bytes
 * used, NeedMore that they must stay for a later feed. flush runs the same code with final set,
 * where no decoder answers NeedMore.
 */
#include "platform/key_decoder.h"

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace platform {

namespace {

constexpr char Esc = 0x1B;

enum Modifier { Shift = 1, Alt = 2, Ctrl = 4 };

// xterm's modifier parameter is 1 + (shift | alt << 1 | ctrl << 2 | meta << 3).
int ModifiersOf(int parameter) {
  // 0 and 1 both mean no modifier. A parameter of 5 gives bits 4, which is Ctrl; 4 gives bits 3,
  // which is Shift and Alt. Meta counts as Alt.
  if (parameter < 2) return 0;
  int bits = parameter - 1;
  int mods = 0;
  if (bits & 1) mods |= Shift;
  if (bits & 2) mods |= Alt;
  if (bits & 4) mods |= Ctrl;
  if (bits & 8) mods |= Alt;
  return mods;
}

enum class Nav { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del };

// BIOS scan codes: plain (also with Shift), with Ctrl, with Alt.
int NavScan(Nav key, int mods) {
  // Rows follow the order of Nav, since the enum value is the index; columns are plain, Ctrl, Alt.
  // Change the enum and the table together.
  static constexpr int Table[10][3] = {
      {72, 141, 152}, {80, 145, 160}, {75, 115, 155}, {77, 116, 157}, {71, 119, 151},
      {79, 117, 159}, {73, 132, 153}, {81, 118, 161}, {82, 146, 162}, {83, 147, 163},
  };
  const int* row = Table[static_cast<int>(key)];
  // Ctrl is tested first, so Ctrl-Alt-Left gives the Ctrl form, 115.
  if (mods & Ctrl) return row[1];
  if (mods & Alt) return row[2];
  return row[0];
}

// F1..F12 with their Shift, Ctrl and Alt forms.
int FunctionScan(int n, int mods) {
  // F11 and F12 lie outside the runs of ten used below. Ctrl-F12 gives 134 + 4 = 138, while
  // Shift-F1 gives 83 + 1 = 84.
  if (n >= 11) {
    int base = n == 11 ? 133 : 134;
    if (mods & Ctrl) return base + 4;
    if (mods & Alt) return base + 6;
    if (mods & Shift) return base + 2;
    return base;
  }
  if (mods & Ctrl) return 93 + n;
  if (mods & Alt) return 103 + n;
  if (mods & Shift) return 83 + n;
  return 58 + n;
}

// The scan codes of the letter keys on the PC keyboard, for the Alt forms.
// The final letters that SS3 and CSI sequences share: arrows, Home, End and F1..F4.
int CursorOrFunctionScan(char final, int mods) {
  switch (final) {
    case 'A': return NavScan(Nav::Up, mods);
    case 'B': return NavScan(Nav::Down, mods);
    case 'C': return NavScan(Nav::Right, mods);
    case 'D': return NavScan(Nav::Left, mods);
    case 'H': return NavScan(Nav::Home, mods);
    case 'F': return NavScan(Nav::End, mods);
    default: return FunctionScan(final - 'P' + 1, mods);
  }
}

int LetterScan(char letter) {
  // Indexed by letter, not by place on the keyboard: 'o' is entry 14, scan code 24. The 0 for
  // other characters lets decodeCharacter use the result as a test.
  static constexpr int Table[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') return Table[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return Table[letter - 'A'];
  return 0;
}

// Alt-1 .. Alt-9, Alt-0.
int DigitScan(char digit) { return digit == '0' ? 129 : 119 + (digit - '0'); }

InputEvent KeyEvent(std::uint8_t key, bool plain) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.plain = plain;
  return e;
}

// The high bits of the lead byte give the length. 0 marks a byte that cannot start a character,
// such as a stray continuation byte.
int Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 6) return 2;
  if ((lead >> 4) == 14) return 3;
  if ((lead >> 3) == 30) return 4;
  return 0;
}

}  // namespace

// Codes below 128 get 128 added, so Up (72) becomes 200. Codes that do not fit get key 0 but keep
// scanCode, which is how Alt-9 (128) and Alt-0 (129) still reach their macro slots in the key
// reader.
InputEvent ExtendedKeyEvent(int scanCode) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  // Ctrl-PgUp (132) is the one extended code of 128 or more that the programs use.
  e.key = scanCode < 128 ? static_cast<std::uint8_t>(scanCode + 128) : scanCode == 132 ? keys::CtrlPgUp : 0;
  e.scanCode = scanCode;
  return e;
}

void KeyDecoder::feed(std::string_view bytes, std::vector<InputEvent>& out) {
  buffer_.append(bytes);
  std::size_t pos = 0;
  while (pos < buffer_.size()) {
    std::size_t start = pos;
    // Going back to start keeps the whole sequence in buffer_, so the next feed decodes it again
    // from its first byte. After Done pos must have moved, or this loop would not end.
    if (decodeOne(pos, false, out) == Result::NeedMore) {
      pos = start;
      break;
    }
  }
  buffer_.erase(0, pos);
}

void KeyDecoder::flush(std::vector<InputEvent>& out) {
  // With final set each call returns Done and moves pos, so the loop uses up the whole buffer.
  std::size_t pos = 0;
  while (pos < buffer_.size()) decodeOne(pos, true, out);
  buffer_.clear();
}

KeyDecoder::Result KeyDecoder::decodeOne(std::size_t& pos, bool final, std::vector<InputEvent>& out) {
  const std::string& b = buffer_;
  if (b[pos] != Esc) return decodeCharacter(pos, final, false, out);
  // ESC at the end may be the Escape key or the start of a sequence; only flush settles it.
  if (pos + 1 >= b.size()) {
    if (!final) return Result::NeedMore;
    ++pos;
    out.push_back(KeyEvent(keys::Escape, false));
    return Result::Done;
  }
  char next = b[pos + 1];
  if (next == '[') return decodeCsi(pos, final, false, out);
  if (next == 'O') {
    // "ESC O" alone after the wait is Alt-O.
    if (pos + 2 >= b.size() && final) {
      pos += 2;
      out.push_back(ExtendedKeyEvent(LetterScan('o')));
      return Result::Done;
    }
    return decodeSs3(pos, final, false, out);
  }
  if (next == Esc) {
    // ESC before a sequence is its Alt form (tmux and older xterms send Alt so).
    if (pos + 2 >= b.size()) {
      if (!final) return Result::NeedMore;
      ++pos;
      out.push_back(KeyEvent(keys::Escape, false));
      return Result::Done;
    }
    if (b[pos + 2] == '[' || b[pos + 2] == 'O') {
      // The sequence decoders expect their index at the ESC next to the bracket or O, hence the
      // second one. pos follows only when they finish, so the first ESC is kept while bytes are
      // missing.
      std::size_t inner = pos + 1;
      Result r = b[pos + 2] == '[' ? decodeCsi(inner, final, true, out) : decodeSs3(inner, final, true, out);
      if (r == Result::Done) pos = inner;
      return r;
    }
    // Only the first ESC is used up; the second starts the next item.
    ++pos;
    out.push_back(KeyEvent(keys::Escape, false));
    return Result::Done;
  }
  // ESC and an ordinary character make the Alt form: ESC x gives scan code 45, key 173.
  std::size_t inner = pos + 1;
  Result r = decodeCharacter(inner, final, true, out);
  if (r == Result::Done) pos = inner;
  return r;
}

KeyDecoder::Result KeyDecoder::decodeCharacter(std::size_t& pos, bool final, bool alt,
                                               std::vector<InputEvent>& out) {
  const std::string& b = buffer_;
  auto byte = static_cast<unsigned char>(b[pos]);
  if (byte < 0x80) {
    ++pos;
    // NUL is used up without an event, because key 0 stands for an extended key without a one-byte
    // code.
    if (byte == 0) return Result::Done;
    // The terminal's Backspace; 127 is no key code of the keyboard.
    if (byte == 0x7F) {
      if (!alt) out.push_back(KeyEvent(keys::Backspace, false));
      return Result::Done;
    }
    // Control bytes keep their value but are not plain, which lets the key reader tell the command
    // Ctrl-S from text. An Alt prefix makes no difference here.
    if (byte < 32) {
      out.push_back(KeyEvent(byte, false));
      return Result::Done;
    }
    if (!alt) {
      out.push_back(KeyEvent(byte, true));
      return Result::Done;
    }
    // With Alt, only letters, digits and the space give an event; other ASCII characters are used
    // up silently.
    char c = static_cast<char>(byte);
    if (int scan = LetterScan(c)) {
      out.push_back(ExtendedKeyEvent(scan));
    } else if (c >= '0' && c <= '9') {
      out.push_back(ExtendedKeyEvent(DigitScan(c)));
    } else if (c == ' ') {
      out.push_back(KeyEvent(' ', true));
    }
    return Result::Done;
  }
  int length = Utf8Length(byte);
  if (length == 0) {
    ++pos;
    ++dropped_;
    return Result::Done;
  }
  // The character is cut off by the end of the buffer. If a byte already present is no
  // continuation byte, waiting cannot complete it, so only the lead byte is dropped and the rest
  // is decoded anew.
  if (pos + length > b.size()) {
    for (std::size_t i = pos + 1; i < b.size(); ++i)
      if ((static_cast<unsigned char>(b[i]) & 0xC0) != 0x80) {
        ++pos;
        ++dropped_;
        return Result::Done;
      }
    if (!final) return Result::NeedMore;
    pos = b.size();
    ++dropped_;
    return Result::Done;
  }
  // The mask strips the length bits from the lead byte, and each continuation byte adds six bits:
  // C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  char32_t ch = byte & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (int i = 1; i < length; ++i) {
    auto c = static_cast<unsigned char>(b[pos + i]);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      ++dropped_;
      return Result::Done;
    }
    ch = (ch << 6) | (c & 0x3F);
  }
  pos += length;
  auto code = UnicodeToCp437(ch);
  // With Alt, a character that CP437 has is used up without an event and without counting as
  // dropped.
  if (!code || alt) {
    if (!code) ++dropped_;
    return Result::Done;
  }
  out.push_back(KeyEvent(*code, true));
  return Result::Done;
}

// Digits between O and the final letter are the modifier: ESC O 5 P is Ctrl-F1, scan code 94.
// Keypad letters lie a fixed distance from their characters, so 'p' gives '0'.
KeyDecoder::Result KeyDecoder::decodeSs3(std::size_t& pos, bool final, bool alt, std::vector<InputEvent>& out) {
  const std::string& b = buffer_;
  std::size_t i = pos + 2;
  int modifier = 0;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') modifier = modifier * 10 + (b[i++] - '0');
  if (i >= b.size()) {
    if (!final) return Result::NeedMore;
    pos = b.size();
    return Result::Done;
  }
  char f = b[i];
  pos = i + 1;
  int mods = ModifiersOf(modifier) | (alt ? Alt : 0);
  switch (f) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F':
    case 'P': case 'Q': case 'R': case 'S':
      out.push_back(ExtendedKeyEvent(CursorOrFunctionScan(f, mods)));
      break;
    case 'M': out.push_back(KeyEvent(keys::Enter, false)); break;
    case 'X': out.push_back(KeyEvent('=', true)); break;
    default:
      // The keypad in application mode: * + , - . / and the digits.
      if (f >= 'j' && f <= 'y') out.push_back(KeyEvent(static_cast<std::uint8_t>(f - 'j' + '*'), true));
      break;
  }
  return Result::Done;
}

// The console and X10 forms are tested before the general one, because the parameter loop would
// take their second [ or M as the final byte and leave the bytes after it to be read as typing.
KeyDecoder::Result KeyDecoder::decodeCsi(std::size_t& pos, bool final, bool alt, std::vector<InputEvent>& out) {
  const std::string& b = buffer_;
  std::size_t i = pos + 2;
  // The Linux console's F1..F5: ESC [ [ A .. E.
  if (i < b.size() && b[i] == '[') {
    if (i + 1 >= b.size()) {
      if (!final) return Result::NeedMore;
      pos = b.size();
      return Result::Done;
    }
    char f = b[i + 1];
    pos = i + 2;
    if (f >= 'A' && f <= 'E') out.push_back(ExtendedKeyEvent(FunctionScan(f - 'A' + 1, alt ? Alt : 0)));
    return Result::Done;
  }
  // X10 mouse report: ESC [ M and three bytes.
  if (i < b.size() && b[i] == 'M') {
    if (i + 4 > b.size()) {
      if (!final) return Result::NeedMore;
      pos = b.size();
      return Result::Done;
    }
    // Each value travels with 32 added: the bytes 32, 37, 35 are a left press at column 5, row 3.
    int cb = static_cast<unsigned char>(b[i + 1]) - 32;
    int cx = static_cast<unsigned char>(b[i + 2]) - 32;
    int cy = static_cast<unsigned char>(b[i + 3]) - 32;
    pos = i + 4;
    // X10 has a single release code, 3, which names no button. With bit 64 set the report is a
    // wheel turn, not a release.
    mouse(cb, cx, cy, (cb & 3) == 3 && !(cb & 64), out);
    return Result::Done;
  }
  char prefix = 0;
  if (i < b.size() && (b[i] == '<' || b[i] == '?' || b[i] == '>' || b[i] == '=')) prefix = b[i++];
  std::vector<int> params;
  // -1 means no digit seen yet. ESC [ A thus ends with an empty list, and param() returns its
  // fallback.
  int current = -1;
  for (;; ++i) {
    if (i >= b.size()) {
      if (!final) return Result::NeedMore;
      pos = b.size();
      return Result::Done;
    }
    auto c = static_cast<unsigned char>(b[i]);
    if (c >= '0' && c <= '9') {
      current = (current < 0 ? 0 : current) * 10 + (c - '0');
      // The cap keeps a long run of digits from overflowing the int.
      if (current > 100000) current = 100000;
    } else if (c == ';' || c == ':') {
      params.push_back(current < 0 ? 0 : current);
      current = -1;
    } else if (c >= 0x20 && c <= 0x3F) {
      // Other parameter and intermediate bytes are not used by any key we know.
    } else {
      break;
    }
  }
  // The last parameter has no separator behind it, so it is stored here: 1;5 becomes {1, 5}, and
  // 1; becomes {1, 0}.
  if (current >= 0 || !params.empty()) params.push_back(current < 0 ? 0 : current);
  auto c = static_cast<unsigned char>(b[i]);
  if (c < 0x40 || c > 0x7E) {
    // A broken sequence: drop what came so far, the byte starts anew.
    pos = i;
    return Result::Done;
  }
  pos = i + 1;
  char f = static_cast<char>(c);
  auto param = [&](std::size_t n, int fallback) { return n < params.size() ? params[n] : fallback; };

  if (prefix == '<') {
    // The final letter tells a press or move (M) from a release (m): ESC [ < 0;5;3 M is a left
    // press at column 5, row 3.
    if ((f == 'M' || f == 'm') && params.size() >= 3) mouse(params[0], params[1], params[2], f == 'm', out);
    return Result::Done;
  }
  // Sequences with ?, > or = are used up whole, so their bytes do not turn into typed characters.
  if (prefix != 0) return Result::Done;

  // The second parameter holds the modifiers: ESC [ 1;5 C gives Ctrl, so NavScan picks 116 and the
  // key is 244.
  int mods = ModifiersOf(param(1, 1)) | (alt ? Alt : 0);
  switch (f) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F':
    case 'P': case 'Q': case 'R': case 'S':
      out.push_back(ExtendedKeyEvent(CursorOrFunctionScan(f, mods)));
      break;
    case 'Z': out.push_back(ExtendedKeyEvent(15)); break;
    case '~': {
      int n = param(0, 0);
      switch (n) {
        case 1: case 7: out.push_back(ExtendedKeyEvent(NavScan(Nav::Home, mods))); break;
        case 2: out.push_back(ExtendedKeyEvent(NavScan(Nav::Ins, mods))); break;
        case 3: out.push_back(ExtendedKeyEvent(NavScan(Nav::Del, mods))); break;
        case 4: case 8: out.push_back(ExtendedKeyEvent(NavScan(Nav::End, mods))); break;
        case 5: out.push_back(ExtendedKeyEvent(NavScan(Nav::PgUp, mods))); break;
        case 6: out.push_back(ExtendedKeyEvent(NavScan(Nav::PgDn, mods))); break;
        // The numbering skips 16 and 22, hence the three offsets: 15 is F5, 17 is F6, 23 is F11.
        case 11: case 12: case 13: case 14: case 15:
          out.push_back(ExtendedKeyEvent(FunctionScan(n - 10, mods)));
          break;
        case 17: case 18: case 19: case 20: case 21:
          out.push_back(ExtendedKeyEvent(FunctionScan(n - 11, mods)));
          break;
        case 23: case 24:
          out.push_back(ExtendedKeyEvent(FunctionScan(n - 12, mods)));
          break;
        default:
          break;  // paste brackets, focus and unknown keys
      }
      break;
    }
    default:
      break;
  }
  return Result::Done;
}

// The low two bits are the button, 32 marks motion and 64 the wheel. left_ and right_ last between
// calls, because a report speaks of one button while the event carries the state of both.
void KeyDecoder::mouse(int buttons, int column, int row, bool release, std::vector<InputEvent>& out) {
  if (buttons & 64) {
    // The wheel scrolls as the cursor keys do.
    int wheel = buttons & 3;
    if (wheel == 0) out.push_back(ExtendedKeyEvent(72));
    if (wheel == 1) out.push_back(ExtendedKeyEvent(80));
    return;
  }
  int button = buttons & 3;
  if (release) {
    // 0 and 2 let go of one button; 3 does not say which, so both go up.
    if (button == 0) left_ = false;
    if (button == 2) right_ = false;
    if (button == 3) left_ = right_ = false;
  } else if (buttons & 32) {
    // Motion with code 3 means that no button is held, which also clears a button whose release
    // never arrived.
    if (button == 3) left_ = right_ = false;
  } else {
    if (button == 0) left_ = true;
    if (button == 2) right_ = true;
    if (button == 1) return;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  // Cells count from 1, so smaller values are raised to 1.
  e.column = column < 1 ? 1 : column;
  e.row = row < 1 ? 1 : row;
  e.left = left_;
  e.right = right_;
  out.push_back(e);
}

}  // namespace platform
