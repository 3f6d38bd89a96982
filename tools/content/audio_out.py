"""What the sound generators share: the loudness every clip is mixed to, its measure, and
the two ways a clip is written (16-bit PCM WAV for the short effects, Ogg Vorbis through
Debian's oggenc for the streamed music). Pure python3 apart from oggenc/oggdec
(vorbis-tools, installed by scripts/setup).

Loudness is the integrated loudness of ITU-R BS.1770: K-weighted mean square in 400 ms
blocks (75 % overlap), gated at -70 LUFS and then 10 LU below the ungated mean, summed over
the channels. A clip shorter than one block is measured as one block of its own length,
so a short effect is judged by the part of it that sounds. Every clip is scaled to
TARGET_LUFS, then held under PEAK_CEILING.
"""
import math
import os
import struct
import subprocess
import tempfile

TARGET_LUFS = -16.0
PEAK_CEILING = 10 ** (-1.0 / 20)  # -1 dBFS

# Encoder settings of the music: fixed, so the file is the same on every machine.
OGG_QUALITY = "3"
OGG_SERIAL = "20250101"


def _biquad(x, b, a):
    b0, b1, b2 = (v / a[0] for v in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, s in enumerate(x):
        y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, s, y1, y
        out[i] = y
    return out


def k_weighted(x, rate):
    """The BS.1770 pre-filter at any sample rate (its two stages designed as libebur128
    does): a +4 dB shelf above ~1.7 kHz, then a high-pass at ~38 Hz."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    q, vh = 0.7071752369554196, 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    hp_b = (1.0, -2.0, 1.0)
    hp_a = (1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return _biquad(_biquad(x, shelf_b, shelf_a), hp_b, hp_a)


def loudness(channels, rate):
    """Integrated loudness in LUFS of a clip given as a list of channels of floats (-1..1)."""
    weighted = [k_weighted(ch, rate) for ch in channels]
    n = len(weighted[0])
    block, step = int(0.4 * rate), int(0.1 * rate)
    if n <= block:
        starts, block = [0], n
    else:
        starts = range(0, n - block + 1, step)
    # running sums of squares make each block O(1)
    sums = []
    for ch in weighted:
        acc, run = [0.0], 0.0
        for s in ch:
            run += s * s
            acc.append(run)
        sums.append(acc)
    powers = [sum((acc[s + block] - acc[s]) / block for acc in sums) for s in starts]

    def lufs(p):
        return -0.691 + 10 * math.log10(p) if p > 0 else -math.inf

    above = [p for p in powers if lufs(p) > -70]
    if not above:
        return -math.inf
    gate = lufs(sum(above) / len(above)) - 10
    kept = [p for p in above if lufs(p) > gate]
    return lufs(sum(kept) / len(kept))


def normalise(channels, rate, name):
    """Scales the clip to TARGET_LUFS, lowered if needed to keep its peak at PEAK_CEILING.
    Returns the scaled channels and the loudness they have."""
    level = loudness(channels, rate)
    if not math.isfinite(level):
        raise SystemExit(f"{name}: the clip is silent")
    gain = 10 ** ((TARGET_LUFS - level) / 20)
    peak = max(abs(s) for ch in channels for s in ch)
    gain = min(gain, PEAK_CEILING / peak)
    out = [[s * gain for s in ch] for ch in channels]
    return out, loudness(out, rate)


def pcm16(channels):
    """Interleaved little-endian 16-bit samples."""
    frames = zip(*channels)
    return b"".join(struct.pack("<" + "h" * len(channels),
                                *(int(round(max(-1.0, min(1.0, s)) * 32767)) for s in f)) for f in frames)


def write_wav(path, channels, rate, software):
    """A PCM WAV whose LIST/INFO chunk, after the samples, names `software` (ISFT)."""
    pcm = pcm16(channels)
    n_ch = len(channels)
    text = software.encode("ascii") + b"\0"
    text += b"\0" * (len(text) & 1)
    info = b"INFO" + b"ISFT" + struct.pack("<I", len(text)) + text
    info = b"LIST" + struct.pack("<I", len(info)) + info
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm) + len(info)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, n_ch, rate, rate * 2 * n_ch, 2 * n_ch, 16)
    header += b"data" + struct.pack("<I", len(pcm))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + pcm + info)


def write_ogg(path, channels, rate, software):
    """An Ogg Vorbis file from oggenc at fixed quality and stream serial; its comment
    ENCODED_BY names `software`."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    cmd = ["oggenc", "--quiet", "--raw", f"--raw-rate={rate}", f"--raw-chan={len(channels)}",
           "--raw-bits=16", "--raw-endianness=0", "-q", OGG_QUALITY, "-s", OGG_SERIAL,
           "-c", f"ENCODED_BY={software}", "-o", path, "-"]
    try:
        run = subprocess.run(cmd, input=pcm16(channels), stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise SystemExit("oggenc not found: install vorbis-tools (scripts/setup does)")
    if run.returncode != 0:
        raise SystemExit(f"oggenc failed on {path}: {run.stderr.decode(errors='replace')}")


def decode_ogg(path, n_channels):
    """The samples oggdec decodes from `path`, as channels of floats."""
    with tempfile.TemporaryDirectory(prefix="roll-ogg-") as tmp:
        raw = os.path.join(tmp, "out.raw")
        run = subprocess.run(["oggdec", "--quiet", "--raw", "--bits=16", "--endianness=0", "--sign=1",
                              "-o", raw, path], stderr=subprocess.PIPE)
        if run.returncode != 0:
            raise SystemExit(f"oggdec failed on {path}: {run.stderr.decode(errors='replace')}")
        with open(raw, "rb") as f:
            data = f.read()
    values = struct.unpack("<" + "h" * (len(data) // 2), data)
    return [[v / 32767 for v in values[c::n_channels]] for c in range(n_channels)]


def seam_jump(channels):
    """How far the loop steps from its last sample to its first, against the step between
    neighbouring samples that the clip takes inside itself 99 % of the time (a ratio; a
    seam well above 1 is a click)."""
    ratio = 0.0
    for ch in channels:
        steps = sorted(abs(ch[i] - ch[i - 1]) for i in range(1, len(ch)))
        usual = steps[int(len(steps) * 0.99)]
        if usual > 0:
            ratio = max(ratio, abs(ch[0] - ch[-1]) / usual)
    return ratio
