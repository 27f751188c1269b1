#!/usr/bin/env bash
# Builds tools/screenshots and writes docs/screenshots/*.png of the main window's three pages
# with data/samples/Sample.pat open (the editing page with a range selected and the Edit menu
# open). Usage: tools/make-screenshots.sh [BUILD_DIR] (default: the build ./test.sh uses)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"

cmake -S "$here" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target make-screenshots data

settings="$(mktemp -d)"
trap 'rm -rf "$settings"' EXIT
mkdir -p "$here/docs/screenshots"
# A fresh settings folder so the pictures show the default language and profile.
XDG_CONFIG_HOME="$settings" HOME="$settings" QT_QPA_PLATFORM=offscreen \
  "$build/make-screenshots" "$here/data" "$here/data/samples/Sample.pat" "$here/docs/screenshots"
