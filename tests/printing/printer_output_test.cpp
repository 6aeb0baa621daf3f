#include "printing/printer_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "printing/print_engine.h"
#include "printing_fixture.h"

namespace printing_test {
namespace {

using printing::Output;

// A FIFO as the printer: it takes bytes only while somebody reads it.
class FifoPrinterTest : public PrintingFixture {
 protected:
  void SetUp() override {
    PrintingFixture::SetUp();
    fifo_ = directory_ / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    for (const char* name : {"TAVRIN_LST1", "TAVRIN_COM1"}) ::setenv(name, fifo_.c_str(), 1);
  }
  void TearDown() override {
    printing::ResetOutputModule();
    if (reader_ >= 0) ::close(reader_);
    PrintingFixture::TearDown();
  }
  // Opens the reading end with the smallest pipe buffer, so a few pages fill it.
  void OpenReader() {
    reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0);
    ::fcntl(reader_, F_SETPIPE_SZ, 4096);
  }
  void Drain() {
    char buffer[8192];
    for (ssize_t n; (n = ::read(reader_, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
  }
  void Text(int lines) {
    printing::PrintSource source;
    source.LastLine = [lines] { return lines; };
    source.GetLine = [](int n) { return "Zeile " + std::to_string(n) + std::string(60, '*'); };
    printing::InstallPrintSource(source);
  }

  std::filesystem::path fifo_;
  int reader_ = -1;
  std::string received;
};

TEST_F(FifoPrinterTest, BusyWindowWaitsUntilThePrinterTakesTheRefusedByte) {
  NamedDriver(1);
  Text(300);
  int retries = 0;
  std::vector<std::string> windowScreens;
  std::vector<platform::Cell> titleCells;
  Output().RetryHook = [&] {
    if (retries++ == 0) {
      windowScreens.push_back(ScreenText());
      // The frame corner and the first title letter, yellow on red.
      titleCells = {platform::Screen().cell(12, 7), platform::Screen().cell(33, 7),
                    platform::Screen().cell(13, 8)};
    }
    if (reader_ < 0) {
      OpenReader();  // nobody read at first; now somebody does, slowly
    } else {
      Drain();
    }
  };
  EXPECT_TRUE(printing::PrintText(false));
  Drain();
  ASSERT_FALSE(windowScreens.empty());
  const std::string& screen = windowScreens.front();
  EXPECT_NE(screen.find("Druckermeldung"), std::string::npos);
  EXPECT_NE(screen.find("Auf dem Drucker kann nicht gedruckt werden!"), std::string::npos);
  EXPECT_NE(screen.find("Fehler beheben oder mit [ESC] abbrechen"), std::string::npos);
  EXPECT_EQ(titleCells, (std::vector<platform::Cell>{{0xDA, 0x4E}, {'D', 0x4E}, {' ', 0x4E}}));
  EXPECT_GT(retries, 2);  // the full pipe refused bytes several times
  // Nothing lost, nothing twice: the printer got every piece in order.
  EXPECT_EQ(received, Joined());
  EXPECT_EQ(ScreenText().find("Druckermeldung"), std::string::npos);
}

TEST_F(FifoPrinterTest, EscapeInTheWindowAbortsTheRestOfTheJob) {
  struct Case {
    std::uint8_t output;
    const char* window;
    const char* line;
  };
  const Case cases[] = {
      {1, "Druckermeldung", "Auf dem Drucker kann nicht gedruckt werden!"},
      {5, "Druckerfehler", "Am seriellen Port kann nicht gedruckt werden!"},
  };
  for (const Case& c : cases) {
    NamedDriver(c.output);
    Text(200);
    OpenReader();
    std::string windowScreen;
    Output().RetryHook = [&] {
      if (windowScreen.empty()) windowScreen = ScreenText();
      terminal_->pushKey(platform::keys::Escape);
    };
    pieces.clear();
    received.clear();
    // ESC in the window stops a series of letters as well.
    EXPECT_FALSE(printing::PrintText(false)) << c.window;
    EXPECT_TRUE(printing::PrintAborted());
    Drain();
    EXPECT_NE(windowScreen.find(c.window), std::string::npos);
    EXPECT_NE(windowScreen.find(c.line), std::string::npos);
    EXPECT_LE(received.size(), 4096u);
    EXPECT_EQ(received, Joined().substr(0, received.size()));
    EXPECT_FALSE(printing::CheckPrinterReady());
    EXPECT_FALSE(SeenAtWait("Ausdruck vom Benutzer abgebrochen!"));
    ::close(reader_);
    reader_ = -1;
    printing::ResetPrintAbort();
  }
}

TEST_F(PrintingFixture, StatusSwitchAndNonParallelOutputsReportReady) {
  printing::ReadPrinterSwitches({"BRIEF.TXT", "/nostat"});
  EXPECT_TRUE(Output().NoStatusCheck);
  EXPECT_EQ(printing::PrinterStatus(), 144);
  Output().NoStatusCheck = false;
  NamedDriver(4);
  EXPECT_EQ(printing::PrinterStatus(), 144);
  NamedDriver(1);  // a plain file is no printer port: always ready
  EXPECT_EQ(printing::PrinterStatus(), 144);
  EXPECT_TRUE(printing::CheckPrinterReady());
}

TEST_F(PrintingFixture, StatusWindowWaitsForThePrinterAndEscapeEndsTheJob) {
  NamedDriver(1);
  std::vector<std::uint8_t> statuses;
  std::size_t reads = 0;
  Output().StatusHook = [&] { return statuses[std::min(reads++, statuses.size() - 1)]; };
  std::vector<std::string> screens;
  bool escape = false;
  Output().RetryHook = [&] {
    screens.push_back(ScreenText());
    if (escape) terminal_->pushKey(platform::keys::Escape);
  };

  // Out of paper, then off-line, then ready: the window follows the status and closes.
  statuses = {0x30, 0x30, 0x18, 0x90};
  EXPECT_TRUE(printing::CheckPrinterReady());
  EXPECT_FALSE(printing::PrintAborted());
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[0].find("Druckerfehler"), std::string::npos);
  EXPECT_NE(screens[0].find("\"Drucker hat kein Papier mehr\""), std::string::npos);
  EXPECT_NE(screens[1].find("\"Drucker ist Off-Line geschaltet\""), std::string::npos);
  EXPECT_NE(screens[2].find("Fehlernummer: 144"), std::string::npos);
  EXPECT_NE(screens[0].find("Fehler beheben oder mit [ESC] abbrechen"), std::string::npos);
  EXPECT_EQ(ScreenText().find("Druckerfehler"), std::string::npos);

  // ESC: ready is still answered, but the job is over and no status is read any more.
  statuses = {0x08};
  reads = 0;
  screens.clear();
  escape = true;
  EXPECT_TRUE(printing::CheckPrinterReady());
  EXPECT_TRUE(printing::PrintAborted());
  const std::size_t readsAfterEscape = reads;
  EXPECT_FALSE(printing::CheckPrinterReady());
  printing::PrintLine("nichts");
  EXPECT_EQ(reads, readsAfterEscape);
  EXPECT_EQ(ReadFile(directory_ / "TAVRIN_LST1"), "");

  // With /NOSTAT the status is never asked and no window opens.
  printing::ResetPrintAbort();
  Output().NoStatusCheck = true;
  screens.clear();
  EXPECT_TRUE(printing::CheckPrinterReady());
  EXPECT_TRUE(screens.empty());
}

TEST_F(PrintingFixture, AnOutputFileThatCannotBeWrittenIsToldOncePerOpening) {
  std::filesystem::create_directory(directory_ / "TEST.ASC");  // where the file should be
  NamedDriver(4);
  printing::PrintLine("eins");
  printing::PrintLine("zwei");
  printing::EndPrintJob();
  EXPECT_EQ(screensAtWait.size(), 1u);
  EXPECT_TRUE(SeenAtWait("Die Ausgabedatei TEST.ASC kann nicht geschrieben werden!"));
  printing::PrintLine("drei");
  printing::EndPrintJob();
  EXPECT_EQ(screensAtWait.size(), 1u);
  // Opened again, the next failing job is told again; a job that wrote nothing is not.
  printing::OpenPrinterOutput();
  printing::EndPrintJob();
  EXPECT_EQ(screensAtWait.size(), 1u);
  printing::PrintLine("vier");
  printing::EndPrintJob();
  EXPECT_EQ(screensAtWait.size(), 2u);

  std::filesystem::remove(directory_ / "TEST.ASC");
  printing::OpenPrinterOutput();
  printing::PrintLine("f\x81nf");
  printing::EndPrintJob();
  EXPECT_EQ(screensAtWait.size(), 2u);
  EXPECT_EQ(ReadFile(directory_ / "TEST.ASC"), "f\x81nf\r\n");
}

TEST_F(PrintingFixture, UnnamedDriverPrintsToTheFirstPort) {
  printing::ResetPrinterDriver();
  printing::Driver().Output = 3;
  printing::OpenPrinterOutput();
  EXPECT_EQ(Output().PortIndex, 0);
  printing::PrintLine("x");
  printing::EndPrintJob();
  EXPECT_EQ(ReadFile(directory_ / "TAVRIN_LST1"), "x\r\n");
}

TEST_F(PrintingFixture, CommandDestinationReceivesTheJob) {
  const std::string out = (directory_ / "job.out").string();
  ::setenv("TAVRIN_LST2", ("|cat > '" + out + "'").c_str(), 1);
  NamedDriver(2);
  printing::PrintLine("Hallo");
  printing::PrintLine("Welt");
  printing::EndPrintJob();
  EXPECT_EQ(ReadFile(out), "Hallo\r\nWelt\r\n");

  // A command that fails is reported, not passed over in silence.
  ::setenv("TAVRIN_LST2", "|cat > /dev/null; exit 3", 1);
  printing::PrintLine("x");
  printing::EndPrintJob();
  EXPECT_TRUE(SeenAtWait("Der Druckbefehl meldet den Fehler 3!"));
}

}  // namespace
}  // namespace printing_test
