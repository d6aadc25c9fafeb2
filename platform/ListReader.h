// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a list of paths (--files-from), decoded as the bytes stream in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Takes a list piece by piece, so that a list of any length costs no more memory than its longest entry.
// A byte order mark decides the encoding: EF BB BF is UTF-8, FF FE is UTF-16LE (its units split at the
// separator's unit). Without one each entry is read by TextFromListEntry: on Windows UTF-8 where it is valid
// UTF-8 and the ANSI code page (CP932 on a Japanese system) where not; on POSIX the bytes as a name holds them.
// With the separator '\n' a CR before it belongs to the line end (lists written on Windows). Empty entries
// are passed over.
class ListDecoder {
public:
  // Gets each entry; false stops the decoding (Feed and Finish then return false).
  using EntrySink = std::function<bool(std::u16string)>;

  explicit ListDecoder(char separator) : m_separator(separator) {}

  bool Feed(std::string_view bytes, const EntrySink& sink);
  // The entry after the last separator, if any. A UTF-16 list cut within a unit loses that half unit.
  bool Finish(const EntrySink& sink);

private:
  enum class Form { Undecided, Plain, Utf8, Utf16 };

  bool Byte(char byte, const EntrySink& sink);
  bool Unit(char16_t unit, const EntrySink& sink);
  bool EndBytes(const EntrySink& sink);
  bool EndUnits(const EntrySink& sink);

  char m_separator;
  Form m_form = Form::Undecided;
  std::string m_head;      // the first bytes while it is not yet told whether they are a byte order mark
  std::string m_bytes;     // the entry so far (Plain, Utf8)
  std::u16string m_units;  // the entry so far (Utf16)
  int m_lowByte = -1;      // Utf16: the first byte of a unit not yet complete
};

// One entry of a list without a byte order mark, as text (see ListDecoder).
std::u16string TextFromListEntry(const std::string& bytes);

}  // namespace platform
