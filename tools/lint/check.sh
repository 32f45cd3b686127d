#!/bin/sh
# The style and bug-pattern checks the test command runs; fails on any finding.
#   tools/lint/check.sh [BUILD_DIR]    clang-format over every C/C++ file of the repo,
#                                      clang-tidy over BUILD_DIR/compile_commands.json (default build)
#   tools/lint/check.sh --fix          reformat every C/C++ file in place (no clang-tidy)
# Environment: LINT_JOBS (files checked at once, default 4), LINT_SKIP=format|tidy to leave one out.
# The rules live in .clang-format and .clang-tidy at the root.
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
JOBS=${LINT_JOBS:-4}
FORMAT=${CLANG_FORMAT:-clang-format-14}
TIDY=${CLANG_TIDY:-clang-tidy-14}
SKIP=${LINT_SKIP:-}

sources() {
  if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$ROOT" ls-files -z --cached --others --exclude-standard -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp'
  else
    find app src tests tools bench fuzz -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' \
      -o -name '*.hpp' \) -print0
  fi
}

if [ "${1:-}" = "--fix" ]; then
  sources | xargs -0 -r -n 16 -P "$JOBS" "$FORMAT" -i --style=file
  exit 0
fi
BUILD=${1:-build}

status=0
if [ "$SKIP" != format ]; then
  log=$(mktemp)
  # --dry-run --Werror: every line clang-format would change is an error naming file:line.
  sources | xargs -0 -r -n 16 -P "$JOBS" "$FORMAT" --dry-run --Werror --style=file >"$log" 2>&1 || status=1
  if [ $status -ne 0 ]; then
    # Files with the most places to change first; clang-format-14 --dry-run FILE shows them.
    grep -E '^[^ ].*: error:' "$log" | cut -d: -f1 | sort | uniq -c | sort -rn | head -40
    echo "clang-format: $(grep -c ': error:' "$log") places to change in" \
      "$(grep -E ': error:' "$log" | cut -d: -f1 | sort -u | wc -l) files; tools/lint/check.sh --fix reformats them" >&2
  else
    echo "clang-format: clean"
  fi
  rm -f "$log"
fi

if [ "$SKIP" != tidy ]; then
  db="$BUILD/compile_commands.json"
  if [ ! -f "$db" ]; then
    echo "clang-tidy: no $db (configure the build first)" >&2
    exit 1
  fi
  log=$(mktemp)
  # Every translation unit of the repo in the build; headers are checked through them.
  # Files the build generates (the layer probes, which must not compile) are not ours to check.
  if python3 -c 'import json,os,sys; b = os.path.realpath(sys.argv[3]) + "/"
[print(e["file"], end="\0") for e in json.load(open(sys.argv[1]))
 if e["file"].startswith(sys.argv[2] + "/") and not os.path.realpath(e["file"]).startswith(b)]' "$db" "$ROOT" "$BUILD" |
    xargs -0 -r -n 4 -P "$JOBS" "$TIDY" -p "$BUILD" --quiet --warnings-as-errors='*' >"$log" 2>&1; then
    echo "clang-tidy: clean"
  else
    status=1
    # A header's finding shows once per file that includes it: print each once.
    grep -E '^/.*: (error|warning): ' "$log" | sort -u
    echo "clang-tidy: $(grep -E '^/.*: (error|warning): ' "$log" | sort -u | wc -l) findings" >&2
  fi
  rm -f "$log"
fi
exit $status
