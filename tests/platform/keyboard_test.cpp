/*
 * Queues events in the headless terminal and reads them back through ReadKeyCode, which returns
 * one byte per key while LastKeyWasPlain tells text from special keys. On the way macros, filters,
 * hooks and mouse movement can replace, swallow or add keys, and the tests check what is left and
 * in which order. The settings behind Keyboard() are shared, so the fixture resets the keyboard
 * before a test begins.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "test_support.h"

namespace platform {
namespace {

using KeyReaderTest = testing::PlatformTest;

// Sets the byte and the scan code separately, which is needed for keys whose byte is 0. The plain
// flag keeps its default.
InputEvent ExtendedKey(std::uint8_t key, int scanCode) {
  InputEvent e;
  e.key = key;
  e.scanCode = scanCode;
  return e;
}

TEST_F(KeyReaderTest, KeysComeInOrderWithTheirPlainFlag) {
  // 0x84 is ä in CP437. It lies above 127 and still has to count as plain text.
  term().pushText("a\x84");
  term().pushKey(keys::F3);
  term().pushKey(keys::Enter);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_TRUE(LastKeyWasPlain());
  EXPECT_EQ(ReadKeyCode(), 0x84);
  EXPECT_TRUE(LastKeyWasPlain());
  EXPECT_EQ(ReadKeyCode(), keys::F3);
  EXPECT_FALSE(LastKeyWasPlain());
  EXPECT_EQ(ReadKeyCode(), keys::Enter);
  EXPECT_FALSE(KeyPressed());
  // Out of keys: the headless terminal answers Escape instead of hanging.
  EXPECT_EQ(ReadKeyCode(), keys::Escape);
}

TEST_F(KeyReaderTest, KeysWithoutAByteAreSkipped) {
  term().pushEvent(ExtendedKey(0, 133));  // F11
  term().pushEvent(ExtendedKey(0, 134));  // F12
  term().pushKey('x', true);
  // This one call uses up three events: the two with byte 0 are passed over, since their 0 would
  // tell the caller nothing.
  EXPECT_EQ(ReadKeyCode(), 'x');
}

TEST_F(KeyReaderTest, MacrosReplayInPlaceOfAltDigits) {
  // The index is one less than the slot number, so Alt-1 plays index 0 and Alt-0, as slot 10,
  // index 9.
  Keyboard().macros[0] = "ab\x0D";
  Keyboard().macros[9] = "z";
  term().pushEvent(ExtendedKey(keys::Alt1, 120));
  term().pushEvent(ExtendedKey(0, 129));  // Alt-0: slot 10
  term().pushKey('q', true);
  // Disabled: Alt-1 is a key, Alt-0 has no byte.
  EXPECT_EQ(ReadKeyCode(), keys::Alt1);
  EXPECT_EQ(ReadKeyCode(), 'q');

  // The same keys now unfold: Alt-1 into a, b and Enter, Alt-0 into z. A macro is played to its
  // end before the next event is taken, so q comes last. Letters from a macro are plain, its 0x0D
  // is not.
  Keyboard().macrosEnabled = true;
  term().pushEvent(ExtendedKey(keys::Alt1, 120));
  term().pushEvent(ExtendedKey(0, 129));
  term().pushEvent(ExtendedKey(keys::Alt1 + 1, 121));  // empty slot 2: nothing
  term().pushKey('q', true);
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_TRUE(LastKeyWasPlain());
  EXPECT_EQ(ReadKeyCode(), 'b');
  EXPECT_EQ(ReadKeyCode(), keys::Enter);
  EXPECT_FALSE(LastKeyWasPlain());
  EXPECT_EQ(ReadKeyCode(), 'z');
  EXPECT_EQ(ReadKeyCode(), 'q');
}

TEST_F(KeyReaderTest, FilterAndGlobalHooks) {
  std::vector<int> filtered;
  // A key in this list goes to filterHook and is not returned, so the first read below gives
  // Ctrl-A and not F1.
  Keyboard().filterKeys = {keys::F1};
  Keyboard().filterHook = [&](std::uint8_t k) { filtered.push_back(k); };
  int asciiCalls = 0, f6Calls = 0;
  // A hook that returns a byte puts it in place of the key, as # here and 0xE1 for Ctrl-S. This
  // one counts only while ctrlAActive is set.
  Keyboard().ctrlAHook = [&] { ++asciiCalls; return std::uint8_t{'#'}; };
  // This hook returns nothing. Its inner read skips the second Ctrl-F6 and takes i, so f6Calls
  // stays at 1 and the outer read finds an empty queue.
  Keyboard().ctrlF6Hook = [&] {
    ++f6Calls;
    // Typed inside its own hook: not entered again, and the key is not returned.
    term().pushKey(keys::CtrlF6);
    term().pushKey('i', true);
    EXPECT_EQ(ReadKeyCode(), 'i');
  };
  Keyboard().ctrlSHook = [] { return std::uint8_t{0xE1}; };

  term().pushKey(keys::F1);
  term().pushKey(keys::CtrlA);  // text area not active: a plain Ctrl-A
  term().pushKey(keys::CtrlS);
  term().pushKey(keys::CtrlF6);
  EXPECT_EQ(ReadKeyCode(), keys::CtrlA);
  EXPECT_EQ(asciiCalls, 0);
  EXPECT_EQ(ReadKeyCode(), 0xE1);
  EXPECT_TRUE(LastKeyWasPlain());
  // Ctrl-F6 runs its hook and is swallowed.
  EXPECT_EQ(ReadKeyCode(), keys::Escape);
  EXPECT_EQ(f6Calls, 1);
  term().pushKey(keys::CtrlX);  // screen saver off: a plain Ctrl-X
  EXPECT_EQ(ReadKeyCode(), keys::CtrlX);
  EXPECT_EQ(filtered, std::vector<int>{keys::F1});

  Keyboard().ctrlAActive = true;
  term().pushKey(keys::CtrlA);
  EXPECT_EQ(ReadKeyCode(), '#');
  EXPECT_EQ(asciiCalls, 1);
}

TEST_F(KeyReaderTest, MouseInKeyModeGivesMoveAndButtonKeys) {
  Fresh(50, true);
  Mouse().pointerMode = false;
  // The distance must be greater than 3 columns: 44 - 40 = 4 gives a key, 43 - 40 = 3 does not.
  // For rows 2 is enough and 1 is too little.
  Mouse().sensitivity = 3;
  // Each report is read against the parked pointer at 40, 13.
  struct Case { int column, row; bool left, right; std::uint8_t key; };
  const Case cases[] = {
      {40, 15, false, false, keys::MouseDown}, {40, 11, false, false, keys::MouseUp},
      {44, 13, false, false, keys::MouseRight}, {36, 13, false, false, keys::MouseLeft},
      {40, 13, true, false, keys::MouseLeftButton}, {40, 13, false, true, keys::MouseRightButton},
  };
  for (const Case& c : cases) {
    term().pushMouse(c.column, c.row, c.left, c.right);
    // A neutral report at the parked position. It gives no key of its own and releases the button
    // before the next case.
    term().pushMouse(40, 13, false, false);
    EXPECT_EQ(ReadKeyCode(), c.key) << c.column << "," << c.row;
    EXPECT_EQ(Mouse().row, 13);
  }
  // Within the dead zone: no key, the keyboard's key comes through.
  term().pushMouse(43, 14, false, false);
  term().pushKey('k', true);
  EXPECT_EQ(ReadKeyCode(), 'k');
}

TEST_F(KeyReaderTest, DelayRunsTickHooksWithoutTakingKeys) {
  int ticks = 0;
  int id = AddTickHook([&] { ++ticks; });
  term().pushKey('a', true);
  Delay(1000);
  // Ten calls in 1000 ms means that the hooks ran at least once per 100 ms on average.
  EXPECT_GE(ticks, 10);
  // The hook holds a reference to the local ticks, so it has to go before the test returns.
  RemoveTickHook(id);
  EXPECT_EQ(ReadKeyCode(), 'a');
  FlushKeyboard();
  term().pushKey('b', true);
  FlushKeyboard();
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyReaderTest, ClockWritesTheTimeIntoTheTopRow) {
  StartClock();
  EXPECT_TRUE(ClockRunning());
  term().pushKey('a', true);
  ReadKeyCode();
  // Columns 73 to 80 hold eight characters, with the colons at offsets 2 and 5, as in 12:34:56.
  std::string shown = Screen().rowText(1, 73, 80);
  EXPECT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[2], ':');
  EXPECT_EQ(shown[5], ':');
  // 79 is 4 * 16 + 15, white on red. Column 72 keeps the 7 of the cleared screen, so nothing is
  // painted left of the clock.
  EXPECT_EQ(Screen().attrAt(73, 1), 79);
  EXPECT_EQ(Screen().attrAt(72, 1), 7);
  StopClock();
  EXPECT_FALSE(ClockRunning());
}

}  // namespace
}  // namespace platform
