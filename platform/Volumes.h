// SPDX-License-Identifier: GPL-3.0-or-later
// The volumes a user browses: the drive letters on Windows; "/" and the mount points of real file systems on POSIX.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct Volume {
  std::u16string root;   // "/", "/media/usb"; Windows "C:\"
  std::u16string label;  // the volume's name, may be empty
};

// The volumes in the platform's order: "/" first, then the other mount points by path (POSIX); the drive letters
// (Windows). Through the seam below.
std::vector<Volume> Volumes();

// Replaces the machine's volumes (tests); an empty function restores them.
void SetVolumeSource(std::function<std::vector<Volume>()> source);

// The machine's own volumes, read from the system each time.
std::vector<Volume> MachineVolumes();

}  // namespace platform
