#!/usr/bin/env bash
# Installs what is missing, builds, and starts the address book.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build=${BUILD_DIR:-"$here/build"}
exec "$build/marbello/tivr" "$@"
