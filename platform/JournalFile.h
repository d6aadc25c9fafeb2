// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's side of the run journals: their folder, files appended under a lock, entries looked at.
#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The folder of the journals: POSIX ${XDG_STATE_HOME:-$HOME/.local/state}/Pelkora's Soft/Morvane2, Windows
// %LOCALAPPDATA%\Pelkora's Soft\Morvane2. Empty when there is no home to put it in.
std::u16string JournalFolder();

// Makes the folder where it is missing, private to the user (0700); an error when it cannot be made or used.
SysResult MakeJournalFolder(const std::u16string& folder);

// Journals are input: another local user who could write them could make a replay or an undo rename the user's
// files at will. Why the journals in `folder` cannot be trusted, empty when they can: the folder and its parent
// ("Pelkora's Soft") are the user's own and no symbolic link, and no one else may write them (POSIX: owner and
// mode; Windows: owner, and no write access granted to another account). Nothing that does not exist is a fault.
std::u16string JournalFolderDistrust(const std::u16string& folder);
// The same for one journal: a regular file of the user's, not a link, that no one else may write.
std::u16string JournalFileDistrust(const std::u16string& path);

// One journal file, open for appending and locked against every other process for as long as it is open, so
// that a second copy of the program tells a live journal from one whose owner is gone. Reading stays possible
// for others (Windows locks a byte far beyond the end of the data, never the data itself).
class JournalFile {
public:
  // Creates the file, which must not exist yet, private to the user (0600), with its lock taken. Its entry in
  // the folder is made durable with the first Sync.
  static std::unique_ptr<JournalFile> Create(const std::u16string& path, SysResult& result);
  // Opens an existing file and takes its lock; nothing with `busy` set when another process holds it. A file
  // removed or renamed before the lock was taken is gone (a not-found error): its lock guards nothing.
  static std::unique_ptr<JournalFile> OpenExisting(const std::u16string& path, SysResult& result, bool& busy);
  ~JournalFile();
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Writes all the bytes at the end. Once it returns they survive a crash of the process (not yet a power cut).
  // Two threads may append at once: each call's bytes stay together.
  SysResult Append(const std::string& bytes);
  // Makes everything written so far durable against a power cut (fdatasync; FlushFileBuffers on Windows), and
  // the file's name in its folder where it is new.
  SysResult Sync();
  // Gives this file, open and locked, the name `to` in its folder, never replacing a file there: others see it
  // under the new name with its lock already held and its first lines written. An error when `from` no longer
  // names it (another process removed it before the lock was taken).
  SysResult Rename(const std::u16string& from, const std::u16string& to);
  // Removes the file under `path` while its lock is held, so that no other copy takes it up meanwhile.
  SysResult Remove(const std::u16string& path);

private:
  explicit JournalFile(std::intptr_t handle) : m_handle(handle) {}
  std::intptr_t m_handle;
  std::mutex m_folderMutex;
  std::string m_folderToSync;  // POSIX: the folder whose entry for this file is not yet durable
};

// For tests: called with the path of each journal file that Create has just made, before its lock is taken (the
// moment another copy could find the file and its lock free). Nothing to restore: the test sets it back to empty.
void SetJournalCreatedHook(std::function<void(const std::u16string& path)> hook);

// The whole file (another process's journal is read without its lock).
SysResult ReadJournalBytes(const std::u16string& path, std::string& bytes);
// Its last bytes, at most `count` of them: enough to tell a finished journal without reading all of it.
SysResult ReadJournalTail(const std::u16string& path, std::size_t count, std::string& bytes);
// Removes a file (a journal beyond the kept ones, a placeholder left behind).
SysResult RemoveFile(const std::u16string& path);

// What the replay of a journal needs to know of a name: whether it exists (links not followed), whether it
// is an empty regular file (a placeholder left behind), and which file it is (POSIX device and inode; Windows
// volume serial number and file index). An inode number is given again to the next file made after one is
// removed, so the file's birth time (Linux statx, in nanoseconds; 0 where unknown) tells the two apart.
struct EntryState {
  bool exists = false;
  bool emptyFile = false;
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t born = 0;
  std::uint64_t size = 0;
  std::uint64_t modified = 0;  // nanoseconds since 1970 (POSIX), 100 ns since 1601 (Windows)
  // The volume may give the file another number when it is renamed (FAT and exFAT, which have no file numbers
  // of their own; FUSE file systems that number files as they meet them): there, which file a name holds is
  // told by its size and modification time.
  bool looseNumbers = false;
};
EntryState LookAtEntry(const std::u16string& path);
// Whether the volume of the file under `path` (its number `volume` as a lookup gave it) may number the file anew
// on a rename, as EntryState::looseNumbers; decided once per volume. Windows: always true (lookups there carry no
// creation time, so the identity is taken by LookAtEntry).
bool VolumeNumbersLoose(const std::u16string& path, std::uint64_t volume);

std::uint32_t CurrentProcessId();

}  // namespace platform
