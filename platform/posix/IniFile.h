// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file of one application: UTF-8 INI text parsed and written back, with escapes for any value.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The file is "[section]" header lines and "key=value" lines, in UTF-8, each line ended by LF (CR LF is read
// too). Lines that start with ';' or '#' are comments; blank lines are ignored. Around the key and the value,
// blanks and tabs are ignored, so hand-written "key = value" reads as "key" and "value".
//
// Escapes, written where needed and read in sections, keys and values:
//   \\  a backslash            \n  line feed (LF)       \r  carriage return (CR)     \t  tab
//   \s  a blank (written only for a blank at the start or the end of a text, where it would be ignored)
//   \uXXXX  the UTF-16 code unit XXXX (four hex digits), written for the other control characters (U+0000 to
//           U+001F, U+007F), for surrogates that do not form a pair, and in keys and section names for the
//           characters = [ ] ; # that would change the line's meaning.
// So every text round-trips exactly, and the file stays valid UTF-8. A value may hold '=', ';' and '#' as they
// are: only the first '=' of a line separates, and comments are whole lines.
//
// A damaged line (no '=', a header without its ']', a bad escape, bytes that are not UTF-8, a key before any
// header) is not read, but kept as it is when the file is written back, and so are comments. The keys under a
// damaged header are kept but not read. Names compare exactly (letter case counts); of a key given twice, the
// last one counts.
class IniFile {
public:
  static IniFile Parse(const std::string& bytes);
  std::string Serialise() const;

  std::optional<std::u16string> Get(const std::u16string& section, const std::u16string& key) const;
  void Set(const std::u16string& section, const std::u16string& key, const std::u16string& value);
  void RemoveSection(const std::u16string& section);
  void Clear();
  // True when there is nothing to write: no section and no kept line.
  bool Empty() const;

private:
  struct Line {
    bool kept = false;  // a comment or a damaged line, written back verbatim
    std::string raw;
    std::u16string key;
    std::u16string value;
  };
  struct Section {
    bool damaged = false;  // its header could not be read: its lines are kept, not read
    std::string rawHeader;
    std::u16string name;
    std::vector<Line> lines;
  };

  Section* LastSection(const std::u16string& name);

  std::vector<Line> m_preamble;  // kept lines before the first header
  std::vector<Section> m_sections;
};

}  // namespace platform
