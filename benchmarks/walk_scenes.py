#!/usr/bin/env python3
"""Walks every scene in a window, as a child would: the logo, the menu, then each activity
of the menu and back (its picture tapped, the back key), and prints per scene the longest
frame of its entry (from 2 s before its load, which takes in the tap on the menu and the
loading panel, to 2.5 s after: the frame that builds it and those that finish drawing it),
the longest of its first frame and of the frames before it, how many frames of the entry
were slower than 33 ms, and the memory then (resident and peak). Beside the wall time, the
main thread's own processor time per frame (the longest, the part of it spent drawing, and
how many went over 33 ms): on a machine busy with other work, a long wall-clock frame whose
processor time is short waited for the machine, not for the app.

Two walks: cold (an empty raster cache, as on the first run) and warm (the cache the cold
walk left). Run it on an X display; a virtual one does:

    xvfb-run -s "-screen 0 1920x1080x24" python3 benchmarks/walk_scenes.py [--dwell 60]

--dwell is how long each activity stays open (seconds; its memory is read after that);
--passes warm alone walks twice, reporting only the second walk (its cache made by the first);
--under puts the walk's cache and data folders in a folder of its own (/dev/shm: in memory,
so that the store's and the cache's disk writes cost nothing, which tells their share).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENTRY = re.compile(
    r"entered (\S+): longest frame ([\d.]+) ms \(first ([\d.]+) ms, before ([\d.]+) ms; CPU ([\d.]+) ms, "
    r"drawing ([\d.]+) ms in ([\d.]+) ms, (\d+) waits, (\d+) preempted\), (\d+) of (\d+) frames over [\d.]+ ms from [\d.]+ s before to [\d.]+ s after; "
    r"main thread CPU: longest ([\d.]+) ms \(drawing ([\d.]+) ms\), (\d+) frames over [\d.]+ ms; "
    r"RSS ([\d.]+) MB, peak ([\d.]+) MB")


class App:
    def __init__(self, argv, env):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=env, text=True, bufsize=1)
        self.entries = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read_errors, daemon=True).start()

    def _read_errors(self):
        for line in self.proc.stderr:
            m = ENTRY.search(line)
            if m:
                with self.lock:
                    self.entries.append(m.groups())

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def scene(self):
        return self.send("scene")["scene"]

    def wait_for(self, predicate, seconds=15.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            name = self.scene()
            if predicate(name):
                return name
            time.sleep(0.05)
        raise RuntimeError("timed out waiting for a scene change")

    def entry(self, count, seconds=5.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            with self.lock:
                if len(self.entries) >= count:
                    return
            time.sleep(0.05)

    def quit(self):
        try:
            self.send("quit")
        except (BrokenPipeError, json.JSONDecodeError, ValueError):
            pass
        self.proc.wait(timeout=10)


def walk(app_path, cache, data, size, dwell):
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    app = App([app_path, "--control", "--timing", "--no-network", "--size", size, "--data-dir", data], env)
    try:
        app.wait_for(lambda s: s == "Menu", 20.0)
        time.sleep(1.5)
        tree = app.send("tree Canvas")["objects"]
        if any(o["path"] == "Canvas/MonstersPanel" and o["activeInHierarchy"] for o in tree):
            app.send("tap Canvas/MonstersPanel/Card/Done")  # the first run's monster builder
            time.sleep(1.0)
        buttons = [o["path"] for o in tree
                   if o["path"].startswith("Canvas/Activities/") and o["path"].count("/") == 2
                   and o.get("button") is not None and o["activeInHierarchy"]]
        for button in buttons:
            app.send("tap " + button)
            app.wait_for(lambda s: s != "Menu")
            app.entry(len(app.entries) + 1)
            time.sleep(dwell)
            app.send("key back")
            app.wait_for(lambda s: s == "Menu")
            time.sleep(1.5)
    finally:
        app.quit()
    return app.entries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(ROOT, "build/src/app/wumblers"))
    parser.add_argument("--size", default="1280x800")
    parser.add_argument("--dwell", type=float, default=3.0)
    parser.add_argument("--passes", default="cold,warm", help="which walks, in order: cold, warm or both")
    parser.add_argument("--under", help="the folder to make the cache and data folders in")
    args = parser.parse_args()
    cache = tempfile.mkdtemp(prefix="wumblers-walk-cache-", dir=args.under)
    data = tempfile.mkdtemp(prefix="wumblers-walk-data-", dir=args.under)
    try:
        for name in args.passes.split(","):
            if name == "cold":
                shutil.rmtree(cache, ignore_errors=True)
                shutil.rmtree(data, ignore_errors=True)
                os.makedirs(cache)
                os.makedirs(data)
            if name == "warm" and not os.listdir(cache):
                walk(args.app, cache, data, args.size, 0.5)  # fills the cache
            entries = walk(args.app, cache, data, args.size, args.dwell)
            print(f"\n{name} cache, window {args.size}, {args.dwell:g} s in each activity")
            print(f"{'':16} {'wall time':-^61} {'main thread CPU':-^34}")
            print(f"{'scene':16} {'longest':>9} {'its CPU':>9} {'waits':>6} {'preempt':>7} {'first':>9} {'before':>9} {'>33 ms':>7} "
                  f"{'longest':>9} {'drawing':>9} {'>33 ms':>7} {'RSS':>8} {'peak':>8}")
            for (scene, longest, first, before, cpu, _, _, waits, preempted, slow, frames, busiest, drawing,
                 slow_cpu, rss, peak) in entries:
                print(f"{scene:16} {float(longest):6.1f} ms {float(cpu):6.1f} ms {int(waits):6d} {int(preempted):7d} "
                      f"{float(first):6.1f} ms "
                      f"{float(before):6.1f} ms {int(slow):3d}/{int(frames):<3d} {float(busiest):6.1f} ms "
                      f"{float(drawing):6.1f} ms {int(slow_cpu):3d}/{int(frames):<3d} "
                      f"{float(rss):5.1f} MB {float(peak):5.1f} MB")
            sys.stdout.flush()
    finally:
        shutil.rmtree(cache, ignore_errors=True)
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
