#pragma once
// Vardun's console texts in code page 437, built once from their UTF-8 source form.

#include <string>
#include <vector>

namespace restore {

struct RestoreTexts {
  std::string banner;
  std::string attention;                  // "ACHTUNG:"
  std::vector<std::string> warning;       // the lines under the first "ACHTUNG:"
  std::string namePrompt;
  std::string notFound;                   // the two FEHLER cases, first line each
  std::string noDiskSpace;
  std::string abortLine;                  // "        Programm wird abgebrochen"
  // The step labels; each is 46 characters so that "ok" and the counters start at column 47.
  std::string prepare;
  std::string makeDataFile;
  std::string copySlots;
  std::string deleteIndexes;
  std::string makeCardIndex;
  std::string makeMarksIndex;
  std::string rebuildKeys;
  std::string closeFiles;
  std::string ok;
  // The closing text; the backup's name goes in front of bakSuffix.
  std::vector<std::string> closingHead;   // "ACHTUNG:", "Auf Ihrem Datenträger ..."
  std::string bakSuffix;                  // ".BAK, welche keine Bedeutung mehr hat."
  std::vector<std::string> closingTail;   // "Sie können diese Datei ..." up to the last empty line
  std::vector<std::string> ctrlAltDelNotice;
  std::string nameTooLong;
  std::string inUse;
  std::string renameFailed;
};

const RestoreTexts& Texts();

// Column of the counters and of "ok" on a step line.
inline constexpr int CounterColumn = 47;

}  // namespace restore
