#!/usr/bin/env python3
"""Mutation check of the game's rooms: how many single-line faults the tests catch.

Each mutant is one change to one line of one source file of src/game (a
comparison flipped, a constant nudged, a call removed), made in a scratch copy
of the tree. For each mutant the game library is rebuilt and the headless game
tests (label unit) run first; a mutant they pass goes on to the other labels
that cover its room (gl, then e2e) before it counts as survived. A mutant that
makes some test fail (or hang) is caught, one that passes every label survived.
The working tree is never touched.

A maintainer's tool, not part of CI: every mutant costs a rebuild of one file,
a relink and a whole run of the game tests (and, for those, the gl and e2e
tests), so sample (--per-room) on a shared machine.

  tools/mutate/mutate.py --per-room 20                  # shell, kit, play, menus, road
  tools/mutate/mutate.py --files src/game/play/Hero.cpp --per-file 10
  tools/mutate/mutate.py --list --rooms play            # the candidates, nothing built
  tools/mutate/mutate.py --per-room 20 --survivors      # after adding tests: the last survivors again

Results go to build-mutate/results.jsonl (a rerun with the same seed skips
what is already there) and a summary to build-mutate/report.md.
"""
import argparse
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOMS = ("shell", "kit", "play", "menus", "road")
# The test programs of each label that reach the game's rooms. Each links the
# whole game (quimble_game) and the e2e tests run the program, so every label
# covers every room; cheaper labels run first.
LABEL_PROGRAMS = {"unit": ("game_tests",), "gl": ("game_gl_tests",), "e2e": ("e2e_tests",)}
ROOM_LABELS = {room: ("unit", "gl", "e2e") for room in ROOMS}

COMPARISON_FLIPS = {"<": ">=", ">=": "<", ">": "<=", "<=": ">", "==": "!=", "!=": "=="}
# A binary comparison with blanks around it, as the code is formatted; this
# keeps template brackets, stream operators and arrows out.
COMPARISON = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
INTEGER = re.compile(r"(?<![\w.])(\d+)(?![\w.])")
FLOATING = re.compile(r"(?<![\w.])(\d+\.\d*|\.\d+)(f?)(?![\w.])")
BOOLEAN = re.compile(r"\b(true|false)\b")
# A statement that is only a call: `name(...);`, `a.b(...);`, `a->b(...);`, `A::b(...);`.
CALL_STATEMENT = re.compile(r"^(\s*)((?:[A-Za-z_]\w*(?:::|\.|->))*[A-Za-z_]\w*\s*\(.*\)\s*;)\s*$")
NOT_A_CALL = re.compile(r"^\s*(return|if|for|while|switch|case|else|do|delete|throw|co_return|static_assert)\b")


def mask_literals(line):
    """The line with string and char literals and the comment blanked, same length."""
    out = []
    i, n = 0, len(line)
    while i < n:
        c = line[i]
        if c in "\"'":
            quote = c
            out.append(c)
            i += 1
            while i < n and line[i] != quote:
                if line[i] == "\\" and i + 1 < n:
                    out.append("  ")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            if i < n:
                out.append(quote)
                i += 1
            continue
        if line.startswith("//", i):
            out.append(" " * (n - i))
            break
        out.append(c)
        i += 1
    return "".join(out)


