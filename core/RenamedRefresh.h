// SPDX-License-Identifier: GPL-3.0-or-later
// The renamed-files pane's refresh: every entry re-checked against the disk.
#pragma once

namespace core {

class RenamedList;

// Walks the list from the first entry: an entry whose file still exists and can be opened for reading takes the
// spelling the disk holds (LongPathGet), any other entry is removed. An entry that, so corrected, names a file
// another entry already names is removed too, so that the list keeps one entry per file.
void RefreshRenamed(RenamedList& list);

}  // namespace core
