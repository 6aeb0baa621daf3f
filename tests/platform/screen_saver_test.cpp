/*
 * Lets the terminal itself play the user. ReadKeyCode blocks while the saver runs, so a test
 * cannot press a key in between; SaverWatcher looks at the screen at each wait and queues a key
 * when the text has gone and another when it is back. A test makes one read and then inspects what
 * the watcher noted.
 */
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "test_support.h"

namespace platform {
namespace {

// Presses a key once the saver has blanked the screen, and another after it is gone.
class SaverWatcher : public HeadlessTerminal {
 public:
  bool waitInput(int timeoutMs, InputEvent& event) override {
    // The word Text serves as the marker, so it must be on the screen before the first wait, or a
    // screen not yet written would pass for the saver.
    bool blank = Screen().rowText(3, 1, 4) != "Text";
    if (blank && !stopped) {
      stopped = true;
      // 201 is the upper left corner of a double frame, so the sum is the number of such corners
      // in sight at that moment.
      for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) corners += Screen().charAt(c, r) == 201;
      pushKey('x', true);
    } else if (!blank && stopped && !typed) {
      typed = true;
      pushKey('k', true);
    }
    return HeadlessTerminal::waitInput(timeoutMs, event);
  }
  bool stopped = false, typed = false;
  int corners = 0;
};

class ScreenSaverTest : public testing::PlatformTest {
 protected:
  SaverWatcher& Watch() {
    auto watcher = std::make_unique<SaverWatcher>();
    // Taken before the move, as the unique_ptr is empty afterwards while the object lives on. The
    // tests must use this reference, because term() does not follow the exchange.
    SaverWatcher& w = *watcher;
    InstallTerminal(std::move(watcher));
    ResetKeyboard();
    Keyboard().screenSaverEnabled = true;
    Screen().writeText(1, 3, "Text", 0x1E);
    SetCursorShape(CursorShape::Block);
    return w;
  }
};

TEST_F(ScreenSaverTest, StartsAfterTheIdleTimeAndRestoresTheScreen) {
  SaverWatcher& w = Watch();
  Keyboard().screenSaverIdleSeconds = 2;
  // The key that ends the saver is dropped; the next one is read.
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_TRUE(w.stopped);
  EXPECT_EQ(w.corners, 3);
  EXPECT_GE(w.nowMs(), 2000);
  EXPECT_EQ(Screen().rowText(3, 1, 4), "Text");
  EXPECT_EQ(Screen().attrAt(1, 3), 0x1E);
  EXPECT_EQ(GetCursorShape(), CursorShape::Block);
}

TEST_F(ScreenSaverTest, CtrlXStartsItWhenEnabled) {
  SaverWatcher& w = Watch();
  w.pushKey(keys::CtrlX);
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_TRUE(w.stopped);
  // Less time has passed than the idle start above needs, so it was the key that brought up the
  // saver.
  EXPECT_LT(w.nowMs(), 2000);
}

}  // namespace
}  // namespace platform
