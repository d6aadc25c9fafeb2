// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the command-line split: any argument text against a file system held in memory.
#include "core/CommandLine.h"

#include "core/Session.h"
#include "core/res/resMorvane.h"
#include "fuzz/FuzzCheck.h"
#include "names/basAll.h"
#include "platform/FileSystem.h"
#include "platform/ResolvedPath.h"
#include "platform/Utf8.h"
#include "tests/support/MemorySettings.h"
#include "tests/support/RecordingUi.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Every absolute path exists except where a component starts with 'x' (missing); a name starting with 'd' is a
// folder (not readable as a file). Entries are stored in ASCII lower case, so "/A" and "/a" are one file.
class ImaginedFs : public platform::FileSystem {
public:
  // A path without a slash is its own last component; one that ends in a slash gives an empty
  // name, which the callers treat as no entry.
  static std::u16string LastComponent(const std::u16string& path) {
    const std::size_t p = path.rfind(u'/');
    return p == std::u16string::npos ? path : path.substr(p + 1);
  }
  static std::u16string Stored(std::u16string name) {
    for (char16_t& c : name) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
    }
    return name;
  }

  // Judges the last component alone: "/x/b" yields "b", and the missing folder shows only when
  // "/x" is asked for as well. The root has an empty name and so yields nothing.
  std::optional<std::u16string> EntryName(const std::u16string& path) override {
    const std::u16string name = LastComponent(path);
    if (path.empty() || path[0] != u'/' || name.empty() || name[0] == u'x' || name[0] == u'X') return std::nullopt;
    return Stored(name);
  }
  std::optional<std::u16string> ShortPath(const std::u16string&) override { return std::nullopt; }
  // Looks at the name only, not at whether the entry exists: "/x" counts as readable here. Predict
  // therefore rejects missing paths through LongPathGet first.
  bool CanOpenForReading(const std::u16string& path) override {
    const std::u16string name = LastComponent(path);
    return !name.empty() && name[0] != u'd' && name[0] != u'D';
  }
  // Changes are refused with the error of a read-only file system, here and in WriteFileAtomic, so
  // no run can alter what the next one sees.
  platform::SysResult RenameNoReplace(const std::u16string&, const std::u16string&) override { return {EROFS}; }
  std::optional<platform::EntryInfo> Lookup(const std::u16string& path) override {
    if (!EntryName(path)) return std::nullopt;
    const std::u16string name = LastComponent(path);
    return platform::EntryInfo{
        name[0] == u'd' || name[0] == u'D' ? platform::EntryKind::Folder : platform::EntryKind::File, {}};
  }
  bool SameEntry(const std::u16string& a, const std::u16string& b) override {
    // Testing a alone is enough: once the stored forms agree, b differs at most in ASCII case,
    // which EntryName ignores.
    return Stored(a) == Stored(b) && EntryName(a).has_value();
  }
  bool NameFits(const std::u16string&, const std::u16string& name) override { return name.size() <= 255; }
  bool OrdinaryFileExists(const std::u16string&) override { return false; }
  platform::SysResult WriteFileAtomic(const std::u16string&, const std::string&) override { return {EROFS}; }
  std::optional<std::vector<platform::DirEntry>> ListFolder(const std::u16string&) override { return std::nullopt; }
  bool IsFolder(const std::u16string&) override { return false; }
  std::u16string TempDir() override { return u"/tmp/"; }
  std::optional<std::uint64_t> FreeBytes(const std::u16string&) override { return std::nullopt; }
  std::u16string CurrentDir() override { return u"/"; }
  platform::SysResult SetCurrentDir(const std::u16string&) override { return {ENOENT}; }
};

// What the split must do, worked out from the rules on its own: tokens at blanks, a quote opening a token only
// where a token starts and running to the next quote.
struct Expected {
  // False for an unmatched quote as well as for a full list; only the second also sets full.
  bool ok = true;
  bool full = false;  // failed on the 1001st distinct file
  // In order of first appearance, and empty whenever ok is false.
  std::vector<std::u16string> entries;
};

