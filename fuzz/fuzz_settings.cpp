// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the settings file reader: any bytes as a file, then any changes, written back and read again.
#include "fuzz/FuzzCheck.h"
#include "platform/Utf8.h"
#include "platform/posix/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::IniFile;

// Strict UTF-8: shortest forms, no encoded surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = bytes[i];
    std::size_t extra;
    std::uint32_t value;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      value = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char next = bytes[i + k];
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    if ((extra == 2 && value < 0x800) || (extra == 3 && (value < 0x10000 || value > 0x10FFFF))) return false;
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    i += extra + 1;
  }
  return true;
}

// The names a hand-written file spells plainly: section headers and keys without escapes, as they read.
std::vector<std::pair<std::u16string, std::u16string>> PlainNames(const std::string& bytes) {
  auto trimmed = [](std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    return text.substr(start);
  };
  std::vector<std::pair<std::u16string, std::u16string>> found;
  std::u16string section;
  std::size_t start = 0;
  while (start <= bytes.size() && found.size() < 64) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = trimmed(bytes.substr(start, end - start));
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = platform::DecodeUtf8(line.substr(1, line.size() - 2));
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      found.emplace_back(section, platform::DecodeUtf8(trimmed(line.substr(0, equals))));
    }
  }
  return found;
}

// Reads a text of the change list: a length, then units; a byte below F0 is that unit (Latin-1 and the
// controls, common in real names), F0 and above take the next two bytes as any UTF-16 unit.
class Reader {
public:
  Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_pos >= m_size; }
  std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  std::u16string Text() {
    const std::size_t length = Byte() % 24;
    std::u16string text;
    for (std::size_t i = 0; i < length && !AtEnd(); ++i) {
      const std::uint8_t b = Byte();
      if (b < 0xF0) {
        text += static_cast<char16_t>(b);
      } else {
        const std::uint8_t low = Byte();
        text += static_cast<char16_t>(low | (Byte() << 8));
      }
    }
    return text;
  }

private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

using Key = std::pair<std::u16string, std::u16string>;
using Model = std::map<Key, std::optional<std::u16string>>;

std::string Show(const std::optional<std::u16string>& value) {
  return value ? "\"" + fuzz::Visible(*value) + "\"" : std::string("(absent)");
}

void CheckModel(const IniFile& file, const Model& model, const std::string& stage, const std::string& text) {
  for (const auto& [key, value] : model) {
    const std::optional<std::u16string> read = file.Get(key.first, key.second);
    FUZZ_CHECK(read == value, stage + ": [" + fuzz::Visible(key.first) + "] " + fuzz::Visible(key.second) +
                                  "\n  written " + Show(value) + "\n  read " + Show(read) + "\n  file:\n" +
                                  fuzz::Visible(text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file runs up to the first FF FF (bytes no UTF-8 text holds); the changes follow it.
  std::size_t split = 0;
  while (split + 1 < size && !(data[split] == 0xFF && data[split + 1] == 0xFF)) ++split;
  if (split + 1 >= size) split = size;
  const std::string bytes(reinterpret_cast<const char*>(data), split);

  // The codec under the reader loses nothing, whatever the bytes.
  FUZZ_CHECK(platform::EncodeUtf8(platform::DecodeUtf8(bytes)) == bytes, fuzz::Visible(bytes));

  // Parse, write, parse: the same data, and writing it again gives the same bytes.
  IniFile file = IniFile::Parse(bytes);
  const std::string first = file.Serialise();
  const IniFile again = IniFile::Parse(first);
  const std::string second = again.Serialise();
  FUZZ_CHECK(first == second, "input:\n" + fuzz::Visible(bytes) + "\nwritten:\n" + fuzz::Visible(first) +
                                  "\nwritten again:\n" + fuzz::Visible(second));
  if (IsUtf8(bytes)) FUZZ_CHECK(IsUtf8(first), fuzz::Visible(first));
  for (const auto& [section, key] : PlainNames(bytes)) {
    FUZZ_CHECK(file.Get(section, key) == again.Get(section, key),
               "[" + fuzz::Visible(section) + "] " + fuzz::Visible(key) + "\n  read " + Show(file.Get(section, key)) +
                   "\n  read after writing " + Show(again.Get(section, key)) + "\ninput:\n" + fuzz::Visible(bytes) +
                   "\nwritten:\n" + fuzz::Visible(first));
  }
  FUZZ_CHECK(file.Empty() == (first.empty()), fuzz::Visible(first));

  // Changes with any text for section, key and value; every value written reads back exactly.
  Model model;
  if (split + 2 <= size) {
    Reader changes(data + split + 2, size - split - 2);
    while (!changes.AtEnd()) {
      switch (changes.Byte() % 8) {
        case 0:
          if (!model.empty()) {
            const std::u16string section = model.begin()->first.first;
            file.RemoveSection(section);
            for (auto& [key, value] : model) {
              if (key.first == section) value.reset();
            }
            break;
          }
          [[fallthrough]];
        case 1: {
          const std::u16string section = changes.Text();
          file.RemoveSection(section);
          for (auto& [key, value] : model) {
            if (key.first == section) value.reset();
          }
          break;
        }
        case 2:
          if (changes.Byte() % 4 == 0) {
            file.Clear();
            for (auto& entry : model) entry.second.reset();
          }
          break;
        case 3:
          if (!model.empty()) {
            // A new value for a key already written.
            auto it = model.begin();
            std::advance(it, changes.Byte() % model.size());
            const std::u16string value = changes.Text();
            file.Set(it->first.first, it->first.second, value);
            it->second = value;
            break;
          }
          [[fallthrough]];
        default: {
          const std::u16string section = changes.Text();
          const std::u16string key = changes.Text();
          const std::u16string value = changes.Text();
          file.Set(section, key, value);
          model[{section, key}] = value;
          break;
        }
      }
    }
  }
  CheckModel(file, model, "after the changes", "");
  const std::string written = file.Serialise();
  const IniFile reread = IniFile::Parse(written);
  CheckModel(reread, model, "read back", written);
  FUZZ_CHECK(reread.Serialise() == written,
             "written:\n" + fuzz::Visible(written) + "\nwritten again:\n" + fuzz::Visible(reread.Serialise()));
  if (IsUtf8(bytes)) FUZZ_CHECK(IsUtf8(written), fuzz::Visible(written));
  return 0;
}
