// SPDX-License-Identifier: GPL-3.0-or-later
// The file list: reading a folder through the platform layer, filtering by pattern, selection by position.
#include "FileList.h"

#include "FolderList.h"
#include "names/VisibleText.h"
#include "platform/FileSystem.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace kit {

// Parse must accept this literal, since its result is dereferenced at once; the list thus has a
// pattern before it has a folder.
FileList::FileList(QWidget* parent) : QListWidget(parent), m_pattern(*names::FilePattern::Parse(u"*.*")) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
}

bool FileList::SetPath(const std::u16string& path) {
  const auto folder = NormalFolder(path);
  if (!folder) return false;
  return Read(*folder, m_pattern);
}

bool FileList::SetPattern(const std::u16string& pattern) {
  const auto parsed = names::FilePattern::Parse(pattern);
  if (!parsed) return false;
  // Nothing to read yet; the pattern waits for the first SetPath.
  if (m_path.empty()) {
    m_pattern = *parsed;
    return true;
  }
  // A folder that went away keeps the list as it was but the pattern is taken.
  if (!Read(m_path, *parsed)) m_pattern = *parsed;
  return true;
}

bool FileList::Refresh() {
  if (m_path.empty()) return true;
  return Read(m_path, m_pattern);
}

// Every check comes before the first member is changed, so a failed read leaves folder, pattern
// and rows as they were. The arguments may be m_path and m_pattern themselves, as Refresh passes
// them, so neither may be cleared before it is assigned.
bool FileList::Read(const std::u16string& folder, const names::FilePattern& pattern) {
  if (!platform::Fs().IsFolder(folder)) return false;
  const auto entries = platform::Fs().ListFolder(folder);
  if (!entries) return false;
  // Sorting pairs orders by folded name first and breaks ties by the real one: if "a.txt" and
  // "A.txt" fold alike, "A.txt" comes first.
  std::vector<std::pair<std::u16string, std::u16string>> found;  // folded, name
  for (const platform::DirEntry& entry : *entries) {
    if (entry.kind != platform::EntryKind::File || entry.hidden) continue;
    if (pattern.Matches(entry.name)) found.emplace_back(names::FoldCase(entry.name), entry.name);
  }
  std::sort(found.begin(), found.end());
  m_path = folder;
  m_pattern = pattern;
  // Entry i of m_names belongs to row i, so both are always rebuilt together and in the same
  // order.
  m_names.clear();
  m_names.reserve(found.size());
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(found.size()));
  for (auto& [folded, name] : found) {
    // A name holding a control character is shown on one line; the list keeps the name itself.
    texts.push_back(QString::fromStdU16String(names::VisibleText(name)));
    // The move empties the name, so the shown text has to be made before it.
    m_names.push_back(std::move(name));
  }
  clear();
  addItems(texts);
  return true;
}

// Gives the name as it is on disk, which can differ from the row's text.
std::u16string FileList::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return m_names[static_cast<std::size_t>(index)];
}

bool FileList::Selected(int index) const {
  // item() returns null for an index out of range, which then counts as not selected.
  const QListWidgetItem* entry = item(index);
  return entry != nullptr && entry->isSelected();
}

void FileList::SetSelected(int index, bool selected) {
  if (QListWidgetItem* entry = item(index)) entry->setSelected(selected);
}

void FileList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    emit EnterPressed();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void FileList::mousePressEvent(QMouseEvent* event) {
  // The base class never sees a right press, so the selection stays as it was when the signal's
  // receiver runs.
  if (event->button() == Qt::RightButton) {
    event->accept();
    emit RightButtonPressed(event->globalPosition().toPoint());
    return;
  }
  QListWidget::mousePressEvent(event);
}

}  // namespace kit