// Splits the text with a small state machine, then filters the tokens into the expected list. The
// text a "b c"d gives three tokens: a, then b c, then d. Path resolution uses the real
// ResolvedPath and LongPathGet, so the comparison is about tokens, duplicates, the limit and the
// result.
Expected Predict(const std::u16string& text) {
  std::vector<std::u16string> tokens;
  bool unmatchedQuote = false;
  std::u16string token;
  enum class State { Start, Plain, Quoted } state = State::Start;
  for (char16_t c : text) {
    switch (state) {
      case State::Start:
        if (c == u'"') {
          state = State::Quoted;
        } else if (c != u' ') {
          token += c;
          state = State::Plain;
        }
        break;
      case State::Plain:
        if (c == u' ') {
          tokens.push_back(token);
          token.clear();
          state = State::Start;
        } else {
          // A quote inside a plain token is an ordinary character: a"b stays one token.
          token += c;
        }
        break;
      case State::Quoted:
        if (c == u'"') {
          // An empty pair of quotes gives no token.
          if (!token.empty()) tokens.push_back(token);
          token.clear();
          state = State::Start;  // the closing quote ends the token even without a blank after it
        } else {
          token += c;
        }
        break;
    }
  }
  // The end of the text closes a plain token, which cannot be empty because its first character
  // was added on entering this state.
  if (state == State::Plain) tokens.push_back(token);
  // The unfinished token is dropped, but the loop below still runs over the earlier ones: a text
  // can have an open quote and too many files, and then the message for the full list is still
  // expected.
  if (state == State::Quoted) unmatchedQuote = true;

  Expected expected;
  std::set<std::u16string> seen;
  const names::EntryLookup lookup = [](const std::u16string& part) -> std::optional<std::u16string> {
    ImaginedFs fs;
    return fs.EntryName(part);
  };
  for (const std::u16string& token : tokens) {
    // "." and ".." components and doubled separators are resolved first (tested on their own with real folders).
    const std::u16string path = !token.empty() && token[0] == u'/' ? platform::ResolvedPath(token) : token;
    const std::u16string longPath = names::LongPathGet(path, lookup, names::PathStyle::Posix);
    // A missing path or a folder is passed over and does not make the split fail.
    if (longPath.empty() || !ImaginedFs().CanOpenForReading(longPath)) continue;
    // Must come before the limit test: a repeated file is harmless even when the list is full, and
    // only a further distinct one fails. The stored spelling is compared, so "/A" after "/a" is a
    // repeat.
    if (seen.count(longPath)) continue;
    if (seen.size() == core::TargetList::kMaxEntries) {
      expected.ok = false;
      expected.full = true;
      break;
    }
    seen.insert(longPath);
    expected.entries.push_back(longPath);
  }
  if (unmatchedQuote) expected.ok = false;
  // The result is all or nothing: files accepted before the failure are not kept.
  if (!expected.ok) expected.entries.clear();
  return expected;
}

std::string Detail(const std::u16string& text, bool ok, const core::TargetList& list, const Expected& expected) {
  std::string detail = "  text: " + fuzz::Visible(text) + "\n  returned " + (ok ? "true" : "false") + ", expected " +
                       (expected.ok ? "true" : "false") + "\n  list (" + std::to_string(list.Count()) + "):";
  // At most 20 entries are printed to keep the report readable; the count in front of them is the
  // full one.
  for (int i = 0; i < list.Count() && i < 20; ++i) detail += " [" + fuzz::Visible(list.Entry(i)) + "]";
  detail += "\n  expected (" + std::to_string(expected.entries.size()) + "):";
  for (std::size_t i = 0; i < expected.entries.size() && i < 20; ++i)
    detail += " [" + fuzz::Visible(expected.entries[i]) + "]";
  return detail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both objects are static, so they are set up once and serve all inputs. fs comes first because
  // scope refers to it and static objects are destroyed in reverse order.
  static ImaginedFs fs;
  static platform::ScopedFileSystem scope(fs);

  const std::u16string text = platform::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  testsupport::RecordingUi ui;
  testsupport::MemorySettings settings;
  core::Session session(ui, settings);
  // Predict knows nothing of this entry, so the checks below fail if the split adds to the old
  // list instead of replacing it, or leaves it standing after a failure.
  session.targets.ListInAdd(u"/left over from an earlier split");

  const bool ok = core::CommandLineSplit(session, text);
  const core::TargetList& list = session.targets;
  const Expected expected = Predict(text);

  FUZZ_CHECK(list.Count() <= core::TargetList::kMaxEntries, Detail(text, ok, list, expected));
  FUZZ_CHECK(ok || list.Count() == 0, Detail(text, ok, list, expected));
  FUZZ_CHECK(ok == expected.ok, Detail(text, ok, list, expected));
  std::vector<std::u16string> entries;
  for (int i = 0; i < list.Count(); ++i) entries.push_back(list.Entry(i));
  // Compares order as well as content. The Detail text is built only when a check fails, because
  // the macro evaluates it inside its if.
  FUZZ_CHECK(entries == expected.entries, Detail(text, ok, list, expected));
  // The full list says so once; nothing else speaks.
  const std::vector<std::u16string> messages =
      expected.full ? std::vector<std::u16string>{resMorvane::ResText(3100)} : std::vector<std::u16string>{};
  FUZZ_CHECK(ui.messages == messages, Detail(text, ok, list, expected));
  FUZZ_CHECK(ui.questions.empty() && ui.clipboardSets == 0, Detail(text, ok, list, expected));
  return 0;
}
