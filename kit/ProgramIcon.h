// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, drawn in code: the main window's icon and the picture of the About box.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace kit {

QPixmap ProgramPixmap(int size);
QIcon ProgramIcon();

}  // namespace kit
