// Vardun run as a real process on databases damaged the ways it meets them.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "cardfile/btree_index.h"
#include "cardfile/card_file.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "restore_fixture.h"
#include "vardun_process.h"

namespace restore_test {
namespace {

// Everything shown up to the answer at the prompt. Some tests compare the whole output with it, so
// each space and line break counts.
const char* const Dialogue =
    "\n"
    "Vardun 1.02 - Restaurierung defekter KELMO-Datendateien\n"
    "\n"
    "ACHTUNG:\n"
    "Dieses Programm versucht defekte KELMO-Datendateien wieder zu\n"
    "restaurieren. Verwenden Sie dieses Programm nicht, wenn es nicht\n"
    "unbedingt nötig ist. Es könnten evtl. Datenverluste auftreten.\n"
    "Verwenden Sie dieses Programm nur mit KELMO Datendateien,\n"
    "die einen \"Datenverwaltungsfehler\" verursacht haben!\n"
    "\n"
    "Die Anwendung dieses Programmes verändert die ausgewählte Datendatei!\n"
    "Bitte machen Sie vor Verwendung dieses Programmes unbedingt eine\n"
    "DATENSICHERUNG des KELMO Verzeichnisses! Verwenden Sie\n"
    "hierzu das Programm BACKUP (in Ihrem Betriebssystem enthalten) oder eine\n"
    "andere BackUp-Software.\n"
    "\n"
    "Sollten Sie keine Datensicherung gemacht haben, drücken Sie jetzt\n"
    "CTRL-BREAK um dieses Programm abzubrechen.\n"
    "Bitte geben Sie den Namen der defekten Datei ein:\n";

// The records are entered before the defective files are deleted, and both indexes are made after
// that. The two storage error tests stop the run in the third and in the sixth of these lines, and
// so find different files left behind.
const char* const Steps =
    "Action: Vorbereitung der Restauration.........ok\n"
    "        Anlegen der neuen Datendatei..........ok\n"
    "        Eintragen der Datensätze..............ok\n"
    "        Löschen der defekten Dateien..........ok\n"
    "        Neuanlage der Indexdatei..............ok\n"
    "        Neuanlage der Markierungsdatei........ok\n"
    "        Neuerstellung der Indexbezüge.........ok\n"
    "        Schließen der Dateien.................ok\n"
    "\n";

// The base is the name as the program shows it, with its directory but without extension: typing
// a\b\KELMO gives a/b/KELMO.
std::string ClosingText(const std::string& base) {
  return "ACHTUNG:\n"
         "Auf Ihrem Datenträger befindet sich jetzt die Datei\n" +
         base +
         ".BAK, welche keine Bedeutung mehr hat.\n"
         "Sie können diese Datei jetzt löschen. Die Löschung\n"
         "wurde nicht automatisch vorgenommen, um eventuelle\n"
         "Datenverluste bei einem inkorrektem Programmaublauf\n"
         "zu vermeiden.\n"
         "\n"
         "In der neuen Kartei können sich nun evtl. einige Datensätze\n"
         "befinden, die nicht da hinein gehören. Diese erkennt man meist\n"
         "daran, daß im Matchcode irgendwelche falschen Grafikzeichen\n"
         "enthalten sind. Löschen Sie diese Datensätze einfach mit\n"
         "KELMO aus der Kartei. Nun sollte der Bestand bestmöglich\n"
         "restauriert sein.\n"
         "\n";
}

// The last line of Dialogue without its line break. The program writes that break only after the
// prompt has ended, so waiting for text with the break in it would run into the deadline.
const char* const Prompt = "Bitte geben Sie den Namen der defekten Datei ein:";

// std::string compares characters as unsigned bytes, so a CP437 letter such as code 160 sorts
// behind the ASCII letters, which is the key order expected of the index.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

class VardunProcessTest : public RestoreTest {
 protected:
  // The line break ends the typed name. RunVardun then closes the input, so a second question
  // would meet the end of the input instead of waiting.
  VardunRun Run(const std::string& typed, const std::string& cwd = {}) {
    VardunOptions options;
    options.workingDirectory = cwd.empty() ? dir_ : cwd;
    options.input = typed + "\n";
    return RunVardun(options);
  }

