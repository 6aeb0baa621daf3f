#pragma once
// The card module's state, gathered so that a test can start fresh: the open database, the
// current card, the undelete buffer, the marked count, the menus' selections, the sorted
// list and the search words. Everything lives for the whole run.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "cardfile/card_database.h"
#include "cardfile/card_record.h"
#include "ui/pulldown_menu.h"

namespace addresses {

using cardfile::CardRecord;

inline constexpr int ListRowCount = 16;

// What the card module reaches in other subsystems; an empty hook does nothing (or the
// default noted).
struct CardModuleHooks {
  using Command = std::function<void()>;
  // F1 in the module's menus: help context and highlighted item (default: the help viewer).
  std::function<void(int context, int item)> showHelp;
  // The printer abort flag is reset before every turn of the main menu (default:
  // printing::ResetPrintAbort).
  Command resetPrintAbort;
  // The status colours of the editor's status line (default white on blue).
  std::function<std::uint8_t()> statusAttr;
  // "Drucken" items 1 to 7: card, label, address list (all), cards (all), list (marked),
  // cards (marked), labels (marked).
  std::array<Command, 7> print;
  // Further clean-up when a storage failure stops the program (another open card set).
  Command storageCleanup;
};

struct CardModuleState {
  cardfile::CardDatabase db;        // the module's card file and marks index
  CardRecord current{};             // the current card; survives the module
  CardRecord UndeleteBuffer{};
  std::int32_t markedCount = 0;

  int mainSelection = 0;
  int subSelection = 0;
  int helpContext = 10;
  int mainLeft = 2, mainTop = 4;
  int subLeft = 20, subTop = 4;
  bool CardFormShown = true;
  bool formOpen = false;            // the card form's window is on the screen
  bool running = false;             // inside RunCardModule

  // Stored cards that a command has taken out of the database for a moment: the card being
  // re-keyed (and whether it was marked), and the placeholder under the empty code while the
  // first card is entered. An end from outside puts them right before the files are closed.
  bool rekeying = false;
  bool rekeyedMarked = false;
  CardRecord rekeyed{};
  bool placeholderStored = false;

  // Card colours: light grey on black, white on blue on a colour display, or the configured
  // dialog colours.
  int cardForeground = 7, cardBackground = 0;

  // Search and marking.
  std::string AddressSearchWord;
  std::string RemarksSearchWord;

  // The sorted list.
  std::array<CardRecord, ListRowCount + 1> ListRows{};   // rows 1 to 16
  int selectedRow = 1;
  std::string typedPrefix;
  std::string ListTopKey;
  bool listActive = false;
  bool messageShown = false;

  CardModuleHooks hooks;
};

CardModuleState& CardModule();
// Everything as at program start (tests); the hooks are kept unless clearHooks is set.
void ResetCardModule(bool clearHooks = true);

// Small helpers over the card record.
std::string TrimRight(std::string_view text);
// The access code without trailing blanks is empty.
bool CodeIsEmpty(const CardRecord& card);

}  // namespace addresses
