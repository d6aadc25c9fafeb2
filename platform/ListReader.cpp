// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a list of paths, decoded as the bytes stream in.
#include "platform/ListReader.h"

#include "platform/Text.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

}  // namespace

bool ListDecoder::Feed(std::string_view bytes, const EntrySink& sink) {
  std::size_t i = 0;
  while (m_form == Form::Undecided && i < bytes.size()) {
    m_head.push_back(bytes[i++]);
    const std::string_view head = m_head;
    if (head == kUtf8Mark) {
      m_form = Form::Utf8;
      m_head.clear();
    } else if (head == kUtf16Mark) {
      m_form = Form::Utf16;
      m_head.clear();
    } else if (!kUtf8Mark.starts_with(head) && !kUtf16Mark.starts_with(head)) {
      // No mark: the bytes read so far are the start of the first entry.
      m_form = Form::Plain;
      const std::string start = std::move(m_head);
      m_head.clear();
      for (const char byte : start) {
        if (!Byte(byte, sink)) return false;
      }
    }
  }
  for (; i < bytes.size(); ++i) {
    if (m_form == Form::Utf16) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (m_lowByte < 0) {
        m_lowByte = byte;
        continue;
      }
      const auto unit = static_cast<char16_t>(m_lowByte | (byte << 8));
      m_lowByte = -1;
      if (!Unit(unit, sink)) return false;
    } else if (!Byte(bytes[i], sink)) {
      return false;
    }
  }
  return true;
}

bool ListDecoder::Finish(const EntrySink& sink) {
  if (m_form == Form::Undecided) {
    // A list shorter than a mark, such as "a" or a lone EF: plain bytes.
    m_form = Form::Plain;
    const std::string start = std::move(m_head);
    m_head.clear();
    for (const char byte : start) {
      if (!Byte(byte, sink)) return false;
    }
  }
  return m_form == Form::Utf16 ? EndUnits(sink) : EndBytes(sink);
}

bool ListDecoder::Byte(char byte, const EntrySink& sink) {
  if (byte != m_separator) {
    m_bytes.push_back(byte);
    return true;
  }
  return EndBytes(sink);
}

bool ListDecoder::Unit(char16_t unit, const EntrySink& sink) {
  if (unit != static_cast<unsigned char>(m_separator)) {
    m_units.push_back(unit);
    return true;
  }
  return EndUnits(sink);
}

bool ListDecoder::EndBytes(const EntrySink& sink) {
  if (m_separator == '\n' && !m_bytes.empty() && m_bytes.back() == '\r') m_bytes.pop_back();
  if (m_bytes.empty()) return true;
  // With a UTF-8 mark the entry is UTF-8 on every system; POSIX names are such bytes already.
  std::u16string text = m_form == Form::Utf8 ? TextFromUtf8(m_bytes) : TextFromListEntry(m_bytes);
  m_bytes.clear();
  return sink(std::move(text));
}

bool ListDecoder::EndUnits(const EntrySink& sink) {
  if (m_separator == '\n' && !m_units.empty() && m_units.back() == u'\r') m_units.pop_back();
  if (m_units.empty()) return true;
  std::u16string text = std::move(m_units);
  m_units.clear();
  return sink(std::move(text));
}

}  // namespace platform
