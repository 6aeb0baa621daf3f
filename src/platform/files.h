#pragma once
// Files under DOS-style names. Program text is CP437, file names too; both "\" and "/"
// separate directories and "/" is what is shown. A name that does not exist as typed is
// looked up case-insensitively in its directory, so KELMO.DAT finds kelmo.dat; a new file
// takes the name as typed. Conversion to UTF-8 happens only here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char PathSeparator = '/';

// The system (UTF-8) path for a CP437 name, resolved case-insensitively where the typed
// form does not exist. Relative names are relative to the current directory.
std::string SystemPath(std::string_view cp437Name);
// A system path or name shown to the user: CP437, "/" separators.
std::string DisplayName(std::string_view systemPath);

bool FileExists(std::string_view name);          // not empty and can be opened
std::string StripExtension(std::string_view name);
std::string FileNamePart(std::string_view path);
std::string DirectoryPart(std::string_view path);
// A name without a separator gets the current directory (with a trailing "/") in front;
// the case is kept on this case-sensitive system.
std::string FullPath(std::string_view name);
std::string UpperCaseGerman(std::string_view text);
std::string LowerCaseGerman(std::string_view text);
void DeleteIfExists(std::string_view name);
std::int64_t FileSizeOf(std::string_view name);  // 0 when missing
std::int64_t DiskFree(int drive);                 // bytes, 0 on error; drive 0 = current
// When the file exists and its name does not contain ".BAK": delete the .BAK of its stem
// and rename the file to it. Returns false when that fails.
bool MakeBackup(std::string_view name);

std::string CurrentDirectory();                   // CP437, with a trailing "/"
bool ChangeDirectory(std::string_view name);

struct DirectoryEntry {
  std::string name;        // CP437 as shown (characters outside CP437 as '?')
  std::string systemName;  // exact name on disk
  bool directory = false;
  std::int64_t size = 0;
};
// Entries of a directory whose names match the DOS mask (case-insensitive, * and ?);
// directories are listed whatever the mask when withDirectories is set.
std::vector<DirectoryEntry> ListDirectory(std::string_view directory, std::string_view mask,
                                          bool withDirectories);
bool MaskMatches(std::string_view mask, std::string_view name);

// Whole-file helpers on CP437 names.
bool ReadWholeFile(std::string_view name, std::string& contents);
bool WriteWholeFile(std::string_view name, std::string_view contents);
bool RenameFile(std::string_view from, std::string_view to);

}  // namespace platform
