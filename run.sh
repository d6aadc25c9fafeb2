#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the program with the given files.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build"
if [ -x "$root/build/app/morvane2" ]; then
  exec "$root/build/app/morvane2" "$@"
fi
exec "$root/build/app/morvane2-cli" "$@"
