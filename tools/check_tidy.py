#!/usr/bin/env python3
"""Runs clang-tidy (.clang-tidy at the top of the tree) over the project's own sources.

    python3 tools/check_tidy.py BUILD_DIR [--jobs N] [--all] [FILE...]

Each translation unit of BUILD_DIR/compile_commands.json under engine/, src/, classroom/, tests/, tools/
and benchmarks/ is checked, with the headers of the tree it includes. A unit found clean is
remembered by a hash of its preprocessed text, its command, .clang-tidy and clang-tidy's
version (in $XDG_CACHE_HOME/wumblers/clang-tidy, beside ccache's cache), so that a later run
checks only the units whose code, or the code of a header they include, changed: a whole
tree takes minutes, a change a few seconds. The checkout's and the build's folders are left
out of the hash, so that another checkout of the same code finds its units clean too. --all checks every unit afresh; FILEs limit the
run to those units. Fails when clang-tidy is missing, and on any finding.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FOLDERS = ("engine/", "src/", "classroom/", "tests/", "tools/", "benchmarks/")


def compiler_args(entry):
    """The compile command without its launcher (ccache, `cmake -E env`) or output."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    for i, a in enumerate(args):
        if Path(a).name.startswith(("c++", "g++", "clang++")) or Path(a).name in ("cc", "gcc", "clang"):
            args = args[i:]
            break
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-c", "-MD", "-MMD") and a != entry["file"]:
            out.append(a)
    return out


def key_of(entry, salt, build):
    args = compiler_args(entry)
    pre = subprocess.run(args + ["-E", "-P", entry["file"]], cwd=entry["directory"], capture_output=True)

    def portable(text):
        return text.replace(os.fsencode(build), b"<build>").replace(os.fsencode(ROOT), b"<tree>")

    h = hashlib.sha256(salt)
    h.update(portable(" ".join(args).encode()))
    h.update(portable(entry["file"].encode()))
    h.update(portable(pre.stdout) if pre.returncode == 0 else os.urandom(16))
    return h.hexdigest()


def tidy(build, entry):
    # The commands are GCC's: an option clang does not know (-Wno-restrict) is not a finding.
    r = subprocess.run(["clang-tidy", "--quiet", "-p", str(build), "--extra-arg=-Wno-unknown-warning-option",
                        entry["file"]], capture_output=True, text=True)
    # clang-tidy prints the count of suppressed warnings on stderr even when clean.
    findings = "warning:" in r.stdout or "error:" in r.stdout
    return r.returncode == 0 and not findings, r.stdout + (r.stderr if r.returncode else "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--all", action="store_true")
    opts = parser.parse_args()

    if not shutil.which("clang-tidy"):
        print("check_tidy.py: clang-tidy is not installed (run tools/setup.sh): nothing was checked", file=sys.stderr)
        return 1
    build = Path(opts.build).resolve()
    entries = json.loads((build / "compile_commands.json").read_text())
    wanted = {str(Path(f).resolve()) for f in opts.files}
    units = []
    for e in entries:
        rel = os.path.relpath(e["file"], ROOT)
        if rel.startswith(FOLDERS) and (not wanted or e["file"] in wanted):
            units.append(e)
    # One unit per file: the same file may be compiled for two targets.
    units = list({e["file"]: e for e in units}.values())

    version = subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    salt = version + (ROOT / ".clang-tidy").read_bytes()
    cache = Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache")) / "wumblers" / "clang-tidy"
    cache.mkdir(parents=True, exist_ok=True)

    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        keys = list(pool.map(lambda e: key_of(e, salt, build), units))
        stale = [(e, k) for e, k in zip(units, keys) if opts.all or not (cache / k).exists()]
        print(f"clang-tidy: {len(stale)} of {len(units)} files to check", flush=True)
        failed = 0
        for (e, k), (clean, output) in zip(stale, pool.map(lambda ek: tidy(build, ek[0]), stale)):
            if clean:
                (cache / k).touch()
            else:
                failed += 1
                print(output, end="")
    print(f"clang-tidy: {failed} files with findings" if failed else "clang-tidy: clean")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
