// SPDX-License-Identifier: GPL-3.0-or-later
// morvane2-cli for tests, on a file system that ignores letter case wherever it runs: every case-only change takes
// the temporary-name hop, so the kill trials reach it on a case-sensitive disk too.
#include "app/cli/CliMain.h"
#include "tests/support/CaseBlindFs.h"

int main(int argc, char** argv) {
  testsupport::CaseBlindFs caseBlind;
  return cli::CliMain(platform::ArgumentList(argc, argv));
}
