// SPDX-License-Identifier: GPL-3.0-or-later
// The folder list: path model, reading subfolders through the platform layer, keys and double clicks.
#include "FolderList.h"

#include "DriveList.h"
#include "names/FilePattern.h"
#include "names/PathStyle.h"
#include "names/VisibleText.h"
#include "platform/FileSystem.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kit {

namespace {

// Keeps a list widget in step with one absolute folder path. SetPath normalises and reads the
// folder, rebuilds m_chain and m_subfolders, then lets Fill turn both into rows, chain first. A
// position is therefore a row less ChainCount(), and List, ListIndex, SetListIndex and the
// double-click handler convert by that rule. Keys and double clicks pass a position to
// OpenPosition, which looks up its path with List and goes back through SetPath, the one place
// where m_path is written.
constexpr char16_t kSep = names::Separator(names::NativeStyle);
constexpr int kLevelRole = Qt::UserRole;

// Draws each entry indented by its depth below the root, icon and all.
class IndentDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem indented = option;
    // Only the left edge moves, so icon and text shift right together while the row still ends
    // where it did; sizeHint adds the same amount to the width.
    indented.rect.adjust(Indent(option, index), 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return {size.width() + Indent(option, index), size.height()};
  }

private:
  static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
    return index.data(kLevelRole).toInt() * option.fontMetrics.averageCharWidth() * 2;
  }
};

std::vector<std::u16string> SplitComponents(const std::u16string& rest) {
  std::vector<std::u16string> parts;
  std::u16string piece;
  // Closes the component collected so far. An empty piece (doubled, leading or trailing
  // separators) and "." vanish; ".." removes the component before it, or nothing at the root, so
  // "a//b/../c" gives a and c.
  auto flush = [&] {
    if (piece == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != u".") {
      parts.push_back(piece);
    }
    piece.clear();
  };
  for (char16_t c : rest) {
    const bool sep = c == kSep || (names::NativeStyle == names::PathStyle::Windows && c == u'/');
    if (sep) {
      flush();
    } else {
      piece.push_back(c);
    }
  }
  flush();
  return parts;
}

// The root of a path and the text after it, or nothing for a relative path.
std::optional<std::pair<std::u16string, std::u16string>> SplitRoot(const std::u16string& path) {
  if (names::NativeStyle == names::PathStyle::Windows) {
    if (path.size() < 2 || path[1] != u':') return std::nullopt;
    const char16_t letter = path[0];
    if (!((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z'))) return std::nullopt;
    // The root gets one backslash of its own; a separator after the colon stays in the rest, where
    // SplitComponents drops it: "C:/a" gives "C:\" and "/a".
    return std::make_pair(path.substr(0, 2) + u"\\", path.substr(2));
  }
  if (path.empty() || path.front() != u'/') return std::nullopt;
  return std::make_pair(std::u16string(u"/"), path.substr(1));
}

}  // namespace

std::optional<std::u16string> NormalFolder(const std::u16string& path) {
  const auto split = SplitRoot(path);
  if (!split) return std::nullopt;
  std::u16string result = split->first;
  const std::vector<std::u16string> parts = SplitComponents(split->second);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The root already ends in a separator, so one goes only between components: "/a/./b/" becomes
    // "/a/b".
    if (i > 0) result.push_back(kSep);
    result += parts[i];
  }
  return result;
}

std::u16string ChildPath(const std::u16string& folder, const std::u16string& name) {
  if (!folder.empty() && folder.back() == kSep) return folder + name;
  return folder + kSep + name;
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
  setItemDelegate(new IndentDelegate(this));
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenPosition(row(item) - ChainCount()); });
}

