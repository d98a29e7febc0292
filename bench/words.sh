#!/usr/bin/env bash
# Reading a command line, as a ratio: options typed before the subcommand's word against the same
# options typed after it (target: at most 2 times as long). Each line is read whole and ends where
# the command would first need the sign-in, so nothing is sent.
# The one argument is a Release build folder holding morvu.
set -euo pipefail
build=${1:?the Release build folder}
morvu="$build/morvu"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each line ends with 3, checked below, so hyperfine is told to take that (-i) and its warning about
# it is kept from the report.
# An empty home, no token and no keyring: "Not signed in" (exit 3) once the words are read.
export HOME="$work" XDG_CACHE_HOME="$work/.cache" MORVU_NO_UPDATE_NOTIFIER=1
unset MORVU_TOKEN DBUS_SESSION_BUS_ADDRESS

adds=""
for k in $(seq 40); do adds="$adds --add g$k"; done
info="--language en --description d --feedback-email a@example.com --marketing-url https://example.com/m"
info="$info --privacy-url https://example.com/p --contact-first-name A --contact-last-name B"
info="$info --contact-email b@example.com --contact-phone 1 --demo-user u --notes n --sign-in-required"
lines=(
  "$morvu builds$adds distribute 45 -n"
  "$morvu builds distribute$adds 45 -n"
  "$morvu testflight $info info set --dry-run"
  "$morvu testflight info set $info --dry-run"
)
for line in "${lines[@]}"; do
  status=0
  $line > /dev/null 2>&1 || status=$?
  if [ "$status" != 3 ]; then
    echo "words: '$line' ended with $status, not 3 (not signed in)" >&2
    exit 1
  fi
done

results="$work/results.json"
if ! hyperfine -N --style none --warmup 10 --runs 50 -i --export-json "$results" "${lines[@]}" > /dev/null 2> "$work/err"; then
  cat "$work/err" >&2
  exit 1
fi

python3 - "$results" <<'PY'
import json, sys
before, after, infoBefore, infoAfter = (run["median"] * 1000 for run in json.load(open(sys.argv[1]))["results"])
print(f"A line of 40 options before the subcommand's word: {before:.1f} ms; after it: {after:.1f} ms")
print(f"the options before the word take {before / after:.2f} times as long as after it (target: at most 2)")
print(f"testflight info set with 12 options before the words: {infoBefore:.1f} ms; after them: {infoAfter:.1f} ms "
      f"({infoBefore / infoAfter:.2f} times as long)")
PY
