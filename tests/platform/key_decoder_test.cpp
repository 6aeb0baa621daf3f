/*
 * Feeds raw terminal bytes to KeyDecoder and checks the InputEvents that come out. Most tests go
 * through Decode, which starts a new decoder for its one string, so no state leaks from case to
 * case. The split-sequence and mouse tests hold on to one decoder and one event vector instead,
 * because they look at what builds up there. Events are appended as sequences finish, and flush
 * settles whatever is still waiting.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace platform {
namespace {

struct Decoded {
  std::vector<InputEvent> events;
  int dropped = 0;
};

// The flush plays the part of the caller's timeout. Without it a lone ESC would stay in the
// decoder, since more bytes could still turn it into a sequence, and the case would give no event.
Decoded Decode(std::string_view bytes, bool flush = true) {
  KeyDecoder decoder;
  Decoded d;
  decoder.feed(bytes, d.events);
  if (flush) decoder.flush(d.events);
  d.dropped = decoder.takeDropped();
  return d;
}

// Real sequences of xterm, tmux and the Linux console and the PC key code they stand for.
TEST(KeyDecoder, TerminalSequencesBecomePcKeyCodes) {
  struct Case { const char* bytes; int key; };
  // A number after the semicolon is the modifier: 2 is Shift, 3 Alt, 5 Ctrl, so ESC[15;5~ is F5
  // with Ctrl. A second ESC in front also means Alt. Shift with an arrow falls back to the bare
  // arrow. Literals such as "\x1b" "a" are split because a hex escape swallows the hex digits
  // after it.
  const Case cases[] = {
      {"\x1bOP", keys::F1}, {"\x1bOQ", keys::F2}, {"\x1bOR", keys::F3}, {"\x1bOS", keys::F4},
      {"\x1b[11~", keys::F1}, {"\x1b[12~", keys::F2}, {"\x1b[13~", keys::F3}, {"\x1b[14~", keys::F4},
      {"\x1b[[A", keys::F1}, {"\x1b[[E", keys::F5},
      {"\x1b[15~", keys::F5}, {"\x1b[17~", keys::F6}, {"\x1b[18~", keys::F7}, {"\x1b[19~", keys::F8},
      {"\x1b[20~", keys::F9}, {"\x1b[21~", keys::F10},
      {"\x1b[1;2P", keys::ShiftF1}, {"\x1b[21;2~", keys::ShiftF1 + 9},
      {"\x1b[1;5R", keys::CtrlF3}, {"\x1b[15;5~", keys::CtrlF5}, {"\x1b[17;5~", keys::CtrlF6},
      {"\x1b[1;3R", keys::AltF3}, {"\x1b[13;3~", keys::AltF3}, {"\x1b[15;3~", keys::AltF1 + 4},
      {"\x1b[20;3~", keys::AltF9}, {"\x1b\x1bOR", keys::AltF3}, {"\x1b\x1b[20~", keys::AltF9},
      {"\x1b[A", keys::Up}, {"\x1b[B", keys::Down}, {"\x1b[C", keys::Right}, {"\x1b[D", keys::Left},
      {"\x1bOA", keys::Up}, {"\x1bOD", keys::Left}, {"\x1b[1;2A", keys::Up},
      {"\x1b[H", keys::Home}, {"\x1b[F", keys::End}, {"\x1bOH", keys::Home}, {"\x1bOF", keys::End},
      {"\x1b[1~", keys::Home}, {"\x1b[4~", keys::End}, {"\x1b[7~", keys::Home}, {"\x1b[8~", keys::End},
      {"\x1b[2~", keys::Ins}, {"\x1b[3~", keys::Del}, {"\x1b[5~", keys::PgUp}, {"\x1b[6~", keys::PgDn},
      {"\x1b[1;5D", keys::CtrlLeft}, {"\x1b[1;5C", keys::CtrlRight}, {"\x1b[1;5H", keys::CtrlHome},
      {"\x1b[1;5F", keys::CtrlEnd}, {"\x1b[5;5~", keys::CtrlPgUp}, {"\x1b[6;5~", keys::CtrlPgDn},
      {"\x1b[Z", keys::ShiftTab},
      {"\x1bq", keys::AltQ}, {"\x1bm", keys::AltM}, {"\x1bx", keys::AltX}, {"\x1bX", keys::AltX},
      {"\x1bz", keys::AltZ}, {"\x1by", keys::AltY}, {"\x1b" "a", keys::AltA}, {"\x1bO", keys::AltO},
      {"\x1b" "1", keys::Alt1}, {"\x1b" "8", 255},
      {"\r", keys::Enter}, {"\n", keys::CtrlJ}, {"\t", keys::Tab}, {"\x7f", keys::Backspace},
      {"\x08", keys::Backspace}, {"\x13", keys::CtrlS}, {"\x11", keys::CtrlQ}, {"\x1a", keys::CtrlZ},
      {"\x1b", keys::Escape}, {"\x1bOM", keys::Enter},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(c.bytes);
    // ASSERT, as the lines below index events[0], which must not be touched when the vector is
    // empty.
    ASSERT_EQ(d.events.size(), 1u) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(d.events[0].kind, InputEvent::Kind::Key);
    EXPECT_EQ(d.events[0].key, c.key) << testing::PrintToString(std::string(c.bytes));
    // Control keys that arrive as a single byte, such as \r or \x13, must not pass for plain text
    // either.
    EXPECT_FALSE(d.events[0].plain) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, KeysWithoutAByteKeepTheirScanCode) {
  struct Case { const char* bytes; int scanCode; };
  // Alt-8 has the code 255, the last that fits a byte. Alt-9 and Alt-0 therefore come with key 0,
  // and just the scan codes 128 and 129 tell them apart.
  const Case cases[] = {{"\x1b[23~", 133}, {"\x1b[24~", 134}, {"\x1b[24;5~", 138},
                        {"\x1b" "9", 128}, {"\x1b" "0", 129}, {"\x1b[1;5A", 141}};
  for (const Case& c : cases) {
    Decoded d = Decode(c.bytes);
    ASSERT_EQ(d.events.size(), 1u) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(d.events[0].key, 0);
    EXPECT_EQ(d.events[0].scanCode, c.scanCode);
  }
  // Alt-1 .. Alt-8 fit a byte but still tell their scan code, for the macros.
  EXPECT_EQ(Decode("\x1b" "3").events[0].scanCode, 122);
}

TEST(KeyDecoder, Utf8CharactersBecomeCp437) {
  // Eleven inputs give ten keys. The arrow sequence shows that escape bytes may stand between
  // UTF-8 characters, and z shows that decoding goes on after a character without a CP437 code.
  Decoded d = Decode("aÄöüß§é░\x1b[A€z");
  std::vector<int> keys;
  for (auto& e : d.events) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<int>{'a', 142, 148, 129, 225, 21, 130, 176, keys::Up, 'z'}));
  EXPECT_TRUE(d.events[1].plain);
  EXPECT_EQ(d.dropped, 1);  // the euro sign
}

TEST(KeyDecoder, SplitSequencesWaitForTheirRest) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  // Ctrl-Left is cut in two places, inside its parameters and before its final letter, so the
  // partial numbers have to survive from one feed to the next.
  decoder.feed("\x1b[1", out);
  decoder.feed(";5", out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.waiting());
  // One feed ends the old sequence with D and begins a two-byte character with C3, so exactly one
  // event is due. A4 then completes the ä, 132 in CP437.
  decoder.feed("D\xC3", out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, keys::CtrlLeft);
  decoder.feed("\xA4", out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].key, 132);
  // A lone ESC waits until the caller's time is up.
  decoder.feed("\x1b", out);
  EXPECT_EQ(out.size(), 2u);
  decoder.flush(out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].key, keys::Escape);
  EXPECT_FALSE(decoder.waiting());
  // An unfinished sequence is dropped after the wait.
  decoder.feed("\x1b[1;", out);
  decoder.flush(out);
  EXPECT_EQ(out.size(), 3u);
}

TEST(KeyDecoder, SgrMouseReports) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  // The fields are button, column and row; a final M is a press or a motion, a small m a release.
  // Adding 32 marks motion: 35 moves with no button held, 32 drags with the left one. Button 2 is
  // the right one.
  decoder.feed("\x1b[<35;10;5M\x1b[<0;12;6M\x1b[<32;13;7M\x1b[<0;13;7m\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<65;3;3M", out);
  ASSERT_EQ(out.size(), 7u);
  struct Expect { int column, row; bool left, right; };
  const Expect expected[] = {{10, 5, false, false}, {12, 6, true, false}, {13, 7, true, false},
                             {13, 7, false, false}, {1, 1, false, true},  {1, 1, false, false}};
  // The loop stops at six because the seventh report, the wheel, comes out as a key event.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out[i].kind, InputEvent::Kind::Mouse) << i;
    EXPECT_EQ(out[i].column, expected[i].column) << i;
    EXPECT_EQ(out[i].row, expected[i].row) << i;
    EXPECT_EQ(out[i].left, expected[i].left) << i;
    EXPECT_EQ(out[i].right, expected[i].right) << i;
  }
  EXPECT_EQ(out[6].key, keys::Down);  // wheel down
}

TEST(KeyDecoder, GarbageNeverStopsTheDecoder) {
  // In order: a number too large for 32 bits with empty parameters, a terminal's reply about
  // itself, two bytes that cannot start a UTF-8 character, the letter b, and a mouse report
  // without its row. The literal is split so that b is not read as a hex digit of \xFF.
  Decoded d = Decode("\x1b[999999999999;;;~\x1b[?1;2c\x80\xFF" "b\x1b[<1;2M");
  ASSERT_EQ(d.events.size(), 1u);
  EXPECT_EQ(d.events[0].key, 'b');
}

}  // namespace
}  // namespace platform