bool FolderList::SetPath(const std::u16string& path) {
  const auto folder = NormalFolder(path);
  // The checks that can return false all come before the first member is written; that order keeps
  // the old path and entries on failure.
  if (!folder || !platform::Fs().IsFolder(*folder)) return false;
  const auto entries = platform::Fs().ListFolder(*folder);
  if (!entries) return false;

  const bool changed = *folder != m_path;
  m_path = *folder;
  m_chain.clear();
  // m_path came from NormalFolder, so it has a root and the split holds a value. "/usr/lib" gives
  // the chain "/", "/usr", "/usr/lib".
  const auto split = SplitRoot(m_path);
  std::u16string walk = split->first;
  m_chain.push_back(walk);
  for (const std::u16string& part : SplitComponents(split->second)) {
    walk = ChildPath(walk, part);
    m_chain.push_back(walk);
  }
  std::vector<std::u16string> names;
  for (const platform::DirEntry& entry : *entries) {
    if (entry.kind == platform::EntryKind::Folder && !entry.hidden) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    const std::u16string fa = names::FoldCase(a), fb = names::FoldCase(b);
    // Names equal after folding are ordered by their exact text, so the result does not depend on
    // the order in which the folder was read.
    return fa != fb ? fa < fb : a < b;
  });
  m_subfolders.clear();
  for (const std::u16string& name : names) m_subfolders.push_back(ChildPath(m_path, name));
  Fill();
  DriveList::RememberFolder(m_path);
  // Sent last, so that a receiver finds the path, both vectors and the rows already new.
  if (changed) emit PathChanged();
  return true;
}

bool FolderList::Refresh() {
  if (m_path.empty()) return false;
  const int highlighted = ListIndex();
  const std::u16string path = m_path;
  if (!SetPath(path)) return false;
  // Fill has put the highlight on the current folder; the old position goes back by number, and
  // one past the end of a shorter list is ignored.
  SetListIndex(highlighted);
  return true;
}

void FolderList::Fill() {
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
  auto add = [this](const QIcon& icon, const std::u16string& text, int level) {
    // Shown in the visible form: a line break or an escape in a folder's name stays inside its row.
    auto* entry = new QListWidgetItem(icon, QString::fromStdU16String(names::VisibleText(text)));
    entry->setData(kLevelRole, level);
    addItem(entry);
  };
  for (std::size_t i = 0; i < m_chain.size(); ++i) {
    const std::u16string& path = m_chain[i];
    // The root is shown whole, since the text after its last separator is empty.
    add(open, i == 0 ? path : path.substr(path.rfind(kSep) + 1), static_cast<int>(i));
  }
  for (const std::u16string& path : m_subfolders) {
    add(closed, path.substr(path.rfind(kSep) + 1), ChainCount());
  }
  setCurrentRow(ChainCount() - 1);
}

std::u16string FolderList::List(int position) const {
  const int row = ChainCount() + position;
  if (position < 0 && row >= 0) return m_chain[static_cast<std::size_t>(row)];
  if (position >= 0 && position < ListCount()) return m_subfolders[static_cast<std::size_t>(position)];
  return {};
}

int FolderList::ListIndex() const {
  const int row = currentRow();
  return row < 0 ? -1 : row - ChainCount();
}

void FolderList::SetListIndex(int position) {
  const int row = ChainCount() + position;
  if (row >= 0 && row < count()) setCurrentRow(row);
}

void FolderList::OpenPosition(int position) {
  const std::u16string target = List(position);
  // Opening the folder already shown changes nothing, not even the highlight.
  if (target.empty() || target == m_path) return;
  SetPath(target);
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    OpenPosition(ListIndex());
    return;
  }
  if (event->key() == Qt::Key_Backspace) {
    event->accept();
    // From the current folder (-1) this is its parent (-2); from subfolder 2 it is subfolder 1;
    // from the root List returns an empty path and nothing opens.
    OpenPosition(ListIndex() - 1);
    return;
  }
  QListWidget::keyPressEvent(event);
}

void FolderList::mousePressEvent(QMouseEvent* event) {
  // The base class does not see a right press, so the highlight stays where it was.
  if (event->button() == Qt::RightButton) {
    event->accept();
    emit RightButtonPressed(event->globalPosition().toPoint());
    return;
  }
  QListWidget::mousePressEvent(event);
}

}  // namespace kit
