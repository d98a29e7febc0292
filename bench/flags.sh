#!/usr/bin/env bash
# The flag-key scan against its peer, as a ratio: the scan of a large Swift tree (20,000 files in
# nested folders, a few hundred of them reading flags) against rg searching the same tree for the
# same literal reads (target: at most 1.5 times as long).
# The one argument is a Release build folder holding morvu_flag_scan.
set -euo pipefail
build=${1:?the Release build folder}
scan="$build/morvu_flag_scan"
if [ ! -x "$scan" ]; then
  echo "flags: $scan is missing (configure with -DMORVU_BUILD_BENCH=ON)" >&2
  exit 1
fi
if ! command -v rg >/dev/null; then
  echo "flags: rg is missing (the Debian package ripgrep)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/App"

# The literal reads the scan recognises, as one pattern for rg. The tree writes each read on one line.
pattern='MorvuFlags\s*\.\s*(?:isOn|string|number|int|value|force)\s*\(\s*"[^"\\]+"'

# 20 modules of 10 × 10 folders of 10 files, each a few KB of ordinary Swift; 300 files read one or
# two flags each, every key different, so the scan's count of keys is rg's count of matches.
reads=$(python3 - "$tree" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
accessors = ["isOn", "string", "number", "int", "value", "force"]
body = """
    private var items: [Item] = []
    private let formatter = DateFormatter()

    /// Loads the items of page {n} and tells the view when they arrive.
    func load(page: Int, completion: @escaping (Result<[Item], Error>) -> Void) {{
        let url = URL(string: "https://example.com/items?page=\\(page)")!
        URLSession.shared.dataTask(with: url) {{ data, _, error in
            if let error = error {{ completion(.failure(error)); return }}
            let decoded = (try? JSONDecoder().decode([Item].self, from: data ?? Data())) ?? []
            completion(.success(decoded))
        }}.resume()
    }}

    func title(for item: Item) -> String {{
        // Shown in the list's rows.
        return item.name.isEmpty ? "Untitled {n}" : item.name
    }}
"""
files = [(m, g, s, f) for m in range(20) for g in range(10) for s in range(10) for f in range(10)]
readers = set(random.sample(range(len(files)), 300))
key = 0
for index, (m, g, s, f) in enumerate(files):
    folder = os.path.join(root, f"Module{m}", f"Feature{g}", f"Part{s}")
    os.makedirs(folder, exist_ok=True)
    name = f"View{m}x{g}x{s}x{f}"
    text = [f"import Foundation\nimport UIKit\n\nfinal class {name}: UIViewController {{"]
    text += [body.format(n=index + r) for r in range(random.randint(2, 5))]
    if index in readers:
        for _ in range(random.randint(1, 2)):
            accessor = random.choice(accessors)
            text.append(f"    func flag{key}() -> Bool {{\n        return MorvuFlags.{accessor}(\"key_{key}\") != nil\n    }}\n")
            key += 1
    if index % 7 == 0:
        text.append(f"    enum Mode{index}: String {{\n        case list, grid\n    }}\n")
    text.append("}\n")
    with open(os.path.join(folder, f"{name}.swift"), "w") as out:
        out.write("\n".join(text))
print(key)
PY
)

found=$("$scan" "$tree")
# rg ends with 1 when nothing matched: the check below says so.
rg -c --no-ignore -t swift "$pattern" "$tree" > "$work/counts" || [ $? -eq 1 ]
matched=$(awk -F: '{ total += $NF } END { print total + 0 }' "$work/counts")
if [ "$found" != "$reads" ] || [ "$matched" != "$reads" ]; then
  echo "flags: the tree holds $reads reads; the scan found $found keys and rg $matched matches" >&2
  exit 1
fi

# Beside the two peers, for reading the ratio: the scan program over an empty folder (its start-up,
# mostly loading the libraries the tool links) and rg held to one thread, as the scan runs on one.
mkdir "$work/empty"
results="$work/results.json"
hyperfine -N --warmup 3 --runs 20 --export-json "$results" \
  "$scan $tree" "rg -c --no-ignore -t swift '$pattern' $tree" \
  "$scan $work/empty" "rg -j1 -c --no-ignore -t swift '$pattern' $tree" >/dev/null

python3 - "$results" "$reads" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
scan, rg, start, rgAlone = (run["mean"] * 1000 for run in runs)
print(f"Flag scan of 20,000 Swift files ({sys.argv[2]} reads): morvu {scan:.1f} ms (start-up {start:.1f} ms of it), "
      f"rg {rg:.1f} ms (on one thread {rgAlone:.1f} ms)")
print(f"the flag scan takes {scan / rg:.2f} times as long as rg (target: at most 1.5)")
PY
