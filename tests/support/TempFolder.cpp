// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder of real files for tests.
#include "tests/support/TempFolder.h"

#include "platform/Text.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

// Makes a uniquely named folder under the system's temporary directory, lets tests fill it and
// read it back, and removes it with the object. Names cross between the program's UTF-16 text and
// native paths in TextOf and NativeOf, with separate branches for Windows and other systems. Names
// and Contents look at the disk afresh on each call, so results taken before and after a run can
// be compared.
TempFolder::TempFolder() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("morvane2-test-" + std::to_string(random()));
    std::error_code error;
    // False also when the folder already exists, so an existing one is never taken over, and later
    // deleted, by this object; the next attempt draws another number.
    if (fs::create_directory(candidate, error)) {
      m_path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code error;
  // A test may leave read-only folders behind; give the write bit back before removing.
  for (auto it = fs::recursive_directory_iterator(m_path, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    // The walk enters a folder only at the following increment, so the rights added here also let
    // it into one that was closed to reading.
    if (it->is_directory(error)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  // The walk yields what is inside m_path but not m_path itself, which needs the same treatment
  // before its entries can be removed.
  fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(m_path, error);
}

std::u16string TempFolder::Text() const {
#ifdef _WIN32
  const auto w = m_path.wstring();
  // wchar_t is a 16-bit UTF-16 unit on Windows, so copying unit by unit loses nothing.
  return std::u16string(w.begin(), w.end());
#else
  return platform::TextFromNative(m_path.string());
#endif
}

std::u16string TempFolder::TextOf(const std::u16string& name) const {
#ifdef _WIN32
  // Tests name subfolders with "/" ("A/new"); the program shows Windows paths with backslashes only.
  std::u16string native = name;
  std::replace(native.begin(), native.end(), u'/', u'\\');
  return Text() + u"\\" + native;
#else
  return Text() + u"/" + name;
#endif
}

fs::path TempFolder::NativeOf(const std::u16string& name) const {
#ifdef _WIN32
  return m_path / fs::path(std::wstring(name.begin(), name.end()));
#else
  return m_path / platform::NativeFromText(name);
#endif
}

void TempFolder::Write(const std::u16string& name, const std::string& content) {
  std::ofstream out(NativeOf(name), std::ios::binary);
  out << content;
  // A failed open leaves the stream in a failed state too, so this one test also catches a missing
  // parent folder.
  if (!out) throw std::runtime_error("cannot write a test file");
}

// Makes one level only: for "A/new", "A" must exist already. A folder that is already there is no
// error.
void TempFolder::MakeFolder(const std::u16string& name) { fs::create_directory(NativeOf(name)); }

std::vector<std::u16string> TempFolder::Names() const {
  std::vector<std::u16string> names;
  for (const auto& entry : fs::directory_iterator(m_path)) {
#ifdef _WIN32
    auto w = entry.path().filename().wstring();
    names.emplace_back(w.begin(), w.end());
#else
    names.push_back(platform::TextFromNative(entry.path().filename().string()));
#endif
  }
  // Directory order is unspecified, so sorting makes lists comparable; it goes by UTF-16 unit,
  // which puts "B" before "a".
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::u16string, std::string> TempFolder::Contents() const {
  std::map<std::u16string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(m_path)) {
    // Subfolders are passed over, and files inside them are not read.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
#ifdef _WIN32
    auto w = entry.path().filename().wstring();
    contents[std::u16string(w.begin(), w.end())] = data;
#else
    contents[platform::TextFromNative(entry.path().filename().string())] = data;
#endif
  }
  return contents;
}

std::multiset<std::string> ContentSet(const std::map<std::u16string, std::string>& contents) {
  std::multiset<std::string> set;
  // Equal contents are kept separately: two files both holding "x" give two entries, so losing one
  // of them still shows, while a rename changes nothing.
  for (const auto& [name, data] : contents) set.insert(data);
  return set;
}

}  // namespace testsupport
