/*
 * Finds the help file, reads one topic from it into memory and lets the user scroll through that
 * topic in a modal window. ShowHelpTopic drives the whole path: it builds the topic key, locates
 * the file, reserves heap, lets ReadTopic fill a Topic through RecordReader, and hands that Topic
 * to a TopicWindow, whose Run loop returns when the user closes it. File name, colours, shadow and
 * message box sit in one shared HelpViewerState, so callers set them before the call. Failures end
 * in a message to the user, not in a return value.
 */
#include "ui/help_viewer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/heap.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/help_file.h"
#include "ui/pointer_wait.h"
#include "ui/text_box.h"

namespace ui {

namespace keys = platform::keys;

namespace {

// Room for the largest topic, 99 records of 51 bytes. ShowHelpTopic takes and gives back this
// fixed amount whatever the real length of the topic.
constexpr std::int64_t LineSlotBytes = MaxHelpLines * help::RecordSize;  // 5049
constexpr int WindowWidth = 50;
// Both the wait that confirms a click on F1 and the pause between two steps while a scroll mark is
// held.
constexpr int ClickMs = 75;

// Cuts the program name off the executable's path: /opt/app/prog gives /opt/app/data. readlink
// writes no terminating zero, so the string is built from the returned length. An empty result
// means the path could not be read.
std::string ExecutableDataDirectory() {
  std::array<char, 4096> buffer{};
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  std::string path(buffer.data(), static_cast<std::size_t>(length));
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash) + "/data";
}

void ShowHelpOnHelp() {
  MessageBox& box = HelpMessageBox();
  int n = 0;
  SetBoxLine(box, n++, "Hilfe zur Hilfe");
  SetBoxLine(box, n++, std::string(40, '\xC4'));
  SetBoxLine(box, n++, "\x18......: Hilfetext nach oben rollen     ");
  SetBoxLine(box, n++, "\x19......: Hilfetext nach unten rollen    ");
  SetBoxLine(box, n++, "Bild\x18..: Eine Seite nach oben bl\x84ttern  ");
  SetBoxLine(box, n++, "Bild\x19..: Eine Seite nach unten bl\x84ttern ");
  SetBoxLine(box, n++, "Pos1...: An den Anfang springen         ");
  SetBoxLine(box, n++, "Ende...: An das Ende springen           ");
  SetBoxLine(box, n++, "\x11\xD9, ESC: Anzeige des Hilfetextes beenden");
  ShowMessage("", box);
}

// What ReadTopic hands to TopicWindow; the minimum line count lets a short topic fill the window
// without special cases.
struct Topic {
  std::string title;
  std::vector<std::string> lines;   // at least 11
};

enum class Lookup { Found, NoTopic };

// The help file read record by record; a cut-off last record does not count.
class RecordReader {
 public:
  explicit RecordReader(const std::string& path) : in_(platform::SystemPath(path), std::ios::binary) {}
  bool Open() const { return static_cast<bool>(in_); }
  bool Next(help::Record& record) {
    in_.read(reinterpret_cast<char*>(record.data()), help::RecordSize);
    return in_.gcount() == help::RecordSize;
  }

 private:
  std::ifstream in_;
};

// Reads the topic of key; untrusted length bytes are clamped by RecordText.
Lookup ReadTopic(RecordReader& file, const std::string& key, bool firstTopic, Topic& topic) {
  help::Record record;
  bool have = file.Next(record);
  // The first topic has no key search: the record just read is already its first text record. For
  // other topics the key is compared with the record as stored, before Scramble, and only over the
  // first five characters. A key of any other length matches nothing.
  if (!firstTopic) {
    bool found = false;
    for (; have; have = file.Next(record)) {
      std::string text = help::RecordText(record);
      if (key.size() == 5 && text.size() >= 5 && text.compare(0, 5, key) == 0) {
        found = true;
        break;
      }
    }
    // A key record that is the last record of the file has no text either.
    if (!found || !file.Next(record)) return Lookup::NoTopic;
    have = true;
  }
  // Text ends at the next key record, at the end of the file or after 99 lines. A title record
  // sets the title and uses up no line.
  for (; have && topic.lines.size() < static_cast<std::size_t>(MaxHelpLines); have = file.Next(record)) {
    help::Scramble(record);
    std::string text = help::RecordText(record);
    if (help::IsKeyRecord(text)) break;
    if (help::IsTitleRecord(text)) {
      topic.title = text.substr(1);
      if (!topic.title.empty() && static_cast<std::uint8_t>(topic.title.back()) == 255) topic.title.pop_back();
      continue;
    }
    topic.lines.push_back(text);
  }
  // Every topic leaves here with at least eleven lines: one of 3 lines gets 8 blank ones. A topic
  // without any text therefore counts as Found and shows an empty window.
  for (std::size_t i = 0; i < 10 && i < topic.lines.size(); ++i)
    if (topic.lines[i].empty()) topic.lines[i] = " ";
  if (topic.lines.size() < static_cast<std::size_t>(HelpVisibleLines)) topic.lines.resize(HelpVisibleLines, " ");
  return Lookup::Found;
}

// Scrolls a Topic it owns. top_ is the 1-based number of the first visible line and stays between
// 1 and Count() - 10, because each change to it is bounded by MoreBelow or by 1.
class TopicWindow {
 public:
  explicit TopicWindow(Topic topic) : topic_(std::move(topic)) {}
  void Run();

