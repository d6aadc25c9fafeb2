// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a run journal: the lines the run writes, and what a journal read back says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// A journal is UTF-8 text, one record per line, fields apart by a tab; paths are escaped as in the settings
// file, so a name with a tab, a line break or bytes that are not UTF-8 comes back exactly (tabs shown as blanks):
//   Morvane2 journal 2
//   run  2026-12-20 17:01:02  pid 4242  mode 2
//   move  1  /p/a.txt  /p/A.TXT  /p/a.txt.Tmpらりぃ  2049:1837265:0   before a move: from, to, the temporary name
//                                                                   of a hop (empty for a direct rename) and the
//                                                                   identity of the file, taken before it moves
//   temp  1  /p/a.txt.Tmprarii                   the hop takes the ASCII temporary name instead (refused name)
//   done  1                                      the file bears `to`
//   failed  1  17                                the file is still (or again) at `from`, with the system's error
//   left  1  /p/a.txt.Tmpらりぃ  5               the file stays under the temporary name (the way back failed)
//   found  1  old|new|temp|none  PATH            what the replay found on disk for a move whose outcome is missing
//   back  2  /p/a.txt.Tmpらりぃ  /p/a.txt    0:0:0    the replay takes a file from a name of ours back
//   placeholder  /a/x.txt  /a/X.TXT              before an empty placeholder claims a name
//   gone  /a/X.TXT                               the placeholder is gone again
//   link  1  /a/x.txt  /a/y.txt                  before the rename links y.txt to the file and unlinks x.txt (where
//                                                RENAME_NOREPLACE is not offered); written again after "finished"
//                                                or "undone" while the file still has both names
//   single  1  /a/y.txt                          the file has one name again
//   finished  2026-12-20 17:01:09
//   undo  2026-12-20 17:05:00                    an undo begins (its moves follow as above)
//   undone  2026-12-20 17:05:01
// Journals of format 1 ("rename N from to", "ok N identity", "failed N"; a hop as three renames) are still read:
// their hops come back as one move each.
// A line cut off by a crash (no line end, NUL bytes, or ended by the mark kTornLineEnd that the next writer puts
// after it) is passed over.

inline constexpr char kJournalHeader[] = "Morvane2 journal 2";
inline constexpr char kJournalHeaderV1[] = "Morvane2 journal 1";
// Written after a last line that has no line end, before anything else is appended: that line was torn.
inline constexpr char kTornLineEnd[] = "\x18\n";

// Which file a name held: volume and file number, and its birth time where the system keeps one (0 if not).
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t born = 0;
  std::uint64_t size = 0;
  std::uint64_t modified = 0;
  bool looseNumbers = false;  // the volume may number the file anew on a rename (FAT, exFAT, FUSE)
  bool SameFile(const FileIdentity& other) const {
    if (volume != other.volume) return false;
    if (file == other.file && (born == 0 || other.born == 0 || born == other.born)) return true;
    // Where a rename may give the file another number (as the hop's longer name does on FAT and exFAT), the
    // file at the recorded name is the one of the record when its size and modification time are.
    return (looseNumbers || other.looseNumbers) && modified != 0 && size == other.size && modified == other.modified;
  }
};

// Where a move left the file.
enum class MoveOutcome {
  Unknown,   // the process ended before it said; the replay decides from the disk
  Done,      // at `to`
  NotMoved,  // at `from`
  LeftAt,    // at `leftAt`, a temporary name of ours
  Lost,      // the replay found it under none of its names
};

std::string JournalRunLine(const std::u16string& started, std::uint32_t pid, std::int16_t mode);
// `temporary` empty: a direct rename. `back`: the replay's return of a file from a name of ours.
std::string JournalMoveLine(std::uint64_t number, const std::u16string& from, const std::u16string& to,
                            const std::u16string& temporary, const std::optional<FileIdentity>& identity,
                            bool back = false);
