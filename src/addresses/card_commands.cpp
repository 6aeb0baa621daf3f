// The commands on the current card: new, edit, delete, restore, duplicate, re-key, and the
// steps through the cards in key order.

#include <string>

#include "addresses/card_form.h"
#include "addresses/card_lookup.h"
#include "addresses/card_marks.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "platform/clock.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"
#include "ui/info_line.h"
#include "ui/input_line.h"
#include "ui/message_box.h"

namespace addresses {

namespace {

CardRecord& Current() { return CardModule().current; }

bool Cancelled() { return ui::DialogExit() == ui::ExitCancelled; }

// Puts the index position back on the current card (or where it would stand).
void Reposition() {
  CardRecord scratch{};
  ExactLookup(scratch, Current().AccessCode.view());
}

// One step from the current card; on failure a beep and the card stays.
void Step(bool forward) {
  CardRecord& current = Current();
  const CardRecord kept = current;
  Reposition();
  const bool found = forward ? StepForward(current) : StepBack(current);
  if (!found) {
    platform::WarningBeep();
    current = kept;
    Reposition();
  }
  ShowCurrentCard();
}

}  // namespace

void EnterFirstCard() {
  CardRecord& current = Current();
  ui::ShowInfo("Bitte geben Sie den ersten Datensatz ein");
  ClearCard(current);
  // A placeholder under the empty code, so the entry finds it when no code was given.
  CardModuleState& m = CardModule();
  StoreCard(current);
  m.placeholderStored = true;
  // Without the card form (the list from the editor), the entry needs it on the screen.
  const bool openedHere = !m.formOpen;
  if (openedHere) OpenCardForm(current);
  NewCard(true);
  RemoveCard("");
  m.placeholderStored = false;
  if (openedHere) CloseCardForm();
  ExactLookup(current, current.AccessCode.view());
}

void NewCard(bool firstCard) {
  CardRecord& current = Current();
  const CardRecord kept = current;
  ClearCard(current);
  ShowCurrentCard();
  for (;;) {
    EditCardFields(current, CodeOnly);
    const bool escaped = Cancelled();
    if (CodeIsEmpty(current) && !escaped) {
      ui::ShowMessage("Sie m\x81""ssen einen Zugriffscode angeben!");
      continue;
    }
    if (escaped && !firstCard) {
      current = kept;
      ShowCurrentCard();
      return;
    }
    const std::string code(current.AccessCode.view());
    // The first card must get a code: only the placeholder answers to an empty one, and
    // a code of blanks is no code either.
    const bool found = firstCard && CodeIsEmpty(current) ? true : ExactLookup(current, code);
    if (found) {
      if (!firstCard) {
        ui::ShowMessage("Zugriffscode bereits vorhanden, Karte kann editiert werden!");
        // The form still shows the cleared card; the blocks not yet edited must show the
        // found one.
        ShowCurrentCard();
        EditCard();
        return;
      }
      ui::ShowMessage("Ung\x81""ltiger Zugriffscode");
      ClearCard(current);
      current.AccessCode.assign(code);
      continue;
    }
    EditCardFields(current, BodyGroups);
    ShowCurrentCard();
    InsertCard(current);
    ExactLookup(current, code);
    return;
  }
}

void EditCard() {
  CardRecord& current = Current();
  EditCardFields(current, BodyGroups);
  // Also after Escape: the lines as they stand are the card.
  RewriteCard(current);
  ShowCurrentCard();
}

void DeleteCard() {
  CardModuleState& m = CardModule();
  CardRecord& current = m.current;
  UnmarkCard(current);
  CardRecord next{};
  Reposition();
  const bool hasNext = StepForward(next);
  RemoveCard(current.AccessCode.view());
  m.UndeleteBuffer = current;
  if (hasNext && ExactLookup(current, next.AccessCode.view())) {
    // the next card is current
  } else {
    ResetPosition();
    if (!StepForward(current)) EnterFirstCard();
  }
  ShowCurrentCard();
}

void RestoreCard() {
  CardModuleState& m = CardModule();
  CardRecord& current = m.current;
  if (m.UndeleteBuffer.AccessCode.length == 0) {
    ui::ShowMessage("Keine Karte zum Wiederherstellen vorhanden");
    return;
  }
  const CardRecord kept = current;
  current = m.UndeleteBuffer;
  ClearCard(m.UndeleteBuffer);
  if (InsertCard(current)) {
    ExactLookup(current, current.AccessCode.view());
    ShowCurrentCard();
    ui::ShowMessage("Karte wurde wieder in die Datei eingef\x81""gt");
  } else {
    ui::SetBoxLine(ui::GeneralMessageBox(), 0, "Karte kann nicht wiederhergestellt werden");
    ui::SetBoxLine(ui::GeneralMessageBox(), 1, "(Schl\x81""ssel schon vergeben)");
    ui::ShowMessage("");
    current = kept;
    Reposition();
  }
}

void DuplicateCard() {
  CardRecord& current = Current();
  const CardRecord kept = current;
  std::string code(current.AccessCode.view().substr(0, 30));
  code += "(Kopie)";
  current.AccessCode.assign(code);
  current.Mark.assign(" ");
  ShowCurrentCard();
  ui::ShowInfo("Bitte geben Sie einen Zugriffscode f\x81""r die Kopie an");
  EditCardFields(current, CodeOnly);
  const bool escaped = Cancelled();
  bool done = false;
  if (!CodeIsEmpty(current) && !escaped) {
    CardRecord scratch{};
    if (!ExactLookup(scratch, current.AccessCode.view())) done = InsertCard(current);
  }
  if (!done) {
    current = kept;
    if (!escaped) ui::ShowMessage("Karte konnte nicht dupliziert werden!");
  }
  ShowCurrentCard();
  ExactLookup(current, current.AccessCode.view());
}

void ChangeAccessCode() {
  CardRecord& current = Current();
  const std::string old(current.AccessCode.view());
  const bool wasMarked = addresses::IsMarked(current);
  if (wasMarked) UnmarkCard(current);
  RemoveCard(old);
  CardModuleState& m = CardModule();
  m.rekeyed = current;
  m.rekeyedMarked = wasMarked;
  m.rekeying = true;

  platform::SetCursorShape(platform::CursorShape::Underline);
  ui::ShowInfo("Neuer Zugriffscode angeben");
  bool escaped = false;
  for (;;) {
    std::string code(current.AccessCode.view());
    ui::InputLine("Neuer Zugriffscode", std::string(37, 'X'), code, 37);
    escaped = Cancelled();
    current.AccessCode.assign(code);
    if (escaped) break;
    if (CodeIsEmpty(current)) {
      ui::ShowMessage("Sie m\x81""ssen einen Zugriffscode angeben!");
      continue;
    }
    CardRecord scratch{};
    if (ExactLookup(scratch, code)) {
      ui::ShowMessage("Zugriffscode bereits vorhanden");
      continue;
    }
    break;
  }
  platform::SetCursorShape(platform::CursorShape::Hidden);
  if (escaped) current.AccessCode.assign(old);

  InsertCard(current);
  m.rekeying = false;
  if (wasMarked) MarkCard(current);
  ExactLookup(current, current.AccessCode.view());
  ShowCurrentCard();
}

void NextCard() { Step(true); }
void PreviousCard() { Step(false); }

void FirstCard() {
  CardRecord& current = Current();
  const CardRecord kept = current;
  ResetPosition();
  current.AccessCode.assign("");
  if (!StepForward(current)) current = kept;
}

void LastCard() {
  CardRecord& current = Current();
  const CardRecord kept = current;
  ResetPosition();
  current.AccessCode.assign("");
  if (!StepBack(current)) current = kept;
}

}  // namespace addresses
