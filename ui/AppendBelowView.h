// SPDX-License-Identifier: GPL-3.0-or-later
// Rows appended to a list below what its view shows, told to the view without drawing it anew.
#pragma once

class QListView;

namespace ui {

class RunListModel;

// Tells `view` the rows appended to `model` since the last frame (RunListModel::Flush). Where all of them come
// below the rows the view shows, the view lays them out at once and draws nothing again but its scroll bars: a
// list view draws every row it shows after any insertion. Anything else that changed on its screen (the rows'
// place or size, the scroll bars shown, the area shown) is drawn as ever.
void FlushAppendedRows(QListView& view, RunListModel& model);

}  // namespace ui