  // Three cards, two freed slots between them, the header as the engine last wrote it.
  void WriteSmallDatabase(const std::string& base = "KELMO") {
    // The free list runs from the header to slot 2, on to slot 4, and ends there with -1; the
    // count of 2 agrees with it.
    WriteFile(base + ".DAT", DataFileBytes({CardSlot({"MEIER", true}), FreeSlot(4),
                                            CardSlot({"ALBERS", false}), FreeSlot(-1),
                                            CardSlot({"ZANDER", true})},
                                           2, 2));
    // Neither text is an index, so correct keys after a run can only have come from the data file.
    WriteFile(base + ".KDX", "old index");
    WriteFile(base + ".TAG", "old marks");
  }
};

TEST_F(VardunProcessTest, RepairsDatabaseOfProcessKilledWhileItWasOpen) {
  // The child works on the database with the engine and dies before closing it: the header
  // on disk still describes the last close, the index pages never reached the disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir_.c_str()) != 0) _exit(1);
    // Replaces the throwing handler inherited from SetUp: in the child an exception would unwind
    // into a copy of the test runner. Exit code 2 also fails the WIFSIGNALED check in the parent.
    cardfile::SetStorageStopHandler([](int) { _exit(2); });
    cardfile::CardFile cf;
    cardfile::IndexFile marks;
    cardfile::MakeCardFile(cf, "KELMO.DAT", 512, "KELMO.KDX", 37);
    cardfile::MakeIndexFile(marks, "KELMO.TAG", 37, false);
    for (const CardSeed& seed : {CardSeed{"ANTON", true}, CardSeed{"BERTA", false},
                                CardSeed{"CAESAR", true}, CardSeed{"DORA", false}}) {
      std::string key = seed.code;
      cardfile::CardFileAdd(cf, MakeCard(seed), key);
      if (seed.marked) {
        // The key is set anew, so the mark gets the plain code whatever CardFileAdd did to the
        // string. LastDataRef has to be read before the next add, while it still refers to this
        // card.
        key = seed.code;
        cardfile::AddKey(marks, cardfile::LastDataRef(), key);
      }
    }
    // This close brings a consistent state with four cards to disk. The changes after the
    // reopening are the ones whose header and index updates get lost.
    cardfile::CloseIndexFile(marks);
    cardfile::CloseCardFile(cf);

    cardfile::OpenCardFile(cf, "KELMO.DAT", 512, "KELMO.KDX", 37);
    cardfile::OpenIndexFile(marks, "KELMO.TAG", 37, false);
    std::string key = "BERTA";
    cardfile::CardFileDelete(cf, key);
    // BERTA's slot 2 is free at this point, so XAVER goes there, while YPSILON and ZACHARIAS are
    // appended as slots 5 and 6.
    for (const CardSeed& seed : {CardSeed{"XAVER", true}, CardSeed{"YPSILON", false},
                                CardSeed{"ZACHARIAS", false}}) {
      key = seed.code;
      cardfile::CardFileAdd(cf, MakeCard(seed), key);
      if (seed.marked) {
        key = seed.code;
        cardfile::AddKey(marks, cardfile::LastDataRef(), key);
      }
    }
    key = "YPSILON";
    cardfile::CardFileDelete(cf, key);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to close the files
    // and write the header.
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string stale = ReadFile("KELMO.DAT");
  ASSERT_EQ(stale.size(), 7u * 512);  // header, 4 cards, 2 appended after the last close

  const VardunRun run = Run("KELMO");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, Dialogue + std::string(Steps) + ClosingText("KELMO"));

  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on failure.
  EXPECT_TRUE(ReadFile("KELMO.BAK") == stale);
  const DatabaseContents db = ReadDatabase();
  // XAVER took BERTA's freed slot 2; ZACHARIAS was appended after YPSILON's slot, now free.
  EXPECT_EQ(db.slotCodes, (std::vector<std::string>{"ANTON", "XAVER", "CAESAR", "DORA", "ZACHARIAS"}));
  EXPECT_EQ(db.freeCount, 0);
  EXPECT_EQ(db.indexKeys, (std::vector<std::string>{"ANTON", "CAESAR", "DORA", "XAVER", "ZACHARIAS"}));
  // The refs follow key order, not file order: XAVER is fourth by key but lies in slot 2.
  // ZACHARIAS moved from slot 6 to 5 because the free slot before it was dropped.
  EXPECT_EQ(db.indexRefs, (std::vector<std::int32_t>{1, 3, 4, 2, 5}));
  EXPECT_EQ(db.markKeys, (std::vector<std::string>{"ANTON", "CAESAR", "XAVER"}));
}

TEST_F(VardunProcessTest, ThreeCardsAndTwoFreedSlotsBecomeFourSlots) {
  WriteSmallDatabase();
  const VardunRun run = Run("KELMO.DAT");
  EXPECT_EQ(run.exitCode, 0);
  const DatabaseContents db = ReadDatabase();
  // The header counts as a slot. The cards close up over the freed places: ALBERS moves from slot
  // 3 to 2 and ZANDER from 5 to 3.
  EXPECT_EQ(db.slots, 4);
  EXPECT_EQ(db.freeCount, 0);
  EXPECT_EQ(db.slotCodes, (std::vector<std::string>{"MEIER", "ALBERS", "ZANDER"}));
  EXPECT_EQ(db.indexKeys, (std::vector<std::string>{"ALBERS", "MEIER", "ZANDER"}));
  EXPECT_EQ(db.markKeys, (std::vector<std::string>{"MEIER", "ZANDER"}));
  // The whole data file is exactly header plus three slots.
  EXPECT_EQ(ReadFile("KELMO.DAT").size(), 4u * 512);
}

TEST_F(VardunProcessTest, CopiesOnlySlotsWhoseAccessCodeLooksLikeACard) {
  struct Case {
    std::string code;   // length byte and characters as stored
    bool copied;
  };
  // Freed slots fall under the same rules, as their link covers the start of the access code. Link
  // 4 leaves a zero length byte, an empty code; link -1 puts 255 into both the length and the
  // first character. The literals are split where a following letter would be taken as part of the
  // hex escape, and the first two need an explicit size because of their zero bytes.
  const std::vector<Case> cases = {
      {std::string("\x00", 1), false},          // empty
      {std::string("\x01\x00", 2), false},      // code 0
      {"\x01\x1e", false},                      // code 30
      {"\x01\x1f", false},                      // exactly chr(31)
      {"\x02\x1f" "A", true},                   // chr(31) followed by more
      {"\x01\xff", false},                      // code 255
      {"\x03\xff" "AB", false},                 // starting with 255
      {"\x01 ", true},                          // code 32
      {"\x05\xa0" "ngel", true},                // á, code 160
      {"\x03\xfe" "AB", true},                  // code 254
      {"\xc8" "LANG", true},                    // length byte beyond the field
  };
  std::vector<std::string> slots;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    std::string slot = CardSlot({"x", false});
    // The mark takes bytes 0 and 1, so the length byte of the access code is at offset 2. For the
    // empty code only that byte changes and the x behind it stays, so the length alone must lead
    // to the rejection.
    std::copy(c.code.begin(), c.code.end(), slot.begin() + 2);
    slots.push_back(slot);
    if (c.copied) {
      // The expected code is read through CardRecord, so a length byte of 200 is cut in the same
      // way here and in ReadDatabase.
      cardfile::CardRecord card{};
      std::memcpy(&card, slot.data(), sizeof card);
      expected.push_back(card.AccessCode.str());
    }
  }
  // A truncated last slot is not read.
  WriteFile("KELMO.DAT", DataFileBytes(slots, -1, 0) + CardSlot({"HALB", false}).substr(0, 300));

