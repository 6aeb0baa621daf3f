#pragma once
// The card module "Kelmo": the card database opened while it runs, one card at a time in
// the card form under a menu bar of its own, and the commands on the current card.
//
// Start-up (in this order, after the dialogs, the storage engine and the menus):
//   InstallAddresses()  -  InitCardForm, InstallMemoHooks, InstallCardErrorHook
// Then the editor reaches the module through RunCardModule (main menu item and Alt-A) and
// PickAddress ("Adresse auswählen").

#include <cstdint>

namespace addresses {

// The module's start-up steps.
void InstallAddresses();

// `RunCardModule`: modal until "Exit" or Escape in the module's main menu.
void RunCardModule();
// `PickAddress`: only the sorted list, so that the chosen card becomes the current card.
void PickAddress();
// `InstallCardErrorHook`: StorageFailureStop becomes the storage error hook; the current
// card is cleared.
void InstallCardErrorHook();
// `StorageFailureStop`
void StorageFailureStop();

// `OpenCardSession` / `CloseCardSession`. Opening gives false when the database cannot be
// opened (held by another program, or unreadable); the reason has been shown then.
bool OpenCardSession();
void CloseCardSession();
// An end from outside in the middle of a command: a card taken out for re-keying goes back
// under its old code (marked again if it was), the first-card placeholder goes away.
void PutBackPendingCards();
// `ShowCardCounts`: row 1 from column 4, and the free memory at column 60.
void ShowCardCounts();
// `CardKeyHook`: the menus' key hook while the module runs.
void CardKeyHook(std::uint8_t& key, int item);

// Commands on the current card.
void EnterFirstCard();
void NewCard(bool firstCard = false);
void EditCard();
void DeleteCard();
void RestoreCard();
void DuplicateCard();
void ChangeAccessCode();
void NextCard();
void PreviousCard();
void FirstCard();
void LastCard();

// The memory the module needs in one block.
inline constexpr long CardModuleMemory = 64000;

}  // namespace addresses
