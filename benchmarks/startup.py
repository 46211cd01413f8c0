#!/usr/bin/env python3
"""Start-up of the app against the Qt Quick peer, side by side on one X display.

Each round starts, in turn, the app with an empty raster cache (cold), the app with the
cache the previous start left (warm) and the Qt Quick peer (benchmarks/qt_peer/), and
times each from exec to the line that says its first menu frame is on the screen; the
resident memory is read from /proc at that moment. Prints the median of each.

    bash benchmarks/qt_peer/setup.sh          # once: Qt 6 from Debian (optional)
    xvfb-run -s "-screen 0 1920x1080x24" python3 benchmarks/startup.py [--rounds 9]

Without a built peer (cmake -S benchmarks/qt_peer -B build/qt_peer && cmake --build
build/qt_peer) only the app's figures are printed.
"""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def run_once(argv, marker, env):
    """Seconds from exec to `marker` on standard error, RSS and peak RSS (MB) then."""
    begin = time.monotonic()
    proc = subprocess.Popen(argv, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env)
    buffer = b""
    try:
        while True:
            ready, _, _ = select.select([proc.stderr], [], [], 20.0)
            if not ready:
                raise RuntimeError(f"{argv[0]}: no first frame within 20 s")
            chunk = os.read(proc.stderr.fileno(), 4096)
            if not chunk:
                raise RuntimeError(f"{argv[0]}: ended before its first frame:\n{buffer.decode()}")
            buffer += chunk
            if marker in buffer:
                seconds = time.monotonic() - begin
                rss = status_kb(proc.pid, "VmRSS") / 1024
                peak = status_kb(proc.pid, "VmHWM") / 1024
                return seconds, rss, peak
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--size", default="1280x800")
    parser.add_argument("--app", default=os.path.join(ROOT, "build/src/app/wumblers"))
    parser.add_argument("--peer", default=os.path.join(ROOT, "build/qt_peer/qt_peer"))
    args = parser.parse_args()

    cache = tempfile.mkdtemp(prefix="wumblers-startup-")
    data = tempfile.mkdtemp(prefix="wumblers-startup-data-")
    env = dict(os.environ, XDG_CACHE_HOME=cache, QT_QUICK_BACKEND="software")
    app = [args.app, "--scene", "Menu", "--no-network", "--timing", "--size", args.size, "--data-dir", data]
    runs = {"app, cold": [], "app, warm": []}
    have_peer = os.access(args.peer, os.X_OK)
    if have_peer:
        runs["Qt Quick peer"] = []
    try:
        for _ in range(args.rounds):
            shutil.rmtree(os.path.join(cache, "wumblers"), ignore_errors=True)
            runs["app, cold"].append(run_once(app, b"first frame of Menu drawn", env))
            runs["app, warm"].append(run_once(app, b"first frame of Menu drawn", env))
            if have_peer:
                runs["Qt Quick peer"].append(
                    run_once([args.peer, os.path.join(ROOT, "assets"), args.size], b"first frame", env))
    finally:
        shutil.rmtree(cache, ignore_errors=True)
        shutil.rmtree(data, ignore_errors=True)

    print(f"{args.rounds} rounds, interleaved, medians; window {args.size}")
    print(f"{'':16} {'first frame':>12} {'RSS':>8} {'peak RSS':>9}")
    for name, samples in runs.items():
        seconds = statistics.median(s[0] for s in samples)
        rss = statistics.median(s[1] for s in samples)
        peak = statistics.median(s[2] for s in samples)
        print(f"{name:16} {seconds * 1000:9.0f} ms {rss:5.1f} MB {peak:6.1f} MB")
    if have_peer:
        peer = statistics.median(s[0] for s in runs["Qt Quick peer"])
        for name in ("app, cold", "app, warm"):
            print(f"{name} / peer: {statistics.median(s[0] for s in runs[name]) / peer:.2f}x")
    if not have_peer:
        print("(no Qt Quick peer built: see the top of this file)")


if __name__ == "__main__":
    main()
