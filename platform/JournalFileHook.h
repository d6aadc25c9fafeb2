// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' hook into the making of a journal file, as both systems' JournalFile::Create call it.
#pragma once

#include <string>

namespace platform {

void JournalFileCreated(const std::u16string& path);

}  // namespace platform
