#!/usr/bin/env bash
# Installs the Debian packages FOLDRIX needs to build and test, when missing.
set -euo pipefail
pkgs=(g++ cmake make pkg-config libncurses-dev libutf8proc-dev libcrypt-dev
      libgtest-dev libgmock-dev tmux clang libclang-rt-14-dev attr)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Please install as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
