// SPDX-License-Identifier: GPL-3.0-or-later
// The file list: the ordinary files of a folder that match a pattern, sorted by name, several selectable.
#pragma once

#include "names/FilePattern.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace kit {

// Entries 0 to ListCount() - 1 are the names (without folder) of the files of Path() matching Pattern(),
// sorted by name with letter case ignored; folders, hidden and system files (on POSIX names starting with
// ".") are left out. Filled anew on Refresh and whenever the path or the pattern is set. Enter is swallowed and
// raises EnterPressed.
class FileList : public QListWidget {
  Q_OBJECT

public:
  explicit FileList(QWidget* parent = nullptr);

  std::u16string Path() const { return m_path; }
  // False, with nothing changed, when the path is no readable folder.
  bool SetPath(const std::u16string& path);
  const std::u16string& Pattern() const { return m_pattern.Text(); }
  // False, with nothing changed, when the pattern cannot name files (see names::FilePattern).
  bool SetPattern(const std::u16string& pattern);
  // False when the folder cannot be read now (the entries stay).
  bool Refresh();

  int ListCount() const { return static_cast<int>(m_names.size()); }
  std::u16string List(int index) const;
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);

signals:
  void EnterPressed();
  void RightButtonPressed(const QPoint& globalPosition);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  bool Read(const std::u16string& folder, const names::FilePattern& pattern);

  std::u16string m_path;
  names::FilePattern m_pattern;
  std::vector<std::u16string> m_names;
};

}  // namespace kit
