// SPDX-License-Identifier: GPL-3.0-or-later
// The drive list: volumes from the platform, the run-wide memory of visited folders, Enter handling.
#include "DriveList.h"

#include "names/DriveOfPath.h"
#include "names/PathStyle.h"
#include "platform/FileSystem.h"

#include <QKeyEvent>

#include <algorithm>

namespace kit {

namespace {

// With 65 different folders visited, the oldest is forgotten; a drive with no folder left in the
// list opens at its root again.
constexpr std::size_t kVisitedKept = 64;

// One list for the whole process, so a folder visited through one window sets the current folder
// in every drive list.
std::vector<std::u16string>& Visited() {
  static std::vector<std::u16string> visited;  // most recent first
  return visited;
}

QString DisplayText(const platform::Volume& volume) {
  QString text = QString::fromStdU16String(volume.root);
  // A root such as "C:\" reads "c:" in the list. Only the text is shortened; comparisons use the
  // root kept in m_volumes.
  if (names::NativeStyle == names::PathStyle::Windows) text = text.left(2).toLower();
  if (!volume.label.empty() && volume.label != volume.root) {
    text += QStringLiteral(" [") + QString::fromStdU16String(volume.label) + QStringLiteral("]");
  }
  return text;
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(this, &QComboBox::currentIndexChanged, this, &DriveList::OnIndexChanged);
  Refresh();
}

void DriveList::Refresh() {
  m_volumes = platform::Volumes();
  // Filling the box emits currentIndexChanged, already at the first addItem. Unless silenced,
  // OnIndexChanged would put the first root into m_drive while the loop still compares against it,
  // and the selection would be lost.
  m_quiet = true;
  clear();
  int selected = 0;
  for (std::size_t i = 0; i < m_volumes.size(); ++i) {
    addItem(DisplayText(m_volumes[i]));
    if (m_volumes[i].root == m_drive) selected = static_cast<int>(i);
  }
  if (!m_volumes.empty()) setCurrentIndex(selected);
  // If the old drive is gone, the first one takes over silently; with no drives at all this
  // becomes empty.
  m_drive = DriveRoot(selected);
  m_quiet = false;
}

std::u16string DriveList::DriveRoot(int index) const {
  if (index < 0 || index >= DriveCount()) return {};
  return m_volumes[static_cast<std::size_t>(index)].root;
}

std::u16string DriveList::Drive() const { return DriveRoot(currentIndex()); }

std::vector<std::u16string> DriveList::Roots() const {
  std::vector<std::u16string> roots;
  for (const platform::Volume& volume : m_volumes) roots.push_back(volume.root);
  return roots;
}

std::u16string DriveList::DriveOf(const std::u16string& path) const { return names::DriveOfPath(path, Roots()); }

bool DriveList::SetDrive(const std::u16string& path, bool notify) {
  const std::u16string root = DriveOf(path);
  if (root.empty()) return false;
  const auto found =
      std::find_if(m_volumes.begin(), m_volumes.end(), [&](const platform::Volume& v) { return v.root == root; });
  // The index change is silenced so that the signal is raised below, once, and only if notify
  // allows it.
  m_quiet = true;
  setCurrentIndex(static_cast<int>(found - m_volumes.begin()));
  m_quiet = false;
  if (root != m_drive) {
    m_drive = root;
    if (notify) emit DriveChanged();
  }
  return true;
}

std::u16string DriveList::CurrentFolder() const {
  const std::u16string root = Drive();
  if (root.empty()) return {};
  const std::vector<std::u16string> roots = Roots();
  // The newest visit comes first, so the first folder that belongs to the selected drive and still
  // exists is the answer.
  for (const std::u16string& folder : Visited()) {
    if (names::DriveOfPath(folder, roots) != root) continue;
    // A folder removed since the visit leaves the drive at its root.
    if (platform::Fs().IsFolder(folder)) return folder;
  }
  return root;
}

void DriveList::RememberFolder(const std::u16string& folder) {
  auto& visited = Visited();
  // Dropping the earlier entry moves a revisited folder to the front instead of storing it twice:
  // A, B, C becomes C, A, B after a return to C.
  visited.erase(std::remove(visited.begin(), visited.end(), folder), visited.end());
  visited.insert(visited.begin(), folder);
  if (visited.size() > kVisitedKept) visited.resize(kVisitedKept);
}

void DriveList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    emit EnterPressed();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void DriveList::OnIndexChanged(int index) {
  if (m_quiet) return;
  const std::u16string root = DriveRoot(index);
  // An index of -1, as for an emptied box, gives an empty root and is no change of drive.
  if (root.empty() || root == m_drive) return;
  m_drive = root;
  emit DriveChanged();
}

}  // namespace kit
