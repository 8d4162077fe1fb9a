// The section/key/value text format: tolerant parsing, atomic writing.

#include "panel/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <fstream>

namespace ord {

namespace {

// A crashed writer may leave a temporary name behind; so many tries find a free one.
constexpr int kTempNameTries = 100;
// Links to links are followed this far (the system's own limit is 40).
constexpr int kMostSymlinks = 40;
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The bytes of a UTF-16 text (after its byte-order mark) as UTF-8, by the C library's
// converter; nullopt when they are not UTF-16.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, const char* encoding) {
  iconv_t converter = ::iconv_open("UTF-8", encoding);
  if (converter == iconv_t(-1)) return std::nullopt;
  std::string out(bytes.size() * 2 + 4, '\0');  // a UTF-16 unit becomes at most 3 bytes
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* to = out.data();
  std::size_t toLeft = out.size();
  const std::size_t done = ::iconv(converter, &in, &inLeft, &to, &toLeft);
  ::iconv_close(converter);
  if (done == std::size_t(-1)) return std::nullopt;
  out.resize(out.size() - toLeft);
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

// The number of line ends in text: LF, CR LF and CR alone each end one line.
std::size_t LineEnds(std::string_view text) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++ends;
  }
  return ends;
}

// Writes all of text to fd; false on any error.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(std::size_t(n));
  }
  return true;
}

// Flushes the folder's entry of a renamed file; a folder that cannot be opened is
// left to the system.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool IniFile::Load(std::vector<std::string>* skipped) {
  sections_.clear();
  sectionIndex_.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) return false;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return false;
  // One byte more than the limit tells whether the file goes on beyond it.
  std::string bytes(kMaxFileBytes + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  if (in.bad()) return false;
  bytes.resize(std::size_t(in.gcount()));
  const bool cut = bytes.size() > kMaxFileBytes;
  if (cut) bytes.resize(kMaxFileBytes);

  std::string text;
  const bool littleEndian = bytes.starts_with(kUtf16LittleEndianMark);
  if (littleEndian || bytes.starts_with(kUtf16BigEndianMark)) {
    std::string_view units = std::string_view(bytes).substr(2);
    if (units.size() % 2 != 0) units.remove_suffix(1);  // a unit cut at the limit
    const auto utf8 = Utf16ToUtf8(units, littleEndian ? "UTF-16LE" : "UTF-16BE");
    if (!utf8) {
      if (skipped) skipped->push_back("the whole file: not readable as UTF-16");
      return true;
    }
    text = *utf8;
  } else {
    text = std::move(bytes);
  }
  if (cut) {
    // The line cut at the limit would give a value cut short: it is not used.
    const std::size_t lastEnd = text.find_last_of("\r\n");
    text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    if (skipped)
      skipped->push_back("everything after the first " + std::to_string(kMaxFileBytes) +
                         " bytes, from line " +
                         std::to_string(LineEnds(text) + 1) + " on");
  }
  Parse(text, skipped);
  return true;
}

void IniFile::Parse(std::string_view text, std::vector<std::string>* skipped) {
  sections_.clear();
  sectionIndex_.clear();
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  const auto skip = [skipped](int number, const std::string& why) {
    if (skipped) skipped->push_back("line " + std::to_string(number) + ": " + why);
  };
  Section* current = nullptr;
  for (int number = 1; !text.empty(); ++number) {
    // A line ends at LF, CR LF or CR alone.
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
        text[next] == '\n')
      ++next;
    text.remove_prefix(next);
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A header cut short ("[opti") opens no section: its keys are not trusted.
      const std::size_t close = line.find(']');
      current = close == std::string_view::npos ? nullptr
                                                 : &SectionNamed(Trim(line.substr(1, close - 1)));
      if (current == nullptr) skip(number, "a section header without ']'");
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      skip(number, "neither a section nor a key");
      continue;
    }
    if (current == nullptr) {
      skip(number, "a key outside a section");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) {
      skip(number, "a value without a key");
      continue;
    }
    std::string lowered = Lower(key);
    if (current->EntryIndex.contains(lowered)) {
      skip(number, "a repeated key (the first one counts)");
      continue;
    }
    current->EntryIndex.emplace(std::move(lowered), current->Entries.size());
    current->Entries.push_back({std::string(key), std::string(Trim(line.substr(eq + 1)))});
  }
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  const auto it = sectionIndex_.find(Lower(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::SectionNamed(std::string_view name) {
  std::string lowered = Lower(name);
  const auto it = sectionIndex_.find(lowered);
  if (it != sectionIndex_.end()) return sections_[it->second];
  sectionIndex_.emplace(std::move(lowered), sections_.size());
  sections_.push_back({std::string(name), {}, {}});
  return sections_.back();
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  const auto it = s->EntryIndex.find(Lower(key));
  if (it == s->EntryIndex.end()) return std::nullopt;
  return s->Entries[it->second].Value;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = SectionNamed(OneLine(section));
  const std::string name = OneLine(key);
  std::string lowered = Lower(name);
  const auto it = s.EntryIndex.find(lowered);
  if (it != s.EntryIndex.end()) {
    s.Entries[it->second].Value = OneLine(value);
    return;
  }
  s.EntryIndex.emplace(std::move(lowered), s.Entries.size());
  s.Entries.push_back({name, OneLine(value)});
}

std::string IniFile::Text() const {
  std::string out;
  for (const Section& s : sections_) {
    if (!out.empty()) out += '\n';
    out += '[' + s.Name + "]\n";
    for (const Entry& e : s.Entries) out += e.Key + '=' + e.Value + '\n';
  }
  return out;
}

bool IniFile::Save(std::error_code* error) const { return WriteFileAtomically(path_, Text(), error); }

std::filesystem::path ResolveSymlinks(const std::filesystem::path& path) {
  std::filesystem::path resolved = path;
  std::error_code error;
  for (int depth = 0; depth < kMostSymlinks; ++depth) {
    if (!std::filesystem::is_symlink(resolved, error)) break;
    const std::filesystem::path target = std::filesystem::read_symlink(resolved, error);
    if (error) break;
    resolved = target.is_absolute() ? target : resolved.parent_path() / target;
  }
  return resolved;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text,
                         std::error_code* error) {
  const auto fail = [error](int code) {
    if (error) *error = std::error_code(code, std::generic_category());
    return false;
  };
  if (error) error->clear();
  // A symlinked file is written where the link points, and the link stays.
  const std::filesystem::path file = ResolveSymlinks(target);
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  // An existing file keeps its permissions; a new one gets the usual ones (umask).
  struct stat existing {};
  const bool exists = ::stat(file.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  const mode_t createMode = exists ? S_IRUSR | S_IWUSR : 0666;
  const std::string stem = "." + file.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    const std::filesystem::path temp = folder / (stem + "." + std::to_string(attempt) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(errno);
    }
    int code = 0;
    if (exists) {
      // The owner stays where we may set it (as root, say); elsewhere it is ours.
      if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {}
      if (::fchmod(fd, existing.st_mode & 07777) != 0) code = errno;
    }
    if (code == 0 && !WriteAll(fd, text)) code = errno;
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temp.c_str(), file.c_str()) != 0) code = errno;
    if (code != 0) {
      ::unlink(temp.c_str());
      return fail(code);
    }
    SyncFolder(folder);
    return true;
  }
  return fail(EEXIST);
}

}  // namespace ord