def candidates(path, text):
    """Every single-line mutant of one file: dicts with line, kind, before, after."""
    found = []
    in_block_comment = False
    for number, line in enumerate(text.split("\n"), start=1):
        stripped = line.strip()
        if in_block_comment:
            if "*/" in stripped:
                in_block_comment = False
            continue
        if stripped.startswith("/*"):
            in_block_comment = "*/" not in stripped
            continue
        if not stripped or stripped.startswith(("#", "//", "*")):
            continue
        if "static_assert" in stripped or "namespace" in stripped:
            continue
        masked = mask_literals(line)

        def add(kind, start, end, replacement):
            found.append({"file": path, "line": number, "kind": kind, "col": start,
                          "before": line, "after": line[:start] + replacement + line[end:]})

        for m in COMPARISON.finditer(masked):
            add("comparison", m.start(1), m.end(1), COMPARISON_FLIPS[m.group(1)])
        for m in FLOATING.finditer(masked):
            value = float(m.group(1))
            nudged = value * 1.25 if value != 0 else 0.5
            add("constant", m.start(), m.end(), repr(nudged) + m.group(2))
        float_spans = [(m.start(), m.end()) for m in FLOATING.finditer(masked)]
        for m in INTEGER.finditer(masked):
            if any(a <= m.start() < b for a, b in float_spans):
                continue
            # Array sizes and bit widths change the layout, not the behaviour under test.
            if masked[m.end():m.end() + 1] == "]" and masked[:m.start()].rstrip().endswith("["):
                if re.search(r"\w\s+\w+\s*\[$", masked[:m.start()]):
                    continue
            add("constant", m.start(), m.end(), str(int(m.group(1)) + 1))
        for m in BOOLEAN.finditer(masked):
            add("constant", m.start(), m.end(), "false" if m.group(1) == "true" else "true")
        call = CALL_STATEMENT.match(masked)
        if call and not NOT_A_CALL.match(masked) and masked.count("(") == masked.count(")"):
            indent = call.group(1)
            found.append({"file": path, "line": number, "kind": "call removed", "col": len(indent),
                          "before": line, "after": indent + ";  // mutant: call removed"})
    return found


def room_of(path):
    parts = Path(path).parts
    return parts[2] if len(parts) > 3 and parts[:2] == ("src", "game") else "other"


def key_of(m):
    return f'{m["file"]}:{m["line"]}:{m["col"]}:{m["kind"]}'


def run(cmd, cwd=None, env=None, timeout=None, quiet=True):
    return subprocess.run(cmd, cwd=cwd, env=env, timeout=timeout,
                          stdout=subprocess.PIPE if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None, text=True)


def sync_tree(repo, tree):
    """Copies the tracked and new files into the scratch tree; unchanged files keep their dates."""
    listed = run(["git", "ls-files", "-co", "--exclude-standard"], cwd=repo).stdout.split("\n")
    for name in filter(None, listed):
        src, dst = repo / name, tree / name
        if not src.is_file():
            continue
        if dst.is_file() and dst.read_bytes() == src.read_bytes():
            continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(src, dst)  # a fresh date, so the build sees the change


