// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2: the windowed program, and the silent run that renames the command-line files without a window.
#include "app/gui/GuiProgram.h"

int main(int argc, char** argv) { return gui::RunProgram(argc, argv); }
