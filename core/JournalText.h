// The text of a run journal: the lines the run writes, and what a journal read back says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// A journal is UTF-8 text, one record per line, fields apart by a tab; paths are escaped as in the settings
// file, so a name with a tab, a line break or bytes that are not UTF-8 comes back exactly (tabs shown as blanks):
//   Morvane2 journal 1
//   run  2026-12-20 17:01:02  pid 4242  mode 2
//   rename  1  /photos/IMG_1.JPG  /photos/IMG_1.JPG.Tmpらりぃ      before the rename
//   ok  1  2049:1837265:0                                            after it, with the file's identity
//   failed  1                                                       after a rename that did not happen
//   placeholder  /a/x.txt  /a/X.TXT                                before an empty placeholder claims a name
//   gone  /a/X.TXT                                                  the placeholder is gone again
//   finished  2026-12-20 17:01:09
//   undo  2026-12-20 17:05:00                                     an undo begins (renames follow as above)
//   undone  2026-12-20 17:05:01
// A line that cannot be read (one torn by a power cut) is passed over.

inline constexpr char kJournalHeader[] = "Morvane2 journal 1";

// Which file a name held: volume and file number, and its birth time where the system keeps one (0 if not).
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t born = 0;
  bool SameFile(const FileIdentity& other) const {
    return volume == other.volume && file == other.file && (born == 0 || other.born == 0 || born == other.born);
  }
};

std::string JournalRunLine(const std::u16string& started, std::uint32_t pid, std::int16_t mode);
std::string JournalRenameLine(std::uint64_t number, const std::u16string& from, const std::u16string& to);
std::string JournalOkLine(std::uint64_t number, const std::optional<FileIdentity>& identity);
std::string JournalFailedLine(std::uint64_t number);
std::string JournalPlaceholderLine(const std::u16string& from, const std::u16string& made);
std::string JournalGoneLine(const std::u16string& made);
// "finished", "undo", "undone" with the time.
std::string JournalMarkLine(const char* mark, const std::u16string& time);

enum class RenameOutcome { Unknown, Done, Failed };

struct JournalRename {
  std::uint64_t number = 0;
  std::u16string from;
  std::u16string to;
  RenameOutcome outcome = RenameOutcome::Unknown;
  std::optional<FileIdentity> identity;  // of the file under `to`, once done
  bool undo = false;                     // made while undoing the run
};

// A name the program made on its way: the temporary name of the hop, or an empty placeholder. Open while it may
// still exist on disk.
struct JournalMadeName {
  enum class Kind { Temporary, Placeholder };
  Kind kind = Kind::Temporary;
  std::u16string from;  // where the file was before (a placeholder: the file that was to take its place)
  std::u16string made;
  bool open = true;
  std::size_t rename = 0;  // Temporary: the index in `renames` of the rename that makes it
};

// A file the run renamed, as an undo sees it.
struct JournalRenamedFile {
  std::u16string oldPath;
  std::u16string newPath;
  std::optional<FileIdentity> identity;
  bool undone = false;  // an undo put it back already
};

struct Journal {
  bool valid = false;  // the header was read
  std::u16string started;
  std::uint32_t pid = 0;
  std::int16_t mode = 0;
  std::vector<JournalRename> renames;
  std::vector<JournalMadeName> made;
  bool finished = false;  // the run, or the undo begun after it, came to its end
  bool undone = false;
  std::uint64_t lastNumber = 0;

  // The files that bear a new name because of the run, in the order they were renamed.
  std::vector<JournalRenamedFile> RenamedFiles() const;
};

Journal ParseJournal(const std::string& bytes);

// How many of a journal's last bytes JournalTailFinished needs.
inline constexpr std::size_t kJournalTailBytes = 4096;
// True when the last bytes of a journal end on the mark of a run or an undo that came to its end: such a
// journal needs no replay, and is not read whole at every start.
bool JournalTailFinished(const std::string& tail);

}  // namespace core
