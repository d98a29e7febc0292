#!/usr/bin/env bash
# A Tab in fish, as a figure: how long fish takes to complete a line through morvu's script, the
# script loaded, the median of many runs: on the line of the Tab before (a second Tab, which sees it
# is the same line), and on a line just typed (another line completed before it, as at the first
# Tab on a line). Four lines: the families, a family's subcommands, the subcommands after an option
# typed before their word, and after 40 of them. bash's completion function on the same lines, for
# scale.
# The one argument is a Release build folder holding morvu.
set -euo pipefail
build=${1:?the Release build folder}
morvu="$build/morvu"
if ! command -v fish >/dev/null; then
  echo "fish: fish is missing (the Debian package fish)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$morvu" --generate-completion-script fish > "$work/morvu.fish"
"$morvu" --generate-completion-script bash > "$work/morvu.bash"
cd "$work"

runs=${RUNS:-101}
adds=""
for k in $(seq 40); do adds+=" --add g$k"; done
lines=("morvu " "morvu kit flags " "morvu builds --version 1.2 " "morvu builds$adds ")

# fish's `time` reports each run on fish's standard error, one "Executed in" block a run; a marker
# starts each line's runs, again and just typed.
fish --no-config -c '
  source $argv[1]; or exit 3
  for line in $argv[3..-1]
    complete -C $line > /dev/null
    echo "<<LINE>>" >&2
    for run in (seq $argv[2])
      time complete -C $line > /dev/null
    end
    echo "<<LINE>>" >&2
    for run in (seq $argv[2])
      complete -C "morvu x" > /dev/null
      time complete -C $line > /dev/null
    end
  end' "$work/morvu.fish" "$runs" "${lines[@]}" 2> "$work/fish.txt"

# bash calls the function with the words before the cursor and the one at it, "" after a space.
bash --norc --noprofile -c '
  source "$1" || exit 3
  runs=$2
  shift 2
  for line in "$@"; do
    read -ra COMP_WORDS <<< "$line"
    COMP_WORDS+=("")
    COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )) COMP_LINE=$line COMP_POINT=${#line}
    _morvu
    echo "<<LINE>>"
    for (( run = 0; run < runs; run++ )); do
      start=$EPOCHREALTIME
      _morvu
      echo "$start $EPOCHREALTIME"
    done
  done' bash "$work/morvu.bash" "$runs" "${lines[@]}" > "$work/bash.txt"

python3 - "$work" "${lines[@]}" <<'PY'
import re, statistics, sys
work, lines = sys.argv[1], sys.argv[2:]
fish = []
for block in open(f"{work}/fish.txt").read().split("<<LINE>>\n")[1:]:
    scale = {"micros": 0.001, "millis": 1, "secs": 1000, "mins": 60000}
    runs = [float(value) * scale[unit] for value, unit in re.findall(r"Executed in\s+(\S+) (\S+)", block)]
    fish.append(statistics.median(runs))
bash = []
for block in open(f"{work}/bash.txt").read().split("<<LINE>>\n")[1:]:
    runs = [(float(end) - float(start)) * 1000 for start, end in (row.split() for row in block.splitlines())]
    bash.append(statistics.median(runs))
if len(fish) != 2 * len(lines) or len(bash) != len(lines):
    sys.exit("fish: a shell didn't complete every line")
for k, (line, inBash) in enumerate(zip(lines, bash)):
    shown = line if len(line) <= 60 else line[:30] + "…" + line[-25:]
    again, typed = fish[2 * k], fish[2 * k + 1]
    print(f"A Tab on '{shown}': fish {again:.1f} ms again, {typed:.1f} ms just typed; bash {inBash:.2f} ms")
PY