 private:
  int Count() const { return static_cast<int>(topic_.lines.size()); }
  bool MoreBelow() const { return top_ + HelpVisibleLines - 1 < Count(); }
  void Draw() const;
  void StepDown() { if (MoreBelow()) ++top_; }
  void StepUp() { if (top_ > 1) --top_; }

  Topic topic_;
  TextBox box_;
  int top_ = 1;
};

void TopicWindow::Draw() const {
  std::uint8_t attr = box_.Attr();
  for (int i = 0; i < HelpVisibleLines; ++i) {
    int line = top_ + i;
    std::string text = line <= Count() ? topic_.lines[static_cast<std::size_t>(line - 1)] : std::string();
    // Padding to the full width wipes the rest of a longer line that stood in this row before
    // scrolling.
    platform::WriteAt(box_.x1 + 1, box_.y1 + 1 + i, attr, platform::PadRight(text, WindowWidth));
  }
  // The mark fills three cells from here, with the arrow in the middle at x2 - 2. When there is
  // nothing to scroll to, plain frame characters replace it.
  int markColumn = box_.x2 - 3;
  platform::WriteAt(markColumn, box_.y1, attr, top_ > 1 ? "\xB4\x18\xC3" : "\xC4\xC4\xC4");
  platform::WriteAt(markColumn, box_.y2, attr, MoreBelow() ? "\xB4\x19\xC3" : "\xC4\xC4\xC4");
  // The literal is split because F and 1 are hex digits and would otherwise become part of the
  // \xB4 escape. The letters land on x1 + 2 and x1 + 3, the columns Run tests for a click.
  platform::WriteAt(box_.x1 + 1, box_.y2, attr, "\xB4" "F1\xC3");
}

void TopicWindow::Run() {
  const HelpViewerState& v = HelpViewer();
  box_.foreground = v.foreground;
  box_.background = v.background;
  box_.shadow = v.shadow;
  box_.frame = 1;
  box_.centre = false;
  box_.title = topic_.title.empty() ? std::string() : "M/ " + topic_.title + " ";
  // 49 blanks and the byte 0xFF make a line of 50 characters, the width that Draw writes. The rows
  // set here are only placeholders; Draw writes over all eleven.
  SetBoxLine(box_, 0, std::string(WindowWidth - 1, ' ') + "\xFF");
  for (int i = 1; i < HelpVisibleLines; ++i) SetBoxLine(box_, i, ";");
  box_.Show();

  bool done = false;
  while (!done) {
    Draw();
    std::uint8_t key = 0;
    PointerPress press;
    if (!WaitKeyOrPress(key, press, true)) {
      // The F1 and scroll marks have to be tested before the last branch, since that one closes
      // the viewer on any press left over.
      bool top = press.row == box_.y1, bottom = press.row == box_.y2;
      bool markColumns = press.column == box_.x2 - 2 || press.column == box_.x2 - 1;
      if (bottom && (press.column == box_.x1 + 2 || press.column == box_.x1 + 3)) {
        if (ButtonsReleasedAfter(ClickMs)) ShowHelpOnHelp();
      } else if (top && press.column == box_.x1 + 2) {
        done = true;
      } else if ((top || bottom) && markColumns) {
        // The marks scroll for as long as the button is held.
        do {
          // The step comes before the test of the button, so even a short click scrolls by one
          // line.
          if (top) StepUp(); else StepDown();
          Draw();
        } while (!ButtonsReleasedAfter(ClickMs));
      } else {
        // Any other press is the mouse button that closes the viewer.
        done = true;
      }
      continue;
    }
    switch (key) {
      case keys::Down:
      case keys::MouseDown: StepDown(); break;
      case keys::Up:
      case keys::MouseUp: StepUp(); break;
      // A page is eleven single steps, each with its own bound, so paging stops at the edge: with
      // 30 lines, PgDn from 15 ends at 20.
      case keys::PgDn: for (int i = 0; i < HelpVisibleLines; ++i) StepDown(); break;
      case keys::PgUp: for (int i = 0; i < HelpVisibleLines; ++i) StepUp(); break;
      case keys::Home: top_ = 1; break;
      case keys::End: while (MoreBelow()) ++top_; break;
      case keys::F1: ShowHelpOnHelp(); break;
      case keys::Enter:
      case keys::Escape:
      case keys::MouseLeftButton:
      case keys::MouseRightButton:
      case keys::F10: done = true; break;
      default: break;
    }
  }
  platform::HidePointer();
  box_.Close();
}

}  // namespace

