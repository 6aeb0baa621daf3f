/*
 * Saves and loads printer drivers as NAME.PRN files, whose 1004 bytes are the driver record
 * itself, and checks where they are looked for and what a failed load leaves behind. Loading fills
 * the shared Driver() and notes in DriverModule() whether the file came from the program
 * directory, which later decides where saving goes. The current directory is searched first, so
 * several tests change it. The fixture gives each test fresh modules and a scratch directory with
 * a "program" folder.
 */
#include "printing/printer_driver.h"

#include <cstring>
#include <string>

#include "printing_fixture.h"

namespace printing_test {
namespace {

using printing::Driver;
using printing::DriverModule;
using printing::LoadPrinterDriver;
using printing::PrinterDriver;
using printing::SavePrinterDriver;

// The raw record, so equal strings mean that every byte agrees, including those behind a short
// name.
std::string Bytes(const PrinterDriver& driver) {
  return std::string(reinterpret_cast<const char*>(&driver), sizeof driver);
}

// Paper length 66 and perforation 3 differ from the built-in 72 and 6, so a load that changed
// nothing would show up.
PrinterDriver Sample(const char* name, std::uint8_t output = 1) {
  PrinterDriver driver;
  printing::FillDefaultDriver(driver);
  driver.DriverName.assign(name);
  driver.Output = output;
  driver.PaperLength = 66;
  driver.LeftMargin = 5;
  driver.Perforation = 3;
  driver.Entry(8).CodeCount = 2;
  driver.Entry(8).Codes[0] = 27;
  driver.Entry(8).Codes[1] = 69;
  driver.CharTable[132] = 123;
  return driver;
}

using DriverFileTest = PrintingFixture;

TEST_F(DriverFileTest, SavedDriverLoadsBackByteForByte) {
  Driver() = Sample("ROUND");
  ASSERT_TRUE(SavePrinterDriver("ROUND"));
  EXPECT_EQ(ReadFile(directory_ / "ROUND.PRN"), Bytes(Sample("ROUND")));
  // Clears the record in memory, otherwise the comparison below would succeed even if loading did
  // nothing.
  printing::ResetPrinterDriver();
  ASSERT_TRUE(LoadPrinterDriver("ROUND"));
  EXPECT_EQ(Bytes(Driver()), Bytes(Sample("ROUND")));
  EXPECT_EQ(printing::CurrentDriverName(), "ROUND");
}

TEST_F(DriverFileTest, OnlyFilesOfExactly1004BytesLoad) {
  // One byte too few, one too many, and an empty file, which counts as incompatible and not as
  // missing.
  for (std::size_t size : {1003u, 1005u, 0u}) {
    WriteFile(directory_ / "SIZE.PRN", std::string(size, 'x'));
    // The message must come from this round, not from an earlier size.
    screensAtWait.clear();
    Driver() = Sample("KEEP");
    EXPECT_FALSE(LoadPrinterDriver("SIZE")) << size;
    EXPECT_EQ(Bytes(Driver()), Bytes(Sample("KEEP"))) << size;
    EXPECT_TRUE(SeenAtWait("Inkompatibler Druckertreiber!")) << size;
  }
  // Any 1004 bytes are a driver.
  std::string any(1004, '\0');
  for (std::size_t i = 0; i < any.size(); ++i) any[i] = static_cast<char>(i * 7);
  any[0] = 3;  // a name "\x07\x0e\x15" of three characters
  WriteFile(directory_ / "ANY.PRN", any);
  ASSERT_TRUE(LoadPrinterDriver("ANY"));
  // Starts at byte 10, so nothing is claimed here about the first ten bytes, which begin with the
  // name.
  EXPECT_EQ(Bytes(Driver()).substr(10), any.substr(10));
}

// Unlike a file of the wrong size, a missing file or an empty name brings up no message box.
TEST_F(DriverFileTest, MissingDriverIsSilentAndChangesNothing) {
  Driver() = Sample("KEEP");
  EXPECT_FALSE(LoadPrinterDriver("NOSUCH"));
  EXPECT_FALSE(LoadPrinterDriver(""));
  EXPECT_EQ(Bytes(Driver()), Bytes(Sample("KEEP")));
  EXPECT_TRUE(screensAtWait.empty());
}

// The cut comes before the search: the file on disk has just the eight-character name.
TEST_F(DriverFileTest, LongNamesAreCutToEightCharacters) {
  WriteFile(directory_ / "ABCDEFGH.PRN", Bytes(Sample("ABCDEFGH")));
  EXPECT_TRUE(LoadPrinterDriver("ABCDEFGHIJKL"));
  EXPECT_EQ(printing::CurrentDriverName(), "ABCDEFGH");
}

TEST_F(DriverFileTest, DriverFromProgramDirectoryIsSavedBackThere) {
  const auto program = directory_ / "program";
  WriteFile(program / "PROG.PRN", Bytes(Sample("PROG")));
  ASSERT_TRUE(LoadPrinterDriver("PROG"));
  EXPECT_TRUE(DriverModule().FoundInProgramDir);

  std::filesystem::create_directory(directory_ / "elsewhere");
  // Now the current directory and the program directory differ from where the driver was loaded,
  // so the save shows which one it follows.
  std::filesystem::current_path(directory_ / "elsewhere");
  Driver().LeftMargin = 9;
  ASSERT_TRUE(SavePrinterDriver("PROG"));
  // Byte 11 of the record is the left margin.
  EXPECT_EQ(static_cast<unsigned char>(ReadFile(program / "PROG.PRN")[11]), 9);
  EXPECT_FALSE(std::filesystem::exists(directory_ / "elsewhere" / "PROG.PRN"));

  // A failed attempt clears the flag: the next save goes to the current directory.
  EXPECT_FALSE(LoadPrinterDriver("NOSUCH"));
  ASSERT_TRUE(SavePrinterDriver("PROG"));
  EXPECT_TRUE(std::filesystem::exists(directory_ / "elsewhere" / "PROG.PRN"));
}

TEST_F(DriverFileTest, CurrentDirectoryComesFirst) {
  WriteFile(directory_ / "program" / "BOTH.PRN", Bytes(Sample("BOTH", 1)));
  PrinterDriver local = Sample("BOTH");
  // Marks the local copy; the one in the program directory keeps the margin 5 from Sample.
  local.LeftMargin = 1;
  WriteFile(directory_ / "BOTH.PRN", Bytes(local));
  ASSERT_TRUE(LoadPrinterDriver("BOTH"));
  EXPECT_FALSE(DriverModule().FoundInProgramDir);
  EXPECT_EQ(Driver().LeftMargin, 1);
}

TEST_F(DriverFileTest, FileOutputIsEmptiedAtEveryLoad) {
  WriteFile(directory_ / "FILEOUT.PRN", Bytes(Sample("FILEOUT", 3)));
  // The second round loads a driver that is already active, and the refilled file must be emptied
  // all the same.
  for (int round = 0; round < 2; ++round) {
    WriteFile(directory_ / "FILEOUT.TXT", "old contents");
    ASSERT_TRUE(LoadPrinterDriver("FILEOUT"));
    EXPECT_EQ(ReadFile(directory_ / "FILEOUT.TXT"), "");
  }
}

TEST_F(DriverFileTest, NameFromAFileCannotLeaveTheDirectory) {
  // The driver's own name decides where NAME.TXT is created and where it is saved.
  WriteFile(directory_ / "EVIL.PRN", Bytes(Sample("../x/OUT", 3)));
  std::filesystem::create_directory(directory_ / "x");
  std::filesystem::create_directory(directory_ / "inner");
  // From here "../x" leads to an existing directory, so OUT.TXT could really be created there. Its
  // absence shows that only the last part of the name is used.
  std::filesystem::current_path(directory_ / "inner");
  std::filesystem::copy_file(directory_ / "EVIL.PRN", directory_ / "inner" / "EVIL.PRN");
  ASSERT_TRUE(LoadPrinterDriver("EVIL"));
  EXPECT_TRUE(std::filesystem::exists(directory_ / "inner" / "OUT.TXT"));
  EXPECT_FALSE(std::filesystem::exists(directory_ / "x" / "OUT.TXT"));
}

TEST_F(DriverFileTest, DefaultsAreThoseOfTheBuiltInDriver) {
  printing::ResetPrinterDriver();
  const PrinterDriver& d = Driver();
  EXPECT_EQ(d.DriverName.length, 0);
  EXPECT_EQ(d.Output, 1);
  EXPECT_EQ(d.PaperLength, 72);
  EXPECT_EQ(d.Perforation, 6);
  EXPECT_EQ(d.Entry(16).Description.str(), "\"ASCII < 32\" ein");
  EXPECT_EQ(d.Entry(21).Command.str(), ".  ");
  EXPECT_EQ(d.CharTable[200], 200);
}

TEST_F(DriverFileTest, EveryDeliveredDriverLoadsWithItsCodes) {
  // The trailing slash is needed, as in the fixture. None of these drivers lies in the scratch
  // directory, so each is found through this path.
  DriverModule().programDirectory = std::string(TAVRIN_DATA_DIR) + "/";
  for (const char* name :
       {"epson9", "epson24", "nec", "star", "proprint", "hpii", "hpiii", "HPDJ500"}) {
    ASSERT_TRUE(LoadPrinterDriver(name)) << name;
    EXPECT_TRUE(DriverModule().FoundInProgramDir);
    EXPECT_EQ(printing::CurrentDriverName(), name);
    // Entries count from 1 but DefaultEntries from 0, hence n - 1. The delivered drivers keep the
    // default commands of the first sixteen entries and must have codes for each.
    for (int n = 1; n <= 16; ++n) {
      EXPECT_EQ(printing::ActiveCommand(Driver().Entry(n)),
                printing::DefaultEntries[n - 1].command);
      EXPECT_GT(Driver().Entry(n).CodeCount, 0) << name << " entry " << n;
    }
    EXPECT_EQ(Driver().Entry(8).Codes[0], 27) << name;  // bold starts with ESC in ESC/P and PCL
  }
}

}  // namespace
}  // namespace printing_test