  const VardunRun run = Run("KELMO");
  EXPECT_EQ(run.exitCode, 0);
  const DatabaseContents db = ReadDatabase();
  EXPECT_EQ(db.slotCodes, expected);
  // The copied codes are all different, so each of them must have a key.
  EXPECT_EQ(db.indexKeys, Sorted(expected));
  EXPECT_TRUE(db.markKeys.empty());
}

TEST_F(VardunProcessTest, SecondCardWithTheSameCodeStaysWithoutIndexEntry) {
  WriteFile("KELMO.DAT", DataFileBytes({CardSlot({"DOPPELT", false}), CardSlot({"DOPPELT", true}),
                                        CardSlot({"EINZELN", true})},
                                       -1, 0));
  EXPECT_EQ(Run("KELMO").exitCode, 0);
  const DatabaseContents db = ReadDatabase();
  EXPECT_EQ(db.slotCodes, (std::vector<std::string>{"DOPPELT", "DOPPELT", "EINZELN"}));
  EXPECT_EQ(db.indexKeys, (std::vector<std::string>{"DOPPELT", "EINZELN"}));
  // Slot 2 holds the duplicate: it stays in the data file, but no reference leads to it.
  EXPECT_EQ(db.indexRefs, (std::vector<std::int32_t>{1, 3}));
  // The marked duplicate would make the unmarked card that owns the key look marked.
  EXPECT_EQ(db.markKeys, (std::vector<std::string>{"EINZELN"}));
}

