#!/usr/bin/env bash
# The shared folder on a real SMB share (scripts/samba-share: Samba on 127.0.0.1, mounted through
# FUSE into Wine as \\127.0.0.1\kody): the walk from issue to expiry; a guest's period that runs
# out while every smbd is stopped, one that runs out while they are killed and started again 20 s
# later, and one that runs out while the share's folder is read-only; a guarded station's period
# through a stopped server; the operator's overview (and the same stop while the operator works);
# and two stations' usage logs. Such a share renames nothing a Wine program holds open and refuses
# opens for appending: the programs' replace and append fall back to writing in place, and these
# walks show that no record and no log line is lost by it. The share is stopped again however this
# ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
walk="$root/build/windows/tests/e2e/e2e_walk_tests.exe"
guard="$root/build/windows/tests/e2e/guard_e2e_tests.exe"
[ -f "$walk" ] && [ -f "$guard" ] || { echo "samba-share: build the windows tree first" >&2; exit 1; }

"$root/scripts/samba-share" stop
"$root/scripts/samba-share" start
mounted="$root/build/samba/mnt/127.0.0.1/kody"
finish() {
  rm -rf "${mounted:?}/two-stations" 2>/dev/null || true
  "$root/scripts/samba-share" stop
}
trap finish EXIT

# A test program that hangs is a failure that names it, not a wait until CI gives up: each run is
# ended after `limit` seconds (the walks take 3 min, the guarded period half a minute).
bounded() {
  local limit=$1 status=0
  shift
  timeout -k 10 "$limit" "$@" || status=$?
  [ "$status" != 124 ] || echo "samba-share: ${2##*/} did not end within $limit s" >&2
  return "$status"
}

(
  # shellcheck source=scripts/wine-session
  source "$root/scripts/wine-session"
  wine_session_start
  trap wine_session_stop EXIT
  cd "$(dirname "$walk")"
  SENTAVO_E2E_SHARE_ROOT='\\127.0.0.1\kody' SENTAVO_E2E_SHARE_CONTROL="$root/scripts/samba-share" \
    bounded 600 "$root/scripts/wine-run" "$walk" \
    --gtest_filter='Walk.OneCodeFromIssueToExpiry:Walk.APeriodEndsOnTimeWhileTheShareDoesNotAnswer:Walk.APeriodEndsOnTimeWhileTheShareIsKilledAndStartedAgain:Walk.APeriodEndsOnTimeWhileTheShareIsReadOnly:Walk.TheOverviewFollowsARealPcAndItsCommandsReachIt'
  SENTAVO_E2E_SHARE_ROOT='\\127.0.0.1\kody' SENTAVO_E2E_SHARE_CONTROL="$root/scripts/samba-share" \
    bounded 300 "$root/scripts/wine-run" "$guard" --gtest_filter='GuardE2E.AGuardedPeriodEndsOnTimeWhileTheShareDoesNotAnswer'
)
echo "samba-share: the walk, a period (standalone and guarded) and the overview through outages pass on the SMB share"

rm -rf "${mounted:?}/two-stations"
SENTAVO_TWO_STATIONS_SHARED="$mounted/two-stations" "$root/tests/e2e/two_stations_log_test.sh"
echo "samba-share: two stations logged every period on the SMB share"
