// SPDX-License-Identifier: GPL-3.0-or-later
// An NTFS or exFAT image in a temporary folder, mounted through FUSE (ntfs-3g, exfat-fuse) on a loop device as
// a user's drive is, for tests on those file systems as they are.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

enum class ImageKind { Ntfs, Exfat };

// Made, mounted and, at the end, unmounted with its loop device detached. Where a tool, FUSE or a loop device
// is missing (not root), Mounted() is false and SkipReason() says why in one line. ntfs-3g mounts the image file
// itself where no loop device can be had, since its behaviour does not depend on it.
class ImageMount {
public:
  explicit ImageMount(ImageKind kind);
  ~ImageMount();
  ImageMount(const ImageMount&) = delete;
  ImageMount& operator=(const ImageMount&) = delete;

  bool Mounted() const { return m_mounted; }
  const std::string& SkipReason() const { return m_skipReason; }
  const std::filesystem::path& Path() const { return m_mountPoint; }
  std::u16string Text() const;
  std::u16string TextOf(const std::u16string& name) const;

  void Write(const std::u16string& name, const std::string& content) const;
  // Gives a file the DOS name Windows would have given it (ntfs-3g: system.ntfs_dos_name); false on failure.
  bool SetDosName(const std::u16string& name, const std::string& dosName) const;
  // Takes the file system down before the end; the mount point stays, an empty folder of the temporary one.
  void Unmount();

private:
  std::filesystem::path m_folder;
  std::filesystem::path m_mountPoint;
  std::string m_loop;
  bool m_mounted = false;
  std::string m_skipReason;
};

}  // namespace testsupport

// Declares a mounted ImageMount named `name` of the kind, or skips the test with the reason.
#define MORVANE2_IMAGE_MOUNT_OR_SKIP(name, kind) \
  ::testsupport::ImageMount name(kind);          \
  if (!name.Mounted()) GTEST_SKIP() << name.SkipReason()
