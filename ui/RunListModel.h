// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt list model over one of the core's run lists, following its change notifications.
#pragma once

#include "core/ListNotifier.h"

#include <QAbstractListModel>

#include <functional>
#include <string>

namespace core {
class RenamedList;
class RunLog;
class TargetList;
}  // namespace core

namespace ui {

class RunListModel : public QAbstractListModel {
  Q_OBJECT
public:
  using CountFn = std::function<int()>;
  using TextFn = std::function<std::u16string(int)>;
  // What a row shows in place of its text for a role (an invalid value: the plain row).
  using DecorationFn = std::function<QVariant(int row, int role)>;

  RunListModel(core::ListNotifier& list, CountFn count, TextFn text, QObject* parent = nullptr);
  ~RunListModel() override;

  static RunListModel* ForRunLog(core::RunLog& log, QObject* parent);
  static RunListModel* ForTargets(core::TargetList& targets, QObject* parent);
  static RunListModel* ForRenamed(core::RenamedList& renamed, QObject* parent);

  // Shows the rows through the decoration while one is set (the preview of a conversion); the views redraw.
  void SetDecoration(DecorationFn decoration);

  // While paced (during a run) rows appended to the list reach the views at the next Flush(), once per frame:
  // each notification of an insertion makes a list view lay out all its rows again. So do the changes of selected
  // flags, as one of every flag: each of them makes a view work out the area it shows anew.
  void SetPaced(bool paced);
  void Flush();
  // The rows appended that the views are told at the next Flush().
  int PendingRows() const { return m_pending; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
  // The list's own view state changed: a selected flag (index -1: every flag), the top line, the current line.
  void selectionFlagChanged(int index);
  void topLineChanged(int index);
  void currentLineChanged(int index);

private:
  void OnChange(const core::ListChange& change);

  core::ListNotifier& m_list;
  CountFn m_count;
  TextFn m_text;
  DecorationFn m_decoration;
  int m_rows = 0;  // what the views were last told; the list has already changed when it notifies
  int m_subscription = 0;
  bool m_paced = false;
  int m_pending = 0;  // rows appended since the views were last told
  bool m_selectionPending = false;  // selected flags changed since the views were last told
};

}  // namespace ui
