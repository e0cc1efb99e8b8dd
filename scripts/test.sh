#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every test of each through CTest:
# the release build, then the build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# One end-to-end case plays under a real window manager, xfwm4, on a D-Bus session of its own.
scripts/setup.sh --also xfwm4 dbus-daemon
status=0
for preset in release asan; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" || status=1
done
exit $status
