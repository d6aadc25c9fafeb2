// The text of a run journal: the lines the run writes, and what a journal read back says.
#include "core/JournalText.h"

#include "core/basMorvane.h"
#include "platform/TextEscape.h"

#include <charconv>
#include <map>
#include <unordered_map>

namespace core {

namespace {

// Writes the records of a run journal and rebuilds the run's state from them. Each line function
// returns one complete record with its line end, and the parser reads them in file order, pairing
// an outcome with its rename by number and closing made names as later lines show them gone. The
// result keeps the single steps as the disk saw them; RenamedFiles then folds these into old and
// new names for an undo. A quick check of the last line spares finished journals the full parse.
std::string Field(const std::u16string& text) { return platform::EscapedText(text, false); }

// Empty fields are kept, so the count is one more than the tabs: "a\t\tb" gives three. Even an
// empty line gives one field, which lets the parser read the tag without a check.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// The whole text must be the number: an empty text, "12x", a leading blank or a value too large
// for the type gives nothing, not a partial result.
template <typename Number>
std::optional<Number> NumberOf(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "volume:file:born".
std::optional<FileIdentity> IdentityOf(const std::string& text) {
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto volume = NumberOf<std::uint64_t>(text.substr(0, first));
  // For "2049:1837265:0" the colons are at 4 and 12, so this takes 12 - 4 - 1 = 7 characters from
  // 5. A further colon would stay in the last part and make the number fail, and with it the whole
  // identity.
  const auto file = NumberOf<std::uint64_t>(text.substr(first + 1, second - first - 1));
  const auto born = NumberOf<std::uint64_t>(text.substr(second + 1));
  if (!volume || !file || !born) return std::nullopt;
  return FileIdentity{*volume, *file, *born};
}

// "pid 4242" gives 4242.
template <typename Number>
std::optional<Number> Labelled(const std::string& field, const std::string& label) {
  if (field.rfind(label + " ", 0) != 0) return std::nullopt;
  return NumberOf<Number>(field.substr(label.size() + 1));
}

// The open made name of that kind and spelling, the latest first.
JournalMadeName* OpenMade(Journal& journal, JournalMadeName::Kind kind, const std::u16string& made) {
  // The same name can be made more than once in a journal, so the search runs backwards to meet
  // the newest open one. The pointer points into `made` and is good only until the next entry is
  // added.
  for (auto it = journal.made.rbegin(); it != journal.made.rend(); ++it) {
    if (it->open && it->kind == kind && it->made == made) return &*it;
  }
  return nullptr;
}

}  // namespace

std::string JournalRunLine(const std::u16string& started, std::uint32_t pid, std::int16_t mode) {
  return "run\t" + Field(started) + "\tpid " + std::to_string(pid) + "\tmode " + std::to_string(mode) + "\n";
}

std::string JournalRenameLine(std::uint64_t number, const std::u16string& from, const std::u16string& to) {
  return "rename\t" + std::to_string(number) + "\t" + Field(from) + "\t" + Field(to) + "\n";
}

// Without an identity the third field is left out; the rename still reads back as done, but an
// undo will not move that file.
std::string JournalOkLine(std::uint64_t number, const std::optional<FileIdentity>& identity) {
  std::string line = "ok\t" + std::to_string(number);
  if (identity) {
    line += "\t" + std::to_string(identity->volume) + ":" + std::to_string(identity->file) + ":" +
            std::to_string(identity->born);
  }
  return line + "\n";
}

std::string JournalFailedLine(std::uint64_t number) { return "failed\t" + std::to_string(number) + "\n"; }

std::string JournalPlaceholderLine(const std::u16string& from, const std::u16string& made) {
  return "placeholder\t" + Field(from) + "\t" + Field(made) + "\n";
}

std::string JournalGoneLine(const std::u16string& made) { return "gone\t" + Field(made) + "\n"; }

std::string JournalMarkLine(const char* mark, const std::u16string& time) {
  return std::string(mark) + "\t" + Field(time) + "\n";
}

// A record with an unknown tag, too few fields or an unreadable value is skipped and the reading
// goes on. Only a wrong first line ends it early, with `valid` still false.
Journal ParseJournal(const std::string& text) {
  Journal journal;
  // A power cut can leave NUL bytes where the last blocks were not yet written: the data ends at the first.
  const std::string bytes = text.substr(0, text.find('\0'));
  // Both maps hold indices, not pointers, because the vectors they lead into grow while the
  // journal is read.
  std::unordered_map<std::uint64_t, std::size_t> byNumber;
  std::unordered_map<std::size_t, std::size_t> madeByRename;
  bool undoing = false;
  std::size_t start = 0;
  bool first = true;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    // A last line without its line end was cut short: its record was never complete.
    if (end == std::string::npos) break;
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (first) {
      first = false;
      if (line != kJournalHeader) return journal;
      journal.valid = true;
      continue;
    }
    const std::vector<std::string> fields = SplitFields(line);
    const std::string& tag = fields[0];
    if (tag == "run" && fields.size() == 4) {
      const auto started = platform::UnescapedText(fields[1]);
      const auto pid = Labelled<std::uint32_t>(fields[2], "pid");
      const auto mode = Labelled<std::int16_t>(fields[3], "mode");
      if (started) journal.started = *started;
      if (pid) journal.pid = *pid;
      if (mode) journal.mode = *mode;
    } else if (tag == "rename" && fields.size() == 4) {
      const auto number = NumberOf<std::uint64_t>(fields[1]);
      auto from = platform::UnescapedText(fields[2]);
      auto to = platform::UnescapedText(fields[3]);
      if (!number || !from || !to) continue;
      JournalRename rename;
      rename.number = *number;
      rename.from = std::move(*from);
      rename.to = std::move(*to);
      rename.undo = undoing;
      // Should a number come twice, the later rename takes it, and outcomes that follow go to that
      // one.
      byNumber[*number] = journal.renames.size();
      if (*number > journal.lastNumber) journal.lastNumber = *number;
      // A hop to a temporary name is known by its spelling alone. This must happen before the
      // rename is moved into the list: its strings are still needed, and the list's size is still
      // the index it will get.
      if (rename.to == rename.from + kTempSuffix) {
        madeByRename[journal.renames.size()] = journal.made.size();
        journal.made.push_back(
            {JournalMadeName::Kind::Temporary, rename.from, rename.to, true, journal.renames.size()});
      }
      journal.renames.push_back(std::move(rename));
    } else if ((tag == "ok" || tag == "failed") && fields.size() >= 2) {
      const auto number = NumberOf<std::uint64_t>(fields[1]);
      if (!number) continue;
      const auto found = byNumber.find(*number);
      if (found == byNumber.end()) continue;
      JournalRename& rename = journal.renames[found->second];
      if (tag == "ok") {
        rename.outcome = RenameOutcome::Done;
        // An identity that cannot be read leaves the field empty but does not take back the
        // outcome.
        if (fields.size() >= 3) rename.identity = IdentityOf(fields[2]);
        // The file moved on from a temporary name: that name is gone.
        if (JournalMadeName* made = OpenMade(journal, JournalMadeName::Kind::Temporary, rename.from)) {
          made->open = false;
        }
      } else {
        rename.outcome = RenameOutcome::Failed;
        // The temporary name it would have made was never made.
        if (const auto made = madeByRename.find(found->second); made != madeByRename.end()) {
          journal.made[made->second].open = false;
        }
      }
    } else if (tag == "placeholder" && fields.size() == 3) {
      auto from = platform::UnescapedText(fields[1]);
      auto made = platform::UnescapedText(fields[2]);
      if (!from || !made) continue;
      // The final 0 has no meaning here; the rename index belongs to temporary names.
      journal.made.push_back({JournalMadeName::Kind::Placeholder, std::move(*from), std::move(*made), true, 0});
    } else if (tag == "gone" && fields.size() == 2) {
      const auto made = platform::UnescapedText(fields[1]);
      if (!made) continue;
      if (JournalMadeName* open = OpenMade(journal, JournalMadeName::Kind::Placeholder, *made)) open->open = false;
    } else if (tag == "finished") {
      journal.finished = true;
    } else if (tag == "undo") {
      undoing = true;
      // An undo reopens a finished journal, so one cut off before its "undone" line counts as
      // unfinished and is replayed at the next start.
      journal.finished = false;
    } else if (tag == "undone") {
      journal.finished = true;
      journal.undone = true;
    }
  }
  return journal;
}

// Padding NULs at the end are dropped first; text of nothing else becomes empty, as npos + 1 is 0.
// A last line without its line end does not count as a mark.
bool JournalTailFinished(const std::string& text) {
  const std::string tail = text.substr(0, text.find_last_not_of('\0') + 1);
  if (tail.empty() || tail.back() != '\n') return false;
  // Starts before the closing line end to find the one before it: in "ok\t1\nfinished\tT\n" it
  // finds index 4, so the last line starts at 5. If none is found, the text is a single line.
  const std::size_t start = tail.rfind('\n', tail.size() - 2);
  const std::string last = tail.substr(start == std::string::npos ? 0 : start + 1);
  return last.rfind("finished\t", 0) == 0 || last.rfind("undone\t", 0) == 0;
}

// Folds the done renames into pairs of old and new path. With T as the temporary name, a -> T
// followed by T -> A gives the one entry a -> A, while a -> T -> a gives none. Renames that failed
// or have no known outcome are left out.
std::vector<JournalRenamedFile> Journal::RenamedFiles() const {
  // Where each temporary name came from, so that old -> temporary -> new counts as old -> new (for an undo too).
  std::map<std::u16string, std::u16string> origin;
  std::vector<JournalRenamedFile> files;
  std::map<std::pair<std::u16string, std::u16string>, std::size_t> byPaths;
  for (const JournalRename& rename : renames) {
    if (rename.outcome != RenameOutcome::Done) continue;
    if (rename.to == rename.from + kTempSuffix) {
      origin[rename.to] = rename.from;
      continue;
    }
    std::u16string from = rename.from;
    if (const auto found = origin.find(rename.from); found != origin.end()) {
      from = found->second;
      // Forgotten once used, so a later hop through the same temporary name does not pick up this
      // origin.
      origin.erase(found);
    }
    // Back from the temporary name to where it started: the file was not renamed.
    if (from == rename.to) continue;
    if (rename.undo) {
      // An undo goes the other way, so its pair is looked up turned round: B -> A marks the entry
      // A -> B. It adds no entry of its own.
      if (const auto found = byPaths.find({rename.to, from}); found != byPaths.end())
        files[found->second].undone = true;
      continue;
    }
    byPaths[{from, rename.to}] = files.size();
    // The identity is that of the last hop, the file as it stands under its new name.
    files.push_back({from, rename.to, rename.identity, false});
  }
  return files;
}

}  // namespace core
