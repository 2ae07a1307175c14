#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (logic, widget and end-to-end).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build=${BUILD_DIR:-"$here/build"}
cd "$build"
ctest --output-on-failure -j2 "$@"
# The fuzz targets, briefly, where clang is installed (scripts/fuzz.sh builds them in build-fuzz/).
if command -v clang++ >/dev/null; then
  "$here/scripts/fuzz.sh"
fi
