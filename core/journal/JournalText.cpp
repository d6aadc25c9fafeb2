// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a run journal: the lines the run writes, and what a journal read back says.
#include "core/journal/JournalText.h"

#include "core/basMorvane.h"
#include "platform/TextEscape.h"

#include <charconv>
#include <map>
#include <unordered_map>

namespace core {

namespace {

// Names go through here before they are joined with tabs and line ends, so a name holding either
// cannot split a record; ParseJournal reverses it with UnescapedText.
std::string Field(const std::u16string& text) { return platform::EscapedText(text, false); }

// Empty fields are kept and the result never has fewer than one entry: "a\t\tb" gives three
// fields, an empty line gives one empty field. ParseJournal needs both, since it reads fields[0]
// unchecked and tells records apart by their exact field count.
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

// The whole text must be the number: "12x", an empty text, a leading space or plus sign, and a
// value too large for the type all give nothing, so a damaged field is never read as a smaller
// number.
template <typename Number>
std::optional<Number> NumberOf(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void AppendNumber(std::string& text, std::uint64_t number) {
  char digits[20];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  (void)error;  // twenty digits hold any 64-bit number
  text.append(digits, end);
}

// Size and modified time are written only for loose numbers, and no flag goes with them:
// IdentityOf tells the two forms apart by counting three or five parts, so both functions must
// keep the same order.
void AppendIdentity(std::string& text, const FileIdentity& identity) {
  AppendNumber(text, identity.volume);
  text += ':';
  AppendNumber(text, identity.file);
  text += ':';
  AppendNumber(text, identity.born);
  if (identity.looseNumbers) {
    text += ':';
    AppendNumber(text, identity.size);
    text += ':';
    AppendNumber(text, identity.modified);
  }
}

// "volume:file:born", and ":size:modified" where the volume may number a file anew.
std::optional<FileIdentity> IdentityOf(const std::string& text) {
  std::vector<std::uint64_t> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    const auto part = NumberOf<std::uint64_t>(text.substr(start, colon == std::string::npos ? colon : colon - start));
    // One bad part voids the whole identity. The "-" that JournalMoveLine writes for a missing
    // identity ends here too, as it is no number.
    if (!part) return std::nullopt;
    parts.push_back(*part);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() != 3 && parts.size() != 5) return std::nullopt;
  FileIdentity identity{parts[0], parts[1], parts[2]};
  // "7:42:100:5:9" gives born 100, size 5, modified 9 and looseNumbers set; "7:42:100" leaves the
  // flag alone, and four parts were refused above.
  if (parts.size() == 5) {
    identity.size = parts[3];
    identity.modified = parts[4];
    identity.looseNumbers = true;
  }
  return identity;
}

// "pid 4242" gives 4242.
template <typename Number>
std::optional<Number> Labelled(const std::string& field, const std::string& label) {
  if (field.rfind(label + " ", 0) != 0) return std::nullopt;
  return NumberOf<Number>(field.substr(label.size() + 1));
}

// Every field is escaped text, so a control character other than the tab only comes from a torn write: the
// NUL bytes of blocks a power cut left unwritten, or the mark the next writer put after a cut-off line.
bool Torn(const std::string& line) {
  for (const char c : line) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // for a control character. A line end counts as torn as well, so callers strip it first.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  }
  return false;
}

bool EndsWith(const std::u16string& text, const std::u16string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Format 1 wrote a hop as three renames: old -> temporary, temporary -> new, and temporary -> old when the new
// name was taken. They become one move, whose outcome follows from theirs.
std::vector<JournalMove> JoinHops(std::vector<JournalMove> steps) {
  // Steps must come in the order they were written. For example a -> temporary (done), temporary
  // -> b (failed), temporary -> a (done) become the single move a -> b with the outcome NotMoved.
  std::vector<JournalMove> moves;
  std::map<std::u16string, std::size_t> hopAt;  // temporary name -> the hop still on it
  for (JournalMove& step : steps) {
    const auto hop = hopAt.find(step.from);
    // A step opens a move of its own unless it starts from a temporary name some hop still holds.
    // An undo's step never continues a hop of the run itself, even when the names match.
    if (hop == hopAt.end() || step.undo != moves[hop->second].undo) {
      if (EndsWith(step.to, kTempSuffix) && step.to == step.from + kTempSuffix) {
        step.temporary = step.to;
        step.to.clear();
        // On its temporary name until a later step says more.
        if (step.outcome == MoveOutcome::Done) {
          // Only a first step that succeeded is entered in hopAt. One that failed keeps NotMoved
          // and waits for no second step. The map holds an index, not a pointer, because the
          // vector grows.
          step.outcome = MoveOutcome::Unknown;
          hopAt[step.temporary] = moves.size();
        }
        moves.push_back(std::move(step));
      } else {
        moves.push_back(std::move(step));
      }
      continue;
    }
    JournalMove& move = moves[hop->second];
    if (step.to == move.from) {
      // The way back after the new name was taken.
      if (step.outcome == MoveOutcome::Done) move.outcome = MoveOutcome::NotMoved;
      // The way back failed too, so the file is still on its temporary name. With no outcome
      // recorded, the hop stays in the map and its outcome stays Unknown.
      if (step.outcome == MoveOutcome::NotMoved) {
        move.outcome = MoveOutcome::LeftAt;
        move.leftAt = move.temporary;
      }
      if (step.outcome != MoveOutcome::Unknown) hopAt.erase(hop);
      continue;
    }
    // The second step brings the real new name, and the joined move takes over its number: steps 1
    // and 2 become move 2. If this step failed, the hop stays in hopAt so that the way back can
    // still find it.
    move.to = step.to;
    move.number = step.number;
    if (step.identity) move.identity = step.identity;
    if (step.outcome == MoveOutcome::Done) {
      move.outcome = MoveOutcome::Done;
      hopAt.erase(hop);
    }
  }
  // A hop cut off on its temporary name without its second step: its new name is not known; the disk shows
  // whether the file is still on the temporary name or back at the old one.
  for (JournalMove& move : moves) {
    if (move.Hop() && move.to.empty()) move.to = move.from;
  }
  return moves;
}

}  // namespace

// ParseJournal accepts this line only with exactly four fields, and reads pid and mode by their
// label and a single space.
std::string JournalRunLine(const std::u16string& started, std::uint32_t pid, std::int16_t mode) {
  return "run\t" + Field(started) + "\tpid " + std::to_string(pid) + "\tmode " + std::to_string(mode) + "\n";
}

// The line has six fields whatever is absent: an empty temporary name leaves an empty field and a
// missing identity becomes "-". ParseJournal skips a move line with any other count.
std::string JournalMoveLine(std::uint64_t number, const std::u16string& from, const std::u16string& to,
                            const std::u16string& temporary, const std::optional<FileIdentity>& identity, bool back) {
  // Written once per file: built in place, one allocation where the names are plain.
  std::string line;
  // An estimate, not a limit: names of 10, 12 and 0 units reserve 32 + 66 + 64 = 162 bytes, and
  // the string still grows if escapes need more.
  line.reserve(32 + (from.size() + to.size() + temporary.size()) * 3 + 64);
  line += back ? "back\t" : "move\t";
  AppendNumber(line, number);
  line += '\t';
  platform::AppendEscapedText(line, from, false);
  line += '\t';
  platform::AppendEscapedText(line, to, false);
  line += '\t';
  platform::AppendEscapedText(line, temporary, false);
  line += '\t';
  if (identity) {
    AppendIdentity(line, *identity);
  } else {
    line += '-';
  }
  line += '\n';
  return line;
}

// Replaces the temporary name of a move already written. ParseJournal heeds it only for a move
// that is a hop already, so it cannot turn a plain move into one.
std::string JournalTempLine(std::uint64_t number, const std::u16string& temporary) {
  return "temp\t" + std::to_string(number) + "\t" + Field(temporary) + "\n";
}

std::string JournalDoneLine(std::uint64_t number) {
  std::string line = "done\t";
  AppendNumber(line, number);
  line += '\n';
  return line;
}

// The error is there for a reader of the file; ParseJournal needs the field for its count but does
// not keep the value.
std::string JournalFailedLine(std::uint64_t number, int error) {
  return "failed\t" + std::to_string(number) + "\t" + std::to_string(error) + "\n";
}

// `at` must not be empty, or ParseJournal drops the record and the move keeps its earlier outcome.
std::string JournalLeftLine(std::uint64_t number, const std::u16string& at, int error) {
  return "left\t" + std::to_string(number) + "\t" + Field(at) + "\t" + std::to_string(error) + "\n";
}

// An outcome other than Done, NotMoved or LeftAt goes out as "none" and reads back as Lost. `at`
// is written in every case but used only with "temp".
std::string JournalFoundLine(std::uint64_t number, MoveOutcome where, const std::u16string& at) {
  const char* place = "none";
  if (where == MoveOutcome::Done) place = "new";
  if (where == MoveOutcome::NotMoved) place = "old";
  if (where == MoveOutcome::LeftAt) place = "temp";
  return "found\t" + std::to_string(number) + "\t" + place + "\t" + Field(at) + "\n";
}

// Placeholders bear no number: the later "gone" line finds its placeholder by the made name alone.
std::string JournalPlaceholderLine(const std::u16string& from, const std::u16string& made) {
  return "placeholder\t" + Field(from) + "\t" + Field(made) + "\n";
}

std::string JournalGoneLine(const std::u16string& made) { return "gone\t" + Field(made) + "\n"; }

// The number and the new name together identify a link, which is why the "single" line that closes
// it repeats just those two.
std::string JournalLinkLine(std::uint64_t number, const std::u16string& from, const std::u16string& to) {
  return "link\t" + std::to_string(number) + "\t" + Field(from) + "\t" + Field(to) + "\n";
}

std::string JournalSingleLine(std::uint64_t number, const std::u16string& to) {
  return "single\t" + std::to_string(number) + "\t" + Field(to) + "\n";
}

// The mark goes out unescaped and must be a plain word. JournalTailEnd looks for the word with the
// tab after it, so that tab is part of the format.
std::string JournalMarkLine(const char* mark, const std::u16string& time) {
  return std::string(mark) + "\t" + Field(time) + "\n";
}

// The recorded spelling comes first, followed by the same name with the other temporary suffix in
// place of its own. A move that is no hop gives an empty list.
std::vector<std::u16string> TemporaryNamesOf(const JournalMove& move) {
  if (!move.Hop()) return {};
  std::vector<std::u16string> names{move.temporary};
  for (const auto& [one, other] :
       {std::pair{kTempSuffix, kAsciiTempSuffix}, std::pair{kAsciiTempSuffix, kTempSuffix}}) {
    if (EndsWith(move.temporary, one)) {
      names.push_back(move.temporary.substr(0, move.temporary.size() - one.size()) + other);
    }
  }
  return names;
}

// One pass from top to bottom in which later records override earlier ones. A line that does not
// parse is passed over without failing the journal; only a wrong first line makes it invalid.
// Outcome lines find their move by number, so they count only after it.
Journal ParseJournal(const std::string& bytes) {
  Journal journal;
  std::unordered_map<std::uint64_t, std::size_t> byNumber;
  bool undoing = false;
  std::size_t start = 0;
  bool first = true;
  // The pointer goes into journal.moves and holds only until the next add. An outcome for an
  // unknown number gives null and is dropped.
  const auto moveOf = [&](const std::string& field) -> JournalMove* {
    const auto number = NumberOf<std::uint64_t>(field);
    if (!number) return nullptr;
    const auto found = byNumber.find(*number);
    return found == byNumber.end() ? nullptr : &journal.moves[found->second];
  };
  const auto add = [&](JournalMove move) {
    move.undo = undoing;
    // If a number comes twice, the newer move takes it over and later outcomes go to that one. The
    // size is read before the push, so it is the new move's index.
    byNumber[move.number] = journal.moves.size();
    if (move.number > journal.lastNumber) journal.lastNumber = move.number;
    journal.moves.push_back(std::move(move));
  };
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    // A last line without its line end was cut short: its record was never complete.
    if (end == std::string::npos) {
      // The cut-off text is not even tried: "done\t7" may be the start of "done\t71", and would
      // settle the wrong move.
      journal.endsTorn = true;
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (first) {
      first = false;
      if (line == kJournalHeader) journal.version = 2;
      if (line == kJournalHeaderV1) journal.version = 1;
      if (journal.version == 0) return journal;
      journal.valid = true;
      continue;
    }
    // Only the torn line is lost; records appended after it by a later writer are still read.
    if (Torn(line)) continue;
    const std::vector<std::string> fields = SplitFields(line);
    const std::string& tag = fields[0];
    if (tag == "run" && fields.size() == 4) {
      const auto started = platform::UnescapedText(fields[1]);
      const auto pid = Labelled<std::uint32_t>(fields[2], "pid");
      const auto mode = Labelled<std::int16_t>(fields[3], "mode");
      if (started) journal.started = *started;
      if (pid) journal.pid = *pid;
      if (mode) journal.mode = *mode;
    } else if (journal.version == 2 && (tag == "move" || tag == "back") && fields.size() == 6) {
      const auto number = NumberOf<std::uint64_t>(fields[1]);
      auto from = platform::UnescapedText(fields[2]);
      auto to = platform::UnescapedText(fields[3]);
      auto temporary = platform::UnescapedText(fields[4]);
      // A move without a usable number or either name is dropped. An unreadable identity is not a
      // reason to drop it; the move then just has none.
      if (!number || !from || !to || !temporary || from->empty() || to->empty()) continue;
      JournalMove move;
      move.number = *number;
      move.from = std::move(*from);
      move.to = std::move(*to);
      move.temporary = std::move(*temporary);
      move.identity = IdentityOf(fields[5]);
      // Here the identity stands in the intent itself, while format 1 gives one only with the "ok"
      // line after the rename.
      move.identityBefore = true;
      move.back = tag == "back";
      add(std::move(move));
    } else if (journal.version == 2 && tag == "temp" && fields.size() == 3) {
      JournalMove* move = moveOf(fields[1]);
      const auto temporary = platform::UnescapedText(fields[2]);
      if (move && temporary && !temporary->empty() && move->Hop()) move->temporary = *temporary;
    } else if (journal.version == 2 && tag == "done" && fields.size() == 2) {
      if (JournalMove* move = moveOf(fields[1])) move->outcome = MoveOutcome::Done;
    } else if (journal.version == 2 && tag == "failed" && fields.size() == 3) {
      if (JournalMove* move = moveOf(fields[1])) move->outcome = MoveOutcome::NotMoved;
    } else if (journal.version == 2 && tag == "left" && fields.size() == 4) {
      JournalMove* move = moveOf(fields[1]);
      const auto at = platform::UnescapedText(fields[2]);
      if (move && at && !at->empty()) {
        move->outcome = MoveOutcome::LeftAt;
        move->leftAt = *at;
      }
    } else if (journal.version == 2 && tag == "found" && fields.size() == 4) {
      JournalMove* move = moveOf(fields[1]);
      const auto at = platform::UnescapedText(fields[3]);
      if (!move || !at) continue;
      // A place word other than these four leaves the outcome as it was.
      if (fields[2] == "new") move->outcome = MoveOutcome::Done;
      if (fields[2] == "old") move->outcome = MoveOutcome::NotMoved;
      if (fields[2] == "temp" && !at->empty()) {
        move->outcome = MoveOutcome::LeftAt;
        move->leftAt = *at;
      }
      if (fields[2] == "none") move->outcome = MoveOutcome::Lost;
    } else if (journal.version == 1 && tag == "rename" && fields.size() == 4) {
      const auto number = NumberOf<std::uint64_t>(fields[1]);
      auto from = platform::UnescapedText(fields[2]);
      auto to = platform::UnescapedText(fields[3]);
      if (!number || !from || !to || from->empty() || to->empty()) continue;
      JournalMove move;
      move.number = *number;
      move.from = std::move(*from);
      move.to = std::move(*to);
      // Each rename of a format 1 hop is a move of its own at this point, so that "ok" and
      // "failed" can find it by number; JoinHops merges them after the last line.
      add(std::move(move));
    } else if (journal.version == 1 && (tag == "ok" || tag == "failed") && fields.size() >= 2) {
      JournalMove* move = moveOf(fields[1]);
      if (!move) continue;
      move->outcome = tag == "ok" ? MoveOutcome::Done : MoveOutcome::NotMoved;
      if (tag == "ok" && fields.size() >= 3) move->identity = IdentityOf(fields[2]);
    } else if (tag == "placeholder" && fields.size() == 3) {
      auto from = platform::UnescapedText(fields[1]);
      auto made = platform::UnescapedText(fields[2]);
      if (!from || !made) continue;
      journal.placeholders.push_back({std::move(*from), std::move(*made), true});
    } else if (tag == "gone" && fields.size() == 2) {
      const auto made = platform::UnescapedText(fields[1]);
      if (!made) continue;
      // Searched from the newest, and one "gone" closes one placeholder: two records of the same
      // made name and a single "gone" leave the older one open.
      for (auto it = journal.placeholders.rbegin(); it != journal.placeholders.rend(); ++it) {
        if (it->open && it->made == *made) {
          it->open = false;
          break;
        }
      }
    } else if (journal.version == 2 && (tag == "link" || tag == "single") && fields.size() == (tag == "link" ? 4 : 3)) {
      const auto number = NumberOf<std::uint64_t>(fields[1]);
      // The new name is the last field of both records, the fourth of "link" and the third of
      // "single".
      const auto to = platform::UnescapedText(fields.back());
      if (!number || !to || to->empty()) continue;
      // A link written again after the mark of an end is the same link, still open.
      JournalLink* link = nullptr;
      for (auto it = journal.links.rbegin(); it != journal.links.rend() && !link; ++it) {
        if (it->number == *number && it->to == *to) link = &*it;
      }
      if (tag == "single") {
        // A "single" whose link was never read changes nothing.
        if (link) link->open = false;
        continue;
      }
      const auto from = platform::UnescapedText(fields[2]);
      if (!from || from->empty()) continue;
      if (link && link->from == *from) {
        link->open = true;
      } else {
        journal.links.push_back({*number, *from, *to, true});
      }
    } else if (tag == "finished") {
      journal.finished = true;
    } else if (tag == "undo") {
      undoing = true;
      // From here on moves count as the undo's. Clearing the flag makes an undo that was cut off
      // leave an unfinished journal, which PruneJournals keeps; "undone" sets it again.
      journal.finished = false;
    } else if (tag == "undone") {
      journal.finished = true;
      journal.undone = true;
    }
  }
  // Must wait for the end of the loop: joining changes the positions that byNumber points to.
  if (journal.version == 1) journal.moves = JoinHops(std::move(journal.moves));
  return journal;
}

// Works on the tail of a file as well as on the whole, since only the last line counts. Open may
// just mean that the tail does not tell; KindOf then reads and parses the whole journal.
JournalEnd JournalTailEnd(const std::string& text) {
  if (text.empty() || text.back() != '\n') return JournalEnd::Open;
  // Starts before the final line end, to find the one that closes the line above. For a text of a
  // lone line end the position wraps round, the last line comes out empty and the answer is Open.
  const std::size_t start = text.rfind('\n', text.size() - 2);
  const std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
  if (Torn(last.substr(0, last.size() - 1))) return JournalEnd::Open;
  if (last.rfind("finished\t", 0) == 0) return JournalEnd::Finished;
  if (last.rfind("undone\t", 0) == 0) return JournalEnd::Undone;
  return JournalEnd::Open;
}

// True after an undo as well as after a plain finished run.
bool JournalTailFinished(const std::string& text) { return JournalTailEnd(text) != JournalEnd::Open; }

// Lists the run's own renames, each with the name the file got, and marks those an undo took back.
// Moves that failed, were lost or have no known outcome leave `at` empty and drop out; a file left
// on a temporary name is listed under that name.
std::vector<JournalRenamedFile> Journal::RenamedFiles() const {
  std::vector<JournalRenamedFile> files;
  std::map<std::pair<std::u16string, std::u16string>, std::size_t> byPaths;
  for (const JournalMove& move : moves) {
    if (move.back) continue;
    std::u16string at;
    if (move.outcome == MoveOutcome::Done) at = move.to;
    if (move.outcome == MoveOutcome::LeftAt) at = move.leftAt;
    if (at.empty() || at == move.from) continue;
    if (move.undo) {
      if (move.outcome != MoveOutcome::Done) continue;
      // An undo runs the other way, so its names are swapped for the lookup: the run's a -> b is
      // stored as {a, b}, and the undo's b -> a looks for {a, b}. An undo that did not reach the
      // old name leaves the entry as not undone.
      if (const auto found = byPaths.find({move.to, move.from}); found != byPaths.end())
        files[found->second].undone = true;
      continue;
    }
    // If the same pair of names comes twice, the newer entry takes the key, and an undo marks that
    // one.
    byPaths[{move.from, at}] = files.size();
    files.push_back({move.from, at, move.identity, false});
  }
  return files;
}

// Asked apart from `finished`, because a journal can be marked finished while a file still has two
// names; KindOf counts such a journal as unfinished.
bool Journal::HasOpenLinks() const {
  for (const JournalLink& link : links) {
    if (link.open) return true;
  }
  return false;
}

// Searches from the end, so a repeated number gives the newest move, as in ParseJournal. The
// pointer is good only while `moves` stays unchanged.
const JournalMove* Journal::MoveNumbered(std::uint64_t number) const {
  for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
    if (it->number == number) return &*it;
  }
  return nullptr;
}

// Builds the whole list anew on each call, so a caller that needs the files too does better to
// count from its own RenamedFiles result.
std::size_t Journal::RenamedCount() const {
  std::size_t count = 0;
  for (const JournalRenamedFile& file : RenamedFiles()) count += file.undone ? 0 : 1;
  return count;
}

}  // namespace core
