// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive run behind the conversion buttons, independent of the toolkit.
#pragma once

#include "core/ConvMode.h"

#include <cstdint>

namespace core {

class Session;

// What the run asks of the windows around it.
class RunView {
public:
  virtual ~RunView() = default;
  virtual void SetConversionButtonsEnabled(bool enabled) = 0;
  virtual void SetCancelEnabled(bool enabled) = 0;
  // The five panes in the order folder, file, target list, run log, renamed files; then their menu bars.
  virtual void SetPanesEnabled(bool enabled) = 0;
  virtual void SetPaneMenusEnabled(bool enabled) = 0;
  virtual void FilePaneSelectClear() = 0;
  virtual void FilePaneRefresh() = 0;
  virtual void RepaintTargets() = 0;
  // Lets pending events through once (where a click on the cancel button is handled).
  virtual void ProcessEvents() = 0;
  virtual void BtnEnabledChange() = 0;
  // The files done so far (renamed or not), after each file; `last`: the run is over, with that many.
  virtual void ShowFilesDone(int /*done*/, bool /*last*/) {}
};

// What a run leaves for the undo, known without reading its journal back.
struct RunRecord {
  bool started = false;   // it ran (it could keep its journal)
  bool finished = false;  // its journal is marked finished: an undo may take it back
  std::uint64_t renamed = 0;
};

// btnExe_Click(Index): renames every target with the mode (a ConvMode value), cancellable between files.
RunRecord RunInteractive(Session& session, std::int16_t mode, RunView& view);
// The same for any conversion, also the repairs, which have no button; force: a repair renames an Ambiguous name
// all the same (the user said so when asked).
RunRecord RunInteractive(Session& session, ConvMode mode, RunView& view, bool force = false);

}  // namespace core
