#!/usr/bin/env bash
# Build everything and run every test: once plain, once under AddressSanitizer and UBSan.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
"$here/build.sh" "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$here/build/test" && ctest --output-on-failure --parallel "$jobs")
"$here/build.sh" "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON -DTAVRIN_BENCH=OFF
(cd "$here/build/asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --parallel "$jobs")
