#!/usr/bin/env python3
"""Checks of the sound tools' loudness measure and mixing (tools/content/audio_out.py)
against signals whose answer is known: BS.1770's reference sine, channel sums, a clip
shorter than one block, gating of silence; the scaling to the common loudness with its
peak ceiling; and the seam check of a loop, which must pass a smooth loop and catch a
click."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "content"))
import audio_out  # noqa: E402


def sine(freq, amp, seconds, rate, phase=0.0):
    return [amp * math.sin(2 * math.pi * freq * k / rate + phase) for k in range(int(seconds * rate))]


class LoudnessTest(unittest.TestCase):
    def test_known_levels(self):
        # (what, channels, rate, LUFS, tolerance): a 997 Hz sine at full scale reads -3.01
        # LUFS at any rate; channels add their power; a clip shorter than a block is judged
        # by itself, not by padding; a tail 40 dB down is gated away (only the blocks across
        # the edge count, where an ungated mean would read 3 dB lower).
        cases = [
            ("full-scale sine 48 kHz", [sine(997, 1.0, 2, 48000)], 48000, -3.01, 0.05),
            ("full-scale sine 44.1 kHz", [sine(997, 1.0, 2, 44100)], 44100, -3.01, 0.05),
            ("full-scale sine 22.05 kHz", [sine(997, 1.0, 2, 22050)], 22050, -3.01, 0.05),
            ("-20 dB sine in stereo", [sine(997, 0.1, 2, 44100)] * 2, 44100, -20.0, 0.05),
            ("clip shorter than a block", [sine(997, 0.1, 0.1, 44100)], 44100, -23.01, 0.05),
            ("quiet tail after the sound",
             [sine(997, 0.1, 3, 44100) + sine(997, 0.001, 3, 44100)], 44100, -23.01, 0.3),
        ]
        for what, channels, rate, want, tolerance in cases:
            with self.subTest(what):
                self.assertAlmostEqual(audio_out.loudness(channels, rate), want, delta=tolerance)

    def test_rumble_weighs_little(self):
        # the K-weighting's high-pass: 20 Hz at full scale reads far below 997 Hz
        self.assertLess(audio_out.loudness([sine(20, 1.0, 2, 44100)], 44100), -3.01 - 8)

    def test_silence_has_no_loudness(self):
        self.assertEqual(audio_out.loudness([[0.0] * 44100], 44100), -math.inf)
        with self.assertRaises(SystemExit):
            audio_out.normalise([[0.0] * 100], 44100, "silent")


class NormaliseTest(unittest.TestCase):
    def test_scaled_to_the_target_unless_the_peak_would_pass_the_ceiling(self):
        rate = 44100
        steady = [sine(440, 0.01, 1, rate)]
        # a click: one loud sample over near silence cannot reach the target under the ceiling
        spike = [[0.0] * 2000 + [0.5] + [0.0] * 2000]
        spike[0][1000] = 0.001
        out, level = audio_out.normalise(steady, rate, "steady")
        self.assertAlmostEqual(level, audio_out.TARGET_LUFS, delta=0.01)
        self.assertLessEqual(max(abs(s) for s in out[0]), audio_out.PEAK_CEILING)
        out, level = audio_out.normalise(spike, rate, "spike")
        self.assertLess(level, audio_out.TARGET_LUFS)
        self.assertAlmostEqual(max(abs(s) for s in out[0]), audio_out.PEAK_CEILING, places=9)


class SeamTest(unittest.TestCase):
    def test_a_whole_number_of_periods_loops_smoothly_and_a_cut_one_clicks(self):
        rate = 8000
        smooth = sine(200, 0.5, 1.0, rate)           # 200 whole periods: the end meets the start
        cut = sine(200, 0.5, 1.0, rate)[:-10]        # stops a quarter period early: a jump
        self.assertLess(audio_out.seam_jump([smooth]), 1.0)
        self.assertGreater(audio_out.seam_jump([cut]), 1.0)
        # one channel's click is enough
        self.assertGreater(audio_out.seam_jump([smooth[:-10], cut]), 1.0)


if __name__ == "__main__":
    unittest.main()
