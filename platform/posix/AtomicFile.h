// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files read and replaced in one piece, for the files the program writes itself (log, settings).
#pragma once

#include <sys/types.h>
#include <string>

namespace platform::posix {

// Writes the bytes to a new file in the target's folder, flushes it to disk and renames it over the target:
// the target is either its old self or complete with the new bytes, never half-written. Returns 0 or the errno;
// on failure the temporary file is removed and an existing target is untouched. A new file gets the mode
// given, less the umask; a replaced one keeps its mode. A symbolic link is written through (the file it points
// to is replaced, the link stays); an existing target that is not a regular file, or that may not be written, is
// refused.
int WriteFileAtomically(const std::string& path, const std::string& bytes, mode_t newMode = 0666);

// Reads a whole file into bytes. Returns 0 or the errno (ENOENT when there is no such file).
int ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace platform::posix
