// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a conversion over the target list: each entry's plan, made lazily in run order, and its text.
#pragma once

#include "core/ConvMode.h"
#include "core/RenamePlan.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace core {
struct Options;
class TargetList;
}  // namespace core

namespace ui {

class TargetPreview {
public:
  TargetPreview(const core::TargetList& targets, const core::Options& options);

  // Begins a preview of the mode anew (the disk may have changed since the last one); nothing stops it.
  void Show(std::optional<core::ConvMode> mode);
  std::optional<core::ConvMode> Mode() const { return m_mode; }
  // The list changed: what was planned no longer holds.
  void Forget();

  // The plan of the entry at the row; the entries above it are planned first, since an earlier entry taking a
  // name decides the later ones. Only the rows a view asks for (those it shows) and the rows above are planned.
  const core::PlanEntry& Entry(int row);
  int Planned() const { return static_cast<int>(m_planned.size()); }

  // How the list shows an entry during the preview: the new name beside the path, a failure's reason, or the path
  // alone for an entry that keeps its name (drawn dimmed).
  static QString Text(const core::PlanEntry& entry);
  // The colour of the row: none for a rename, dimmed for an unchanged entry, red for a failure.
  static std::optional<QColor> Colour(const core::PlanEntry& entry, const QColor& dimmed);
  // The reason a failure is shown with, as the run log words it.
  static QString Reason(const core::PlanEntry& entry);

private:
  const core::TargetList& m_targets;
  const core::Options& m_options;
  std::optional<core::ConvMode> m_mode;
  std::optional<core::RunPlanner> m_planner;
  std::vector<core::PlanEntry> m_planned;
};

}  // namespace ui
