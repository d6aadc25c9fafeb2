// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's frame as the window manager draws it: a title bar without buttons, and no close request from it.
#pragma once

class QWidget;

namespace kit {

// The dialog's title bar shows no minimise, maximise or close button (on X11 the window manager is told so
// through the Motif hints, which the flags alone leave open); a close request from the window manager is refused
// (a dialog ends only through its own buttons), and a minimise or maximise from it is undone at once.
void KeepWithoutWindowButtons(QWidget* dialog);

// The functions the dialog allows the window manager on X11 (the Motif hints' functions field): moving, and
// resizing for a dialog that can be resized.
unsigned WindowFunctionsOf(const QWidget* dialog);

}  // namespace kit
