#!/usr/bin/python3
"""Trains the digit reader's network on the pendigits training writers.

    /usr/bin/python3 tools/digits/train_digit_net.py [--writers W] [--epochs E] [--out FILE]
                                                     [--data FILE] [--check FILE]

The network reads a written digit from a small picture of its strokes: the glyph in the
reader's normal form (centred, larger side 1, resampled at 0.05, as DigitReader::MakeGlyph
casts it) drawn into a 16 x 16 grid of four channels, one per stroke orientation (0, 45, 90
and 135 degrees, a segment shared between the two nearest). Orientation without direction,
and a picture without order, make the reading the same whatever order and direction the
strokes were written in. Then two 3 x 3 convolutions with ReLU and 2 x 2 max pooling (16 and
32 channels), a dense layer of 64 and the 10 digits. src/glyphs/input/digit_net.cpp draws
and reads exactly the same, by hand.

Every epoch sees every training digit afresh, changed as other hands and other tablets
would change it: slant, rotation, aspect and scale, a wobblier line, jitter, fewer points
(a slower sampling rate) or more, a stroke split in two or two strokes joined, a little cut
off the ends. The seeds are fixed, so a rerun makes the same weights within float tolerance
(on the same number of threads).

--writers W trains on the first W training writers by name only (as make_digit_prototypes
does), for the figure of how the reader carries to hands it has not seen. --check FILE
writes a few synthetic digits with the network's outputs, which the C++ tests compare with
their own inference.

Needs Debian's python3-torch and python3-numpy (run by hand, never by the build).
The output: a text header (the format, this script's version, the writers, the layers),
the line "end", then every layer's weights and biases as little-endian float32, in the
order of the header.
"""

import argparse
import json
import math
import os
import sys
import time

import numpy as np
import torch
import torch.nn as nn
import torch.nn.functional as F

VERSION = "1"
GRID = 16
SPAN = 13.0  # the glyph's larger side, in cells
SAMPLE_DISTANCE = 0.05
MAX_RESAMPLED_POINTS = 400
LAYERS = "conv 4 16 3, conv 16 32 3, dense 512 64, dense 64 10"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


# --- The reader's cast (Glyph::Normalize, Glyph::Resample, DigitReader::MakeGlyph) ---------


def normalise(strokes):
    points = np.concatenate(strokes)
    lo, hi = points.min(axis=0), points.max(axis=0)
    centre = (lo + hi) * 0.5
    half = max(hi[0] - centre[0], centre[0] - lo[0], hi[1] - centre[1], centre[1] - lo[1])
    if not half > 0:
        return None
    factor = 1.0 / (2.0 * half)
    return [(s - centre) * factor for s in strokes]


def resample_stroke(points, distance):
    seg = np.linalg.norm(np.diff(points, axis=0), axis=1)
    total = seg.sum()
    count = int(math.floor(total / distance)) if math.isfinite(distance) else 0
    if count <= 0:
        return points[-1:].copy()
    step = total / count
    # Points at arc lengths 0, step, ..., (count - 1) step, then the last point.
    cum = np.concatenate([[0.0], np.cumsum(seg)])
    at = np.arange(count) * step
    x = np.interp(at, cum, points[:, 0])
    y = np.interp(at, cum, points[:, 1])
    out = np.stack([x, y], axis=1)
    return np.concatenate([out, points[-1:]], axis=0)


def resample(strokes):
    intervals = MAX_RESAMPLED_POINTS - len(strokes)
    total = sum(np.linalg.norm(np.diff(s, axis=0), axis=1).sum() for s in strokes)
    distance = SAMPLE_DISTANCE
    if intervals <= 0:
        distance = math.inf
    elif total / SAMPLE_DISTANCE > intervals:
        distance = total / intervals * 1.001
    return [resample_stroke(s, distance) for s in strokes]


