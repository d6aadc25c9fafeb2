// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt list model over one of the core's run lists.
#include "ui/RunListModel.h"

#include "core/RenamedList.h"
#include "core/RunLog.h"
#include "core/TargetList.h"
#include "names/VisibleText.h"

namespace ui {

RunListModel::RunListModel(core::ListNotifier& list, CountFn count, TextFn text, QObject* parent)
    : QAbstractListModel(parent), m_list(list), m_count(std::move(count)), m_text(std::move(text)) {
  m_rows = m_count();
  m_subscription = m_list.Subscribe([this](const core::ListChange& change) { OnChange(change); });
}

RunListModel::~RunListModel() { m_list.Unsubscribe(m_subscription); }

RunListModel* RunListModel::ForRunLog(core::RunLog& log, QObject* parent) {
  return new RunListModel(
      log, [&log] { return log.Count(); }, [&log](int i) { return log.Line(i); }, parent);
}

// A path holding a line break or another control character is shown on one line, in a form that can be read back.
RunListModel* RunListModel::ForTargets(core::TargetList& targets, QObject* parent) {
  return new RunListModel(
      targets, [&targets] { return targets.Count(); },
      [&targets](int i) { return names::VisibleText(targets.Entry(i)); }, parent);
}

RunListModel* RunListModel::ForRenamed(core::RenamedList& renamed, QObject* parent) {
  return new RunListModel(
      renamed, [&renamed] { return renamed.Count(); },
      [&renamed](int i) { return names::VisibleText(renamed.Entry(i)); }, parent);
}

int RunListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant RunListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // During a removal the views may still ask for a row the list no longer has.
  if (index.row() < 0 || index.row() >= m_count()) return {};
  if (m_decoration) {
    QVariant decorated = m_decoration(index.row(), role);
    if (decorated.isValid()) return decorated;
  }
  if (role != Qt::DisplayRole) return {};
  return QString::fromStdU16String(m_text(index.row()));
}

void RunListModel::SetDecoration(DecorationFn decoration) {
  if (!decoration && !m_decoration) return;
  m_decoration = std::move(decoration);
  // One notification for every row: the views ask again only for the rows they show.
  if (m_rows > 0) emit dataChanged(index(0), index(m_rows - 1));
}

void RunListModel::SetPaced(bool paced) {
  m_paced = paced;
  if (!paced) Flush();
}

void RunListModel::Flush() {
  if (m_pending > 0) {
    beginInsertRows(QModelIndex(), m_rows, m_rows + m_pending - 1);
    m_rows += m_pending;
    m_pending = 0;
    endInsertRows();
  }
  if (m_selectionPending) {
    m_selectionPending = false;
    emit selectionFlagChanged(-1);
  }
}

void RunListModel::OnChange(const core::ListChange& change) {
  using Kind = core::ListChange::Kind;
  const int count = m_count();
  if (m_paced && change.kind == Kind::Inserted && change.index == count - 1 && count == m_rows + m_pending + 1) {
    ++m_pending;
    return;
  }
  if (m_pending > 0 && change.kind != Kind::Selection && change.kind != Kind::TopLine && change.kind != Kind::Current) {
    // Anything but an appended row while rows are pending: the views learn everything at once.
    m_pending = 0;
    beginResetModel();
    m_rows = count;
    endResetModel();
    return;
  }
  switch (change.kind) {
    case Kind::Inserted:
      if (change.index >= 0 && change.index <= m_rows && count == m_rows + 1) {
        beginInsertRows(QModelIndex(), change.index, change.index);
        m_rows = count;
        endInsertRows();
        return;
      }
      break;
    case Kind::Removed:
      if (change.index >= 0 && change.index < m_rows && count == m_rows - 1) {
        beginRemoveRows(QModelIndex(), change.index, change.index);
        m_rows = count;
        endRemoveRows();
        return;
      }
      break;
    case Kind::Changed:
      if (change.index >= 0 && change.index < m_rows && count == m_rows) {
        const QModelIndex changed = index(change.index);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
        return;
      }
      break;
    case Kind::Selection:
      if (m_paced) {
        m_selectionPending = true;
      } else {
        emit selectionFlagChanged(change.index);
      }
      return;
    case Kind::TopLine: emit topLineChanged(change.index); return;
    case Kind::Current: emit currentLineChanged(change.index); return;
    case Kind::Reset: break;
  }
  // A reset, or a notification that does not match what the views hold: tell them everything changed.
  beginResetModel();
  m_rows = count;
  endResetModel();
}

}  // namespace ui
