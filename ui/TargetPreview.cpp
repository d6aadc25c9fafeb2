// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of a conversion over the target list.
#include "ui/TargetPreview.h"

#include "core/Options.h"
#include "core/Reasons.h"
#include "core/TargetList.h"
#include "names/VisibleText.h"
#include "names/basAll.h"

namespace ui {

// Both arguments are kept by reference, so the list and the options must outlive the preview.
TargetPreview::TargetPreview(const core::TargetList& targets, const core::Options& options)
    : m_targets(targets), m_options(options) {}

// Nothing is planned here, even for a new mode: the work starts when Entry() is first asked for a
// row.
void TargetPreview::Show(std::optional<core::ConvMode> mode) {
  m_mode = mode;
  Forget();
}

// Plans and planner go together: the planner has seen exactly the entries in m_planned, and a
// later Plan() depends on those before it.
void TargetPreview::Forget() {
  m_planned.clear();
  m_planner.reset();
}

// A mode must be set, as without one there is no planner to use. The reference holds only until a
// later call plans more rows or forgets them, since the vector may move.
const core::PlanEntry& TargetPreview::Entry(int row) {
  // Only the asked row is compared with the list; changes elsewhere need a call to Forget().
  if (row < static_cast<int>(m_planned.size()) && m_planned[row].oldPath != m_targets.Entry(row)) Forget();
  if (!m_planner && m_mode) m_planner.emplace(*m_mode, m_options, core::PlanDepth::Preview);
  // With three rows planned and row 5 asked for, this plans rows 3, 4 and 5 in turn.
  while (static_cast<int>(m_planned.size()) <= row) {
    m_planned.push_back(m_planner->Plan(m_targets.Entry(static_cast<int>(m_planned.size()))));
  }
  return m_planned[row];
}

QString TargetPreview::Reason(const core::PlanEntry& entry) {
  // A repair's two readings name both spellings; every other reason is the table's.
  if (entry.outcome == core::PlanOutcome::Ambiguous) {
    const QString repaired = QString::fromStdU16String(names::VisibleText(names::FileNamePart(entry.newPath)));
    if (entry.mode == core::ConvMode::MojibakeRepair) {
      return QStringLiteral("このままで日本語として読めます（修復すると「%1」）").arg(repaired);
    }
    const QString other = QString::fromStdU16String(names::VisibleText(names::FileNamePart(entry.otherPath)));
    return QStringLiteral("EUC-JPかもしれません（Shift_JISでは「%1」、EUC-JPでは「%2」）").arg(repaired, other);
  }
  return QString::fromStdU16String(core::ReasonText(entry));
}

QString TargetPreview::Text(const core::PlanEntry& entry) {
  const QString path = QString::fromStdU16String(names::VisibleText(entry.oldPath));
  switch (entry.outcome) {
    case core::PlanOutcome::Rename:
      // The new name first: a narrow list cuts the end of a row, and the path is the part the user knows.
      return QString::fromStdU16String(names::VisibleText(names::FileNamePart(entry.newPath))) +
             QStringLiteral("  ←  ") + path;
    case core::PlanOutcome::Unchanged: return path;
    // Any outcome not named above counts as a failure, here and in Colour(); one without a case in
    // Reason() would show an empty reason.
    default: return QStringLiteral("✕ ") + Reason(entry) + QStringLiteral("  ←  ") + path;
  }
}

std::optional<QColor> TargetPreview::Colour(const core::PlanEntry& entry, const QColor& dimmed) {
  switch (entry.outcome) {
    case core::PlanOutcome::Rename: return std::nullopt;
    case core::PlanOutcome::Unchanged: return dimmed;
    default: return QColor(0xB0, 0x00, 0x00);
  }
}

}  // namespace ui
