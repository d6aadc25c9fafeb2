// SPDX-License-Identifier: GPL-3.0-or-later
// NTFS and exFAT images mounted through their FUSE drivers for tests, and taken down again.
#include "tests/support/ImageMount.h"

#include "platform/Text.h"

#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Builds a blank NTFS or exFAT image in a fresh temporary folder, formats it, attaches it to a
// loop device where possible and has a FUSE driver mount it, running the system tools through
// Shell. The constructor stops at the first step that fails and leaves the reason in m_skipReason,
// so m_mounted becomes true only after the whole chain. The destructor calls Unmount before it
// deletes the folder. Text, TextOf, Write and SetDosName all build their paths from the mount
// point.
std::string FindTool(const std::string& name) {
  for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    const std::string candidate = std::string(folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Runs a command line of quoted words; its standard output (first line) in `out` when asked.
int Shell(const std::string& command, std::string* out = nullptr) {
  std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  const int status = pclose(pipe);
  // Set whatever the exit code, and empty if the command printed nothing; the constructor relies
  // on this to see that it got no loop device.
  if (out) *out = text.substr(0, text.find('\n'));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
  // quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool IsMountPoint(const fs::path& folder) {
  std::ifstream mountinfo("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mountinfo, line)) {
    std::istringstream fields(line);
    std::string id, parent, number, root, point;
    // The fifth field of a mountinfo line is the mount point; the four before it are read only to
    // get past them.
    fields >> id >> parent >> number >> root >> point;
    if (point == folder.string()) return true;
  }
  return false;
}

}  // namespace

ImageMount::ImageMount(ImageKind kind) {
  const bool ntfs = kind == ImageKind::Ntfs;
  const std::string name = ntfs ? "NTFS (ntfs-3g)" : "exFAT (exfat-fuse)";
  const std::string mkfs = FindTool(ntfs ? "mkntfs" : "mkfs.exfat");
  const std::string driver = FindTool(ntfs ? "ntfs-3g" : "mount.exfat-fuse");
  if (access("/dev/fuse", R_OK | W_OK) != 0) {
    m_skipReason = "no " + name + " here: /dev/fuse is missing or not usable";
    return;
  }
  if (mkfs.empty() || driver.empty()) {
    m_skipReason = "no " + name + " here: " + (ntfs ? "ntfs-3g" : "exfatprogs or exfat-fuse") + " is not installed";
    return;
  }
  // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
  // real path.
  std::string pattern = (fs::temp_directory_path() / "morvane2-image-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    m_skipReason = "no " + name + " here: cannot create a temporary folder";
    return;
  }
  m_folder = pattern;
  m_mountPoint = m_folder / "mnt";
  const fs::path image = m_folder / "image";
  std::error_code error;
  fs::create_directory(m_mountPoint, error);
  { std::ofstream(image, std::ios::binary); }
  // Resizing needs an existing file, hence the empty one made just before; it grows to 16777216
  // bytes, the room the format tool has for the volume.
  fs::resize_file(image, 16 * 1024 * 1024, error);
  const std::string make = ntfs ? Quoted(mkfs) + " -F -Q -q " + Quoted(image.string())
                                : Quoted(mkfs) + " " + Quoted(image.string()) + " >/dev/null";
  if (error || Shell(make) != 0) {
    m_skipReason = "no " + name + " here: " + mkfs + " could not make the image";
    return;
  }
  // A loop device, as a drive is a block device (FUSE then mounts it as fuseblk).
  const std::string losetup = FindTool("losetup");
  // losetup prints the device it picked. If it fails, m_loop stays empty, and the lines below then
  // skip for exFAT or mount the image file itself for NTFS.
  if (geteuid() == 0 && !losetup.empty()) Shell(Quoted(losetup) + " -f --show " + Quoted(image.string()), &m_loop);
  if (m_loop.empty() && !ntfs) {
    m_skipReason = "no " + name + " here: no loop device (needs root and losetup)";
    return;
  }
  const std::string source = m_loop.empty() ? image.string() : m_loop;
  if (Shell(Quoted(driver) + " " + Quoted(source) + " " + Quoted(m_mountPoint.string())) != 0 ||
      !IsMountPoint(m_mountPoint)) {
    m_skipReason = "no " + name + " here: " + driver + " could not mount the image";
    return;
  }
  m_mounted = true;
}

ImageMount::~ImageMount() {
  Unmount();
  std::error_code error;
  // While something is still mounted there, the folder is left behind, since remove_all would
  // descend into the mounted files. An empty m_folder means the constructor returned before making
  // one.
  if (!m_folder.empty() && !IsMountPoint(m_mountPoint)) fs::remove_all(m_folder, error);
}

void ImageMount::Unmount() {
  // A mount still in use refuses a plain umount; the lazy one takes it out of the folder tree at
  // once and finishes when the last user is gone.
  if (IsMountPoint(m_mountPoint) && Shell("umount " + Quoted(m_mountPoint.string())) != 0) {
    Shell("umount -l " + Quoted(m_mountPoint.string()));
  }
  // Detached only after the unmount, because the mounted file system holds the device open.
  // Clearing m_loop keeps the destructor from detaching it again after an early Unmount.
  if (!m_loop.empty()) Shell("losetup -d " + Quoted(m_loop));
  m_loop.clear();
  m_mounted = false;
}

std::u16string ImageMount::Text() const { return platform::TextFromNative(m_mountPoint.string()); }

std::u16string ImageMount::TextOf(const std::u16string& name) const { return Text() + u"/" + name; }

void ImageMount::Write(const std::u16string& name, const std::string& content) const {
  std::ofstream(platform::NativeFromText(TextOf(name)), std::ios::binary) << content;
}

bool ImageMount::SetDosName(const std::u16string& name, const std::string& dosName) const {
  const std::string path = platform::NativeFromText(TextOf(name));
  return setxattr(path.c_str(), "system.ntfs_dos_name", dosName.data(), dosName.size(), 0) == 0;
}

}  // namespace testsupport
