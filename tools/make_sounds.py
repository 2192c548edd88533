#!/usr/bin/env python3
"""Makes the game's clips (assets/Sound/*.ogg) from their parameters in assets/Sound/sounds.json.

Every sound is synthesised here with the standard library: layers of simple waves with a pitch sweep,
an envelope and a low-pass filter for the effects; a small step sequencer (bass, chords, lead, drums)
for the music loops. Each clip is normalised to the same peak below full scale, written as WAV and
encoded with oggenc (Debian's vorbis-tools). The level of each clip against the others is the game's
(src/core/SoundClips.cpp), so a clip can be regenerated without upsetting the balance.

Usage: tools/make_sounds.py [--only NAME ...] [--params FILE] [--out DIR]
"""

import argparse
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEAK = 0.7  # of full scale: the encoder's ripple (largest on noise) stays clear of clipping
TAU = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def oscillator(wave_name, rng):
    if wave_name == "sine":
        return lambda ph: math.sin(TAU * ph)
    if wave_name == "square":
        return lambda ph: 1.0 if (ph % 1.0) < 0.5 else -1.0
    if wave_name == "saw":
        return lambda ph: 2.0 * (ph % 1.0) - 1.0
    if wave_name == "triangle":
        return lambda ph: 4.0 * abs((ph % 1.0) - 0.5) - 1.0
    if wave_name == "noise":
        return lambda ph: rng.uniform(-1.0, 1.0)
    raise ValueError("unknown wave " + wave_name)


