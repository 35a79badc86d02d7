#!/usr/bin/env bash
# Both programs at 100, 150 and 200 % (Wine takes the scale from LogPixels), each on a screen of a
# size such a scale is used on: every screen — the lock screen locked and in a period, the guest's
# notice and every tab of SentavoAdmin — is shown with no control cut off
# (Walk.EveryScreenFitsItsWindowAtTheDisplaysScale). The pictures go to build/screenshots/ as
# scale-<screen>-<percent>.png; with --docs they are also copied to docs/screenshots/ as
# <screen>-<percent>.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/wine-session
source "$root/scripts/wine-session"
walk="$root/build/windows/tests/e2e/e2e_walk_tests.exe"
shots="$root/build/windows/screenshots"
desktop='HKCU\Control Panel\Desktop'

# The prefix is every test's: its scale goes back to 100 % however this ends.
restore() {
  "$root/scripts/wine-run" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
  wine_session_stop
}
trap restore EXIT

for scale in "100 96 1280x1024x24" "150 144 1920x1200x24" "200 192 2560x1600x24"; do
  read -r percent dpi screen <<<"$scale"
  export SENTAVO_XVFB_SCREEN=$screen
  wine_session_start
  "$root/scripts/wine-run" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # Wine reads the scale when its server starts.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p >/dev/null 2>&1 </dev/null
  wine_hold_desktop
  if ! "$root/scripts/wine-run" "$walk" --gtest_filter='Walk.EveryScreenFitsItsWindowAtTheDisplaysScale' \
      >"$root/build/dpi-screens-$percent.log" 2>&1; then
    echo "dpi-screens: FAILED at $percent %:" >&2
    cat "$root/build/dpi-screens-$percent.log" >&2
    exit 1
  fi
  restore
  echo "dpi-screens: every screen fits at $percent %"
done
trap - EXIT
if [ "${1:-}" = --docs ]; then
  for f in "$shots"/scale-*.png; do
    cp "$f" "$root/docs/screenshots/$(basename "$f" | sed 's/^scale-//')"
  done
fi