def cast(strokes):
    """The glyph in normal form, or None, as DigitReader::MakeGlyph makes it."""
    kept = [np.asarray(s, dtype=np.float64) for s in strokes if len(s) >= 2]
    if not kept:
        return None
    normal = normalise(kept)
    if normal is None:
        return None
    glyph = resample(normal)
    long_enough = [k for k, s in zip(kept, glyph) if len(s) >= 2]
    if len(long_enough) == len(kept) or not long_enough:
        return glyph
    normal = normalise(long_enough)
    return None if normal is None else resample(normal)


# --- The picture ------------------------------------------------------------------------


def features(glyph):
    """4 x GRID x GRID: each segment's length at its midpoint, split bilinearly over the four
    cells around it and between the two orientations nearest to its own."""
    image = np.zeros((4, GRID, GRID), dtype=np.float64)
    for s in glyph:
        if len(s) < 2:
            continue
        a, b = s[:-1], s[1:]
        d = b - a
        length = np.hypot(d[:, 0], d[:, 1]) * SPAN
        keep = length > 0
        a, b, d, length = a[keep], b[keep], d[keep], length[keep]
        angle = np.arctan2(d[:, 1], d[:, 0])
        angle = np.where(angle < 0, angle + math.pi, angle)
        t = angle / (math.pi / 4)
        k0 = np.floor(t).astype(int)
        f = t - k0
        k0 = k0 % 4
        k1 = (k0 + 1) % 4
        mid = (a + b) * 0.5
        u = (GRID - 1) * 0.5 + mid[:, 0] * SPAN
        v = (GRID - 1) * 0.5 - mid[:, 1] * SPAN
        i0 = np.floor(u).astype(int)
        j0 = np.floor(v).astype(int)
        fu = u - i0
        fv = v - j0
        for k, wk in ((k0, length * (1 - f)), (k1, length * f)):
            for di, wi in ((0, 1 - fu), (1, fu)):
                for dj, wj in ((0, 1 - fv), (1, fv)):
                    i, j = i0 + di, j0 + dj
                    inside = (i >= 0) & (i < GRID) & (j >= 0) & (j < GRID)
                    np.add.at(image, (k[inside], j[inside], i[inside]), (wk * wi * wj)[inside])
    return image.astype(np.float32)


# --- Other hands ------------------------------------------------------------------------


def densify(points, spacing):
    seg = np.linalg.norm(np.diff(points, axis=0), axis=1)
    total = seg.sum()
    n = max(2, int(total / spacing) + 1)
    cum = np.concatenate([[0.0], np.cumsum(seg)])
    at = np.linspace(0.0, total, n)
    return np.stack([np.interp(at, cum, points[:, 0]), np.interp(at, cum, points[:, 1])], axis=1)


def smooth_noise(rng, n, amplitude, width):
    noise = rng.normal(0.0, 1.0, size=(n + 2 * width, 2))
    kernel = np.hanning(2 * width + 1)
    kernel /= np.sqrt((kernel**2).sum())
    out = np.stack([np.convolve(noise[:, c], kernel, mode="valid") for c in range(2)], axis=1)
    return out[:n] * amplitude


