/*
 * Maps CP437 names in DOS style to paths on a case-sensitive file system and does the file work on
 * them. Functions that touch the disk pass a name through SystemPath(), which resolves it
 * component by component, and names read from the disk come back through DisplayName(). Case
 * folding works on CP437 bytes, so names are converted before they are compared. Nothing is
 * cached: a name is looked up afresh in each call, and relative names depend on the process's
 * current directory, which ChangeDirectory() changes.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t LastSeparator(std::string_view path) {
  for (std::size_t i = path.size(); i-- > 0;)
    if (IsSeparator(path[i])) return i;
  return std::string_view::npos;
}

// lstat() does not follow links, so a dangling link counts as existing here; IsDirectory() follows
// them.
bool PathExists(const std::string& systemPath) {
  struct stat st;
  return lstat(systemPath.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& systemPath) {
  struct stat st;
  return stat(systemPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

// The entry of directory `base` (a system path; empty = current) whose name equals the
// CP437 `name` regardless of case; empty when there is none.
std::string FindCaseInsensitive(const std::string& base, std::string_view name) {
  DIR* dir = opendir(base.empty() ? "." : base.c_str());
  if (dir == nullptr) return {};
  std::string wanted = UpperCaseGerman(name);
  std::string found;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    // Characters outside CP437 become '?' on the way, so a name shown to the user with '?' can
    // still find its file.
    if (UpperCaseGerman(Utf8ToCp437(candidate, '?')) != wanted) continue;
    // Several spellings may exist: take the smallest, so the choice does not depend on
    // the order of the directory.
    if (found.empty() || candidate < found) found = candidate;
  }
  closedir(dir);
  return found;
}

// A DOS drive ("C:") has no meaning here; the path after it is used.
std::string_view WithoutDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    name.remove_prefix(2);
  return name;
}

// Expects CP437, not UTF-8: the UTF-8 bytes of Ä are 195 132, and 132 would be taken for ä.
// Letters other than a to z and the three umlauts stay as they are.
std::uint8_t UpperOf(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
  switch (c) {
    case 132: return 142;  // ä
    case 148: return 153;  // ö
    case 129: return 154;  // ü
    default: return c;
  }
}

std::uint8_t LowerOf(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 32);
  switch (c) {
    case 142: return 132;
    case 153: return 148;
    case 154: return 129;
    default: return c;
  }
}

// Remembers the last star and where its match ended; on a mismatch the star takes one more
// character and matching resumes behind it. With *AB against AAB, A fits the first A, B fails on
// the second, the star then takes the first A and AB fits the rest.
bool GlobMatch(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

// Walks the path from left to right and takes the spelling found on disk for parts that do not
// exist as typed. If data/kelmo.dat exists, DATA\KELMO.DAT gives data, then data/kelmo.dat. An
// exact match wins over other spellings, and a last part that is not found stays as typed, which
// is how a new file gets its name.
std::string SystemPath(std::string_view cp437Name) {
  std::string name = Cp437ToUtf8(WithoutDrive(cp437Name));
  for (char& c : name)
    if (c == '\\') c = '/';
  // A bare drive such as "C:" means the current directory; an empty name stays empty.
  if (name.empty()) return cp437Name.empty() ? name : std::string(".");

  std::string result = name[0] == '/' ? "/" : "";
  std::size_t pos = 0;
  bool resolving = true;
  // The <= lets the loop run once more after a trailing slash; the empty part found there puts the
  // slash back on, while doubled slashes inside the path collapse.
  while (pos <= name.size()) {
    std::size_t end = name.find('/', pos);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) {
      if (end == name.size() && !result.empty() && result.back() != '/') result += "/";
      if (end == name.size()) break;
      continue;
    }
    std::string typed = Join(result, part);
    if (resolving && part != "." && part != ".." && !PathExists(typed)) {
      std::string found = FindCaseInsensitive(result, Utf8ToCp437(part, '?'));
      if (!found.empty()) {
        typed = Join(result, found);
      } else {
        // Nothing below a missing component can exist: the rest stays as typed.
        resolving = false;
      }
    }
    result = typed;
    if (end == name.size()) break;
  }
  return result;
}

std::string DisplayName(std::string_view systemPath) { return Utf8ToCp437(systemPath, '?'); }

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  std::string path = SystemPath(name);
  // Opening tests read permission too, so a file that exists but cannot be read reports false;
  // fstat() then rules out directories.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  return ok;
}

std::string StripExtension(std::string_view name) {
  std::size_t dot = name.rfind('.');
  std::size_t separator = LastSeparator(name);
  if (dot == std::string_view::npos) return std::string(name);
  // A dot before the last separator belongs to a directory: "a.b/c" has no extension.
  if (separator != std::string_view::npos && dot < separator) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::string FileNamePart(std::string_view path) {
  std::size_t separator = LastSeparator(path);
  if (separator == std::string_view::npos) return std::string(path);
  return std::string(path.substr(separator + 1));
}

std::string DirectoryPart(std::string_view path) {
  std::size_t separator = LastSeparator(path);
  if (separator == std::string_view::npos) return {};
  return std::string(path.substr(0, separator + 1));
}

std::string FullPath(std::string_view name) {
  std::string result;
  if (LastSeparator(name) == std::string_view::npos)
    result = CurrentDirectory() + std::string(name);
  else
    result = std::string(name);
  for (char& c : result)
    if (c == '\\') c = PathSeparator;
  return result;
}

std::string UpperCaseGerman(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperOf(static_cast<std::uint8_t>(c)));
  return out;
}

std::string LowerCaseGerman(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(LowerOf(static_cast<std::uint8_t>(c)));
  return out;
}

void DeleteIfExists(std::string_view name) {
  if (name.empty()) return;
  std::string path = SystemPath(name);
  // The result of unlink() is ignored, so the caller cannot tell a missing file from one that
  // could not be deleted.
  if (!IsDirectory(path)) unlink(path.c_str());
}

std::int64_t FileSizeOf(std::string_view name) {
  if (name.empty()) return 0;
  struct stat st;
  if (stat(SystemPath(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t DiskFree(int) {
  // Drive letters do not exist here: every drive is the file system of the current directory.
  struct statvfs fs;
  if (statvfs(".", &fs) != 0) return 0;
  return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

// Moves the file away rather than copying it, so after a backup the name is free for new contents.
// True also means there was nothing to back up: an empty name, a missing file, a directory or a
// name holding .BAK.
bool MakeBackup(std::string_view name) {
  if (name.empty()) return true;
  std::string path = SystemPath(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
  if (UpperCaseGerman(name).find(".BAK") != std::string::npos) return true;
  std::string backup = StripExtension(name) + ".BAK";
  // SystemPath() finds an existing kelmo.bak for KELMO.BAK, so the old backup is replaced rather
  // than joined by a second spelling.
  std::string backupPath = SystemPath(backup);
  if (PathExists(backupPath) && unlink(backupPath.c_str()) != 0) return false;
  return rename(path.c_str(), backupPath.c_str()) == 0;
}

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too short, and it is doubled from 4096; other errors, or a buffer
    // already past 1 MiB, give "/".
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  std::string shown = DisplayName(buffer);
  if (shown.empty() || shown.back() != '/') shown += '/';
  return shown;
}

bool ChangeDirectory(std::string_view name) {
  if (name.empty()) return false;
  return chdir(SystemPath(name).c_str()) == 0;
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  // As in DOS, *.* also takes names without a dot, which GlobMatch() would refuse.
  if (mask.empty() || mask == "*.*" || mask == "*") return true;
  return GlobMatch(UpperCaseGerman(mask), UpperCaseGerman(name));
}

std::vector<DirectoryEntry> ListDirectory(std::string_view directory, std::string_view mask,
                                          bool withDirectories) {
  std::vector<DirectoryEntry> entries;
  std::string base = directory.empty() ? std::string(".") : SystemPath(directory);
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return entries;
  while (dirent* entry = readdir(dir)) {
    std::string systemName = entry->d_name;
    if (systemName == ".") continue;
    // Hidden files stay hidden, as DOS did with its hidden attribute.
    if (systemName[0] == '.' && systemName != "..") continue;
    std::string full = Join(base, systemName);
    struct stat st;
    if (stat(full.c_str(), &st) != 0) continue;
    DirectoryEntry e;
    e.systemName = systemName;
    e.name = DisplayName(systemName);
    e.directory = S_ISDIR(st.st_mode);
    e.size = e.directory ? 0 : static_cast<std::int64_t>(st.st_size);
    if (e.directory) {
      if (!withDirectories) continue;
      // The root has no parent to go to, so ".." is left out there; realpath() also recognises the
      // root behind links or dots.
      if (systemName == ".." && IsDirectory(base) && [&] {
            char resolved[4096];
            return realpath(base.c_str(), resolved) != nullptr && std::string(resolved) == "/";
          }())
        continue;
    } else if (!MaskMatches(mask, e.name)) {
      continue;
    }
    entries.push_back(std::move(e));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    std::string ua = UpperCaseGerman(a.name), ub = UpperCaseGerman(b.name);
    // Names equal but for case are ordered by their exact spelling, so the result does not depend
    // on the order of readdir().
    return ua != ub ? ua < ub : a.systemName < b.systemName;
  });
  return entries;
}

bool ReadWholeFile(std::string_view name, std::string& contents) {
  contents.clear();
  if (name.empty()) return false;
  std::ifstream in(SystemPath(name), std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  // An empty file sets failbit on buffer, not on in, so it yields an empty string and true.
  buffer << in.rdbuf();
  if (in.bad()) return false;
  contents = buffer.str();
  return true;
}

bool WriteWholeFile(std::string_view name, std::string_view contents) {
  if (name.empty()) return false;
  std::ofstream out(SystemPath(name), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Closing flushes the stream, so a write error such as a full disk shows up in the fail() below.
  out.close();
  return !out.fail();
}

bool RenameFile(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  return std::rename(SystemPath(from).c_str(), SystemPath(to).c_str()) == 0;
}

}  // namespace platform
