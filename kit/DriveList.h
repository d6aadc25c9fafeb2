// SPDX-License-Identifier: GPL-3.0-or-later
// The drive list: the drives a user browses (drive letters on Windows, mounted volumes on POSIX), each with its
// current folder.
#pragma once

#include "platform/Volumes.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace kit {

// Model: the drives in the platform's order ("/" first on POSIX), one of them selected. A drive's current
// folder is the last folder visited on it during the run (any folder list), else its root. Every change of the
// selected drive, by the user or by code, raises DriveChanged; Enter is swallowed and raises EnterPressed.
class DriveList : public QComboBox {
  Q_OBJECT

public:
  explicit DriveList(QWidget* parent = nullptr);

  // Re-reads the drives, keeping the selected one while it is still there (no DriveChanged from this).
  void Refresh();

  int DriveCount() const { return static_cast<int>(m_volumes.size()); }
  std::u16string DriveRoot(int index) const;
  // The selected drive's root; empty when the list is empty.
  std::u16string Drive() const;
  // Selects the drive that holds the path; false when no drive of the list holds it. DriveChanged follows a
  // change of drive unless `notify` is false.
  bool SetDrive(const std::u16string& path, bool notify = true);
  // The folder that choosing the selected drive opens: its current folder.
  std::u16string CurrentFolder() const;
  std::u16string DriveOf(const std::u16string& path) const;

  // The run-wide memory of visited folders, fed by every folder list.
  static void RememberFolder(const std::u16string& folder);

signals:
  void DriveChanged();
  void EnterPressed();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void OnIndexChanged(int index);
  std::vector<std::u16string> Roots() const;

  std::vector<platform::Volume> m_volumes;
  std::u16string m_drive;  // the selected root, to tell a change from a repeat
  bool m_quiet = false;
};

}  // namespace kit