def augment(rng, strokes):
    strokes = [np.asarray(s, dtype=np.float64) for s in strokes if len(s) >= 2]
    if not strokes:
        return strokes
    pts = np.concatenate(strokes)
    lo, hi = pts.min(axis=0), pts.max(axis=0)
    size = max(hi[0] - lo[0], hi[1] - lo[1], 1e-6)
    centre = (lo + hi) * 0.5
    strokes = [(s - centre) / size for s in strokes]

    # Joined strokes (the pen not lifted) or one stroke split in two (lifted in the middle).
    r = rng.random()
    if r < 0.12 and len(strokes) > 1:
        k = rng.integers(len(strokes) - 1)
        strokes = strokes[:k] + [np.concatenate([strokes[k], strokes[k + 1]])] + strokes[k + 2 :]
    elif r < 0.24:
        k = rng.integers(len(strokes))
        s = strokes[k]
        if len(s) >= 6:
            cut = rng.integers(2, len(s) - 2)
            gap = rng.integers(0, 2)
            strokes = strokes[:k] + [s[:cut], s[cut + gap :]] + strokes[k + 1 :]

    # A slower or faster sampling rate, a wobblier line, a little cut off the ends.
    out = []
    wobble = rng.random() < 0.5
    amplitude = rng.uniform(0.005, 0.03)
    for s in strokes:
        if len(s) < 2:
            continue
        if rng.random() < 0.15 and len(s) >= 6:
            trim = max(1, int(len(s) * rng.uniform(0.0, 0.1)))
            s = s[trim:] if rng.random() < 0.5 else s[:-trim]
        if wobble:
            dense = densify(s, 0.01)
            dense = dense + smooth_noise(rng, len(dense), amplitude, int(rng.integers(3, 12)))
            s = dense
        r = rng.random()
        if r < 0.25 and len(s) >= 4:
            step = int(rng.integers(2, 4))
            keep = np.unique(np.concatenate([np.arange(0, len(s), step), [len(s) - 1]]))
            s = s[keep]
        elif r < 0.5:
            s = densify(s, rng.uniform(0.005, 0.03))
        s = s + rng.normal(0.0, rng.uniform(0.0, 0.008), size=s.shape)
        out.append(s)
    strokes = out

    # Slant, rotation, aspect and scale.
    shear = rng.uniform(-0.45, 0.45)
    angle = rng.uniform(-0.26, 0.26)
    aspect = math.exp(rng.uniform(-0.35, 0.35))
    c, s_ = math.cos(angle), math.sin(angle)
    m = np.array([[c, -s_], [s_, c]]) @ np.array([[1.0, shear], [0.0, 1.0]]) @ np.diag([aspect, 1.0 / aspect])
    return [p @ m.T for p in strokes]


# --- Data and the network ---------------------------------------------------------------


def all_writers(path):
    with open(path) as f:
        return [d["writer"] for d in json.load(f) if d["set"] == "train"]


def load(path, set_name, writer_count=None):
    with open(path) as f:
        digits = json.load(f)
    writers = sorted({d["writer"] for d in digits if d["set"] == set_name})
    if writer_count is not None:
        writers = writers[:writer_count]
    chosen = set(writers)
    out = [
        (int(d["label"]), [np.asarray(s, dtype=np.float64) / 400.0 for s in d["strokes"]])
        for d in digits
        if d["set"] == set_name and d["writer"] in chosen
    ]
    return out, writers


class DigitNet(nn.Module):
    def __init__(self):
        super().__init__()
        self.conv1 = nn.Conv2d(4, 16, 3, padding=1)
        self.conv2 = nn.Conv2d(16, 32, 3, padding=1)
        self.dense1 = nn.Linear(512, 64)
        self.dense2 = nn.Linear(64, 10)
        self.drop = nn.Dropout(0.25)

    def forward(self, x):
        x = F.max_pool2d(F.relu(self.conv1(x)), 2)
        x = F.max_pool2d(F.relu(self.conv2(x)), 2)
        x = F.relu(self.dense1(x.flatten(1)))
        return self.dense2(self.drop(x))


def pictures(digits, rng, augmented):
    xs, ys = [], []
    for label, strokes in digits:
        glyph = cast(augment(rng, strokes) if augmented else strokes)
        if glyph is None:
            glyph = cast(strokes)
            if glyph is None:
                continue
        xs.append(features(glyph))
        ys.append(label)
    return torch.from_numpy(np.stack(xs)), torch.tensor(ys)


