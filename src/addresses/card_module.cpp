// The card module "Kelmo": entering and leaving, its menus and key hook, the counts line,
// the address pick for letters, and the stop after a storage failure.

#include "addresses/card_module.h"

#include <string>
#include <string_view>

#include "addresses/card_form.h"
#include "addresses/card_list.h"
#include "addresses/card_lookup.h"
#include "addresses/card_marks.h"
#include "addresses/card_module_state.h"
#include "addresses/card_search.h"
#include "addresses/memo_commands.h"
#include "cardfile/card_database.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/key_codes.h"
#include "platform/process.h"
#include "platform/window_toolkit.h"
#include "printing/printer_output.h"
#include "ui/help_viewer.h"
#include "ui/info_line.h"
#include "ui/message_box.h"
#include "ui/pulldown_menu.h"

namespace addresses {

namespace {

namespace keys = platform::keys;

constexpr std::string_view MainMenuTitle = "M,[Kelmo]";
// A backslash ends each entry, and an entry's position is its number in the switches below.
// Reordering the text therefore means reordering the cases.
const std::string MainMenuItems = std::string("Karte    \x1A""\\Suchen   \x1A""\\Markieren\x1A""\\Drucken  \x1A""\\Exit      \\") + '\0';
constexpr std::string_view CardMenuTitle = "M,[Karte]";
const std::string CardMenuItems = std::string("Editieren        \\Neu              \\L\x94""schen          \\Wiederherstellen \\Duplizieren      \\Zugriffscode \x84""nd.\\Exit             \\") + '\0';
constexpr std::string_view SearchMenuTitle = "M,[Suchen]";
const std::string SearchMenuItems = std::string("Zugriffscode  \\Adresse       \\Bemerkung     \\Vorw\x84""rts      \\Zur\x81""ck        \\Erste Adresse \\Letzte Adresse\\Adressenliste \\Exit          \\") + '\0';
constexpr std::string_view MarkMenuTitle = "M,[Markieren]";
const std::string MarkMenuItems = std::string("Markieren      \\Mark. Aufheben \\nach Adresse   \\nach Bemerkung \\Alle aufheben  \\N\x84""chste Karte  \\Vorherige Karte\\Alle l\x94""schen   \\Exit           \\") + '\0';
constexpr std::string_view PrintMenuTitle = "M,[Drucken]";
const std::string PrintMenuItems = std::string("Karteikarte  (eine)     \\Etikett      (eine)     \\Adressenliste(alle)     \\karteikarten (alle)     \\Liste        (markierte)\\karteikarten (markierte)\\Etiketten    (markierte)\\Zur\x81""ck                  \\") + '\0';

constexpr std::string_view MainInfo =
    "^PgUp/^PgDn:Bl\x84""ttern  F2:Editieren  F10:Liste  F4:Neu  +/-:Markieren  ESC:Text";
constexpr std::string_view SubmenuInfo = "KELMO      ESC:Kelmo Hauptmen\x81""";

enum MainItem { CardMenu = 1, SearchMenu = 2, MarkMenu = 3, PrintMenu = 4 };
constexpr int MainMenuContext = 10;

bool EnoughMemory() {
  // The largest single block is tested, not the total, so a fragmented heap can refuse the module.
  if (platform::Heap().largestFreeBlock() >= CardModuleMemory) return true;
  ui::ShowMessage("Zu wenig Speicher f\x81""r Adressenmodul!");
  return false;
}

void RunSubmenu(int main) {
  CardModuleState& m = CardModule();
  // Gives 11 to 14 for the four submenus. Besides choosing the help topic, any value other than 10
  // turns off the card shortcuts in CardKeyHook.
  m.helpContext = MainMenuContext + main;
  switch (main) {
    case CardMenu: ui::RunPullDownMenu(m.subSelection, m.subLeft, m.subTop, CardMenuTitle, CardMenuItems); break;
    case SearchMenu: ui::RunPullDownMenu(m.subSelection, m.subLeft, m.subTop, SearchMenuTitle, SearchMenuItems); break;
    case MarkMenu: ui::RunPullDownMenu(m.subSelection, m.subLeft, m.subTop, MarkMenuTitle, MarkMenuItems); break;
    default: ui::RunPullDownMenu(m.subSelection, m.subLeft, m.subTop, PrintMenuTitle, PrintMenuItems); break;
  }
}

// A number without a case does nothing, which is how Exit (7) returns to the main menu.
void CardCommand(int item) {
  switch (item) {
    case 1: EditCard(); break;
    case 2: NewCard(false); break;
    case 3: DeleteCard(); break;
    case 4: RestoreCard(); break;
    case 5: DuplicateCard(); break;
    case 6: ChangeAccessCode(); break;
    default: break;
  }
}

void SearchCommand(int item) {
  switch (item) {
    case 1: FindByAccessCode(); break;
    case 2: SearchCards(SearchFields::Address, false); break;
    case 3: SearchCards(SearchFields::Remarks, false); break;
    case 4: NextCard(); break;
    case 5: PreviousCard(); break;
    case 6: FirstCard(); ShowCurrentCard(); break;
    case 7: LastCard(); ShowCurrentCard(); break;
    case 8: RunCardList(); break;
    default: break;
  }
}

void MarkCommand(int item) {
  CardRecord& current = CardModule().current;
  switch (item) {
    case 1: MarkCard(current); break;
    case 2: UnmarkCard(current); break;
    case 3: SearchCards(SearchFields::Address, true); break;
    case 4: SearchCards(SearchFields::Remarks, true); break;
    case 5: UnmarkAll(); break;
    // AnyMarked reports an empty selection itself, so the step and the redraw are tried only when
    // the marked count is not zero.
    case 6: if (AnyMarked() && NextMarked()) ShowCurrentCard(); break;
    case 7: if (AnyMarked() && PreviousMarked()) ShowCurrentCard(); break;
    case 8: if (AnyMarked()) DeleteMarked(); break;
    // Returns at once, skipping the redraw of the mark that follows the other cases.
    default: return;
  }
  ShowCurrentMark();
}

void PrintCommand(int item) {
  CardModuleHooks& hooks = CardModule().hooks;
  // Item n runs print hook n - 1. A number outside the table or an unset hook does nothing.
  if (item >= 1 && item <= static_cast<int>(hooks.print.size())) {
    const auto& hook = hooks.print[static_cast<std::size_t>(item - 1)];
    if (hook) hook();
  }
}

void MenuCommand(int main, int item) {
  switch (main) {
    case CardMenu: CardCommand(item); break;
    case SearchMenu: SearchCommand(item); break;
    case MarkMenu: MarkCommand(item); break;
    case PrintMenu: PrintCommand(item); break;
    default: break;
  }
}

// The bottom row, kept while a hook command writes its own info texts.
struct BottomRow {
  // The row number is kept with the cells, so the destructor writes back to the same row. Screen
  // columns count from 1, the array from 0.
  BottomRow() : row(platform::ScreenRows()) {
    for (int c = 1; c <= platform::ScreenColumns; ++c) cells[c - 1] = platform::Screen().cell(c, row);
  }
  // Restoring happens at the end of the enclosing block, which therefore sets how long a command's
  // own info text stays.
  ~BottomRow() {
    for (int c = 1; c <= platform::ScreenColumns; ++c) platform::Screen().setCell(c, row, cells[c - 1]);
  }
  int row;
  platform::Cell cells[platform::ScreenColumns];
};

}  // namespace

void InstallAddresses() {
  InitCardForm();
  InstallMemoHooks();
  InstallCardErrorHook();
  // Ended from outside (SIGTERM, a closed terminal) while the module runs: the cached index
  // pages and headers still reach the disk. Not after a failure inside the storage stop,
  // which must end at once.
  static int exitHook = -1;
  // The static handle lets repeated calls register the exit hook just once.
  if (exitHook < 0)
    exitHook = platform::AddExitHook([] {
      if (cardfile::StorageErrors().hookBusy) return;
      // Has to come before closing, since it writes to the card and marks files.
      PutBackPendingCards();
      CloseCardSession();
    });
}

void InstallCardErrorHook() {
  // From here on a storage failure ends in StorageFailureStop. The current card is emptied along
  // with it, so its fields have length 0 before a session is opened.
  cardfile::StorageErrorHook() = StorageFailureStop;
  ClearCard(CardModule().current);
}

void StorageFailureStop() {
  ui::ShowMessage("Datenverwaltungs-Fehler. Programm wird angehalten!");
  // The database is closed before the optional cleanup hook runs, so that hook must not count on
  // open card files.
  CloseCardSession();
  if (CardModule().hooks.storageCleanup) CardModule().hooks.storageCleanup();
  platform::ClearRect(1, 1, platform::ScreenColumns, platform::ScreenRows(), 7);
}

void ShowCardCounts() {
  CardModuleState& m = CardModule();
  // The hook may supply the colour of the status line; without it a fixed attribute is used.
  const std::uint8_t attr = m.hooks.statusAttr ? m.hooks.statusAttr() : platform::MakeAttr(15, 1);
  std::string text = "Karten:";
  text += platform::NumberText(CardCount(), 6);
  text += ", davon markiert:";
  // This number is the one kept in the module state, not a fresh count, so whatever changes the
  // marks file has to update it. The card count is read from the data file and is 0 while that is
  // closed.
  text += platform::NumberText(m.markedCount, 6);
  platform::WriteAt(4, 1, attr, text);
  // The trailing blanks cover leftover digits when the number gets shorter.
  platform::WriteAt(60, 1, attr, std::to_string(platform::Heap().totalFree() / 1024) + " KB  ");
}

bool OpenCardSession() {
  CardModuleState& m = CardModule();
  // A card deleted in an earlier session can't be restored in this one.
  ClearCard(m.UndeleteBuffer);
  const cardfile::CardDatabaseOpen result = cardfile::OpenOrCreateCardDatabase(m.db);
  if (result == cardfile::CardDatabaseOpen::InUse || result == cardfile::CardDatabaseOpen::Failed) {
    ui::ShowMessage(result == cardfile::CardDatabaseOpen::InUse ? cardfile::CardDatabaseInUseText
                                                                : cardfile::CardDatabaseOpenFailedText);
    // Reported: the failed open is no pending storage error.
    cardfile::StorageStatus() = 0;
    cardfile::StorageOK() = true;
    return false;
  }
  m.current.AccessCode.assign("");
  m.markedCount = 0;
  ShowCardCounts();
  ResetPosition();
  // From the reset position this reads the first card in code order. Failure is taken as an empty
  // database, and the user must enter a card before going on.
  if (!StepForward(m.current)) {
    ui::MessageBox& box = ui::GeneralMessageBox();
    ui::SetBoxLine(box, 0, "A C H T U N G !");
    ui::SetBoxLine(box, 1, "Es ist noch keine Adresse in der Datenbank enthalten!");
    ui::SetBoxLine(box, 2, "Sie m\x81""ssen nun eine Adresse eingeben, um arbeiten zu k\x94""nnen!");
    ui::ShowMessage("");
    EnterFirstCard();
  }
  m.markedCount = 0;
  if (m.CardFormShown) ShowCurrentCard();
  ui::ShowInfo("Bitte warten...");
  // Walks the whole marks file once; after that MarkCard and UnmarkCard adjust the number by one.
  m.markedCount = CountMarkedCards();
  // Counting moved only the marks file; the card index still stands on the current card.
  return true;
}

void PutBackPendingCards() {
  CardModuleState& m = CardModule();
  // Both repairs need the card index and the marks file, so a partly open database is left alone.
  if (!m.db.IsOpen() || !m.db.cards.index.IsOpen() || !m.db.marks.IsOpen()) return;
  if (m.placeholderStored) {
    RemoveCard("");
    m.placeholderStored = false;
  }
  // Inserts the card held in `rekeyed` again, together with its mark.
  if (m.rekeying) {
    CardRecord card = m.rekeyed;
    card.Mark.assign(m.rekeyedMarked ? "*" : " ");
    // The mark is added only after a successful insert, because LastDataRef must point at the
    // record just written.
    if (InsertCard(card) && m.rekeyedMarked) {
      std::string key(card.AccessCode.view());
      cardfile::AddKey(MarksFile(), cardfile::LastDataRef(), key);
    }
    // Cleared even if the insert failed, so a second call does not try again.
    m.rekeying = false;
  }
}

void CloseCardSession() {
  CardModuleState& m = CardModule();
  // Returns only when all three are closed, so a partly open database still gets closed. A
  // repeated call, as from the exit hook after a normal end, does nothing.
  if (!m.db.IsOpen() && !m.db.marks.IsOpen() && !m.db.cards.index.IsOpen()) return;
  cardfile::CloseCardDatabase(m.db);
}

// Runs on keys pressed in the menus while the module is active. F1 works in every one of them,
// with the topic chosen by helpContext and the highlighted item.
void CardKeyHook(std::uint8_t& key, int item) {
  CardModuleState& m = CardModule();
  if (key == keys::F1) {
    {
      // The inner block ends the saving as soon as help is left, putting the menu's info line
      // back.
      BottomRow kept;
      if (m.hooks.showHelp)
        m.hooks.showHelp(m.helpContext, item);
      else
        ui::ShowHelpTopic(m.helpContext, item);
    }
    ShowCardCounts();
    return;
  }
  // Everything else only while the module's main menu is the open menu.
  if (m.helpContext != MainMenuContext) return;
  // Sorts out other keys first, so they return without the bottom row being saved or the counts
  // redrawn.
  switch (key) {
    case '+': case '-': case keys::F2: case keys::F4: case keys::F10: case keys::CtrlPgDn: case keys::CtrlPgUp:
      break;
    default:
      return;
  }
  {
    BottomRow kept;
    switch (key) {
      case '+': MarkCard(m.current); break;
      case '-': UnmarkCard(m.current); break;
      case keys::F2: EditCard(); break;
      case keys::F4: NewCard(false); break;
      case keys::F10: RunCardList(); break;
      case keys::CtrlPgDn: NextCard(); break;
      // Only CtrlPgUp can get here, since the first switch let no other unlisted key through. A
      // key added there needs its own case here.
      default: PreviousCard(); break;
    }
  }
  ShowCardCounts();
}

void RunCardModule() {
  if (!EnoughMemory()) return;
  CardModuleState& m = CardModule();
  // Hook and cursor shape are saved now and put back at the end, also when the session can't be
  // opened.
  const ui::MenuKeyHook savedHook = ui::MenuHook();
  ui::SetMenuHook(CardKeyHook);
  ui::SetMenuMoveLock(true);
  const platform::CursorShape shape = platform::GetCursorShape();
  platform::SetCursorShape(platform::CursorShape::Hidden);
  ClearCard(m.current);
  ClearCard(m.UndeleteBuffer);
  m.CardFormShown = true;
  // The form is opened with an empty card before the session, because OpenCardSession draws the
  // first card into it.
  OpenCardForm(m.current);
  m.running = true;
  if (OpenCardSession()) {
    m.mainSelection = 0;
    bool end = false;
    while (!end) {
      // Done on each round, so an aborted print job does not carry over to the next command.
      if (m.hooks.resetPrintAbort)
        m.hooks.resetPrintAbort();
      else
        printing::ResetPrintAbort();
      m.subSelection = 0;
      // Back to 10 after a submenu; otherwise the shortcuts would stay off in the main menu.
      m.helpContext = MainMenuContext;
      ShowCardCounts();
      ui::ShowInfo(MainInfo);
      ui::RunPullDownMenu(m.mainSelection, m.mainLeft, m.mainTop, MainMenuTitle, MainMenuItems);
      ui::ShowInfo(SubmenuInfo);
      const int main = m.mainSelection;
      // Any value outside 1 to 4 ends the module, including Exit, the fifth entry.
      if (main >= CardMenu && main <= PrintMenu)
        RunSubmenu(main);
      else
        end = true;
      ui::ClosePullDownMenu();
      // Runs after ClosePullDownMenu, using the number that RunSubmenu left in subSelection.
      if (!end) MenuCommand(main, m.subSelection);
    }
    CloseCardSession();
  }
  m.running = false;
  m.helpContext = MainMenuContext;
  // Runs after a failed opening too, since the form was opened before the session.
  CloseCardForm();
  ui::SetMenuMoveLock(false);
  ui::SetMenuHook(savedHook);
  platform::SetCursorShape(shape);
}

void PickAddress() {
  if (!EnoughMemory()) return;
  // Checked beforehand because opening the session would create a missing database, leaving
  // nothing to pick from.
  if (!platform::FileExists(cardfile::CardDataName())) {
    ui::ShowMessage("Keine Adressendaten gefunden!");
    return;
  }
  CardModuleState& m = CardModule();
  const platform::CursorShape shape = platform::GetCursorShape();
  platform::SetCursorShape(platform::CursorShape::Hidden);
  // Keeps the session and the list from drawing into a form that is not open here.
  m.CardFormShown = false;
  if (OpenCardSession()) {
    // The chosen card remains in the module's current card after the session is closed.
    RunCardList();
    CloseCardSession();
  }
  // Set back on both paths, whether or not the session could be opened.
  m.CardFormShown = true;
  platform::SetCursorShape(shape);
}

}  // namespace addresses
