#!/usr/bin/env bash
# The upload measurements against their peer: a 1 GiB file named app.ipa sent in 64 MiB parts the way
# builds upload sends a build (BuildFile::send: the part uploader, four parts at a time, which assets
# push uses for each of its files too) to a local upload host, against one curl -T of the same file to
# the same host, as a ratio (target: at most 1.0 times as long); and the peak resident memory of that
# upload (target: under 64 MiB, whatever the file's size).
# The one argument is a Release build folder holding morvu_upload_host and morvu_upload_driver.
set -euo pipefail
build=${1:?the Release build folder}
for program in morvu_upload_host morvu_upload_driver; do
  if [ ! -x "$build/$program" ]; then
    echo "upload: $build/$program is missing (configure with -DMORVU_BUILD_BENCH=ON)" >&2
    exit 1
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "upload: /usr/bin/time is missing (the Debian package time)" >&2
  exit 1
fi

work=$(mktemp -d)
host=""
cleanup() {
  if [ -n "$host" ]; then
    kill "$host" 2>/dev/null || true
    wait "$host" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# 1 GiB of bytes that don't repeat, named as a build would be.
file="$work/app.ipa"
head -c 1073741824 /dev/urandom > "$file"

"$build/morvu_upload_host" > "$work/port" &
host=$!
for _ in $(seq 100); do
  [ -s "$work/port" ] && break
  sleep 0.05
done
port=$(head -n 1 "$work/port")
if [ -z "$port" ]; then
  echo "upload: the local upload host didn't start" >&2
  exit 1
fi

python3 - "$build" "$file" "http://127.0.0.1:$port" "$work" <<'PY'
import os, re, subprocess, sys, time, urllib.request
build, file, host, work = sys.argv[1:]
size = os.path.getsize(file)

def received():
    return int(urllib.request.urlopen(f"{host}/received").read())

def timed(command):
    # One run, checked: the host must have taken every byte of the file.
    before = received()
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    took = time.perf_counter() - start
    if received() - before != size:
        sys.exit(f"upload: {command[0]} delivered {received() - before} bytes of {size}")
    return took

parts = [f"{build}/morvu_upload_driver", file, f"{host}/part"]
curl = ["curl", "--silent", "--show-error", "--fail", "--upload-file", file, "--output", "/dev/null", f"{host}/whole"]

# The file is read once beforehand so both peers read it from the page cache; then the two take turns.
timed(parts)
ours, theirs = [], []
for _ in range(3):
    ours.append(timed(parts))
    theirs.append(timed(curl))
upload, single = min(ours), min(theirs)

# Peak resident memory of one more upload, as the system counts it.
report = f"{work}/time.txt"
before = received()
subprocess.run(["/usr/bin/time", "-v", "-o", report, *parts], check=True, stdout=subprocess.DEVNULL)
if received() - before != size:
    sys.exit("upload: the measured upload didn't deliver the whole file")
peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(report).read()).group(1))

print(f"Part uploads of 1 GiB (app.ipa in 16 parts of 64 MiB, four at a time: the same uploader builds upload "
      f"and assets push use): {upload:.3f} s, one curl -T {single:.3f} s")
print(f"part uploads of 1 GiB take {upload / single:.2f} times as long as one curl -T (target: at most 1.0)")
print(f"peak resident memory of the upload: {peak / 1024:.1f} MiB (target: under 64)")
PY
