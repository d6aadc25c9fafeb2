// SPDX-License-Identifier: GPL-3.0-or-later
// The renamed-files pane's refresh.
#include "core/RenamedRefresh.h"

#include "core/FileNames.h"
#include "core/RenamedList.h"

namespace core {

void RefreshRenamed(RenamedList& list) {
  for (int i = 0; i < list.Count();) {
    const std::u16string path = LongPathGet(list.Entry(i));
    if (!path.empty() && FileOpenCheck(path) && list.Replace(i, path)) {
      ++i;
    } else {
      list.Remove(i);  // the entries behind move up; i stays
    }
  }
}

}  // namespace core
