// The drive list: volumes from the platform, the run-wide memory of visited folders, Enter handling.
#include "DriveList.h"

#include "names/FilePattern.h"
#include "names/PathStyle.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>

#include <algorithm>
#include <set>

namespace ui {

namespace {

constexpr std::size_t kVisitedKept = 64;

std::vector<std::u16string>& Visited() {
  static std::vector<std::u16string> visited;  // most recent first
  return visited;
}

std::function<std::vector<Volume>()>& VolumeSource() {
  static std::function<std::vector<Volume>()> source;
  return source;
}

#ifndef _WIN32
// Kernel and memory file systems that hold nothing a user renames.
bool IsPseudoFileSystem(const QByteArray& type) {
  static const std::set<QByteArray> pseudo = {
      "proc",    "sysfs",     "devtmpfs", "devpts",    "tmpfs",       "ramfs",    "cgroup",  "cgroup2",
      "pstore",  "debugfs",   "tracefs",  "configfs",  "securityfs",  "fusectl",  "mqueue",  "hugetlbfs",
      "bpf",     "autofs",    "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",    "squashfs", "nfsd",
      "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
  return pseudo.count(type) > 0;
}

bool IsSystemMountPoint(const std::u16string& root) {
  auto under = [&root](std::u16string_view prefix) {
    return root.size() >= prefix.size() && std::u16string_view(root).substr(0, prefix.size()) == prefix &&
           (root.size() == prefix.size() || root[prefix.size()] == u'/');
  };
  if (under(u"/run/media")) return false;  // removable media on some desktops
  return under(u"/proc") || under(u"/sys") || under(u"/dev") || under(u"/run") || under(u"/snap") ||
         under(u"/boot");
}
#endif

std::vector<Volume> PlatformVolumes() {
  std::vector<Volume> volumes;
#ifdef _WIN32
  for (const QFileInfo& drive : QDir::drives()) {
    std::u16string root = QDir::toNativeSeparators(drive.absolutePath()).toStdU16String();
    if (root.size() == 2) root.push_back(u'\\');
    volumes.push_back({root, {}});
  }
#else
  volumes.push_back({u"/", {}});
  std::set<std::u16string> seen = {u"/"};
  std::vector<Volume> others;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    if (!info.isValid()) continue;
    const std::u16string root = info.rootPath().toStdU16String();
    if (root.empty() || root.front() != u'/' || seen.count(root)) continue;
    if (IsPseudoFileSystem(info.fileSystemType()) || IsSystemMountPoint(root)) continue;
    // Bind mounts of single files (containers mount /etc/hosts this way) are no volumes to browse.
    if (!platform::Fs().IsFolder(root)) continue;
    seen.insert(root);
    std::u16string label = info.name().toStdU16String();
    others.push_back({root, label});
  }
  std::sort(others.begin(), others.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
  volumes.insert(volumes.end(), others.begin(), others.end());
#endif
  return volumes;
}

QString DisplayText(const Volume& volume) {
  QString text = QString::fromStdU16String(volume.root);
  if (names::NativeStyle == names::PathStyle::Windows) text = text.left(2).toLower();
  if (!volume.label.empty() && volume.label != volume.root) {
    text += QStringLiteral(" [") + QString::fromStdU16String(volume.label) + QStringLiteral("]");
  }
  return text;
}

}  // namespace

std::u16string DriveOfPath(const std::u16string& path, const std::vector<std::u16string>& roots) {
  std::u16string best;
  for (const std::u16string& root : roots) {
    if (root.empty()) continue;
    bool holds = false;
    if (names::NativeStyle == names::PathStyle::Windows) {
      holds = path.size() >= 2 && root.size() >= 2 && path[1] == u':' &&
              names::FoldCase(path.substr(0, 2)) == names::FoldCase(root.substr(0, 2));
    } else if (root == u"/") {
      holds = !path.empty() && path.front() == u'/';
    } else {
      holds = path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == u'/');
    }
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(this, &QComboBox::currentIndexChanged, this, &DriveList::OnIndexChanged);
  Refresh();
}

void DriveList::Refresh() {
  m_volumes = Volumes();
  m_quiet = true;
  clear();
  int selected = 0;
  for (std::size_t i = 0; i < m_volumes.size(); ++i) {
    addItem(DisplayText(m_volumes[i]));
    if (m_volumes[i].root == m_drive) selected = static_cast<int>(i);
  }
  if (!m_volumes.empty()) setCurrentIndex(selected);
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
  for (const Volume& volume : m_volumes) roots.push_back(volume.root);
  return roots;
}

std::u16string DriveList::DriveOf(const std::u16string& path) const { return DriveOfPath(path, Roots()); }

bool DriveList::SetDrive(const std::u16string& path, bool notify) {
  const std::u16string root = DriveOf(path);
  if (root.empty()) return false;
  const auto found = std::find_if(m_volumes.begin(), m_volumes.end(), [&](const Volume& v) { return v.root == root; });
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
  for (const std::u16string& folder : Visited()) {
    if (DriveOfPath(folder, roots) != root) continue;
    // A folder removed since the visit leaves the drive at its root.
    if (platform::Fs().IsFolder(folder)) return folder;
  }
  return root;
}

void DriveList::RememberFolder(const std::u16string& folder) {
  auto& visited = Visited();
  visited.erase(std::remove(visited.begin(), visited.end(), folder), visited.end());
  visited.insert(visited.begin(), folder);
  if (visited.size() > kVisitedKept) visited.resize(kVisitedKept);
}

void DriveList::SetVolumeSource(std::function<std::vector<Volume>()> source) { VolumeSource() = std::move(source); }

std::vector<Volume> DriveList::Volumes() { return VolumeSource() ? VolumeSource()() : PlatformVolumes(); }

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
  if (root.empty() || root == m_drive) return;
  m_drive = root;
  emit DriveChanged();
}

}  // namespace ui
