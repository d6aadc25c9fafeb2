// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped from other programs: which drops are file lists, and their paths in drop order.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QMimeData;
class QUrl;

namespace core {
class TargetList;
}

namespace kit {

// True when the URL names a file of this machine (scheme "file"; on POSIX no host, "localhost" or our own).
bool IsLocalFileUrl(const QUrl& url);

// The path of a local file URL, decoded without loss: on POSIX the percent-decoded bytes through
// platform::TextFromNative, so a name that is not UTF-8 stays the same file; on Windows the local path with
// backslashes.
std::u16string PathOfFileUrl(const QUrl& url);

// The drop's paths in the order the data holds them; nothing when the data is not a list of local files (plain
// text, web links, an empty list), which the target list refuses.
std::optional<std::vector<std::u16string>> DroppedPaths(const QMimeData* data);

// Whether a drag over the target list gets the copy effect.
bool OffersLocalFiles(const QMimeData* data);

// The drop on the target list: every path through Gaibu_ListInAdd in drop order, stopping at the first refusal
// (a full list, whose message the list has shown). False when the data was no file list or a path was refused.
bool AddDroppedFiles(const QMimeData* data, core::TargetList& targets);

}  // namespace kit
