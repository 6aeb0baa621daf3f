/*
 * Provokes storage errors and checks what the user sees and which status the stop carries. A box
 * waits for a key, so that key is queued before the failing call. StopStatus turns the thrown stop
 * into a number, then the recorded screens are searched. The last test lets a child process really
 * exit instead.
 */
#include <signal.h>
#include <sys/resource.h>

#include "cardfile/btree_index.h"
#include "cardfile/record_file.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/key_codes.h"
#include "platform/window_toolkit.h"
#include "storage_fixture.h"
#include "ui/message_box.h"

namespace cardfile_test {
namespace {

using namespace cardfile;

class StorageErrorTest : public StorageTest {
 protected:
  // The first presented screen on which the small window shows.
  const platform::CellScreen::Snapshot* BoxShot() {
    // Columns 5 to 11 hold the corner, the title and the start of the top border. The result
    // points into the terminal's list of shots.
    for (const auto& shot : term().shots)
      if (SnapshotRow(*shot, 13, 5, 11) == "\xDA" "TA E!\xC4") return shot.get();
    return nullptr;
  }
  // The explanation box covers the small window while it waits.
  const platform::CellScreen::Snapshot* ExplanationShot(int code) {
    for (const auto& shot : term().shots)
      if (ShowsText(*shot, StorageErrorLine(code, 0))) return shot.get();
    return nullptr;
  }
  static bool ShowsText(const platform::CellScreen::Snapshot& shot, std::string_view text) {
    for (int row = 1; row <= 25; ++row)
      if (SnapshotRow(shot, row).find(text) != std::string::npos) return true;
    return false;
  }
  // Nine records are added, so number 99 lies far past the end and the read stops with status 100.
  void ReadPastTheEnd() {
    RecordFile f;
    MakeRecordFile(f, "TEN.DAT", 512);
    std::vector<std::uint8_t> record(512, 'x');
    std::int32_t n = 0;
    for (int i = 0; i < 9; ++i) AddRecord(f, record.data(), n);
    ReadRecord(f, 99, record.data());
  }
};

TEST_F(StorageErrorTest, DamagedDataShowsTheCodeAndTheVardunText) {
  term().pushKey(13);
  EXPECT_EQ(StopStatus([&] { ReadPastTheEnd(); }), 100);
  EXPECT_EQ(term().beeps(), 1);
  const auto* shot = ExplanationShot(100);
  ASSERT_NE(shot, nullptr);
  for (int line = 0; line < 7; ++line)
    EXPECT_TRUE(ShowsText(*shot, StorageErrorLine(100, line).substr(0, 60))) << line;
  EXPECT_TRUE(ShowsText(*shot, "\"Vardun\" Programmes die Daten wiederherzustellen."));
  // Everything is closed again before the program stops.
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

TEST_F(StorageErrorTest, OtherCodesShowOnlyTheSmallWindowAndWaitForAKey) {
  RecordFile f;
  MakeRecordFile(f, "X.DAT", 512);
  CloseRecordFile(f);
  term().pushKey('q');
  // The file was made with 512-byte records, so opening it with 100 is refused with 1003, a code
  // that has no explanation lines.
  EXPECT_EQ(StopStatus([&] { OpenRecordFile(f, "X.DAT", 100); }), 1003);
  const auto* shot = BoxShot();
  ASSERT_NE(shot, nullptr);
  // Frame from (5,13) to (36,16), white on black, the code at (2,2) inside.
  EXPECT_EQ(SnapshotRow(*shot, 15, 6, 15), " 1003: E! ");
  // cells counts from 0 but SnapshotRow from 1: cells[14][6] is row 15, column 7, where the first
  // digit of 1003 stands.
  EXPECT_EQ(shot->cells[14][6].attr, 0x0F);
  EXPECT_EQ(shot->cells[15][35].ch, 0xD9);
  EXPECT_EQ(shot->cells[13][4].ch, 0xB3);
  EXPECT_FALSE(ShowsText(*shot, "Datenverwaltungsfehler"));
  EXPECT_TRUE(term().queueEmpty()) << "the key was taken";
}

TEST_F(StorageErrorTest, TheHookRunsOnceAfterTheBoxAndAFailureInsideItStopsAtOnce) {
  int runs = 0;
  StorageErrorHook() = [&] {
    ++runs;
    ui::ShowMessage("Datenverwaltungs-Fehler. Programm wird angehalten!");
    // An error raised inside the hook must neither open another box nor run the hook again, and
    // the stop still reports the first status, 100.
    StorageStatus() = StatusWriteFailed;   // the clean-up fails too
    CheckStorageStatus();
  };
  // One key closes the explanation box, the other the hook's own message.
  term().pushKey(13);
  term().pushKey(13);
  EXPECT_EQ(StopStatus([&] { ReadPastTheEnd(); }), 100);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(term().beeps(), 1) << "no second box";
  bool hookMessage = false;
  for (const auto& shot : term().shots) {
    EXPECT_FALSE(ShowsText(*shot, "101: E!"));
    hookMessage = hookMessage || ShowsText(*shot, "Datenverwaltungs-Fehler. Programm wird angehalten!");
  }
  EXPECT_TRUE(hookMessage);
  EXPECT_EQ(ExplanationShot(101), nullptr);
  EXPECT_NE(ExplanationShot(100), nullptr);
}

TEST_F(StorageErrorTest, AFullDiskWhileClosingAnIndexShows101) {
  IndexFile idx;
  MakeIndexFile(idx, "FULL.KDX", 37, false);
  for (int i = 0; i < 200; ++i) {
    std::string key = "Karte " + std::to_string(i);
    AddKey(idx, i + 1, key);
  }
  // The pages still in the cache do not fit any more.
  struct sigaction ignore {}, old {};
  // By default SIGXFSZ kills the process; ignored, it lets the write fail with an error the
  // storage code can report.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Room for two index pages of 1109 bytes. 200 keys at no more than 24 a page need at least nine.
  // Only the soft limit drops, so it can be raised again.
  small.rlim_cur = 1109 * 2;
  ::setrlimit(RLIMIT_FSIZE, &small);
  term().pushKey(13);
  // StopStatus catches the stop, so limit and signal action are restored before a failed ASSERT
  // could leave the test.
  const int status = StopStatus([&] { CloseIndexFile(idx); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(status, 101);
  const auto* shot = ExplanationShot(101);
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(ShowsText(*shot, "der Platte vorhanden ist und da\xE1 sie nicht schreibgesch\x81tzt ist!"));
}

TEST_F(StorageErrorTest, TooManyFilesExplainsFiles) {
  ASSERT_EQ(StorageErrorLineCount(4), 5);
  EXPECT_EQ(StorageErrorLine(4, 0), "Datenverwaltungsfehler : TAE! 4E!");
  EXPECT_EQ(StorageErrorLine(4, 1), " ");
  EXPECT_EQ(StorageErrorLineCount(1003), 0);
}

using StorageErrorDeathTest = StorageErrorTest;

TEST_F(StorageErrorDeathTest, TheProgramEndsWithExitCodeZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The handler is removed only in the child; with the throwing one in place the statement would
  // end in an exception, not an exit.
  EXPECT_EXIT(
      {
        SetStorageStopHandler(nullptr);
        term().pushKey(13);
        StorageStatus() = 1003;
        CheckStorageStatus();
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace cardfile_test
