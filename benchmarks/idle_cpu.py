#!/usr/bin/env python3
"""What a screen nobody touches costs: the app's menu and an activity, each left alone in a
window for a minute, against the Qt Quick peer (benchmarks/qt_peer/) at rest (nothing
moving) and breathing (its animation on), side by side on one X display.

For each program the processor time it used (user + system, from /proc) is read every
second; printed are the shares of one core while awake (the first 20 s, when the app's
idle motions still play) and at rest (from --rest-from seconds to the end), medians of
--rounds runs.

    bash benchmarks/qt_peer/setup.sh          # once: Qt 6 from Debian (optional)
    xvfb-run -s "-screen 0 1920x1080x24" python3 benchmarks/idle_cpu.py [--seconds 60]

Without a built peer (cmake -S benchmarks/qt_peer -B build/qt_peer && cmake --build
build/qt_peer) only the app's figures are printed.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def run(argv, env, seconds, rest_from):
    """Shares of a core (percent): over the first 20 s, and from `rest_from` to the end."""
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    samples = []  # (wall seconds since start, processor seconds)
    try:
        begin = time.monotonic()
        while True:
            now = time.monotonic() - begin
            if proc.poll() is not None:
                raise RuntimeError(f"{argv[0]} ended after {now:.1f} s")
            samples.append((now, cpu_seconds(proc.pid)))
            if now >= seconds:
                break
            time.sleep(1.0)
    finally:
        proc.kill()
        proc.wait()

    def share(start, end):
        inside = [s for s in samples if start <= s[0] <= end]
        (t0, c0), (t1, c1) = inside[0], inside[-1]
        return 100.0 * (c1 - c0) / (t1 - t0)

    return share(2.0, 20.0), share(rest_from, seconds)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--rest-from", type=float, default=35.0,
                        help="where the resting window begins: the app rests 23 s after the last touch or "
                             "sound, an activity after its instruction and first question, 26 to 31 s in")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--size", default="1280x800")
    parser.add_argument("--activity", default="Cookies")
    parser.add_argument("--app", default=os.path.join(ROOT, "build/src/app/wumblers"))
    parser.add_argument("--peer", default=os.path.join(ROOT, "build/qt_peer/qt_peer"))
    args = parser.parse_args()

    cache = tempfile.mkdtemp(prefix="wumblers-idle-")
    data = tempfile.mkdtemp(prefix="wumblers-idle-data-")
    env = dict(os.environ, XDG_CACHE_HOME=cache, QT_QUICK_BACKEND="software")
    app = [args.app, "--no-network", "--size", args.size, "--data-dir", data, "--scene"]
    programs = {
        "app, menu": (app + ["Menu"], env),
        f"app, {args.activity}": (app + [args.activity], env),
    }
    if os.access(args.peer, os.X_OK):
        peer = [args.peer, os.path.join(ROOT, "assets"), args.size]
        programs["Qt peer, at rest"] = (peer, dict(env, QT_PEER_STILL="1"))
        programs["Qt peer, breathing"] = (peer, env)
    results = {name: [] for name in programs}
    try:
        for _ in range(args.rounds):
            for name, (argv, program_env) in programs.items():
                results[name].append(run(argv, program_env, args.seconds, args.rest_from))
    finally:
        shutil.rmtree(cache, ignore_errors=True)
        shutil.rmtree(data, ignore_errors=True)

    print(f"{args.rounds} rounds of {args.seconds:.0f} s, medians; window {args.size}; % of one core")
    print(f"{'':24} {'awake (2-20 s)':>15} {f'at rest ({args.rest_from:.0f} s-)':>16}")
    for name, runs in results.items():
        awake = statistics.median(r[0] for r in runs)
        rest = statistics.median(r[1] for r in runs)
        print(f"{name:24} {awake:13.2f} % {rest:14.2f} %")
    if "Qt peer, at rest" in results:
        bar = statistics.median(r[1] for r in results["Qt peer, at rest"])
        for name in list(programs)[:2]:
            rest = statistics.median(r[1] for r in results[name])
            print(f"{name} at rest - peer at rest: {rest - bar:+.2f} % of a core (goal: at most +0.50 %)")
    else:
        print("(no Qt Quick peer built: see the top of this file)")


if __name__ == "__main__":
    main()
