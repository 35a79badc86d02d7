#!/usr/bin/env bash
# docs/escapes.md stays true: every row that says "blocked" names its proof, and every test or
# script it names exists (a renamed test must take its row along).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
table="$root/docs/escapes.md"
fail=0
known=$(grep -rhoE '^TEST(_F)?\(\w+, \w+\)' "$root/tests" | sed -E 's/TEST(_F)?\((\w+), (\w+)\)/\2.\3/' | sort -u)
while IFS= read -r row; do
  IFS='|' read -r _ way standalone guarded proof _ <<<"$row"
  if grep -qiE '^ *blocked' <<<"$standalone$guarded" || grep -qiE '\| *blocked' <<<"|$standalone|$guarded"; then
    grep -qE '`[^`]+`' <<<"$proof" || { echo "no proof named for a blocked way:$way"; fail=1; }
  fi
  for test in $(grep -oE '`[A-Z][A-Za-z0-9]+\.[A-Z][A-Za-z0-9]+`' <<<"$proof" | tr -d '`'); do
    grep -qx "$test" <<<"$known" || { echo "no such test: $test"; fail=1; }
  done
  for script in $(grep -oE '`[a-z_/]+\.sh`' <<<"$proof" | tr -d '`'); do
    [ -f "$root/$script" ] || { echo "no such script: $script"; fail=1; }
  done
done < <(grep -E '^\| [^-]' "$table" | grep -vE '^\| way out')
exit $fail
