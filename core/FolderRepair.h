// SPDX-License-Identifier: GPL-3.0-or-later
// The window's repair of a folder and every name under it: an action of its own beside the target list.
#pragma once

#include "core/ConvMode.h"
#include "core/FolderTree.h"

#include <string>

namespace core {

class RunView;
class Session;
struct Options;

// The names of a tree that the repair would leave for want of --force (Ambiguous), for the question first.
int AmbiguousCount(ConvMode mode, const Options& options, const FolderTree& tree);

struct FolderRepairTally {
  int renamed = 0;
  int unchanged = 0;         // already bore the repair's name
  int failed = 0;            // not renamed, unreadable folders included
  std::u16string folderNow;  // where the folder given is after the run (its new name when it was renamed)
};

// Repairs every name of the tree (TreeDeepestFirst of folder), journaled as a run is, logging each entry with the
// run log's lines and, at the end, the tally; cancellable between entries through the session's flag. The view
// disables the windows as for a run; the target list is not touched.
FolderRepairTally RunFolderRepair(Session& session, ConvMode mode, const FolderTree& tree, bool force, RunView& view);

// The run log's closing tally: "　修復 3件、変更なし 1件、修復できず 0件".
std::u16string FolderRepairTallyLine(const FolderRepairTally& tally);

}  // namespace core
