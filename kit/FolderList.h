// SPDX-License-Identifier: GPL-3.0-or-later
// The folder list: the chain of folders from the root down to the current folder, then its subfolders.
#pragma once

#include <QListWidget>

#include <optional>
#include <string>
#include <vector>

namespace kit {

// The canonical text of an absolute folder path in the native style: separators collapsed, "." and ".."
// resolved, no separator at the end except the root's ("/", "C:\"). Nothing for a relative path.
std::optional<std::u16string> NormalFolder(const std::u16string& path);
// The folder joined with one name by one separator.
std::u16string ChildPath(const std::u16string& folder, const std::u16string& name);

// Positions: -1 is the current folder, -2 its parent, ... up to the root; 0 to ListCount() - 1 are the
// immediate subfolders in name order (letter case ignored; hidden folders left out). The highlighted position
// moves with the arrow keys without opening anything; a double click, Enter (the highlighted entry) and
// Backspace (the entry one above the highlighted one) open a folder. Every change of the path, by the user or
// by code, raises PathChanged; setting the path it already has only re-reads it.
class FolderList : public QListWidget {
  Q_OBJECT

public:
  explicit FolderList(QWidget* parent = nullptr);

  std::u16string Path() const { return m_path; }
  // Opens the folder; false, with nothing changed, when it is no readable folder.
  bool SetPath(const std::u16string& path);
  // Re-reads the subfolders; false when the folder cannot be read now (the entries stay).
  bool Refresh();

  int ListCount() const { return static_cast<int>(m_subfolders.size()); }
  // How many negative positions there are (the root, its descendants, the current folder).
  int ChainCount() const { return static_cast<int>(m_chain.size()); }
  // The full path at a position; empty outside -ChainCount() .. ListCount() - 1.
  std::u16string List(int position) const;
  int ListIndex() const;
  void SetListIndex(int position);

signals:
  void PathChanged();
  // A right-button press on the list (the window's pop-up menu opens there).
  void RightButtonPressed(const QPoint& globalPosition);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void Fill();
  void OpenPosition(int position);

  std::u16string m_path;
  std::vector<std::u16string> m_chain;       // root first, current folder last
  std::vector<std::u16string> m_subfolders;  // full paths
};

}  // namespace kit
