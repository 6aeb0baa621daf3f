#pragma once
// The file selection box: sub-directories and the files matching a mask in a framed
// window (two layouts, switched with TAB), a highlight bar, quick search by typing the
// first letters, changing into directories, and, when allowed, the drive change with
// Ctrl+letter. This system has one tree: drive C: is "/", A: and B: are never ready.
//
// Names longer than the 12 characters of a DOS name are shown shortened with "~" and
// returned in full.

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

inline constexpr int MaxFileEntries = 3000;
inline constexpr int FileEntryWidth = 14;
inline constexpr int QuickSearchLength = 12;

struct FileBoxState {
  bool tallLayout = false;        // kept for the whole run; TAB switches
  bool allowDriveChange = false;
  std::string startDirectory;     // recorded once at start-up
};

FileBoxState& FileBoxes();
void ResetFileBoxState();

// The one-character string of character 27: nothing was chosen.
const std::string& EscMarker();
inline bool IsEscMarker(std::string_view name) { return name == "\x1B"; }

// The chosen file name without a path, or EscMarker. The current directory stays where
// the user went.
std::string FileBox(std::string_view mask);

bool& AllowDriveChange();
std::string& StartDirectory();
void RecordStartDirectory();
void ReturnToStartDirectory();
// The highest drive whose current directory can be read: C: here.
std::uint8_t LastDrive();

// How a name is shown in the 12 characters of an entry.
std::string ShortFileName(std::string_view name);
// The title path: shortened to fit a frame from left to right.
std::string FileBoxTitlePath(std::string_view directory, int left, int right);

}  // namespace ui