TEST_F(VardunProcessTest, TypedNameFindsTheDataFileInItsDirectory) {
  struct Case {
    std::string directory;   // where the database lies, below the test directory
    std::string typed;       // run from the test directory
    std::string shownBase;
  };
  // The typed extension does not matter, and lower case finds the upper case file. The dot in
  // Gäste.alt belongs to a directory and must not be taken for the start of an extension;
  // backslashes work as separators.
  const std::vector<Case> cases = {
      {"", "KELMO", "KELMO"},
      {"", "KELMO.DAT", "KELMO"},
      {"", "kelmo.dat", "KELMO"},
      {"", "KELMO.XYZ", "KELMO"},
      {"karten/", "karten/KELMO", "karten/KELMO"},
      {"Gäste.alt/", "Gäste.alt/KELMO.DAT", "Gäste.alt/KELMO"},
      {"a/b/", "a\\b\\KELMO", "a/b/KELMO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteSmallDatabase(c.directory + "KELMO");
    const VardunRun run = Run(c.typed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find(std::string(Steps) + ClosingText(c.shownBase)), std::string::npos)
        << run.output;
    EXPECT_TRUE(Exists(c.directory + "KELMO.BAK"));
    EXPECT_EQ(ReadDatabase(c.directory + "KELMO").indexKeys.size(), 3u);
    // Without this the backup of one round would satisfy the Exists check of the next. The other
    // files in the test directory are simply overwritten by WriteSmallDatabase.
    std::filesystem::remove_all(Path(c.directory.empty() ? "KELMO.BAK" : c.directory));
  }
}

TEST_F(VardunProcessTest, ExistingBackupIsReplacedByTheDamagedFile) {
  WriteSmallDatabase();
  const std::string damaged = ReadFile("KELMO.DAT");
  // The content differs from the damaged file, so a backup left in place would be noticed.
  WriteFile("KELMO.BAK", "an older backup");
  EXPECT_EQ(Run("KELMO").exitCode, 0);
  EXPECT_TRUE(ReadFile("KELMO.BAK") == damaged);
}

TEST_F(VardunProcessTest, FehlerCasesChangeNothing) {
  // Missing data file (only its indexes are there).
  WriteFile("KELMO.KDX", "index");
  VardunRun run = Run("KELMO");
  // The program ends with 0 after its own error messages too, so the output and the files have to
  // show what happened.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, Dialogue + std::string("FEHLER: Ausgewählte Datendatei konnte nicht gefunden werden!\n"
                                               "        Programm wird abgebrochen\n\n"));
  EXPECT_FALSE(Exists("KELMO.BAK"));
  EXPECT_FALSE(Exists("KELMO.DAT"));
  EXPECT_EQ(ReadFile("KELMO.KDX"), "index");

  // A data file larger than the free space (sparse, so it costs nothing).
  const std::int64_t free = static_cast<std::int64_t>(std::filesystem::space(dir_).available);
  std::filesystem::resize_file(Path("KELMO.KDX"), 5);
  WriteFile("KELMO.DAT", "");
  // The extra 1 GiB keeps the file larger than the free space even if other programs release some
  // of it during the run.
  std::filesystem::resize_file(Path("KELMO.DAT"), static_cast<std::uintmax_t>(free + (1 << 30)));
  run = Run("KELMO");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, Dialogue + std::string("FEHLER: Sie haben zu wenig freien Plattenspeicher!\n"
                                               "        Programm wird abgebrochen\n\n"));
  EXPECT_FALSE(Exists("KELMO.BAK"));
  // Only the size is checked; ReadFile would load the whole sparse file into memory.
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(Path("KELMO.DAT"))), free + (1 << 30));
}

