"""Writes the simple pictures the skins' scripts draw from code: an RGBA PNG
from a function of (x, y), or an SVG from its shapes. The skins share it so
each picture script holds only its shapes."""
import os
import struct
import zlib


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(rows, 9)) + _chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


def write_svg(path, size, shapes):
    with open(path, "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
                  % (size, size, size, size, shapes))


def write_svg_pixels(path, size, pixel):
    """The same picture as the PNG of pixel: one square per opaque pixel, so
    the shapes scale without a second drawing of them."""
    shapes = []
    for y in range(size):
        for x in range(size):
            r, g, b, a = pixel(x, y)
            if a:
                shapes.append('<rect x="%d" y="%d" width="1" height="1" fill="#%02x%02x%02x"%s/>'
                              % (x, y, r, g, b, "" if a == 255 else ' fill-opacity="%.3f"' % (a / 255)))
    write_svg(path, size, "".join(shapes))