HelpViewerState& HelpViewer() {
  static HelpViewerState state;
  return state;
}

// This also destroys the message box, so a reference obtained earlier from HelpMessageBox is no
// longer valid afterwards.
void ResetHelpViewerState() { HelpViewer() = HelpViewerState{}; }

// Names longer than 79 characters are cut.
void SetHelpFileName(std::string_view name) { HelpViewer().fileName = std::string(name.substr(0, 79)); }

void SetHelpColours(int foreground, int background) {
  HelpViewer().foreground = foreground;
  HelpViewer().background = background;
}

void SetHelpShadow(bool on) { HelpViewer().shadow = on; }

// The box is created on first use, but colours and shadow are copied on every call, so later
// changes to the settings reach it.
MessageBox& HelpMessageBox() {
  HelpViewerState& v = HelpViewer();
  if (!v.messages) v.messages = std::make_unique<MessageBox>();
  v.messages->foreground = v.foreground;
  v.messages->background = v.background;
  v.messages->shadow = v.shadow;
  return *v.messages;
}

std::string FindHelpFile(std::string_view name) {
  if (platform::FileExists(name)) return std::string(name);
  // Only a bare name is searched for elsewhere; a name with a directory part is tried exactly as
  // given.
  if (name.empty() || !platform::DirectoryPart(name).empty()) return {};
  std::vector<std::string> directories;
#ifdef TAVRIN_DATA_DIR
  directories.push_back(platform::DisplayName(TAVRIN_DATA_DIR));
#endif
  std::string beside = ExecutableDataDirectory();
  if (!beside.empty()) directories.push_back(platform::DisplayName(beside));
  // The first hit wins, so the data directory of the build, when defined, comes before the one
  // beside the executable.
  for (const std::string& directory : directories) {
    std::string candidate = directory + "/" + std::string(name);
    if (platform::FileExists(candidate)) return candidate;
  }
  return {};
}

void ShowHelpTopic(int group, int item) {
  std::string key = help::TopicKey(group, item);
  std::string path = FindHelpFile(HelpViewer().fileName);
  if (path.empty()) {
    ShowMessage("Hilfedatei kann nicht gefunden werden!", HelpMessageBox());
    return;
  }
  // From here on every way out has to give the same amount back; a failed take returns without
  // giving.
  if (!platform::Heap().take(LineSlotBytes)) {
    ShowMessage("Nicht genug freier Speicher!", HelpMessageBox());
    return;
  }
  RecordReader file(path);
  Topic topic;
  // Group 0, item 0 means the text at the start of the file, which is read without a key. A file
  // that cannot be opened and a topic that is missing give the same message.
  if (!file.Open() || ReadTopic(file, key, group == 0 && item == 0, topic) != Lookup::Found) {
    ShowMessage("Es ist kein Hilfetext definiert!", HelpMessageBox());
    platform::Heap().give(LineSlotBytes);
    return;
  }
  TopicWindow window(std::move(topic));
  window.Run();
  platform::Heap().give(LineSlotBytes);
}

}  // namespace ui