def render_layer(out, rate, layer, rng, offset=0.0, wrap=False):
    """Adds one layer into `out` (a list of floats) from `offset` seconds on."""
    dur = float(layer.get("dur", 0.2))
    start = offset + float(layer.get("start", 0.0))
    gain = float(layer.get("gain", 1.0))
    attack = max(float(layer.get("attack", 0.002)), 1.0 / rate)
    decay = float(layer.get("decay", dur))
    freq = float(layer.get("freq", 440.0))
    freq_end = float(layer.get("freqEnd", freq))
    vibrato = float(layer.get("vibrato", 0.0))
    lowpass = float(layer.get("lowpass", 0.0))
    highpass = float(layer.get("highpass", 0.0))
    osc = oscillator(layer.get("wave", "sine"), rng)
    n = int(dur * rate)
    first = int(start * rate)
    lp_a = 1.0 - math.exp(-TAU * lowpass / rate) if lowpass > 0 else 1.0
    hp_a = math.exp(-TAU * highpass / rate) if highpass > 0 else 0.0
    lp = hp_prev_in = hp = 0.0
    phase = 0.0
    tail = min(int(0.005 * rate), n)
    size = len(out)
    for i in range(n):
        t = i / rate
        k = t / dur
        f = freq * (freq_end / freq) ** k if freq > 0 and freq_end > 0 else freq
        if vibrato:
            f *= 1.0 + 0.006 * math.sin(TAU * vibrato * t)
        phase += f / rate
        s = osc(phase)
        if lowpass > 0:
            lp += lp_a * (s - lp)
            s = lp
        if highpass > 0:
            hp = hp_a * (hp + s - hp_prev_in)
            hp_prev_in = s
            s = hp
        env = min(t / attack, 1.0) * math.exp(-t / decay) if decay > 0 else min(t / attack, 1.0)
        if i >= n - tail:
            env *= (n - i) / tail
        j = first + i
        if wrap:
            j %= size
        elif j >= size:
            out.extend([0.0] * (j - size + 1 + rate // 10))
            size = len(out)
        out[j] += gain * env * s


def render_effect(params, rate, seed):
    rng = random.Random(seed)
    out = [0.0] * int(rate * 0.05)
    for layer in params["layers"]:
        notes = layer.get("arp")
        if notes is None:
            render_layer(out, rate, layer, rng)
            continue
        step = float(layer.get("step", 0.08))
        for k, semis in enumerate(notes):
            one = dict(layer)
            one["freq"] = float(layer.get("freq", 440.0)) * 2.0 ** (semis / 12.0)
            one["freqEnd"] = one["freq"] * float(layer.get("sweep", 1.0))
            render_layer(out, rate, one, rng, offset=k * step)
    while len(out) > 1 and abs(out[-1]) < 1e-6:
        out.pop()
    return out


CHORDS = {"maj": (0, 4, 7), "min": (0, 3, 7), "sus": (0, 5, 7), "dim": (0, 3, 6)}


def render_music(params, rate, seed):
    """A seamless loop: what rings past the end wraps round to the start."""
    rng = random.Random(seed)
    bpm = float(params["bpm"])
    step = 60.0 / bpm / 2.0  # eighth notes
    chords = params["chords"]  # one per bar: [root midi, kind]
    bars = len(chords) * int(params.get("repeat", 1))
    length = int(round(bars * 8 * step * rate))
    out = [0.0] * length
    inst = params["instruments"]

    def place(layer, at):
        render_layer(out, rate, layer, rng, offset=at, wrap=True)

    for bar in range(bars):
        root, kind = chords[bar % len(chords)]
        t0 = bar * 8 * step
        if "pad" in inst:
            pad = inst["pad"]
            for semis in CHORDS[kind]:
                place(dict(pad, freq=midi_hz(root + semis), dur=8 * step, decay=pad.get("decay", 8 * step)), t0)
        if "bass" in inst:
            bass = inst["bass"]
            for s, mark in enumerate(bass["pattern"]):
                if mark == "x":
                    place(dict(bass, freq=midi_hz(root - 12)), t0 + s * step)
                elif mark == "o":
                    place(dict(bass, freq=midi_hz(root - 5)), t0 + s * step)
        if "lead" in inst:
            lead = inst["lead"]
            phrase = lead["phrases"][bar % len(lead["phrases"])]
            for s, degree in enumerate(phrase):
                if degree is None:
                    continue
                place(dict(lead, freq=midi_hz(root + 12 + degree)), t0 + s * step)
        for drum in ("kick", "snare", "hat"):
            if drum not in inst:
                continue
            d = inst[drum]
            pattern = d["pattern"]
            for s, mark in enumerate(pattern):
                if mark != ".":
                    accent = 1.0 if mark == "x" else 0.55
                    for layer in d["layers"]:
                        place(dict(layer, gain=layer.get("gain", 1.0) * accent), t0 + s * step * 8 / len(pattern))
    return out


def normalise(samples):
    peak = max((abs(s) for s in samples), default=0.0)
    if peak <= 0.0:
        raise ValueError("silent clip")
    scale = PEAK / peak
    return [s * scale for s in samples]


def write_wav(path, samples, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def encode(wav, ogg, quality, serial):
    # A fixed stream serial: the same parameters make the same file, so only a changed clip shows in git.
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), wav, "-o", ogg], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--params", default=os.path.join(ROOT, "assets", "Sound", "sounds.json"))
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "Sound"))
    parser.add_argument("--only", nargs="*", help="the clips to make (default: all)")
    args = parser.parse_args()
    if not shutil.which("oggenc"):
        sys.exit("make_sounds: oggenc not found (Debian vorbis-tools; scripts/install-deps)")
    with open(args.params) as f:
        params = json.load(f)
    rate = int(params["rate"])
    jobs = [(name, p, render_effect) for name, p in params["effects"].items()]
    jobs += [(name, p, render_music) for name, p in params["music"].items()]
    wanted = set(args.only or [])
    unknown = wanted - {name for name, _, _ in jobs}
    if unknown:
        sys.exit("make_sounds: no such clip: " + ", ".join(sorted(unknown)))
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, p, render in jobs:
            if wanted and name not in wanted:
                continue
            # Seeded by the name, so that adding a clip leaves the others' noise as it was.
            seed = zlib.crc32(name.encode())
            samples = normalise(render(p, rate, seed=seed))
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, samples, rate)
            quality = params["musicQuality"] if render is render_music else params["effectQuality"]
            encode(wav, os.path.join(args.out, name + ".ogg"), quality, seed & 0x7FFFFFFF)
            print(f"{name}: {len(samples) / rate:.2f} s")


if __name__ == "__main__":
    main()
