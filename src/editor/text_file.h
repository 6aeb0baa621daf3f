#pragma once
// Text files on disk and the commands that move the text between them and the line store.
//
// ".TXT", the program's own format: one text line per file line, without trailing blanks,
// each followed by CR LF; code page 437 bytes unchanged; the paragraph mark is the byte
// 255 at the end of a paragraph's last line. Reading stops at the end of the file or at a
// Ctrl-Z byte; a lone LF or CR also ends a line, so files from elsewhere load too; a file
// line longer than 140 characters keeps its first 140.
//
// ".ASC", for desktop publishing (written only): leading blanks removed, with justify mode
// on runs of blanks become one, trailing blanks removed; a line holding the paragraph mark
// is written with CR LF, every other line with one blank and no line end. So a paragraph
// is one file line ending with 255 CR LF.

#include <cstddef>
#include <string>
#include <string_view>

namespace editor {

struct TextFilesState {
  std::string LoadMask;       // the last name or mask of "Text laden", at most 60
  std::string BlockFileName;  // the last name of "Block laden", at most 60
};

TextFilesState& TextFiles();
void ResetTextFiles();

// Reads a text file's bytes line by line.
class TextReader {
 public:
  explicit TextReader(std::string bytes) : bytes_(std::move(bytes)) {}
  // At the end of the bytes or at a Ctrl-Z.
  bool AtEnd() const;
  // The next line, at most 140 characters (the rest of a longer line is skipped).
  std::string ReadLine();

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// The bytes of one line (given with or without padding) in either format.
std::string TextFileLine(std::string_view line);
std::string DtpFileLine(std::string_view line, bool justify);
// The bytes of lines first..last of the text.
std::string EncodeText(int first, int last, bool textFormat, bool justify);

// Shows the file-box hint and, when the name holds "*" or "?", lets the file box choose;
// the result is the name, the chosen file, or EscMarker.
std::string ChooseFileFor(std::string_view name);
// The file-name part of a name (behind the last separator).
std::string NamePart(std::string_view name);
// A typed name without the blanks around it: the one-line field leaves the blanks in
// front of text typed behind its start, and no file name begins or ends with one.
std::string TrimName(std::string_view name);

// The name with the current directory in front when it has none (the case is kept).
std::string FullPathName(std::string_view name);

// With ask the name is asked for (F3, "Laden"); without, CurrentFileName is loaded.
void LoadText(bool ask);
// Writes lines first..last; true when the file was written.
bool SaveText(bool ask, int first, int last, bool textFormat);
// The question before a changed text is dropped. Ja saves as F2 does. Returns false when
// the command should not go on: the answer was Zurück (or ESC), or Ja did not save.
bool WarnIfModified();
void NewText();
void StartTextModule();

// The commands as the key map and the main menu call them.
void SaveCommand();          // F2
void LoadCommand();          // F3, "Laden"
void SaveAsCommand();        // "Speichern (F2)"
void SaveDtpCommand();       // "dTp speichern"
void LoadDtpCommand();       // "dtP laden"

}  // namespace editor