def test_environment(scratch):
    env = dict(os.environ)
    runtime = tempfile.mkdtemp(prefix="quimble-mutate-", dir="/tmp")
    os.chmod(runtime, 0o700)
    env.update({"ALSOFT_DRIVERS": "null", "MESA_SHADER_CACHE_DISABLE": "true", "SDL_VIDEODRIVER": "offscreen",
                "SDL_AUDIODRIVER": "dummy", "XDG_RUNTIME_DIR": runtime, "HOME": runtime + "/home"})
    os.makedirs(env["HOME"], exist_ok=True)
    return env


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rooms", default="shell,kit,play,menus,road", help="rooms of src/game to sample (comma list)")
    ap.add_argument("--files", nargs="*", help="source files to mutate instead of whole rooms")
    ap.add_argument("--per-room", type=int, default=20, help="mutants sampled per room")
    ap.add_argument("--per-file", type=int, help="mutants sampled per file (instead of per room)")
    ap.add_argument("--kinds", default="comparison,constant,call removed")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4, help="build jobs, and parallel shards of the gl and e2e tests")
    ap.add_argument("--labels", default="unit,gl,e2e",
                    help="labels run before a mutant counts as survived (unit always runs)")
    ap.add_argument("--scratch", default="build-mutate", help="scratch folder, relative to the repository")
    ap.add_argument("--list", action="store_true", help="print the sampled mutants and stop")
    ap.add_argument("--survivors", action="store_true",
                    help="of the sample, try again only the mutants that survived their last run (after adding tests)")
    args = ap.parse_args()

    repo = Path(__file__).resolve().parents[2]
    scratch = (repo / args.scratch).resolve()
    # The copy sits at the same depth as the repository's own build, so a
    # compiler cache with a base folder finds the unchanged files.
    tree = scratch / "tree"
    build = tree / "build"
    kinds = set(args.kinds.split(","))

    if args.files:
        files = [str(Path(f)) for f in args.files]
    else:
        rooms = args.rooms.split(",")
        files = sorted(str(p.relative_to(repo)) for r in rooms for p in (repo / "src/game" / r).glob("*.cpp"))
    rng = random.Random(args.seed)
    pool = {}
    for f in files:
        text = (repo / f).read_text()
        for m in candidates(f, text):
            if m["kind"] in kinds:
                pool.setdefault(f if args.per_file else room_of(f), []).append(m)
    sample = []
    for group in sorted(pool):
        items = pool[group]
        count = args.per_file or args.per_room
        sample.extend(rng.sample(items, min(count, len(items))))

    scratch_results = (repo / args.scratch).resolve() / "results.jsonl"
    if args.survivors:
        last = {}
        if scratch_results.exists():
            for line in scratch_results.read_text().splitlines():
                rec = json.loads(line)
                last[rec["key"]] = rec["outcome"]
        sample = [m for m in sample if last.get(key_of(m)) == "survived"]

    if args.list:
        for m in sample:
            print(f'{m["file"]}:{m["line"]} [{m["kind"]}]\n  - {m["before"].strip()}\n  + {m["after"].strip()}')
        print(f"{len(sample)} mutants of {sum(len(v) for v in pool.values())} candidates")
        return 0

    labels = ["unit"] + [l for l in args.labels.split(",") if l in LABEL_PROGRAMS and l != "unit"]
    scratch.mkdir(parents=True, exist_ok=True)
    # The results belong to the tree as copied now, whatever changes later.
    state = repo_state(repo)
    sync_tree(repo, tree)
    if not (build / "CMakeCache.txt").exists():
        cfg = ["cmake", "-S", str(tree), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release"]
        if shutil.which("ccache"):
            cfg += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
        if run(cfg).returncode:
            sys.exit("configuring the scratch build failed")

    def build_cmd(label_list):
        targets = [t for l in label_list for t in LABEL_PROGRAMS[l]]
        return ["cmake", "--build", str(build), "--target", *targets, "-j", str(args.jobs)]

    print("building the scratch copy ...", flush=True)
    r = run(build_cmd(labels))
    if r.returncode:
        sys.exit("the unchanged scratch copy does not build:\n" + r.stdout[-3000:])
    env = test_environment(scratch)
    # Each label's time on the unchanged copy sets how long a mutant may take.
    timeouts = {}
    for label in labels:
        start = time.monotonic()
        failed, out = run_label(build, label, env, args.jobs, 1800)
        took = time.monotonic() - start
        if failed:
            sys.exit(f"the {label} tests fail on the unchanged copy:\n" + out[-3000:])
        timeouts[label] = max(60.0, 3 * took)
        print(f"baseline: the {label} tests pass in {took:.0f} s; a mutant gets {timeouts[label]:.0f} s", flush=True)

    results_path = scratch / "results.jsonl"
    done = {}
    if results_path.exists():
        for line in results_path.read_text().splitlines():
            rec = json.loads(line)
            # A survivor of fewer labels (the unit tests only) is tried again.
            if rec.get("seedTree") == state and (rec["outcome"] != "survived" or rec.get("labels", ["unit"]) == labels):
                done[rec["key"]] = rec
    with results_path.open("a") as results:
        for i, m in enumerate(sample, start=1):
            key = key_of(m)
            if key in done:
                continue
            target = tree / m["file"]
            original = target.read_text()
            lines = original.split("\n")
            lines[m["line"] - 1] = m["after"]
            target.write_text("\n".join(lines))
            caught_by = None
            try:
                outcome = "survived"
                room_labels = [l for l in ROOM_LABELS.get(room_of(m["file"]), ("unit",)) if l in labels]
                for label in room_labels:
                    if run(build_cmd([label])).returncode:
                        outcome = "not built"
                        break
                    failed, _ = run_label(build, label, env, args.jobs, timeouts[label])
                    if failed:
                        outcome, caught_by = "caught", label
                        break
            finally:
                target.write_text(original)
            rec = dict(m, key=key, room=room_of(m["file"]), outcome=outcome, caughtBy=caught_by, labels=labels,
                       seedTree=state)
            done[key] = rec
            results.write(json.dumps(rec) + "\n")
            results.flush()
            by = f" ({caught_by})" if caught_by else ""
            print(f'[{i}/{len(sample)}] {outcome:9} {m["file"]}:{m["line"]} [{m["kind"]}]{by} {m["after"].strip()}',
                  flush=True)
    # Put the unchanged file back into the build, so the next run starts clean.
    run(build_cmd(labels))
    write_report(scratch / "report.md", [done[key_of(m)] for m in sample if key_of(m) in done])
    print((scratch / "report.md").read_text())
    shutil.rmtree(env["XDG_RUNTIME_DIR"], ignore_errors=True)
    return 0


def run_label(build, label, env, shards, timeout):
    """Runs a label's test programs; (failed, output). The gl and e2e tests run
    in parallel shards (each test has its own folders); a hang counts as a failure."""
    count = 1 if label == "unit" else max(1, shards)
    output = []
    for program in LABEL_PROGRAMS[label]:
        cmd = [str(build / "tests" / program), "--gtest_fail_fast", "--gtest_brief=1"]
        procs = []
        for index in range(count):
            e = dict(env)
            if count > 1:
                e.update({"GTEST_TOTAL_SHARDS": str(count), "GTEST_SHARD_INDEX": str(index)})
            procs.append(subprocess.Popen(cmd, cwd=build, env=e, stdout=subprocess.PIPE,
                                          stderr=subprocess.STDOUT, text=True))
        deadline = time.monotonic() + timeout
        failed = False
        for p in procs:
            try:
                out, _ = p.communicate(timeout=max(1.0, deadline - time.monotonic()))
                output.append(out)
                failed = failed or p.returncode != 0
            except subprocess.TimeoutExpired:
                failed = True  # a hang is a failure a maintainer sees
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        if failed:
            return True, "".join(output)
    return False, "".join(output)


def repo_state(repo):
    """The commit and the changed files the results belong to."""
    head = run(["git", "rev-parse", "HEAD"], cwd=repo).stdout.strip()
    dirty = run(["git", "diff", "HEAD"], cwd=repo).stdout + run(["git", "status", "--porcelain"], cwd=repo).stdout
    return head + ("+" + hashlib.sha1(dirty.encode()).hexdigest()[:10] if dirty.strip() else "")


def write_report(path, records):
    rooms = {}
    for r in records:
        rooms.setdefault(r["room"], []).append(r)
    label_names = list(LABEL_PROGRAMS)
    out = ["| room | tried | caught | survived | share caught | " + " | ".join(f"by {l}" for l in label_names) +
           " | not built |",
           "|---|---|---|---|---|" + "---|" * len(label_names) + "---|"]
    for room in sorted(rooms):
        rs = rooms[room]
        built = [r for r in rs if r["outcome"] != "not built"]
        caught = sum(r["outcome"] == "caught" for r in built)
        share = f"{100 * caught / len(built):.0f} %" if built else "-"
        # Records from before the labels were tried were caught by the unit tests.
        by = [sum(r["outcome"] == "caught" and (r.get("caughtBy") or "unit") == l for r in built) for l in label_names]
        out.append(f"| {room} | {len(built)} | {caught} | {len(built) - caught} | {share} | " +
                   " | ".join(str(n) for n in by) + f" | {len(rs) - len(built)} |")
    out.append("")
    out.append("Survivors (every label that covers the room passed):")
    for r in records:
        if r["outcome"] == "survived":
            out.append(f'- {r["file"]}:{r["line"]} [{r["kind"]}] `{r["before"].strip()}` -> `{r["after"].strip()}`')
    path.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
