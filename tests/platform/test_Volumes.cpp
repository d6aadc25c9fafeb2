// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the volume listing: the mount table read, the system's own mounts left out, labels, this machine's
// volumes and the seam.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/Volumes.h"
#include "platform/posix/MountTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::posix::MountEntry;

// Tests the steps behind the volume list one by one, then the list itself. Literal text goes
// through the mount table parser, and file system types, mount points and label names through
// their own helpers, so none of this depends on the machine. The last two tests read the machine's
// real volumes and put another source in their place, which stays in force until it is cleared.
TEST(MountTable, ReadsMountPointTypeAndDevice) {
  // Three of the seven lines must be skipped without ending the parse: one that is no entry, one
  // whose device number is not major:minor, and one without the dash before the type. Octal
  // escapes stand for characters in the path: \040 is a space, \011 a tab and \134 a backslash.
  const std::string text =
      "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "40 28 8:17 / /media/My\\040Disk rw,nosuid shared:5 master:1 - vfat /dev/sdb1 rw\n"
      "41 28 0:44 / /home/u/tab\\011and\\134back rw - fuse.sshfs host: rw\n"
      "not a mount line\n"
      "42 28 bad / /x rw - ext4 /dev/sdc rw\n"
      "43 28 8:33 / /no/type rw\n"
      "44 28 8:49 / /last rw - xfs /dev/sdd rw";
  const std::vector<MountEntry> entries = platform::posix::ParseMountInfo(text);
  // The indexes below would run past the end of a shorter list, hence ASSERT.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].mountPoint, "/");
  EXPECT_EQ(entries[0].fsType, "ext4");
  EXPECT_EQ(entries[0].major, 254u);
  // Optional fields before the dash; an escaped space in the path.
  EXPECT_EQ(entries[1].mountPoint, "/media/My Disk");
  EXPECT_EQ(entries[1].fsType, "vfat");
  EXPECT_EQ(entries[1].major, 8u);
  EXPECT_EQ(entries[1].minor, 17u);
  EXPECT_EQ(entries[2].mountPoint, "/home/u/tab\tand\\back");
  EXPECT_EQ(entries[2].fsType, "fuse.sshfs");
  EXPECT_EQ(entries[3].mountPoint, "/last");  // the last line needs no line break
}

TEST(MountTable, LeavesOutTheSystemsOwnMounts) {
  for (const char* type : {"proc", "sysfs", "tmpfs", "cgroup2", "squashfs", "fuse.gvfsd-fuse", "autofs"}) {
    EXPECT_TRUE(platform::posix::IsPseudoFileSystem(type)) << type;
  }
  // The fuse prefix decides nothing by itself: fuse.sshfs is kept while fuse.gvfsd-fuse above is
  // left out.
  for (const char* type : {"ext4", "vfat", "ntfs", "fuse.sshfs", "nfs", "btrfs", "fuseblk", ""}) {
    EXPECT_FALSE(platform::posix::IsPseudoFileSystem(type)) << type;
  }
  for (const char16_t* root :
       {u"/proc", u"/sys/fs/cgroup", u"/dev/shm", u"/run", u"/run/user/1000", u"/snap/core", u"/boot", u"/boot/efi"}) {
    EXPECT_TRUE(platform::posix::IsSystemMountPoint(root));
  }
  // Matching goes by whole path components, as a plain prefix test would take /bootstrap for
  // /boot. /run/media is an exception to what lies below /run.
  for (const char16_t* root : {u"/run/media/u/USB", u"/media/usb", u"/mnt", u"/bootstrap", u"/devices", u"/home"}) {
    EXPECT_FALSE(platform::posix::IsSystemMountPoint(root));
  }
}

TEST(MountTable, DecodesLabelNames) {
  EXPECT_EQ(platform::posix::DecodeLabelName("My\\x20Disk"), "My Disk");
  EXPECT_EQ(platform::posix::DecodeLabelName("a\\x2fb"), "a/b");
  EXPECT_EQ(platform::posix::DecodeLabelName("plain"), "plain");
  EXPECT_EQ(platform::posix::DecodeLabelName("odd\\x2"), "odd\\x2");  // cut short: kept as it is
  EXPECT_EQ(platform::posix::DecodeLabelName("\\xzz"), "\\xzz");
}

// Other processes mount and unmount meanwhile (FUSE images of tests running beside this one): a volume that is no
// folder when checked must have left the mount table by then, which a second reading shows.
bool GoneSince(const std::u16string& root) {
  for (const platform::Volume& now : platform::MachineVolumes()) {
    if (now.root == root && platform::Fs().IsFolder(root)) return false;
  }
  return true;
}

TEST(Volumes, OfThisMachineBeginAtTheRootAndAreFolders) {
  const std::vector<platform::Volume> volumes = platform::MachineVolumes();
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.front().root, u"/");
  EXPECT_TRUE(platform::Fs().IsFolder(u"/"));
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const std::u16string& root = volumes[i].root;
    EXPECT_TRUE(platform::Fs().IsFolder(root) || GoneSince(root)) << platform::Utf8FromText(root);
    EXPECT_FALSE(platform::posix::IsSystemMountPoint(root));
    if (i >= 2) {
      EXPECT_LT(volumes[i - 1].root, root);  // by path after the root, each once
    }
  }
}

TEST(Volumes, TheSeamReplacesAndRestores) {
  platform::SetVolumeSource([] { return std::vector<platform::Volume>{{u"/", {}}, {u"/media/x", u"X"}}; });
  const std::vector<platform::Volume> replaced = platform::Volumes();
  // The real source is back before the first ASSERT, which could otherwise end the test with the
  // replacement still set.
  platform::SetVolumeSource({});
  ASSERT_EQ(replaced.size(), 2u);
  EXPECT_EQ(replaced[1].label, u"X");
  EXPECT_EQ(platform::Volumes().front().root, u"/");
}

}  // namespace
