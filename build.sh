#!/usr/bin/env bash
# Shared by start.sh and test.sh: make sure the Debian packages are there, then configure and build.
# usage: build.sh BUILD_DIR [cmake options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=(g++ cmake ninja-build libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev tmux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Bitte zuerst installieren: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
dir=$1; shift
cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
