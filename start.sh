#!/usr/bin/env bash
# Build Tavrin and start it in this terminal and the current directory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/build.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DTAVRIN_TESTS=OFF -DTAVRIN_BENCH=OFF >&2
exec "$here/build/release/tavrin" "$@"
