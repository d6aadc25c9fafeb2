// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder of real files for tests, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // The folder as the program's text (native path style, no separator at the end).
  std::u16string Text() const;
  // Full path of a name in the folder as the program's text.
  std::u16string TextOf(const std::u16string& name) const;

  // Creates a file holding the content (name in UTF-16; non-UTF-8 names through platform::NativeFromText).
  void Write(const std::u16string& name, const std::string& content);
  std::filesystem::path NativeOf(const std::u16string& name) const;
  void MakeFolder(const std::u16string& name);

  // The names now in the folder (not recursive), sorted.
  std::vector<std::u16string> Names() const;
  // Every file's content by name; compare before and after a run to prove nothing was lost.
  std::map<std::u16string, std::string> Contents() const;

private:
  std::filesystem::path m_path;
};

// The multiset of contents, whatever the names: the proof that a run lost no file.
std::multiset<std::string> ContentSet(const std::map<std::u16string, std::string>& contents);

}  // namespace testsupport
