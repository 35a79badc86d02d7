#!/usr/bin/env bash
# A guest PC as the installer leaves it, under Wine: the guest part installed silently with the
# guard, which runs as a real service (started by the service manager) and starts the lock window
# into the logged-on session itself. A code unlocks it; the window killed as a guest would
# ("taskkill /f") comes back with the countdown where it was while the code file kept counting;
# killed while locked it comes back locked; a window suspended (kill -STOP, as a process tool does)
# answers no heartbeat and is replaced within 5 s, locked or in its period; a program of another
# name on the pipe is refused and its garbage changes nothing; the guard does not start from a
# folder that others may write; this PC's master password, drawn at the install, ends the lock;
# the clock rights taken from Users are given back; the uninstall takes the service and the window
# away.
set -euo pipefail
setup=$1
codes=$2
probe=$3
root=$(cd "$(dirname "$0")/.." && pwd)
run() { "$root/scripts/wine-run" "$@"; }
prefix="${WINEPREFIX:-$root/build/wineprefix}"
c="$prefix/drive_c"
fail() { echo "guarded station test: $*" >&2; exit 1; }
dir='C:\SentavoStrazena'
share='C:\SdilenoStraz\kody'
cleanup() {
  if [ -f "$c/SentavoStrazena/Uninstall.exe" ]; then
    run "$dir\\Uninstall.exe" /S "_?=$dir" >/dev/null 2>&1 || true
  fi
  pkill -f 'SentavoStrazena.Sentavo(Guard|Client).exe' 2>/dev/null || true
  rm -rf "$c/SentavoStrazena" "$c/SdilenoStraz"
}
trap cleanup EXIT
cleanup

probe() { run "$probe" "$@" | tr -d '\r'; }
led() { probe led || true; }
# Seconds shown on the countdown ("H:MM:SS"), or nothing.
led_seconds() { led | awk -F: 'NF == 3 { print $1 * 3600 + $2 * 60 + $3 }'; }
seconds_left() {  # the code file's secondsLeft
  run "$codes" show "$share\\$1.dat" | tr -d '\r' | awk -F': ' '/"secondsLeft"/ { sub(",", "", $2); print $2 }'
}
wait_for() {  # seconds, command...: true once the command succeeds
  local until=$(( $(date +%s) + $1 )); shift
  until "$@"; do [ "$(date +%s)" -lt "$until" ] || return 1; sleep 0.2; done
}
is_locked() { [ "$(led)" = LOCKED ]; }
counts_down() { [ -n "$(led_seconds)" ]; }
# The lock window shown by another process than $1 (the one that was killed).
window_other_than() { local p; p=$(probe window) && [ "$p" != "$1" ]; }
# The Unix process of the lock window; gone, or left only as a zombie.
window_unix_pid() { pgrep -f 'SentavoStrazena.SentavoClient.exe' | head -n 1; }
gone() { ! ps -o stat= -p "$1" 2>/dev/null | grep -qv Z; }
# Suspends the lock window shown by Windows process $1 and waits for the guard to replace it.
suspend_window() {
  local stopped start
  stopped=$(window_unix_pid) || fail "no lock window process to suspend"
  kill -STOP "$stopped"
  start=$(date +%s%N)
  wait_for 5 window_other_than "$1" || fail "no new lock window within 5 s of suspending one"
  echo "suspended: a new lock window after $(( ($(date +%s%N) - start) / 1000000 )) ms"
  wait_for 2 gone "$stopped" || fail "the suspended lock window's process is still there"
}

# Without the clean-up after each guest: the probes below are programs started in the guest's
# session, and a clean-up at the end of a period would end the one that ended it. ("/D=" must
# come last: the installer takes the rest of the line as the folder.)
run "$setup" /S /PART=client "/SHARE=$share" /PROVOZOVNA=Korvalen /PASSWORD=Tajne-7 /UKLID=0 "/D=$dir" \
  || fail "the guarded install exited $?"
grep -q '^uklid=0' "$c/SentavoStrazena/SentavoGuard.cfg" || fail "/UKLID=0 left the clean-up on"
run sc query SentavoGuard 2>/dev/null | grep -q RUNNING || fail "the guard service does not run"
first=$(probe window) || fail "the service started no lock window"
wait_for 10 is_locked || fail "the lock window shows \"$(led)\", not LOCKED"

run "$codes" issue --share "$share" --name 4712 --seconds 600 --type once --establishment Korvalen >/dev/null
probe type 4712 || fail "no code entry to type into"
wait_for 10 counts_down || { import -window root /tmp/gs-fail.png; fail "the code did not unlock: \"$(led)\""; }
sleep 3
shown=$(led_seconds)
stored=$(seconds_left 4712)

# A guest ends the window during the period.
start=$(date +%s%N)
run taskkill /f /im SentavoClient.exe >/dev/null 2>&1 || fail "taskkill found no SentavoClient.exe"
wait_for 30 window_other_than "$first" || fail "no lock window came back after taskkill"
second=$(probe window)
echo "killed during a period: the lock window back after $(( ($(date +%s%N) - start) / 1000000 )) ms"
wait_for 10 counts_down || fail "the window came back without the countdown: \"$(led)\""
again=$(led_seconds)
[ "$again" -le "$shown" ] || fail "the countdown jumped back from $shown s to $again s"
[ "$again" -gt $((shown - 60)) ] || fail "the countdown lost time: $shown s, then $again s"
later=$(seconds_left 4712)
[ "$later" -lt "$stored" ] || fail "the code file stopped counting: $stored s, then $later s"

