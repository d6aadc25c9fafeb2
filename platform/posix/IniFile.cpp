// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file of one application as INI text: parsing, lookup, changes and writing back.
#include "platform/posix/IniFile.h"

#include "platform/TextEscape.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

IniFile IniFile::Parse(const std::string& bytes) {
  IniFile file;
  // A byte order mark, as some editors put it at the start, is no part of the first line.
  std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(start, end - start);
    start = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = Trimmed(raw);
    if (line.empty()) continue;

    Line kept;
    kept.kept = true;
    kept.raw = raw;
    std::vector<Line>& target = file.m_sections.empty() ? file.m_preamble : file.m_sections.back().lines;
    if (line[0] == ';' || line[0] == '#') {
      target.push_back(std::move(kept));
      continue;
    }
    if (line[0] == '[') {
      Section section;
      section.rawHeader = raw;
      std::optional<std::u16string> name;
      if (line.size() >= 2 && line.back() == ']') name = UnescapedText(line.substr(1, line.size() - 2));
      section.damaged = !name;
      if (name) section.name = *name;
      file.m_sections.push_back(std::move(section));
      continue;
    }
    const std::size_t equals = line.find('=');
    std::optional<std::u16string> key, value;
    if (equals != std::string::npos && !file.m_sections.empty() && !file.m_sections.back().damaged) {
      key = UnescapedText(Trimmed(line.substr(0, equals)));
      value = UnescapedText(Trimmed(line.substr(equals + 1)));
    }
    if (!key || !value) {
      target.push_back(std::move(kept));
      continue;
    }
    Line entry;
    entry.key = std::move(*key);
    entry.value = std::move(*value);
    target.push_back(std::move(entry));
  }
  return file;
}

std::string IniFile::Serialise() const {
  std::string out;
  // A kept line is written back as read. One that ends in CR gets CR LF, since reading takes one CR off a line.
  const auto keep = [&out](const std::string& raw) {
    out += raw + (!raw.empty() && raw.back() == '\r' ? "\r\n" : "\n");
  };
  for (const Line& line : m_preamble) keep(line.raw);
  for (const Section& section : m_sections) {
    if (!out.empty()) out += "\n";
    if (section.damaged) {
      keep(section.rawHeader);
    } else {
      out += "[" + EscapedText(section.name, true) + "]\n";
    }
    for (const Line& line : section.lines) {
      if (line.kept) {
        keep(line.raw);
      } else {
        out += EscapedText(line.key, true) + "=" + EscapedText(line.value, false) + "\n";
      }
    }
  }
  // Reading drops one byte order mark at the start: a kept line that begins with one must keep its own.
  if (out.rfind("\xEF\xBB\xBF", 0) == 0) out.insert(0, "\xEF\xBB\xBF");
  return out;
}

std::optional<std::u16string> IniFile::Get(const std::u16string& section, const std::u16string& key) const {
  std::optional<std::u16string> found;
  for (const Section& candidate : m_sections) {
    if (candidate.damaged || candidate.name != section) continue;
    for (const Line& line : candidate.lines) {
      if (!line.kept && line.key == key) found = line.value;
    }
  }
  return found;
}

IniFile::Section* IniFile::LastSection(const std::u16string& name) {
  for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
    if (!it->damaged && it->name == name) return &*it;
  }
  return nullptr;
}

void IniFile::Set(const std::u16string& section, const std::u16string& key, const std::u16string& value) {
  // The occurrence that Get reads is the one changed: the last one in the file.
  for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
    if (it->damaged || it->name != section) continue;
    for (auto line = it->lines.rbegin(); line != it->lines.rend(); ++line) {
      if (!line->kept && line->key == key) {
        line->value = value;
        return;
      }
    }
  }
  Section* target = LastSection(section);
  if (!target) {
    m_sections.push_back(Section{});
    target = &m_sections.back();
    target->name = section;
  }
  Line line;
  line.key = key;
  line.value = value;
  target->lines.push_back(std::move(line));
}

void IniFile::RemoveSection(const std::u16string& section) {
  std::erase_if(m_sections, [&](const Section& s) { return !s.damaged && s.name == section; });
}

void IniFile::Clear() {
  m_preamble.clear();
  m_sections.clear();
}

bool IniFile::Empty() const { return m_preamble.empty() && m_sections.empty(); }

}  // namespace platform
