#!/usr/bin/env python3
"""Writes the sound effects, short 16-bit PCM WAV clips (44100 Hz, mono) that the game
decodes once and keeps:
  data/Sound/button_click.wav   the default button sound: a soft wooden tick, 0.09 s
  data/Zentorb/Sound/coin.wav   the coin sound: a two-note chime (B5 then E6), 0.5 s
Each is mixed to the loudness of every clip (audio_out.py), starts and ends at silence,
and names this generator in its ISFT entry.
Run from anywhere: python3 tools/content/scene_sounds.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_out import DATA, mark  # noqa: E402
import audio_out  # noqa: E402

RATE = 44100
TWO_PI = 2 * math.pi


def fade_ends(samples, fade_in=0.002, fade_out=0.01):
    """Linear ramps at both ends, so the clip starts and stops without a click."""
    n_in, n_out = max(1, int(fade_in * RATE)), max(1, int(fade_out * RATE))
    out = list(samples)
    for k in range(min(n_in, len(out))):
        out[k] *= k / n_in
    for k in range(min(n_out, len(out))):
        out[-1 - k] *= k / n_out
    return out


def button_click():
    """A short pitched knock (1.5 kHz falling to 900 Hz) over a 3 ms breath of filtered
    noise: a tick that reads as a press without being sharp."""
    rng = random.Random(11)
    n = int(0.09 * RATE)
    out, phase, low = [], 0.0, 0.0
    for k in range(n):
        t = k / RATE
        f = 900 + 600 * math.exp(-t / 0.012)
        phase += TWO_PI * f / RATE
        body = (math.sin(phase) + 0.25 * math.sin(2 * phase)) * math.exp(-t / 0.018)
        low += 0.35 * (rng.uniform(-1, 1) - low)  # one-pole low-pass takes the hiss off
        breath = low * math.exp(-t / 0.003)
        out.append(0.8 * body + 0.5 * breath)
    return fade_ends(out, 0.0005, 0.02)


def coin():
    """Two bell-like notes a short step apart, the second ringing out, as coins sound in
    casual games: a sine with a touch of its octave and fifth, each note decaying."""
    n = int(0.5 * RATE)
    notes = [(0.0, 987.77, 0.07, 0.09), (0.075, 1318.51, 0.16, 0.425)]  # start, Hz, decay, length
    out = [0.0] * n
    for start, f, decay, length in notes:
        i0 = int(start * RATE)
        for k in range(int(length * RATE)):
            if i0 + k >= n:
                break
            t = k / RATE
            # 2 ms attack, the decay, and a 15 ms release so a note cut short does not click
            env = min(1.0, t / 0.002, (length - t) / 0.015) * math.exp(-t / decay)
            s = math.sin(TWO_PI * f * t) + 0.3 * math.sin(TWO_PI * 2 * f * t) + 0.12 * math.sin(TWO_PI * 3 * f * t)
            out[i0 + k] += s * env
    return fade_ends(out, 0.001, 0.03)


CLIPS = [
    ("Sound/button_click.wav", button_click),
    ("Zentorb/Sound/coin.wav", coin),
]


def main():
    for rel, make in CLIPS:
        path = os.path.join(DATA, rel)
        channels, level = audio_out.normalise([make()], RATE, rel)
        audio_out.write_wav(path, channels, RATE, mark(__file__))
        peak = max(abs(s) for s in channels[0])
        print(f"{path}: {len(channels[0]) / RATE:.2f} s, {os.path.getsize(path)} bytes, "
              f"{level:.1f} LUFS, peak {20 * math.log10(peak):.1f} dBFS")


if __name__ == "__main__":
    main()