# Locked, then killed: back locked, not open.
probe logoff || fail "no log-off button"
wait_for 10 is_locked || fail "the log-off did not lock: \"$(led)\""
run taskkill /f /im SentavoClient.exe >/dev/null 2>&1 || fail "taskkill found no SentavoClient.exe"
wait_for 30 window_other_than "$second" || fail "no lock window came back after taskkill"
third=$(probe window)
wait_for 10 is_locked || fail "the window killed while locked came back as \"$(led)\""

# Suspended while locked: replaced, and still locked.
suspend_window "$third"
fourth=$(probe window)
wait_for 10 is_locked || fail "the window suspended while locked came back as \"$(led)\""

# The guard does not run from a folder, or with a lockgina.dll, that a standard account may
# change (Wine shows the Unix "other" bits as Everyone's rights).
for path in "$c/SentavoStrazena" "$c/SentavoStrazena/lockgina.dll"; do
  chmod o+w "$path"
  out=$(run "$c/SentavoStrazena/SentavoGuard.exe" console 2>&1 | tr -d '\r') && rc=0 || rc=$?
  chmod o-w "$path"
  [ "$rc" = 1 ] && grep -q "SentavoGuard does not start: .* may be changed by S-1-1-0" <<<"$out" ||
    fail "the guard would run from a writable $path: $out"
done

# A guest's own program on the pipe while no window holds it (the lock window's program moved
# aside, so that the guard cannot start another meanwhile): refused, and what it sent changes
# nothing.
mv "$c/SentavoStrazena/SentavoClient.exe" "$c/SentavoStrazena/client.away"
run taskkill /f /im SentavoClient.exe >/dev/null 2>&1 || true
probe stranger || fail "a program of another name on the pipe was served"
mv "$c/SentavoStrazena/client.away" "$c/SentavoStrazena/SentavoClient.exe"
wait_for 30 window_other_than "$fourth" || fail "no lock window after the stranger"
fifth=$(probe window)
wait_for 10 is_locked || fail "after the stranger the window shows \"$(led)\""
run "$codes" issue --share "$share" --name 4713 --seconds 300 --type once --establishment Korvalen >/dev/null
probe type 4713 || fail "no code entry to type into"
wait_for 10 counts_down || fail "after the stranger a code no longer unlocks: \"$(led)\""
sleep 2

# Suspended during the period: replaced within 5 s, the countdown unbroken, the code file counting.
shown=$(led_seconds)
stored=$(seconds_left 4713)
suspend_window "$fifth"
wait_for 10 counts_down || fail "the window replaced in a period shows \"$(led)\""
again=$(led_seconds)
[ "$again" -le "$shown" ] || fail "after the suspension the countdown jumped back: $shown, $again"
[ "$again" -gt $((shown - 30)) ] || fail "after the suspension the countdown lost time: $shown, $again"
left_below() { [ "$(seconds_left "$1")" -lt "$2" ]; }
wait_for 5 left_below 4713 "$stored" || fail "the code file stopped counting while suspended"

# The clock rights: taken at the install (Wine grants Users none, so none is recorded); what an
# install recorded is given back, once.
recorded_rights() {
  run reg query 'HKLM\Software\Sentavo' /v GuestClockRightsTaken 2>/dev/null | grep -q REG_MULTI_SZ
}
recorded_rights && fail "an install under Wine recorded clock rights it did not take"
out=$(run "$c/SentavoStrazena/SentavoGuard.exe" clock-rights remove | tr -d '\r')
grep -q "^remove SeTimeZonePrivilege from S-1-5-32-545 (not granted): done$" <<<"$out" &&
  grep -q "^remove SeSystemtimePrivilege from S-1-5-32-545 (not granted): done$" <<<"$out" ||
  fail "the clock rights were not taken: $out"
run reg add 'HKLM\Software\Sentavo' /v GuestClockRightsTaken /t REG_MULTI_SZ /d SeTimeZonePrivilege /f >/dev/null
out=$(run "$c/SentavoStrazena/SentavoGuard.exe" clock-rights restore | tr -d '\r')
[ "$out" = "give back SeTimeZonePrivilege to S-1-5-32-545: done" ] ||
  fail "the recorded clock right was not given back: $out"
recorded_rights && fail "the record of the clock rights outlived their return"

# This PC's master password, drawn at the install where only administrators read it: it ends the
# lock, and the guard starts no window after it.
master=$(run "$c/SentavoStrazena/SentavoGuard.exe" master | tr -d '\r')
[[ "$master" =~ ^[A-Za-z0-9]{11}[0-9]+$ ]] || fail "SentavoGuard.exe master printed \"$master\""
probe logoff
wait_for 10 is_locked || fail "the log-off did not lock: \"$(led)\""
probe type "$master" || fail "no code entry to type into"
for _ in $(seq 50); do pgrep -f 'SentavoStrazena.SentavoClient.exe' >/dev/null || break; sleep 0.1; done
pgrep -f 'SentavoStrazena.SentavoClient.exe' >/dev/null && fail "the master password did not end the lock"
sleep 2
pgrep -f 'SentavoStrazena.SentavoClient.exe' >/dev/null && fail "the guard started a window after the master password"

run "$dir\\Uninstall.exe" /S "_?=$dir" || fail "uninstall exited $?"
run sc query SentavoGuard >/dev/null 2>&1 && fail "the guard service is still registered"
for _ in $(seq 50); do pgrep -f 'SentavoStrazena.SentavoClient.exe' >/dev/null || break; sleep 0.1; done
pgrep -f 'SentavoStrazena.SentavoClient.exe' >/dev/null && fail "the lock window outlived the uninstall"
echo "guarded station: service, unlock, killed and suspended windows, a stranger on the pipe, the"
echo "  guard's folder, the clock rights, the master password and the uninstall passed"
