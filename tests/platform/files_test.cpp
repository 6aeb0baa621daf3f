/*
 * Checks the file layer that lets names in DOS manner work on a file system that respects case.
 * The name functions work on strings alone, while FilesTest creates real entries in a scratch
 * directory and reaches them under other spellings. Names are CP437 inside the program and UTF-8
 * on disk, so the tests look at the disk through std::filesystem to see what was really created.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../support/scratch_directory.h"
#include "platform/cp437.h"

namespace platform {
namespace {

TEST(FileNames, StripExtensionAndParts) {
  struct Case { const char* name; const char* stripped; const char* file; const char* directory; };
  // Slash and backslash both separate directories, and only a dot behind the last separator starts
  // an extension: "C:\A.B\NAME" has none, and "a.b.c" loses just ".c".
  const Case cases[] = {
      {"C:\\A.B\\NAME", "C:\\A.B\\NAME", "NAME", "C:\\A.B\\"},
      {"NAME.DAT", "NAME", "NAME.DAT", ""},
      {"/home/x.y/brief.txt", "/home/x.y/brief", "brief.txt", "/home/x.y/"},
      {"a.b.c", "a.b", "a.b.c", ""},
      {"dir/", "dir/", "", "dir/"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripExtension(c.name), c.stripped) << c.name;
    EXPECT_EQ(FileNamePart(c.name), c.file) << c.name;
    EXPECT_EQ(DirectoryPart(c.name), c.directory) << c.name;
  }
}

TEST(FileNames, GermanCase) {
  // Umlauts change case; ß (\xE1) and é (\x82) are left alone.
  EXPECT_EQ(UpperCaseGerman("abz\x84\x94\x81\xE1\x82"), "ABZ\x8E\x99\x9A\xE1\x82");
  EXPECT_EQ(LowerCaseGerman("ABZ\x8E\x99\x9A\xE1"), "abz\x84\x94\x81\xE1");
}

TEST(FileNames, MasksMatchWithoutCase) {
  struct Case { const char* mask; const char* name; bool match; };
  // "*.*" also fits a name without a dot, as in DOS. A question mark takes exactly one character,
  // so "Brief12.txt" does not fit "BRIEF?.TXT".
  const Case cases[] = {{"*.TXT", "brief.txt", true},  {"*.TXT", "brief.txt.bak", false},
                        {"*.*", "README", true},        {"BRIEF?.TXT", "Brief1.txt", true},
                        {"BRIEF?.TXT", "Brief12.txt", false}, {"*.PRN", "epson.prn", true},
                        {"\x8E*", "\x84rger", true}};
  for (const Case& c : cases) EXPECT_EQ(MaskMatches(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

class FilesTest : public ::testing::Test {
 protected:
  // Creates a file under its exact system name.
  static void Touch(const std::string& path, const std::string& contents = "x") {
    std::ofstream(path, std::ios::binary) << contents;
  }
  // Stands before dir_, which is initialised from it.
  test_support::ScratchDirectory scratch_{"tavrin-files-"};
  const std::string dir_ = scratch_.path().string();
};

TEST_F(FilesTest, NamesResolveWithoutCaseAndNewFilesKeepTheTypedName) {
  std::filesystem::create_directory("Daten");
  Touch("Daten/kelmo.dat", "karten");
  std::string contents;
  // Neither the case nor the backslash matches the disk; the lookup finds the existing spelling
  // for directory and file.
  ASSERT_TRUE(ReadWholeFile("DATEN\\KELMO.DAT", contents));
  EXPECT_EQ(contents, "karten");
  EXPECT_TRUE(FileExists("daten/Kelmo.Dat"));
  EXPECT_EQ(SystemPath("DATEN/KELMO.DAT"), "Daten/kelmo.dat");
  // A DOS drive has no meaning here; what follows it is the path.
  EXPECT_EQ(SystemPath("C:DATEN\\KELMO.DAT"), "Daten/kelmo.dat");
  // Nothing follows the drive, which leaves the current directory.
  EXPECT_EQ(SystemPath("C:"), ".");
  EXPECT_EQ(FileSizeOf("DATEN/KELMO.DAT"), 6);
  EXPECT_FALSE(FileExists(""));
  // A directory does not count as a file.
  EXPECT_FALSE(FileExists("Daten"));
  // A missing file reports the size 0, just like an empty one.
  EXPECT_EQ(FileSizeOf("FEHLT.DAT"), 0);

  // The existing directory is found as "Daten", while the new file gets the name exactly as typed.
  ASSERT_TRUE(WriteWholeFile("DATEN/NEU.TXT", "n"));
  EXPECT_TRUE(std::filesystem::exists("Daten/NEU.TXT"));
  // A CP437 name reaches the disk as UTF-8 and comes back the same.
  ASSERT_TRUE(WriteWholeFile("Gr\x94\xE1" "e.txt", "g"));
  EXPECT_TRUE(std::filesystem::exists("Größe.txt"));
  EXPECT_TRUE(FileExists("GR\x99\xE1" "E.TXT"));

  DeleteIfExists("daten/neu.txt");
  EXPECT_FALSE(std::filesystem::exists("Daten/NEU.TXT"));
  EXPECT_TRUE(RenameFile("DATEN/KELMO.DAT", "Daten/KELMO.BAK"));
  EXPECT_TRUE(std::filesystem::exists("Daten/KELMO.BAK"));
}

TEST_F(FilesTest, FullPathKeepsTheCase) {
  EXPECT_EQ(FullPath("Brief.txt"), DisplayName(dir_) + "/Brief.txt");
  // Only a bare name gets the current directory in front; one with a directory part merely has its
  // separators turned.
  EXPECT_EQ(FullPath("a\\b.txt"), "a/b.txt");
  EXPECT_EQ(FullPath("/x/Y.TXT"), "/x/Y.TXT");
  EXPECT_EQ(CurrentDirectory(), DisplayName(dir_) + "/");
}

TEST_F(FilesTest, MakeBackup) {
  // Text and old backup differ in case on purpose: a backup made without the lookup would create
  // text.BAK beside TEXT.BAK.
  Touch("text.txt", "neu");
  Touch("TEXT.BAK", "alt");
  ASSERT_TRUE(MakeBackup("text.txt"));
  // The text is moved to the backup, not copied, so the caller has to write it anew.
  EXPECT_FALSE(std::filesystem::exists("text.txt"));
  std::string contents;
  ASSERT_TRUE(ReadWholeFile("TEXT.BAK", contents));
  EXPECT_EQ(contents, "neu");
  EXPECT_FALSE(std::filesystem::exists("text.BAK"));  // the old backup was replaced, not doubled

  // A backup is never backed up, and a missing file needs none.
  ASSERT_TRUE(MakeBackup("TEXT.BAK"));
  EXPECT_TRUE(std::filesystem::exists("TEXT.BAK"));
  ASSERT_TRUE(MakeBackup("text.bak"));
  EXPECT_TRUE(std::filesystem::exists("TEXT.BAK"));
  // With nothing to back up the result is still true, so saving a new file can go on.
  EXPECT_TRUE(MakeBackup("FEHLT.TXT"));
}

TEST_F(FilesTest, ListingShowsLongNamesDirectoriesAndMatchesMasks) {
  std::filesystem::create_directory("unter");
  Touch("Ein sehr langer Dateiname.txt");
  Touch("b.TXT");
  Touch("c.asc");
  Touch(".versteckt.txt");
  Touch("euro€.txt");
  auto entries = ListDirectory("", "*.TXT", true);
  std::vector<std::string> names;
  for (auto& e : entries) names.push_back(e.name + (e.directory ? "/" : ""));
  // Sorted without regard to case, with directories among the files. "unter" appears although the
  // mask does not fit it, while the hidden file and c.asc are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"../", "b.TXT", "Ein sehr langer Dateiname.txt", "euro?.txt", "unter/"}));
  // The shown name of a file with a character CP437 lacks still opens it.
  EXPECT_TRUE(FileExists("euro?.txt"));
  // The listing carries the real name along, since the shown "?" has lost the character.
  EXPECT_EQ(entries[3].systemName, "euro€.txt");
  // Without directories neither ".." nor "unter" is listed, so c.asc is the single entry.
  EXPECT_EQ(ListDirectory(DisplayName(dir_), "*.asc", false).size(), 1u);
  EXPECT_TRUE(ChangeDirectory("UNTER"));
  EXPECT_EQ(CurrentDirectory(), DisplayName(dir_) + "/unter/");
}

TEST(DiskSpace, IsReported) { EXPECT_GT(DiskFree(0), 0); }

}  // namespace
}  // namespace platform
