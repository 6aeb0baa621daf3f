/*
 * Checks opening, creating, rebuilding, locking and closing a card database of one data file and
 * two indexes, together with adding, finding, storing and deleting its cards. The tests share a
 * fixture whose helpers fill the database through the engine. What the engine left on disk is then
 * judged by file sizes, raw bytes and an index reader that works on the closed file. Tests that
 * look at the files therefore close the database first, or let the error hook do it. Fatal stops
 * are run through StopStatus, which hands back the status to compare.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cardfile/card_database.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "index_file_reader.h"
#include "storage_fixture.h"

namespace cardfile_test {
namespace {

using namespace cardfile;

CardRecord Card(const std::string& code, bool marked = false, const std::string& name = "") {
  CardRecord card{};
  // An unmarked card carries a blank in Mark, not an empty string.
  card.Mark.assign(marked ? "*" : " ");
  card.AccessCode.assign(code);
  card.Name.assign(name.empty() ? "Name of " + code : name);
  return card;
}

class CardDatabaseTest : public StorageTest {
 protected:
  CardDatabase db;
  CardRecord card{};
  // Passed by reference and possibly changed by the engine, so the tests set it again before each
  // exact lookup, store or delete.
  std::string key;

  void Add(const std::string& code, bool marked = false) {
    CardRecord c = Card(code, marked);
    key = code;
    ASSERT_TRUE(CardFileAdd(db.cards, c, key)) << code;
    // LastDataRef() still names the slot that CardFileAdd has just filled, so the mark must be
    // entered before any other card call. The marks index then points at the same slot as the card
    // index.
    if (marked) {
      std::string k = code;
      ASSERT_TRUE(AddKey(db.marks, LastDataRef(), k));
    }
  }
  // A closed database of cards, one of them deleted so that the data file has a free slot.
  void BuildSample() {
    ASSERT_EQ(OpenOrCreateCardDatabase(db), CardDatabaseOpen::Created);
    // In a fresh file card i lands in slot i + 1, because slot 0 is the header. Every third card
    // is marked, from 00 to 39, which makes 14 marks.
    for (int i = 0; i < 40; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "KUNDE %02d", i);
      Add(code, i % 3 == 0);
    }
    // Card 05 is unmarked (5 % 3 is 2), so its deletion leaves nothing to remove from the marks
    // index. It frees slot 6.
    key = "KUNDE 05";
    ASSERT_TRUE(CardFileDelete(db.cards, key));
    CloseCardDatabase(db);
  }
  // The index entries BuildSample leaves behind: 39 cards, or the 14 marked ones. The two-digit
  // numbers make counting order the same as key order, so the list can be compared directly with a
  // walk through the tree.
  std::vector<RawEntry> Expected(bool markedOnly) {
    std::vector<RawEntry> out;
    for (int i = 0; i < 40; ++i) {
      if (i == 5 || (markedOnly && i % 3 != 0)) continue;
      char code[16];
      std::snprintf(code, sizeof code, "KUNDE %02d", i);
      out.push_back({code, i + 1});
    }
    return out;
  }
};

TEST_F(CardDatabaseTest, AnEmptyDirectoryGetsThreeFreshFiles) {
  EXPECT_EQ(OpenOrCreateCardDatabase(db), CardDatabaseOpen::Created);
  EXPECT_TRUE(StorageOK());
  EXPECT_FALSE(CardFileNext(db.cards, card, key));
  CloseCardDatabase(db);
  // An empty file is just its header slot: 512 bytes for cards, and one page of (37 + 9) * 24 + 5
  // = 1109 bytes for an index with keys of 37.
  EXPECT_EQ(FileSize(Path("KELMO.DAT")), 512);
  EXPECT_EQ(FileSize(Path("KELMO.KDX")), 1109);
  EXPECT_EQ(FileSize(Path("KELMO.TAG")), 1109);
  EXPECT_EQ(platform::Screen().rowText(25).find("Datenbank wird geschlossen") != std::string::npos, true);
  EXPECT_EQ(OpenOrCreateCardDatabase(db), CardDatabaseOpen::Opened);
  CloseCardDatabase(db);
}

TEST_F(CardDatabaseTest, AddingAnExistingCodeChangesNothingAndStoreRewritesInPlace) {
  OpenOrCreateCardDatabase(db);
  Add("MEIER");
  Add("SCHULZE");
  // An unchanged count after the refused add shows that no slot was taken for the second MEIER.
  const std::int32_t slots = db.cards.data.RecordCount;
  CardRecord other = Card("MEIER", false, "Anders");
  key = "MEIER";
  EXPECT_FALSE(CardFileAdd(db.cards, other, key));
  EXPECT_EQ(db.cards.data.RecordCount, slots);
  key = "MEIER";
  ASSERT_TRUE(CardFileFind(db.cards, card, key, true));
  EXPECT_EQ(card.Name.str(), "Name of MEIER");
  key = "MEIER";
  EXPECT_TRUE(CardFileStore(db.cards, other, key));
  // MEIER was added first and so lies in slot 1. Storing under its code must rewrite that slot and
  // not append a new one.
  EXPECT_EQ(LastDataRef(), 1);
  EXPECT_EQ(db.cards.data.RecordCount, slots);
  key = "MEIER";
  ASSERT_TRUE(CardFileFind(db.cards, card, key, true));
  EXPECT_EQ(card.Name.str(), "Anders");
  CloseCardDatabase(db);
}

// With exact matching off, the expected results fit a search that goes to the first key not below
// the text and then asks whether that key contains the text. "EIE" lands on MEIER and is accepted,
// "MEX" lands on the key after MEIER and is refused, and "\x9a" lies behind the last key.
TEST_F(CardDatabaseTest, LookupFromATextAcceptsOnlyKeysThatContainIt) {
  OpenOrCreateCardDatabase(db);
  key = "";
  EXPECT_FALSE(CardFileFind(db.cards, card, key, false)) << "an empty index";
  for (const char* code : {"BAUER", "MEIER", "M\x9aLLER"}) Add(code);
  struct Case {
    const char* text;
    bool found;
    const char* key;
  } cases[] = {
      {"MEI", true, "MEIER"},
      {"", true, "BAUER"},
      {"EIE", true, "MEIER"},
      {"MEX", false, "M\x9aLLER"},
      {"\x9a", false, ""},
  };
  for (const Case& c : cases) {
    key = c.text;
    EXPECT_EQ(CardFileFind(db.cards, card, key, false), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(card.AccessCode.str(), c.key);
    }
    // An empty expected key means that the returned key is not checked.
    if (*c.key) {
      EXPECT_EQ(key, c.key) << "the found key comes back";
    }
  }
  CloseCardDatabase(db);
}

TEST_F(CardDatabaseTest, SerialLettersWalkTheMarkedCardsInKeyOrder) {
  OpenOrCreateCardDatabase(db);
  Add("ZIEGLER", true);
  Add("ALBERS", false);
  Add("MEIER", true);
  Add("BAUER", true);
  CloseCardDatabase(db);

  CardDatabase letters;
  ASSERT_TRUE(OpenCardDatabase(letters));
  // ALBERS has no mark, so three of the four cards count.
  EXPECT_EQ(letters.MarkCount, 3);
  std::vector<std::string> seen;
  while (NextMarkedCard(letters)) seen.push_back(letters.card.AccessCode.str());
  EXPECT_EQ(seen, (std::vector<std::string>{"BAUER", "MEIER", "ZIEGLER"}));
  CloseCardDatabase(letters);

  // Unlike OpenOrCreateCardDatabase, OpenCardDatabase must fail on a missing index, and must not
  // leave a half-open database or a new file behind.
  std::filesystem::remove(Path("KELMO.TAG"));
  EXPECT_FALSE(OpenCardDatabase(letters)) << "serial letters create nothing";
  EXPECT_FALSE(letters.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(Path("KELMO.TAG")));
}

TEST_F(CardDatabaseTest, ADeletedCardsSlotIsReused) {
  OpenOrCreateCardDatabase(db);
  Add("A");
  Add("B");
  Add("C");
  key = "B";
  ASSERT_TRUE(CardFileDelete(db.cards, key));
  EXPECT_EQ(UsedRecordCount(db.cards.data), 2);
  Add("D");
  // B held slot 2, and D must take it over before the file grows.
  EXPECT_EQ(LastDataRef(), 2);
  key = "B";
  EXPECT_FALSE(CardFileFind(db.cards, card, key, true));
  CloseCardDatabase(db);
}

TEST_F(CardDatabaseTest, AMissingIndexIsRebuiltAndTheCardsAreKept) {
  BuildSample();
  const std::string data = FileBytes(Path("KELMO.DAT"));
  const std::string cards = FileBytes(Path("KELMO.KDX"));
  const std::string marks = FileBytes(Path("KELMO.TAG"));
  struct Case {
    const char* what;
    std::vector<const char*> missing;
  } cases[] = {{"card index", {"KELMO.KDX"}}, {"marks index", {"KELMO.TAG"}}, {"both", {"KELMO.KDX", "KELMO.TAG"}}};
  for (const Case& c : cases) {
    // Both indexes are restored first, so each case lacks only the files it names.
    WriteFileBytes(Path("KELMO.KDX"), cards);
    WriteFileBytes(Path("KELMO.TAG"), marks);
    for (const char* name : c.missing) std::filesystem::remove(Path(name));
    EXPECT_EQ(OpenOrCreateCardDatabase(db), CardDatabaseOpen::Rebuilt) << c.what;
    CloseCardDatabase(db);
    // A rebuild reads the cards but may not alter a byte of them, the freed slot included.
    EXPECT_EQ(FileBytes(Path("KELMO.DAT")), data) << c.what;
    const RawIndex kdx = ReadIndexFile(Path("KELMO.KDX"), 37, false);
    const RawIndex tag = ReadIndexFile(Path("KELMO.TAG"), 37, false);
    EXPECT_TRUE(kdx.problems.empty() && tag.problems.empty()) << c.what;
    // Entries are compared rather than file bytes, so a rebuilt tree may arrange its pages
    // differently.
    EXPECT_EQ(kdx.entries, Expected(false)) << c.what;
    EXPECT_EQ(tag.entries, Expected(true)) << c.what;
  }
}

TEST_F(CardDatabaseTest, WithoutADataFileTheWholeSetStartsAfresh) {
  BuildSample();
  std::filesystem::remove(Path("KELMO.DAT"));
  EXPECT_EQ(OpenOrCreateCardDatabase(db), CardDatabaseOpen::Created);
  CloseCardDatabase(db);
  // The old marks index still held 14 entries. Its size must fall back to the bare header, or
  // marks would point at slots of cards that no longer exist.
  EXPECT_EQ(FileSize(Path("KELMO.TAG")), 1109) << "no marks of cards that are gone";
  EXPECT_EQ(FileSize(Path("KELMO.KDX")), 1109);
}

TEST_F(CardDatabaseTest, ADataFileThatCannotBeOpenedIsNeverReplaced) {
  BuildSample();
  const std::string data = FileBytes(Path("KELMO.DAT"));
  // No file descriptor left: the data file is there but cannot be opened.
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  // dup returns the lowest free descriptor. With 0 to 4 in use it gives 5, and a limit of 5 then
  // permits no further open, while the descriptors already in use keep working.
  const int lowest = ::dup(0);
  ::close(lowest);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowest);
  ::setrlimit(RLIMIT_NOFILE, &none);
  const CardDatabaseOpen result = OpenOrCreateCardDatabase(db);
  // Kept in a variable so that the limit can be restored before the checks, which have to open
  // files themselves.
  const std::int16_t status = StorageStatus();
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(result, CardDatabaseOpen::Failed);
  EXPECT_EQ(status, StatusTooManyFiles);
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(FileBytes(Path("KELMO.DAT")), data);
}

TEST_F(CardDatabaseTest, ASecondProgramFindsTheDatabaseInUse) {
  BuildSample();
  const std::string data = FileBytes(Path("KELMO.DAT"));
  // The child reports on `ready` once it has the files open, and holds them until a byte arrives
  // on `done`. Without this handshake the parent could try the files too early or too late.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other Tavrin: opens the database and keeps it open until told.
    CardDatabase other;
    // The child inherits the parent's page cache through fork and must start with an empty one of
    // its own.
    ResetPageCache();
    const bool ok = OpenOrCreateCardDatabase(other) == CardDatabaseOpen::Opened;
    char byte = ok ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(done[0], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  std::filesystem::remove(Path("KELMO.KDX"));   // would be rebuilt if the files were free

  EXPECT_EQ(OpenOrCreateCardDatabase(db), CardDatabaseOpen::InUse);
  EXPECT_FALSE(StorageOK());
  EXPECT_EQ(StorageStatus(), StatusFileInUse);
  EXPECT_FALSE(db.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(Path("KELMO.KDX"))) << "nothing created";
  EXPECT_EQ(FileBytes(Path("KELMO.DAT")), data);
  CardDatabase letters;
  EXPECT_FALSE(OpenCardDatabase(letters));
  EXPECT_EQ(StorageStatus(), StatusFileInUse);

  (void)!::write(done[1], "x", 1);
  // The wait ends only when the child is gone and the system has closed its files. Only then can
  // the next open succeed, and it rebuilds the card index removed above.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(OpenOrCreateCardDatabase(db), CardDatabaseOpen::Rebuilt);
  CloseCardDatabase(db);
  EXPECT_EQ(ReadIndexFile(Path("KELMO.KDX"), 37, false).entries, Expected(false));
}

// After a fatal error the clean-up hook closes the database, so the cached pages reach
// the disk and the index is a valid tree.
TEST_F(CardDatabaseTest, TheErrorHookLeavesAConsistentDatabase) {
  OpenOrCreateCardDatabase(db);
  // 300 cards are enough to split the index pages, which hold at most 24 entries; the even numbers
  // give 150 marks.
  for (int i = 0; i < 300; ++i) Add("Karte " + std::to_string(i), i % 2 == 0);
  StorageErrorHook() = [&] { CloseCardDatabase(db); };
  term().pushKey(13);
  EXPECT_EQ(StopStatus([&] {
              std::vector<std::uint8_t> buffer(512);
              // Slot 5000 lies far behind the 300 cards, so the read stops the program with status
              // 100.
              ReadRecord(db.cards.data, 5000, buffer.data());
            }),
            100);
  EXPECT_FALSE(db.IsOpen());
  const RawIndex kdx = ReadIndexFile(Path("KELMO.KDX"), 37, false);
  EXPECT_TRUE(kdx.problems.empty());
  EXPECT_EQ(kdx.entries.size(), 300u);
  EXPECT_EQ(ReadIndexFile(Path("KELMO.TAG"), 37, false).entries.size(), 150u);
}

// A file that stops the program while it is being opened is not ours to rewrite: the
// clean-up closes it without stamping a header onto it.
TEST_F(CardDatabaseTest, AStopWhileOpeningLeavesEveryFileAsItWas) {
  BuildSample();
  const std::string dat = FileBytes(Path("KELMO.DAT"));
  const std::string kdx = FileBytes(Path("KELMO.KDX"));
  std::string foreignDat = dat;
  foreignDat[12] = 0;   // stored record length 256
  foreignDat[13] = 1;
  std::string foreignKdx = kdx;
  // The header stores the length low byte first. A key length of 20 gives pages of (20 + 9) * 24 +
  // 5 = 701 bytes, stored as 0xBD, 0x02.
  foreignKdx[12] = static_cast<char>(PageSizeFor(20) & 0xFF);
  foreignKdx[13] = static_cast<char>(PageSizeFor(20) >> 8);
  struct Case {
    const char* what;
    std::string dat, kdx;
    int status;
  } cases[] = {
      {"data file of another record length", foreignDat, kdx, 1003},
      {"empty data file", "", kdx, 100},
      {"index of another key length", dat, foreignKdx, 1004},
      {"empty index", dat, "", 100},
  };
  for (const Case& c : cases) {
    WriteFileBytes(Path("KELMO.DAT"), c.dat);
    WriteFileBytes(Path("KELMO.KDX"), c.kdx);
    // The marks file is not rewritten between cases, so it is read anew before each stop.
    const std::string tag = FileBytes(Path("KELMO.TAG"));
    CardDatabase opened;
    // The hook refers to this round's database and has to be replaced in each round, before the
    // stop that calls it.
    StorageErrorHook() = [&] { CloseCardDatabase(opened); };
    term().pushKey(13);
    EXPECT_EQ(StopStatus([&] { OpenOrCreateCardDatabase(opened); }), c.status) << c.what;
    EXPECT_FALSE(opened.IsOpen()) << c.what;
    // Comparing inside EXPECT_TRUE keeps whole binary files out of a failure message.
    EXPECT_TRUE(FileBytes(Path("KELMO.DAT")) == c.dat) << c.what;
    EXPECT_TRUE(FileBytes(Path("KELMO.KDX")) == c.kdx) << c.what;
    EXPECT_TRUE(FileBytes(Path("KELMO.TAG")) == tag) << c.what;
    ResetStorageErrors();
  }
}

// The accepted codes lie strictly between "\x1F" and "\xFF" in unsigned byte order: "\x1F" alone
// fails, while "\x1F" followed by A passes because a longer key sorts after its prefix. The
// literals are split since a letter such as A would otherwise be read as part of the hex escape.
TEST(LooksLikeCardTest, TheCopyTestOfTheRepair) {
  struct Case {
    std::string code;
    bool card;
  } cases[] = {
      {"", false},           {"\x1E" "ABC", false}, {"\x1F", false}, {"\x1F" "A", true},
      {" ", true},           {"\xA0" "lvarez", true}, {"\xFE", true}, {"\xFF", false},
      {"\xFF" "ABC", false}, {"MEIER", true},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeCard(Card(c.code)), c.card) << c.code;
  // A freed slot: the link's bytes reach the access code's length byte.
  CardRecord freed{};
  // A link of -1 sets four bytes to 0xFF. Mark takes bytes 0 and 1, so the length and first
  // character of the access code become 0xFF.
  std::memset(&freed, 0xFF, 4);
  EXPECT_FALSE(LooksLikeCard(freed));
  CardRecord linked{};
  // A small link such as 5 is stored as 05 00 00 00, which puts a zero into the length byte at
  // offset 2.
  linked.AccessCode.length = 0;
  EXPECT_FALSE(LooksLikeCard(linked));
}

}  // namespace
}  // namespace cardfile_test
