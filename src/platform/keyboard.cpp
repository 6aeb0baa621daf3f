/*
 * Merges macro replay, queued keys and emulated mouse keys into the codes that ReadKeyCode
 * returns. PumpInput is where terminal events come in: keys go to the shared queue, mouse reports
 * to MouseReport. The waiting loops work in short slices that show the screen, run the tick hooks,
 * answer signals and then pump. All state sits in function-local statics, so hooks that call back
 * into the reader see the same queue and settings.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/input_queue.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/window_toolkit.h"

namespace platform {

namespace detail {
void MouseReport(const InputEvent& event);
}

namespace {

struct KeyReaderState {
  std::vector<std::pair<int, TickHook>> tickHooks;
  // Ids only count up and ResetKeyboard leaves them and the hooks alone, so an old id cannot
  // remove a newer hook.
  int nextTickId = 1;
  bool inCtrlF6 = false;
};

KeyReaderState& Reader() {
  static KeyReaderState state;
  return state;
}

constexpr int WaitSliceMs = 100;
constexpr int ParkColumn = 40, ParkRow = 13;

}  // namespace

namespace detail {

InputQueueState& InputQueue() {
  static InputQueueState state;
  return state;
}

void ResetInputQueue() { InputQueue() = InputQueueState{}; }

std::int64_t NowMs() { return ActiveTerminal().nowMs(); }

bool PumpInput(int timeoutMs, bool* buttonPressed) {
  if (buttonPressed) *buttonPressed = false;
  InputEvent event;
  if (!ActiveTerminal().waitInput(timeoutMs, event)) return false;
  auto& queue = InputQueue();
  // Any event, a resize too, restarts the idle time that IdleCheck measures.
  queue.lastInputMs = NowMs();
  Keyboard().lastInputSeconds = SecondsSinceMidnight();
  switch (event.kind) {
    case InputEvent::Kind::Key:
      queue.keys.push_back(event);
      break;
    case InputEvent::Kind::Mouse: {
      // The old button state must be read before MouseReport passes the event on; afterwards a
      // press could not be told from a button still held.
      bool wasDown = Mouse().left || Mouse().right;
      bool pressed = (event.left && !Mouse().left) || (event.right && !Mouse().right);
      MouseReport(event);
      if (buttonPressed) *buttonPressed = pressed || (!wasDown && (event.left || event.right));
      break;
    }
    case InputEvent::Kind::Resize:
      break;
  }
  return true;
}

void PumpPending() {
  bool pressed = false;
  while (PumpInput(0, &pressed))
    if (pressed) break;
}

void RunTickHooks() {
  // A copy, because a hook may remove itself or add another.
  auto hooks = Reader().tickHooks;
  // Because of the copy, a hook removed during this pass may still run once, and one added waits
  // for the next pass.
  for (auto& [id, hook] : hooks)
    if (hook) hook();
}

}  // namespace detail

KeyboardState& Keyboard() {
  static KeyboardState state;
  return state;
}

void ResetKeyboard() {
  KeyboardState& k = Keyboard();
  k = KeyboardState{};
  k.ctrlSHook = [] { return keys::CtrlS; };
  k.ctrlAltDelHook = [] { ActiveTerminal().beep(); };
  Reader().inCtrlF6 = false;
  detail::ResetInputQueue();
  // This must follow ResetInputQueue, which sets the time to 0; otherwise the whole clock reading
  // would count as idle time.
  detail::InputQueue().lastInputMs = detail::NowMs();
  InitMouse();
}

int AddTickHook(TickHook hook) {
  auto& reader = Reader();
  int id = reader.nextTickId++;
  reader.tickHooks.emplace_back(id, std::move(hook));
  return id;
}

void RemoveTickHook(int id) {
  auto& hooks = Reader().tickHooks;
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const auto& h) { return h.first == id; }),
              hooks.end());
}

void PresentScreen() { ActiveTerminal().present(Screen()); }

// Runs one round even for zero or negative times. Input ends a pump early, so the rest is worked
// out from the deadline each time: a quiet 250 ms is waited as 100, 100 and 50.
void Delay(int milliseconds) {
  std::int64_t deadline = detail::NowMs() + std::max(milliseconds, 0);
  for (;;) {
    PresentScreen();
    detail::RunTickHooks();
    HandlePendingSignals();
    std::int64_t left = deadline - detail::NowMs();
    if (left <= 0) break;
    detail::PumpInput(static_cast<int>(std::min<std::int64_t>(left, WaitSliceMs)));
  }
}

bool KeyPressed() {
  // Long loops (printing, searching) ask here, so signals are answered there too.
  HandlePendingSignals();
  detail::PumpPending();
  return !detail::InputQueue().keys.empty();
}

void FlushKeyboard() {
  detail::PumpPending();
  // Drain everything, not only up to a click.
  while (detail::PumpInput(0)) {
  }
  // Only keys are thrown away; mouse reports drained above have already gone to MouseReport, so
  // button state stays current.
  detail::InputQueue().keys.clear();
}

bool LastKeyWasPlain() { return Keyboard().lastKeyPlain; }

namespace {

void IdleCheck() {
  KeyboardState& k = Keyboard();
  if (!k.screenSaverEnabled || detail::ScreenSaverRunning()) return;
  auto elapsed = detail::NowMs() - detail::InputQueue().lastInputMs;
  // The cast comes before the multiplication, so a long idle setting cannot overflow int. The
  // default of 300 seconds compares as 300000 ms.
  if (elapsed >= static_cast<std::int64_t>(k.screenSaverIdleSeconds) * 1000) RunScreenSaver();
}

// One round of waiting: the screen shown, the ticks run, input taken.
void WaitSlice() {
  PresentScreen();
  detail::RunTickHooks();
  IdleCheck();
  HandlePendingSignals();
  detail::PumpInput(WaitSliceMs);
}

// The mouse in key mode: a button or a move away from the parking cell becomes a key.
int EmulatedMouseKey() {
  // The order of the tests decides: buttons beat moves, and rows beat columns in a diagonal move.
  // With the pointer parked at row 13, rows 12 to 14 give nothing, 15 gives MouseDown and 11
  // MouseUp.
  MouseState& m = Mouse();
  int key = 0;
  if (m.left)
    key = keys::MouseLeftButton;
  else if (m.right)
    key = keys::MouseRightButton;
  else if (m.row > ParkRow + 1)
    key = keys::MouseDown;
  else if (m.row < ParkRow - 1)
    key = keys::MouseUp;
  else if (m.column > ParkColumn + m.sensitivity)
    key = keys::MouseRight;
  else if (m.column < ParkColumn - m.sensitivity)
    key = keys::MouseLeft;
  // After a move the pointer goes back to the parking cell, or the same offset would give the key
  // again. Buttons are left to the debounce in ReadKeyCode.
  if (key != 0 && key != keys::MouseLeftButton && key != keys::MouseRightButton) MovePointer(ParkColumn, ParkRow);
  return key;
}

bool InFilter(std::uint8_t key) {
  const KeyboardState& k = Keyboard();
  // Without a hook nothing is filtered, even when filterKeys has entries.
  return k.filterHook && std::find(k.filterKeys.begin(), k.filterKeys.end(), key) != k.filterKeys.end();
}

}  // namespace

std::uint8_t ReadKeyCode() {
  KeyboardState& k = Keyboard();
  for (;;) {
    HandlePendingSignals();
    std::uint8_t key = 0;
    bool plain = false;
    bool fromKeyboard = false;
    bool mouseKey = false;

    if (k.activeMacro >= 0 && k.activeMacro < static_cast<int>(k.macros.size()) &&
        k.replayPosition < k.macros[k.activeMacro].size()) {
      key = static_cast<std::uint8_t>(k.macros[k.activeMacro][k.replayPosition++]);
      // The slot is released as soon as its last code is fetched, so the next round reads the
      // queue again.
      if (k.replayPosition >= k.macros[k.activeMacro].size()) {
        k.activeMacro = -1;
        k.replayPosition = 0;
      }
      plain = key >= 32;
    } else {
      k.activeMacro = -1;
      k.replayPosition = 0;
      auto& queue = detail::InputQueue().keys;
      MouseState& m = Mouse();
      bool emulate = m.present && !m.pointerMode;
      // Parking before the wait gives EmulatedMouseKey a known starting point for its offsets.
      if (emulate) MovePointer(ParkColumn, ParkRow);
      while (queue.empty()) {
        if (emulate) {
          // One report at a time, so that a move and its way back are both seen.
          int mk = EmulatedMouseKey();
          while (mk == 0 && queue.empty() && detail::PumpInput(0)) mk = EmulatedMouseKey();
          // A queued key goes ahead of a mouse key found in the same round.
          if (!queue.empty()) break;
          if (mk != 0) {
            key = static_cast<std::uint8_t>(mk);
            mouseKey = true;
            break;
          }
        }
        WaitSlice();
      }
      if (!mouseKey) {
        InputEvent event = queue.front();
        queue.pop_front();
        fromKeyboard = true;
        // Tested by scan code, because Alt-9 and Alt-0 have key 0. 120 (Alt-1) is slot 0 and 129
        // (Alt-0) is slot 9. Replay starts with the next round; an empty slot's key is swallowed
        // too.
        if (event.scanCode >= 120 && event.scanCode <= 129 && k.macrosEnabled) {
          int slot = event.scanCode - 120;
          if (!k.macros[slot].empty()) {
            k.activeMacro = slot;
            k.replayPosition = 0;
          }
          continue;
        }
        key = event.key;
        plain = event.plain;
        // Extended keys without a one-byte code (F11, F12 ...) are skipped.
        if (key == 0) continue;
      }
    }

    // The filter comes before the other hooks and sees macro and mouse keys as well; the caller
    // never gets a filtered key.
    if (InFilter(key)) {
      k.filterHook(key);
      continue;
    }

    if (mouseKey) {
      // Debounce: one click gives one key. Moves need none: each re-centred the pointer.
      if (key == keys::MouseLeftButton || key == keys::MouseRightButton) {
        // Delay keeps pumping, so the release can arrive before the button is looked at again.
        Delay(150);
        PollMouse();
      }
      k.lastKeyPlain = false;
      return key;
    }

    // Only non-plain keys reach these hooks; a character with the same value is returned as text.
    if (!plain) {
      if (key == keys::CtrlX && k.screenSaverEnabled) {
        RunScreenSaver();
        continue;
      }
      if (key == keys::CtrlA && k.ctrlAHook && k.ctrlAActive) {
        std::uint8_t chosen = k.ctrlAHook();
        k.lastKeyPlain = chosen != 0;
        return chosen;
      }
      // The default hook returns 19, so Ctrl-S comes back as itself and not plain; a replacement
      // of 32 or more counts as typed text.
      if (key == keys::CtrlS && k.ctrlSHook) {
        std::uint8_t replacement = k.ctrlSHook();
        k.lastKeyPlain = replacement >= 32;
        return replacement;
      }
      if (key == keys::CtrlF6 && fromKeyboard && k.ctrlF6Hook) {
        // The hook may read keys itself. The flag makes a Ctrl-F6 pressed meanwhile vanish instead
        // of starting the hook again.
        if (!Reader().inCtrlF6) {
          Reader().inCtrlF6 = true;
          k.ctrlF6Hook();
          Reader().inCtrlF6 = false;
        }
        continue;
      }
    }
    k.lastKeyPlain = plain;
    return key;
  }
}

void WaitKeyOrClick() {
  auto& queue = detail::InputQueue().keys;
  for (;;) {
    if (!queue.empty()) {
      // Reading through ReadKeyCode lets macros, filters and hooks act on the key; its code is
      // thrown away.
      ReadKeyCode();
      return;
    }
    bool pressed = false;
    PresentScreen();
    detail::RunTickHooks();
    IdleCheck();
    HandlePendingSignals();
    // Moves and releases do not end the wait. A key is only queued here and is read at the top of
    // the next round.
    if (detail::PumpInput(WaitSliceMs, &pressed) && pressed) return;
  }
}

}  // namespace platform
