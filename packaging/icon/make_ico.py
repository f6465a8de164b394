#!/usr/bin/env python3
"""Writes the tool's Windows icon: one 32x32 picture in 256 colours (8 bits per pixel,
palette of 256 entries, transparency in the AND mask), from the PNG beside it. ImageMagick and
icotool write the smallest bit depth a picture's colours allow, never a fixed 8 bits; this does.
Run by render_small_icons.sh.
Usage: make_ico.py xolrc.png xolrc.ico   (needs ImageMagick's `convert` to read the PNG)."""
import struct
import subprocess
import sys

SIZE = 32


def read_rgba(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    assert len(raw) == SIZE * SIZE * 4, "the picture must be 32x32"
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def main(src, dst):
    pixels = read_rgba(src)
    palette = []
    indices = []
    for r, g, b, a in pixels:
        colour = (r, g, b) if a >= 128 else (0, 0, 0)
        if colour not in palette:
            palette.append(colour)
        indices.append(palette.index(colour))
    assert len(palette) <= 256
    palette += [(0, 0, 0)] * (256 - len(palette))

    # Bitmap rows are stored bottom-up; the AND mask rows are padded to 32 bits.
    xor = b"".join(bytes(indices[y * SIZE:(y + 1) * SIZE]) for y in reversed(range(SIZE)))
    mask = bytearray()
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            if pixels[y * SIZE + x][3] < 128:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, len(xor) + len(mask), 0, 0,
                         256, 0)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    image = header + colours + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8,
                                                         len(image), 6 + 16)
    with open(dst, "wb") as out:
        out.write(directory + image)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