std::string JournalTempLine(std::uint64_t number, const std::u16string& temporary);
std::string JournalDoneLine(std::uint64_t number);
std::string JournalFailedLine(std::uint64_t number, int error);
std::string JournalLeftLine(std::uint64_t number, const std::u16string& at, int error);
std::string JournalFoundLine(std::uint64_t number, MoveOutcome where, const std::u16string& at);
std::string JournalPlaceholderLine(const std::u16string& from, const std::u16string& made);
std::string JournalGoneLine(const std::u16string& made);
std::string JournalLinkLine(std::uint64_t number, const std::u16string& from, const std::u16string& to);
std::string JournalSingleLine(std::uint64_t number, const std::u16string& to);
// "finished", "undo", "undone" with the time.
std::string JournalMarkLine(const char* mark, const std::u16string& time);

struct JournalMove {
  std::uint64_t number = 0;
  std::u16string from;
  std::u16string to;
  std::u16string temporary;              // empty for a direct rename
  std::optional<FileIdentity> identity;  // of the file that moves
  bool identityBefore = false;           // taken before the move (format 1 read it afterwards, maybe from a newcomer)
  MoveOutcome outcome = MoveOutcome::Unknown;
  std::u16string leftAt;  // LeftAt: where
  bool undo = false;      // made while undoing the run
  bool back = false;      // the replay's return of a file from a name of ours
  bool Hop() const { return !temporary.empty(); }
};

// An empty placeholder the never-replacing rename made on its way. Open while it may still exist on disk.
struct JournalPlaceholder {
  std::u16string from;  // the file that was to take its place
  std::u16string made;
  bool open = true;
};

// A second name the never-replacing rename's link fallback gave the file of move `number` on its way. Open while
// the file may have both names.
struct JournalLink {
  std::uint64_t number = 0;
  std::u16string from;
  std::u16string to;
  bool open = true;
};

// A file the run renamed, as an undo sees it.
struct JournalRenamedFile {
  std::u16string oldPath;
  std::u16string newPath;  // where the run left it (a temporary name of ours when the hop's way back failed)
  std::optional<FileIdentity> identity;
  bool undone = false;  // an undo put it back already
};

struct Journal {
  bool valid = false;  // the header was read
  int version = 0;
  std::u16string started;
  std::uint32_t pid = 0;
  std::int16_t mode = 0;
  std::vector<JournalMove> moves;
  std::vector<JournalPlaceholder> placeholders;
  std::vector<JournalLink> links;
  bool finished = false;  // the run, or the undo begun after it, came to its end
  bool undone = false;
  bool endsTorn = false;  // the bytes end inside a line: the next writer starts on a fresh one
  std::uint64_t lastNumber = 0;

  // The files that bear a new name because of the run, in the order they were renamed.
  std::vector<JournalRenamedFile> RenamedFiles() const;
  // How many of them no undo has put back.
  std::size_t RenamedCount() const;
  // True while a file may have two names (a link of ours still open), even in a finished journal.
  bool HasOpenLinks() const;
  // The move of that number; nullptr when there is none.
  const JournalMove* MoveNumbered(std::uint64_t number) const;
};

Journal ParseJournal(const std::string& bytes);

// The temporary names a hop may have left its file under: the one recorded, and the other spelling of it.
std::vector<std::u16string> TemporaryNamesOf(const JournalMove& move);

// How many of a journal's last bytes JournalTailFinished needs.
inline constexpr std::size_t kJournalTailBytes = 4096;
// True when the last bytes of a journal end on the mark of a run or an undo that came to its end: such a
// journal needs no replay, and is not read whole at every start.
bool JournalTailFinished(const std::string& tail);
// The same, telling a run that came to its end (Finished) from one an undo took back (Undone).
enum class JournalEnd { Open, Finished, Undone };
JournalEnd JournalTailEnd(const std::string& tail);

}  // namespace core
