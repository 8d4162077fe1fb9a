// The section/key/value text format: tolerant parsing, atomic writing.

#include "panel/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace ord {

namespace {

// A crashed writer may leave a temporary name behind; so many tries find a free one.
constexpr int kTempNameTries = 100;
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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

bool IniFile::Load() {
  sections_.clear();
  sectionIndex_.clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return false;
  std::string text(kMaxFileBytes, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(in.gcount()));
  Parse(text);
  return true;
}

void IniFile::Parse(std::string_view text) {
  sections_.clear();
  sectionIndex_.clear();
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A header cut short ("[opti") opens no section: its keys are not trusted.
      const std::size_t close = line.find(']');
      current = close == std::string_view::npos ? nullptr
                                                 : &SectionNamed(Trim(line.substr(1, close - 1)));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    std::string lowered = Lower(key);
    if (current->EntryIndex.contains(lowered)) continue;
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

bool IniFile::Save() const { return WriteFileAtomically(path_, Text()); }

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view text) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    const std::filesystem::path temp = folder / (stem + "." + std::to_string(attempt) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
      ::unlink(temp.c_str());
      return false;
    }
    SyncFolder(folder);
    return true;
  }
  return false;
}

}  // namespace ord
