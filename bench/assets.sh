#!/usr/bin/env bash
# The asset measurements against their peers, as ratios: the MD5 digest of a 1 GiB file against
# md5sum (target: at most 1.05 times as long), and the scan of 2,000 screenshots (PNG and JPEG)
# against identify -ping measuring the same files in one process (target: at least 10 times faster).
# The one argument is a Release build folder holding morvu_bench.
set -euo pipefail
build=${1:?the Release build folder}
bench="$build/morvu_bench"
if [ ! -x "$bench" ]; then
  echo "assets: $bench is missing (configure with -DMORVU_BUILD_BENCH=ON)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1 GiB of bytes that don't repeat, and 2,000 screenshots in 200 languages of ten files each.
head -c 1073741824 /dev/urandom > "$work/big.bin"
convert -size 1320x2868 gradient:white-navy "$work/shot.png"
convert -size 1320x2868 gradient:white-navy -quality 85 "$work/shot.jpg"
list="$work/files.txt"
: > "$list"
count=0
for first in a b c d e f g h i j; do
  for second in a b c d e f g h i j k l m n o p q r s t; do
    folder="$work/repo/metadata/screenshots/$first$second/iPhone 6.9"
    mkdir -p "$folder"
    for n in 1 2 3 4 5; do
      cp "$work/shot.png" "$folder/$n.png"
      cp "$work/shot.jpg" "$folder/$((n + 5)).jpg"
      printf '%s\n%s\n' "$folder/$n.png" "$folder/$((n + 5)).jpg" >> "$list"
      count=$((count + 2))
    done
  done
done

MORVU_BENCH_MD5_FILE="$work/big.bin" MORVU_BENCH_SCAN_ROOT="$work/repo" \
  "$bench" --benchmark_filter='^Assets' --benchmark_format=json --benchmark_out="$work/morvu.json" \
  --benchmark_out_format=json >/dev/null

python3 - "$work" "$count" <<'PY'
import json, subprocess, sys, time
work, count = sys.argv[1], int(sys.argv[2])

def best(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return min(times)

ours = {}
for run in json.load(open(f"{work}/morvu.json"))["benchmarks"]:
    if run.get("run_type") == "iteration":
        name = run["run_name"].split("/")[0]
        ours[name] = min(ours.get(name, float("inf")), run["real_time"] / 1000.0)  # milliseconds

md5sum = best(["md5sum", f"{work}/big.bin"], 3)
# One process for every file, as the scan is one; the file names go on the command line (ImageMagick's
# usual policy refuses reading a list of names from a file).
files = open(f"{work}/files.txt").read().splitlines()
identify = best(["identify", "-ping", "-format", "%w %h\n", *files], 3)
md5 = ours["AssetsMd5OfFile"]
scan = ours["AssetsScanTree"]
print(f"MD5 of 1 GiB: morvu {md5:.3f} s, md5sum {md5sum:.3f} s: {md5 / md5sum:.2f} times as long (target: at most 1.05)")
print(f"Scan of {count:,} screenshots: morvu {scan * 1000:.1f} ms, identify -ping {identify * 1000:.1f} ms: "
      f"{identify / scan:.1f} times faster (target: at least 10)")
PY
