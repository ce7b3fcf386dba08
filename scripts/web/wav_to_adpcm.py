#!/usr/bin/env python3
"""Rewrites a 16-bit mono PCM WAV file as IMA ADPCM (4 bits a sample, a quarter of the size),
which SDL's WAV loader decodes. The block length is chosen to divide the sound exactly, so the
decoded sound has the original's length to the sample and a looping track keeps its seam.
A file that is not 16-bit mono PCM, or whose length no block length divides, is left alone.

    wav_to_adpcm.py FILE...      (each rewritten in place; prints what it did)
"""
import struct
import sys
import wave

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60,
    66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878,
    2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845,
    8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086,
    29794, 32767,
]
INDEX_MOVES = [-1, -1, -1, -1, 2, 4, 6, 8]


def block_length(samples):
    """The longest block length in 257..2049 that divides the sound, or None. A mono block is
    a 4-byte header (holding the first sample) and whole 4-byte words of nibbles: 8k + 1
    samples."""
    for n in range(2049, 256, -8):
        if samples % n == 0:
            return n
    return None


def encode_block(pcm, index):
    """One block: a header with the first sample and the step index, then a nibble a sample."""
    predicted = pcm[0]
    out = bytearray(struct.pack("<hBB", predicted, index, 0))
    nibbles = []
    for sample in pcm[1:]:
        step = STEPS[index]
        diff = sample - predicted
        code = 0
        if diff < 0:
            code = 8
            diff = -diff
        # The decoder's own arithmetic, so the predictor here follows what it will hear.
        delta = step >> 3
        if diff >= step:
            code |= 4
            diff -= step
            delta += step
        if diff >= step >> 1:
            code |= 2
            diff -= step >> 1
            delta += step >> 1
        if diff >= step >> 2:
            code |= 1
            delta += step >> 2
        predicted = predicted - delta if code & 8 else predicted + delta
        predicted = max(-32768, min(32767, predicted))
        index = max(0, min(88, index + INDEX_MOVES[code & 7]))
        nibbles.append(code)
    for i in range(0, len(nibbles), 2):
        out.append(nibbles[i] | (nibbles[i + 1] << 4))
    return out, index


def convert(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getcomptype() != "NONE":
            return "left as it is (not 16-bit mono PCM)"
        rate = w.getframerate()
        frames = w.readframes(w.getnframes())
    pcm = list(struct.unpack("<%dh" % (len(frames) // 2), frames))
    per_block = block_length(len(pcm))
    if per_block is None:
        return "left as it is (no block length divides %d samples)" % len(pcm)
    align = 4 + (per_block - 1) // 2
    data = bytearray()
    index = 0
    for start in range(0, len(pcm), per_block):
        block, index = encode_block(pcm[start:start + per_block], index)
        data += block
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, align * rate // per_block, align, 4, 2,
                      per_block)
    fact = struct.pack("<I", len(pcm))
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" +
            struct.pack("<I", len(fact)) + fact + b"data" + struct.pack("<I", len(data)) +
            bytes(data))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    return "IMA ADPCM, %d samples in blocks of %d" % (len(pcm), per_block)


if __name__ == "__main__":
    for name in sys.argv[1:]:
        print("%s: %s" % (name, convert(name)))
