#include "addresses/letter_series.h"

#include <cstdint>
#include <string>

#include "addresses/letter_line_reader.h"
#include "addresses/letter_placeholders.h"
#include "addresses/letter_state.h"
#include "addresses/letter_text.h"
#include "cardfile/card_database.h"
#include "cardfile/storage_status.h"
#include "platform/files.h"
#include "platform/window_toolkit.h"
#include "ui/input_line.h"

namespace addresses {
namespace {

// The text's modified flag is the user's: a series only borrows the text, and a changed
// letter must still be offered for saving at the end.
class TextModifiedKept {
 public:
  TextModifiedKept() {
    const LetterText& t = TheLetterText();
    modified_ = t.textModified && t.textModified();
  }
  ~TextModifiedKept() {
    const LetterText& t = TheLetterText();
    if (t.setTextModified) t.setTextModified(modified_);
  }
  TextModifiedKept(const TextModifiedKept&) = delete;
  TextModifiedKept& operator=(const TextModifiedKept&) = delete;

 private:
  bool modified_ = false;
};

bool SaveMailFile() {
  const LetterText& t = TheLetterText();
  return t.saveLetterFile && t.saveLetterFile(MailFileName);
}

// False (with a message) when the template could not be read back.
bool ReloadMailFile() {
  const LetterText& t = TheLetterText();
  if (t.loadLetterFile && t.loadLetterFile(MailFileName)) return true;
  LetterMessage(std::string(MailFileName) + " konnte nicht geladen werden!");
  return false;
}

// The borderless window in the text colours that keeps the screen under a series.
class FullScreenWindow {
 public:
  FullScreenWindow() {
    const std::uint8_t attr = LetterTextAttr();
    platform::WindowSpec windowSpec;
    windowSpec.left = 1;
    windowSpec.top = 1;
    windowSpec.right = platform::ScreenColumns;
    windowSpec.bottom = platform::ScreenRows();
    windowSpec.foreground = attr & 15;
    windowSpec.background = attr >> 4;
    windowSpec.frame = 0;
    windowSpec.shadow = false;
    platform::OpenWindow(windowSpec);
  }
  ~FullScreenWindow() { platform::CloseWindow(); }
  FullScreenWindow(const FullScreenWindow&) = delete;
  FullScreenWindow& operator=(const FullScreenWindow&) = delete;
};

}  // namespace

void DefineDataFile() {
  ui::InputLine("Name der Daten-Datei:", std::string(DataFileMaskLength, 'X'), Letters().DataFileName,
                MaxLetterFileName);
}

void PrintDataFileLetters() {
  LetterState& s = Letters();
  const TextModifiedKept modified;
  const std::string dataFile = s.DataFileName;
  if (!SaveMailFile()) return;
  LineReader data;
  if (dataFile.empty() || !platform::FileExists(dataFile) || !data.Open(dataFile)) {
    LetterMessage("Keine Datendatei definiert!");
    return;
  }
  // Without a "&&" no letter would use the data up: the series would not end.
  if (!TextHasDataPlaceholder()) {
    LetterMessage("Der Brief enth\x84lt keinen Platzhalter &&!");
    return;
  }
  {
    // As with the card letters: the filled letters are drawn into a window of their own, so
    // the menus under it come back intact when the series ends.
    const FullScreenWindow window;
    bool goOn = true;
    while (!data.AtEnd() && goOn) {
      FillDataFilePlaceholders(data);
      goOn = PrintLetterText();
      if (!ReloadMailFile()) break;
    }
  }
  s.DataFileName = dataFile;
}

void PrintCardLetters() {
  LetterState& s = Letters();
  cardfile::CardDatabase& db = s.MergeDatabase;
  if (!cardfile::OpenCardDatabase(db)) {
    if (cardfile::StorageStatus() == cardfile::StatusFileInUse)
      LetterMessage(cardfile::CardDatabaseInUseText);
    else
      LetterMessage("Datenbank " + cardfile::CardDatabaseNames().baseName + " konnte nicht ge\x94" "ffnet werden!");
    return;
  }
  if (db.MarkCount == 0) {
    LetterMessage("Es sind keine Adressen markiert!");
    cardfile::CloseCardDatabase(db);
    return;
  }
  LetterInfo("Serienbriefdruck mit markierten Adressen aus Kelmo");
  if (LetterYesNoBack("Wollen Sie " + std::to_string(db.MarkCount) + " Serienbriefe drucken?") == 2) {
    cardfile::CloseCardDatabase(db);
    return;
  }
  {
    const FullScreenWindow window;
    const TextModifiedKept modified;
    if (SaveMailFile()) {
      bool goOn = true;
      while (goOn && cardfile::NextMarkedCard(db)) {
        FillCardPlaceholders(db.card);
        goOn = PrintLetterText();
        if (!ReloadMailFile()) break;
      }
    }
    cardfile::CloseCardDatabase(db);
  }
}

}  // namespace addresses
