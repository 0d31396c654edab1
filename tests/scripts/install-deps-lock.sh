#!/usr/bin/env bash
# scripts/install-deps while another apt holds apt's lock, with stand-ins on PATH for dpkg-query
# (nothing installed), sudo and apt-get (which fails as apt does on a held lock, a given number of
# times): it waits with one line and installs once the lock is free, and gives up with a clear
# line when the lock stays held past its wait.
#
#   install-deps-lock.sh REPOSITORY
set -uo pipefail
repository=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
# Fails on a held lock while the count in $APT_LOCKED_FILE is above zero.
left=$(cat "$APT_LOCKED_FILE")
if [ "$left" -gt 0 ]; then
  echo $((left - 1)) >"$APT_LOCKED_FILE"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
  exit 100
fi
echo "apt-get $*" >>"$APT_CALLS_FILE"
STUB
chmod +x "$work/bin/"*
faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}
run() {  # run LOCKED_TIMES WAIT_SECONDS: install-deps' status; its output in $work/out
  echo "$1" >"$work/locked"
  : >"$work/calls"
  PATH="$work/bin:$PATH" APT_LOCKED_FILE="$work/locked" APT_CALLS_FILE="$work/calls" TIDYNEST_APT_LOCK_WAIT=$2 \
    bash "$repository/scripts/install-deps" >"$work/out" 2>&1
}

run 3 5
status=$?
[ "$status" -eq 0 ] || fault "with the lock freed after three tries it failed ($status): $(cat "$work/out")"
waits=$(grep -c "holds apt's lock; waiting for it" "$work/out")
[ "$waits" -eq 1 ] || fault "the wait was told $waits times, not once: $(cat "$work/out")"
grep -q "^apt-get install" "$work/calls" || fault "nothing was installed once the lock was free"

run 1000 2
status=$?
[ "$status" -ne 0 ] || fault "a lock held for good did not fail the install"
grep -q "gave up after 2 s: another apt or dpkg still holds apt's lock (Could not get lock /var/lib/dpkg/lock-frontend" \
  "$work/out" || fault "no clear line when giving up: $(cat "$work/out")"
[ ! -s "$work/calls" ] || fault "apt-get ran past a held lock"

echo "install-deps-lock: $faults faults"
[ "$faults" -eq 0 ]
