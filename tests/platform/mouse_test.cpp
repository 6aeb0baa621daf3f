#include "platform/mouse.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/key_codes.h"
#include "test_support.h"

namespace platform {
namespace {

using MouseTest = testing::PlatformTest;

TEST_F(MouseTest, PointerModeFollowsReportsAndDrawsThePointer) {
  Fresh(50, true);
  EXPECT_TRUE(Mouse().present);
  EXPECT_TRUE(Mouse().pointerMode);
  ShowPointer();
  EXPECT_EQ(Screen().pointerColumn(), 1);
  term().pushMouse(30, 7, false, false);
  PollMouse();
  EXPECT_EQ(Screen().pointerColumn(), 30);
  EXPECT_EQ(Screen().pointerRow(), 7);
  HidePointer();
  EXPECT_EQ(Screen().pointerColumn(), 0);
}

TEST_F(MouseTest, AQuickClickIsSeenBeforeItsRelease) {
  Fresh(50, true);
  term().pushMouse(12, 4, true, false);
  term().pushMouse(12, 4, false, false);
  EXPECT_FALSE(MouseClickIn(1, 4, 11, false));
  PollMouse();
  EXPECT_FALSE(Mouse().left);
  term().pushMouse(12, 4, true, false);
  term().pushMouse(12, 4, false, false);
  EXPECT_TRUE(MouseClickIn(10, 4, 3, true));
  EXPECT_FALSE(Mouse().left);  // waited for the release
}

TEST_F(MouseTest, ButtonKeysAreDebounced) {
  Fresh(50, true);
  Mouse().pointerMode = false;
  // The press lasts shorter than the 150 ms wait: one key, not two.
  term().pushMouse(40, 13, true, false);
  term().pushMouse(40, 13, false, false);
  term().pushKey('z', true);
  std::int64_t before = term().nowMs();
  EXPECT_EQ(ReadKeyCode(), keys::MouseLeftButton);
  EXPECT_GE(term().nowMs() - before, 150);
  EXPECT_EQ(ReadKeyCode(), 'z');
  // A move re-centres the pointer and waits for nothing: moving on at once gives the next key.
  term().pushMouse(40, 15, false, false);
  term().pushMouse(40, 17, false, false);
  before = term().nowMs();
  EXPECT_EQ(ReadKeyCode(), keys::MouseDown);
  EXPECT_EQ(ReadKeyCode(), keys::MouseDown);
  EXPECT_LT(term().nowMs() - before, 150);
}

TEST_F(MouseTest, SoftColoursNeedAColourTerminal) {
  EXPECT_TRUE(SetSoftColours());
  EXPECT_TRUE(SoftColoursOn());
  ResetSoftColours();
  EXPECT_FALSE(SoftColoursOn());
  InstallTerminal(std::make_unique<HeadlessTerminal>(25, false, false));
  EXPECT_FALSE(SetSoftColours());
  EXPECT_FALSE(SoftColoursOn());
}

TEST(HeapBudget, TakeGiveAndRefusal) {
  HeapBudget heap(1000);
  EXPECT_TRUE(heap.take(600));
  EXPECT_FALSE(heap.take(401));
  EXPECT_EQ(heap.used(), 600);
  EXPECT_EQ(heap.largestFreeBlock(), 400);
  heap.give(600);
  EXPECT_EQ(heap.totalFree(), 1000);
  heap.give(50);  // more back than taken never makes room out of nothing
  EXPECT_EQ(heap.totalFree(), 1000);
}

}  // namespace
}  // namespace platform
