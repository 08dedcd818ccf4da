#!/usr/bin/env python3
"""Draws resources/images/15204.png: the inclusion states of the portfolio overview list,
16 x 16 pixels each: 0 excluded (empty box), 1 included (box with a tick), 2 unused,
3 resources do not match the pool (box with a red cross)."""
import os
import struct
import sys
import zlib

W, H = 64, 16


def png(path, pixels):
    raw = b''.join(b'\x00' + bytes(sum((list(p) for p in row), [])) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def main():
    clear = (0, 0, 0, 0)
    pixels = [[clear] * W for _ in range(H)]

    def put(x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            pixels[y][x] = colour

    def box(cell):
        x0 = cell * 16
        for i in range(2, 14):
            for j in range(2, 14):
                edge = i in (2, 13) or j in (2, 13)
                put(x0 + i, j, (96, 96, 96, 255) if edge else (255, 255, 255, 255))

    box(0)
    box(1)
    green = (0, 140, 40, 255)
    for x, y in [(4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)]:
        for dy in (0, 1):
            put(16 + x, y + dy, green)
    box(3)
    red = (210, 30, 30, 255)
    for k in range(4, 12):
        put(48 + k, k, red)
        put(48 + k, 15 - k, red)
        put(48 + k + 1, k, red)
        put(48 + k + 1, 15 - k, red)
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'images',
                                                              '15204.png')
    png(out, pixels)


if __name__ == '__main__':
    main()
