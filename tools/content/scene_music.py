#!/usr/bin/env python3
"""Writes data/Sound/bg.ogg: the race music, a 16 s loop (8 bars at 120 bpm, C major,
I-vi-IV-V) of kick, clap, hats, bass, a soft pad, a plucked arpeggio and a bell tune in the
second half. Every note is written into a circular buffer, so tails wrap to the start and
the loop has no seam. 44100 Hz stereo (pluck a little left, bell a little right, a
ping-pong echo), mixed to the loudness of every clip (audio_out.py) and encoded as Ogg
Vorbis by oggenc at fixed settings, so the game streams it instead of holding it decoded.
The encoded file is decoded again to check its length, its loudness and that the seam does
not click.
Run from anywhere: python3 tools/content/scene_music.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_out import DATA, mark  # noqa: E402
import audio_out  # noqa: E402

RATE = 44100
BPM = 120
BEAT = 60.0 / BPM
BARS = 8
N = int(round(BARS * 4 * BEAT * RATE))
OUT = os.path.join(DATA, "Sound", "bg.ogg")

TWO_PI = 2 * math.pi


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# chord roots and tones (midi) per bar: C Am F G C Am F G
CHORDS = [
    (48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67)),
    (48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67)),
]

# bell tune for bars 5-8: (beat from the start of bar 5, midi, beats long)
TUNE = [
    (0, 76, 1), (1, 79, 0.5), (1.5, 76, 0.5), (2, 74, 1), (3, 72, 1),
    (4, 72, 1), (5, 76, 0.5), (5.5, 74, 0.5), (6, 72, 1.5), (7.5, 69, 0.5),
    (8, 69, 1), (9, 72, 0.5), (9.5, 74, 0.5), (10, 77, 1), (11, 76, 1),
    (12, 74, 1), (13, 71, 0.5), (13.5, 72, 0.5), (14, 74, 1.5), (15.5, 79, 0.5),
]


class Mix:
    def __init__(self):
        self.dry = ([0.0] * N, [0.0] * N)  # left, right
        self.wet = ([0.0] * N, [0.0] * N)  # sent through the echo as well

    def add(self, start, samples, gain, send=0.0, pan=0.0):
        """Adds `samples` at `start` seconds; pan -1 (left) .. 1 (right), constant power."""
        i0 = int(round(start * RATE))
        angle = (pan + 1) * math.pi / 4
        for side, g in enumerate((gain * math.cos(angle) * math.sqrt(2), gain * math.sin(angle) * math.sqrt(2))):
            dry, wet, ws = self.dry[side], self.wet[side], g * send
            for k, s in enumerate(samples):
                i = (i0 + k) % N
                dry[i] += s * g
                if send:
                    wet[i] += s * ws


def tone(freq, length, decay, harmonics=((1, 1.0),), attack=0.004, release=0.05):
    n = int(length * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        if t > length - release:
            env *= max(0.0, (length - t) / release)
        s = 0.0
        for mult, amp in harmonics:
            s += amp * math.sin(TWO_PI * freq * mult * t)
        out.append(s * env)
    return out


def pad_note(freq, length):
    n = int(length * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        env = min(1.0, t / 0.35) * min(1.0, (length - t) / 0.45)
        s = (math.sin(TWO_PI * freq * t) + 0.6 * math.sin(TWO_PI * freq * 1.004 * t + 1.3)
             + 0.25 * math.sin(TWO_PI * freq * 2.0 * t))
        out.append(s * env)
    return out


def kick():
    n = int(0.28 * RATE)
    out, phase = [], 0.0
    for k in range(n):
        t = k / RATE
        f = 45 + 85 * math.exp(-t / 0.03)
        phase += TWO_PI * f / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.11))
    return out


def noise_hit(length, decay, highpass, rng, tone_hz=0.0):
    n = int(length * RATE)
    out, prev_in, prev_out = [], 0.0, 0.0
    a = highpass
    for k in range(n):
        t = k / RATE
        x = rng.uniform(-1, 1)
        y = a * (prev_out + x - prev_in)  # one-pole high-pass
        prev_in, prev_out = x, y
        s = y + (0.5 * math.sin(TWO_PI * tone_hz * t) * math.exp(-t / 0.04) if tone_hz else 0.0)
        out.append(s * math.exp(-t / decay))
    return out


def bell(freq, length):
    n = int(length * RATE)
    out = []
    for k in range(n):
        t = k / RATE
        mod = 1.6 * math.exp(-t / 0.25) * math.sin(TWO_PI * freq * 3.5 * t)
        env = min(1.0, t / 0.003) * math.exp(-t / 0.45)
        out.append(math.sin(TWO_PI * freq * t + mod) * env)
    return out


def main():
    rng = random.Random(6)
    mix = Mix()
    k, cache = kick(), {}
    for bar, (root, chord) in enumerate(CHORDS):
        t0 = bar * 4 * BEAT
        # drums
        for beat in range(4):
            t = t0 + beat * BEAT
            if beat in (0, 2):
                mix.add(t, k, 0.9)
            else:
                mix.add(t, noise_hit(0.2, 0.07, 0.75, rng, 185), 0.35, 0.2)
        if bar % 2 == 1:
            mix.add(t0 + 3.5 * BEAT, k, 0.55)
        for eighth in range(8):
            mix.add(t0 + eighth * BEAT / 2, noise_hit(0.06, 0.018, 0.97, rng), 0.12 if eighth % 2 == 0 else 0.2, 0.0, 0.25)
        # bass: root, root, octave, root in eighths with a rest-like short note
        for eighth, (step, dur) in enumerate([(0, 0.4), (0, 0.2), (12, 0.2), (0, 0.35),
                                              (0, 0.4), (7, 0.2), (12, 0.2), (10 if bar % 4 == 3 else 7, 0.2)]):
            key = ("bass", root + step, dur)
            if key not in cache:
                cache[key] = tone(hz(root + step), dur, 0.25, ((1, 1.0), (2, 0.35), (3, 0.12)))
            mix.add(t0 + eighth * BEAT / 2, cache[key], 0.42)
        # pad: the chord over the whole bar
        for note in chord:
            key = ("pad", note)
            if key not in cache:
                cache[key] = pad_note(hz(note), 4 * BEAT + 0.3)
            mix.add(t0, cache[key], 0.055, 0.3)
        # plucked arpeggio in sixteenths, up and down the chord an octave higher
        pattern = [0, 1, 2, 3, 2, 1, 0, 1] * 2
        tones = [chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24]
        for s, idx in enumerate(pattern):
            note = tones[idx]
            key = ("pluck", note)
            if key not in cache:
                cache[key] = tone(hz(note), 0.4, 0.12, ((1, 1.0), (2, 0.3), (4, 0.08)), attack=0.002)
            accent = 1.0 if s % 4 == 0 else 0.7
            mix.add(t0 + s * BEAT / 4, cache[key], 0.085 * accent, 0.45, -0.35)
    for beat, note, beats in TUNE:
        mix.add(16 * BEAT + beat * BEAT, bell(hz(note), beats * BEAT + 0.5), 0.16, 0.5, 0.3)

    # ping-pong echo of three eighths on the send, circular so the loop stays seamless
    delay, feedback = int(round(1.5 * BEAT * RATE)), 0.38
    wet_l, wet_r = mix.wet
    echo_l, echo_r = [0.0] * N, [0.0] * N
    for _ in range(3):
        for i in range(N):
            j = (i - delay) % N
            echo_l[i] = wet_l[i] * 0.5 + feedback * echo_r[j]
            echo_r[i] = wet_r[i] * 0.5 + feedback * echo_l[j]
    sides = [[d[i] + e[i] for i in range(N)] for d, e in zip(mix.dry, (echo_l, echo_r))]
    peak = max(abs(s) for side in sides for s in side) or 1.0
    sides = [[math.tanh(1.2 * s / peak) for s in side] for side in sides]
    sides, _ = audio_out.normalise(sides, RATE, "Sound/bg")

    audio_out.write_ogg(OUT, sides, RATE, mark(__file__))
    decoded = audio_out.decode_ogg(OUT, 2)
    if len(decoded[0]) != N:
        raise SystemExit(f"{OUT}: decodes to {len(decoded[0])} samples, not the loop's {N}")
    seam = audio_out.seam_jump(decoded)
    if seam > 1.0:
        raise SystemExit(f"{OUT}: the loop's seam steps {seam:.2f} times the clip's own 99th-percentile step")
    level = audio_out.loudness(decoded, RATE)
    print(f"{OUT}: {N / RATE:.2f} s, {os.path.getsize(OUT)} bytes, {level:.1f} LUFS, "
          f"seam step {seam:.2f} x the 99th-percentile step inside")


if __name__ == "__main__":
    main()