TEST_F(VardunProcessTest, DatabaseHeldByAnotherProgramIsLeftAlone) {
  WriteSmallDatabase();
  const std::string before = ReadFile("KELMO.DAT");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    cardfile::RecordFile data;
    // The path is plain ASCII, which is the same in CP437 and UTF-8, so it needs no conversion.
    cardfile::OpenRecordFile(data, Path("KELMO.DAT"), 512);
    // The byte is sent only after the file has been opened. The parent waits for it, so Vardun
    // cannot start before the database is in use.
    if (write(ready[1], "x", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const VardunRun run = Run("KELMO");
  // The holder must live until Run has returned, because its end would release the file.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("FEHLER: Die Datendatei wird gerade von einem anderen Programm benutzt!\n"
                            "        Programm wird abgebrochen\n"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(Exists("KELMO.BAK"));
  EXPECT_TRUE(ReadFile("KELMO.DAT") == before);
}

TEST_F(VardunProcessTest, CtrlCAtThePromptEndsWithCode255) {
  WriteSmallDatabase();
  VardunOptions options;
  options.workingDirectory = dir_;
  options.waitFor = Prompt;
  options.atPrompt = [](pid_t pid) { kill(pid, SIGINT); };
  // With the input held open, the program cannot leave the prompt because its input ended; only
  // the signal can end it.
  options.closeInput = false;
  const VardunRun run = RunVardun(options);
  // 255 is a regular exit code, so the program handled SIGINT itself. Death by the signal would
  // leave exitCode at -1 and set signal to 2.
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.output, std::string(Dialogue));
  EXPECT_FALSE(Exists("KELMO.BAK"));
}

TEST_F(VardunProcessTest, TerminationAtThePromptEndsCleanly) {
  WriteSmallDatabase();
  const std::string before = ReadFile("KELMO.DAT");
  VardunOptions options;
  options.workingDirectory = dir_;
  options.waitFor = Prompt;
  options.atPrompt = [](pid_t pid) { kill(pid, SIGTERM); };
  options.closeInput = false;
  const VardunRun run = RunVardun(options);
  EXPECT_EQ(run.exitCode, 0);
  // With SIGTERM handled by the program, no signal is reported as the cause of its end.
  EXPECT_EQ(run.signal, 0);
  EXPECT_TRUE(ReadFile("KELMO.DAT") == before);
  EXPECT_FALSE(Exists("KELMO.BAK"));
}

TEST_F(VardunProcessTest, CtrlBackslashAtThePromptOnlyShowsTheNotice) {
  WriteSmallDatabase();
  VardunOptions options;
  options.workingDirectory = dir_;
  options.waitFor = Prompt;
  options.atPrompt = [](pid_t pid) {
    kill(pid, SIGQUIT);
    // RunVardun writes the input as soon as this callback returns. The pause gives the program
    // time to show the notice first; otherwise the name could be read before it and the output
    // would come in another order.
    usleep(300 * 1000);
  };
  options.input = "KELMO\n";
  const VardunRun run = RunVardun(options);
  EXPECT_EQ(run.exitCode, 0);
  std::string dialogue = Dialogue;
  dialogue.pop_back();  // the prompt line is broken by the notice and written again
  EXPECT_EQ(run.output, dialogue + "\n"
                                   "Reset nicht zulässig!     Strg-Alt-Entf gesperrt.\n"
                                   "Um Datenverluste zu vermeiden bitte nicht Booten.\n"
                                   "Beenden Sie das Programm bitte auf korrektem Weg.\n" +
                            Prompt + "\n" + Steps + ClosingText("KELMO"));
}

TEST_F(VardunProcessTest, StorageErrorPutsTheDamagedFileBack) {
  // 40 cards; the new data file may not grow beyond 10 slots, so writing it fails (101).
  std::vector<std::string> slots;
  for (int i = 0; i < 40; ++i) slots.push_back(CardSlot({"KARTE" + std::to_string(i), false}));
  WriteFile("KELMO.DAT", DataFileBytes(slots, -1, 0));
  const std::string damaged = ReadFile("KELMO.DAT");
  VardunOptions options;
  options.workingDirectory = dir_;
  options.input = "KELMO\n";
  // 10 * 512 = 5120 bytes hold the header and nine cards, so the tenth card no longer fits. The
  // limit applies to the child alone; the test has already written its 41 slots.
  options.fileSizeLimit = 10 * 512;
  const VardunRun run = RunVardun(options);
  EXPECT_EQ(run.exitCode, 0);
  // The step line breaks off without its ok, and the error text starts on the next line.
  EXPECT_NE(run.output.find("        Eintragen der Datensätze..............\n"
                            "Datenverwaltungsfehler : TAE! 101E!\n"
                            "\n"
                            "Es können keine Daten auf Ihre Festplatte oder Diskette geschrieben\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("        Programm wird abgebrochen\n"), std::string::npos);
  // The damaged file has 41 * 512 = 20992 bytes, so the child could not have restored it by
  // copying: the copy would hit the same limit.
  EXPECT_TRUE(ReadFile("KELMO.DAT") == damaged);
  EXPECT_FALSE(Exists("KELMO.BAK"));
}

}  // namespace
}  // namespace restore_test

namespace restore_test {
namespace {

TEST_F(VardunProcessTest, StorageErrorWhileIndexingRemovesTheUnfinishedIndexes) {
  // A directory in the way of the marks index: its creation fails after the data file is done.
  WriteFile("KELMO.DAT", DataFileBytes({CardSlot({"MEIER", true}), CardSlot({"ALBERS", false})}, -1, 0));
  const std::string damaged = ReadFile("KELMO.DAT");
  std::filesystem::create_directory(Path("KELMO.TAG"));
  const VardunRun run = Run("KELMO");
  EXPECT_EQ(run.exitCode, 0);
  // The text ends before the error number, so the test does not depend on which code the directory
  // causes.
  EXPECT_NE(run.output.find("        Neuanlage der Indexdatei..............ok\n"
                            "        Neuanlage der Markierungsdatei........\n"
                            "Datenverwaltungsfehler : TAE! "),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("        Programm wird abgebrochen\n"), std::string::npos);
  // Unlike a failure while entering the records, this one leaves the backup in place, because the
  // new data file already bears the original name.
  EXPECT_TRUE(ReadFile("KELMO.BAK") == damaged);
  // The card index was finished with ok, yet it must go as well when the marks index fails.
  EXPECT_FALSE(Exists("KELMO.KDX"));
  // The new data file is complete; Tavrin builds the missing indexes from it.
  cardfile::RecordFile data;
  cardfile::OpenRecordFile(data, Path("KELMO.DAT"), 512);
  ASSERT_TRUE(cardfile::StorageOK());
  // The header and two cards.
  EXPECT_EQ(cardfile::RecordFileLength(data), 3);
  cardfile::CloseRecordFile(data);
}

}  // namespace
}  // namespace restore_test
