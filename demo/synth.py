#!/usr/bin/env python3
"""Synthesises the demo tunes as 16-bit WAV files: plucked-string melodies over a soft bass.

usage: synth.py OUT.wav RATE CHANNELS SECONDS SEED
"""
import math
import random
import struct
import sys
import wave

SCALE = [0, 2, 4, 7, 9, 12, 14, 16]  # a major pentatonic run, in semitones


def tune(rate, channels, seconds, seed):
    rng = random.Random(seed)
    base = 220.0 * 2 ** (rng.randrange(0, 5) / 12)
    beat = 60.0 / rng.choice((96, 108, 120))
    n = int(rate * seconds)
    left = [0.0] * n
    right = [0.0] * n
    t0 = 0.0
    while t0 < seconds - beat:
        freq = base * 2 ** (rng.choice(SCALE) / 12)
        pan = rng.uniform(0.2, 0.8)
        length = beat * rng.choice((0.5, 1, 1, 2))
        start, end = int(t0 * rate), min(n, int((t0 + length * 1.8) * rate))
        for i in range(start, end):
            t = (i - start) / rate
            v = math.exp(-3.0 * t / length) * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
            left[i] += 0.28 * v * (1 - pan)
            right[i] += 0.28 * v * pan
        t0 += length
    bass = base / 2
    for i in range(n):
        t = i / rate
        v = 0.12 * math.sin(2 * math.pi * bass * t) * (0.6 + 0.4 * math.sin(2 * math.pi * t / (4 * beat)))
        left[i] += v
        right[i] += v
    fade = int(rate * 0.5)
    for i in range(fade):
        g = i / fade
        left[i] *= g
        right[i] *= g
        left[n - 1 - i] *= g
        right[n - 1 - i] *= g
    if channels == 1:
        return [[(l + r) for l, r in zip(left, right)]]
    return [left, right]


def main():
    out, rate, channels, seconds, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
    data = tune(rate, channels, seconds, seed)
    frames = bytearray()
    for i in range(len(data[0])):
        for ch in data:
            frames += struct.pack("<h", max(-32768, min(32767, int(ch[i] * 32767))))
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
