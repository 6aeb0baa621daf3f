#pragma once
// The help viewer: one topic of the help file (see ui/help_file.h) in a framed window of
// eleven lines, scrolled with the cursor and page keys or the mouse.

#include <memory>
#include <string>
#include <string_view>

#include "ui/message_box.h"

namespace ui {

inline constexpr int MaxHelpLines = 99;
inline constexpr int HelpVisibleLines = 11;

struct HelpViewerState {
  // Set by the caller before every call; relative to the current directory. When it is not
  // there, the program's data directory is tried (see FindHelpFile).
  std::string fileName = "TAVRIN.HLP";
  int foreground = 15, background = 1;
  bool shadow = true;
  std::unique_ptr<MessageBox> messages;   // errors and the help on help
};

HelpViewerState& HelpViewer();
void ResetHelpViewerState();

void SetHelpFileName(std::string_view name);
void SetHelpColours(int foreground, int background);
void SetHelpShadow(bool on);
// The viewer's own message box, in the help colours.
MessageBox& HelpMessageBox();

// Where the help file is read from: the name as given when it exists; for a name without a
// directory also the data directory of the build and "data" beside the executable. Empty
// when none exists.
std::string FindHelpFile(std::string_view name);

// Shows the topic of group and item (0 to 99; larger numbers never match).
void ShowHelpTopic(int group, int item);

}  // namespace ui