def write_model(net, path, writers, epochs):
    header = [
        "wumblers digit net",
        f"version {VERSION}",
        f"trained on {len(writers)} pendigits training writers, {epochs} epochs",
        f"grid {GRID} span {SPAN:g} sample distance {SAMPLE_DISTANCE:g}",
        f"layers {LAYERS}",
        "end",
    ]
    with open(path, "wb") as f:
        f.write(("\n".join(header) + "\n").encode())
        for layer in (net.conv1, net.conv2, net.dense1, net.dense2):
            for tensor in (layer.weight, layer.bias):
                f.write(tensor.detach().numpy().astype("<f4").tobytes())


# A few digits of no real writer, for the C++ tests to compare their inference with.
def check_digits():
    t = np.linspace(0.1, 2 * math.pi + 0.1, 41)
    return [
        [[[round(0.31 * math.cos(a), 4), round(0.47 * math.sin(a), 4)] for a in t]],
        [[[0.013, 0.487], [-0.021, -0.493]]],
        [[[-0.31, 0.47], [0.29, 0.49], [-0.07, -0.51]]],
        [[[0.17, 0.49], [-0.31, -0.19], [0.33, -0.21]], [[0.16, 0.52], [0.13, -0.47]]],
        [[[-0.31, 0.48], [0.27, 0.51]], [[0.29, 0.49], [-0.11, -0.53]], [[-0.17, 0.01], [0.21, -0.02]]],
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", default=os.path.join(ROOT, "..", "shared", "data", "pendigits", "digits.json"))
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "glyphs", "DigitNet.bin"))
    parser.add_argument("--writers", type=int, default=None)
    parser.add_argument("--epochs", type=int, default=40)
    parser.add_argument("--check", default=None)
    args = parser.parse_args()

    torch.set_num_threads(min(6, os.cpu_count() or 1))
    torch.manual_seed(26)
    rng = np.random.default_rng(26)
    train, writers = load(args.data, "train", args.writers)
    everyone, _ = load(args.data, "train")
    others = [d for d, w in zip(everyone, all_writers(args.data)) if w not in set(writers)]
    print(f"{len(train)} digits of {len(writers)} training writers", flush=True)

    net = DigitNet()
    optimiser = torch.optim.Adam(net.parameters(), lr=3e-3, weight_decay=1e-4)
    schedule = torch.optim.lr_scheduler.OneCycleLR(
        optimiser, max_lr=3e-3, total_steps=args.epochs * ((len(train) + 127) // 128)
    )
    started = time.time()
    for epoch in range(args.epochs):
        x, y = pictures(train, rng, augmented=True)
        order = torch.randperm(len(y))
        net.train()
        total = 0.0
        for k in range(0, len(y), 128):
            batch = order[k : k + 128]
            optimiser.zero_grad()
            loss = F.cross_entropy(net(x[batch]), y[batch], label_smoothing=0.05)
            loss.backward()
            optimiser.step()
            schedule.step()
            total += loss.item() * len(batch)
        print(f"epoch {epoch + 1}: loss {total / len(y):.4f} ({time.time() - started:.0f} s)", flush=True)

    net.eval()
    if others:
        # The training writers left out by --writers: how the network does on other hands.
        x, y = pictures(others, rng, augmented=False)
        with torch.no_grad():
            right = (net(x).argmax(dim=1) == y).float().mean().item()
        print(f"top-1 on the {len(y)} digits of the other training writers: {100 * right:.2f} %")
    write_model(net, args.out, writers, args.epochs)
    print(f"wrote {args.out} ({os.path.getsize(args.out)} bytes)")
    if args.check:
        cases = []
        with torch.no_grad():
            for strokes in check_digits():
                glyph = cast(strokes)
                p = F.softmax(net(torch.from_numpy(features(glyph))[None]), dim=1)[0]
                cases.append({"strokes": strokes, "probabilities": [round(float(v), 7) for v in p]})
        with open(args.check, "w") as f:
            json.dump({"model version": VERSION, "digits": cases}, f, indent=1)
            f.write("\n")
        print(f"wrote {args.check}")


if __name__ == "__main__":
    sys.exit(main())
