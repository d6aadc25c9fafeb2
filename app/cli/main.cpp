// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2-cli: the headless program; renames the files named on its command line or in a list file.
#include "app/cli/CliMain.h"

int main(int argc, char** argv) { return cli::CliMain(platform::ArgumentList(argc, argv)); }
