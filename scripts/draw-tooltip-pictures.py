#!/usr/bin/env python3
"""Draws the ribbon's tooltip pictures (images 15227-15236 of the resource module).

Each picture is a small schematic of what its command shows or does, drawn here from
rectangles and lines and written as PNG with the standard library only, so the pictures can
be made again on any machine:

    python3 scripts/draw-tooltip-pictures.py resources/images
"""
import os
import struct
import sys
import zlib

W, H = 192, 120

WHITE = (255, 255, 255)
FRAME = (150, 160, 175)
GRID = (226, 230, 236)
TEXT = (120, 128, 140)
BLUE = (58, 110, 190)
BLUE_LIGHT = (150, 185, 235)
GREEN = (80, 170, 90)
GREEN_LIGHT = (200, 236, 200)
RED = (210, 60, 50)
RED_LIGHT = (250, 200, 190)
ORANGE = (240, 160, 40)
GREY = (170, 170, 170)
BLACK = (40, 40, 48)
PACK = (70, 70, 80)


class Canvas:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def put(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(H, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(W, x1)):
                row[x] = c

    def frame(self, x0, y0, x1, y1, c):
        self.fill(x0, y0, x1, y0 + 1, c)
        self.fill(x0, y1 - 1, x1, y1, c)
        self.fill(x0, y0, x0 + 1, y1, c)
        self.fill(x1 - 1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for o in range(width):
                self.put(x0 + (o if dy == 0 or dx < -dy else 0), y0 + (o if dx >= -dy and dy != 0 else 0), c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def arrow_right(self, x, y, c):
        for i in range(4):
            self.fill(x - i, y - i, x - i + 1, y + i + 1, c)

    def arrow_down(self, x, y, c):
        for i in range(4):
            self.fill(x - i, y - i, x + i + 1, y - i + 1, c)

    def bar(self, x0, y0, x1, y1, fill, edge):
        self.fill(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def text_lines(self, x0, y0, rows, step, widths):
        for i in range(rows):
            self.fill(x0, y0 + i * step, x0 + widths[i % len(widths)], y0 + i * step + 3, TEXT)

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def window(c, list_width=52, header=14):
    """The frame of a view: a header row, a list on the left, a grid on the right."""
    c.frame(0, 0, W, H, FRAME)
    c.fill(1, 1, W - 1, header, GRID)
    c.fill(list_width, 1, list_width + 1, H - 1, FRAME)
    for x in range(list_width + 18, W - 1, 18):
        c.fill(x, header, x + 1, H - 1, GRID)
        c.fill(x, 4, x + 1, header - 4, FRAME)


def gantt_rows(c, bars, list_width=52, top=20, step=14):
    for i, (x0, x1, kind) in enumerate(bars):
        y = top + i * step
        c.fill(6, y + 3, 6 + (30 if kind != "pack" else 40), y + 6, TEXT)
        if kind == "pack":
            c.fill(x0, y + 2, x1, y + 6, PACK)
            c.fill(x0, y + 6, x0 + 3, y + 9, PACK)
            c.fill(x1 - 3, y + 6, x1, y + 9, PACK)
        elif kind == "milestone":
            for d in range(5):
                c.fill(x0 - d, y + 5 - 4 + d, x0 + d + 1, y + 5 - 4 + d + 1, BLACK)
                c.fill(x0 - d, y + 5 + 4 - d, x0 + d + 1, y + 5 + 4 - d + 1, BLACK)
        else:
            c.bar(x0, y + 1, x1, y + 9, BLUE_LIGHT, BLUE)
    return top, step


def link(c, x_from, y_from, x_to, y_to):
    c.line(x_from, y_from, x_from + 4, y_from, BLACK)
    c.line(x_from + 4, y_from, x_from + 4, y_to, BLACK)
    c.line(x_from + 4, y_to, x_to - 1, y_to, BLACK)
    c.arrow_right(x_to - 1, y_to, BLACK)


def gantt():
    c = Canvas()
    window(c)
    bars = [(60, 150, "pack"), (60, 96, "task"), (100, 130, "task"), (134, 150, "task"), (150, 0, "milestone")]
    top, step = gantt_rows(c, bars)
    link(c, 96, top + step + 5, 100, top + 2 * step + 5)
    link(c, 130, top + 2 * step + 5, 134, top + 3 * step + 5)
    return c


def gantt_network():
    c = Canvas()
    window(c)
    # Bars as boxes with their links drawn as a network between them.
    boxes = [(58, 22, 96, 42), (110, 50, 150, 70), (110, 86, 150, 106), (160, 22, 188, 42)]
    for x0, y0, x1, y1 in boxes:
        c.bar(x0, y0, x1, y1, BLUE_LIGHT, BLUE)
        c.fill(x0 + 4, y0 + 6, x1 - 6, y0 + 8, BLUE)
        c.fill(x0 + 4, y0 + 12, x1 - 12, y0 + 14, BLUE)
    for y in (26, 56, 92):
        c.fill(6, y, 40, y + 3, TEXT)
    link(c, 96, 32, 110, 60)
    link(c, 96, 36, 110, 96)
    c.line(150, 60, 155, 60, BLACK)
    c.line(155, 60, 155, 32, BLACK)
    c.line(155, 32, 159, 32, BLACK)
    c.arrow_right(159, 32, BLACK)
    return c


def pert():
    c = Canvas()
    c.frame(0, 0, W, H, FRAME)
    for x in range(12, W, 24):
        for y in range(12, H, 24):
            c.put(x, y, GREY)
    boxes = [(8, 44, 50, 76), (74, 12, 116, 44), (74, 76, 116, 108), (140, 44, 182, 76)]
    for i, (x0, y0, x1, y1) in enumerate(boxes):
        c.bar(x0, y0, x1, y1, GREEN_LIGHT if i == 3 else BLUE_LIGHT, BLUE)
        c.fill(x0, y0 + 10, x1, y0 + 11, BLUE)
        c.fill(x0 + 4, y0 + 4, x1 - 10, y0 + 6, BLUE)
        c.fill(x0 + 4, y0 + 16, x1 - 6, y0 + 18, TEXT)
        c.fill(x0 + 4, y0 + 23, x1 - 14, y0 + 25, TEXT)
    for (xa, ya, xb, yb) in [(50, 56, 74, 28), (50, 64, 74, 92), (116, 28, 140, 56), (116, 92, 140, 64)]:
        c.line(xa, ya, xb - 1, yb, BLACK)
    c.arrow_right(73, 28, BLACK)
    c.arrow_right(73, 92, BLACK)
    c.arrow_right(139, 56, BLACK)
    c.arrow_right(139, 64, BLACK)
    return c


def time_variance():
    c = Canvas()
    window(c)
    # The planned bar above, the baseline's bar below it, later or earlier.
    rows = [(60, 110, 60, 98), (104, 140, 96, 128), (132, 176, 132, 176), (150, 186, 138, 172)]
    for i, (p0, p1, b0, b1) in enumerate(rows):
        y = 20 + i * 24
        c.fill(6, y + 4, 40, y + 7, TEXT)
        c.bar(p0, y, p1, y + 8, BLUE_LIGHT, BLUE)
        c.bar(b0, y + 10, b1, y + 15, GREY, BLACK)
        if p1 > b1:
            c.fill(b1, y + 17, p1, y + 19, RED)
        elif p1 < b1:
            c.fill(p1, y + 17, b1, y + 19, GREEN)
    return c


def employee_table():
    c = Canvas()
    window(c, list_width=60)
    # Rows of employees with a figure per cell; an overloaded cell takes the warning fill.
    states = [
        "..oo....",
        "...!!o..",
        ".oo..!!.",
        "........",
        "..o.!...",
        "oo......",
    ]
    for r, row in enumerate(states):
        y = 16 + r * 17
        c.fill(6, y + 6, 6 + (44 if r % 2 else 34), y + 9, TEXT)
        c.fill(1, y + 16, W - 1, y + 17, GRID)
        for k, s in enumerate(row):
            x = 61 + k * 16
            if s == "!":
                c.fill(x + 1, y + 1, x + 16, y + 16, RED_LIGHT)
                c.fill(x + 4, y + 6, x + 13, y + 10, RED)
                for i in range(4):
                    c.fill(x + 1, y + 1 + i, x + 5 - i, y + 2 + i, RED)
            elif s == "o":
                c.fill(x + 1, y + 1, x + 16, y + 16, GREEN_LIGHT)
                c.fill(x + 4, y + 7, x + 12, y + 9, BLACK)
            else:
                c.fill(x + 5, y + 7, x + 11, y + 9, GREY)
    return c


def capacity_view():
    c = Canvas()
    c.frame(0, 0, W, H, FRAME)
    c.fill(1, 1, W - 1, 14, GRID)
    # Load columns against the capacity line; what exceeds it is drawn red.
    capacity = 60
    loads = [40, 52, 74, 88, 58, 30, 66, 46, 20, 50]
    base = H - 10
    for i, load in enumerate(loads):
        x0 = 12 + i * 17
        top = base - load
        cap_y = base - capacity
        c.fill(x0, max(top, cap_y), x0 + 13, base, BLUE_LIGHT)
        c.frame(x0, max(top, cap_y), x0 + 13, base, BLUE)
        if top < cap_y:
            c.bar(x0, top, x0 + 13, cap_y + 1, RED_LIGHT, RED)
    c.fill(6, base - capacity, W - 6, base - capacity + 2, GREEN)
    c.fill(6, base, W - 6, base + 1, BLACK)
    return c


def new_task():
    c = Canvas()
    window(c)
    top, step = gantt_rows(c, [(60, 110, "task"), (96, 140, "task")])
    y = top + 2 * step
    c.bar(120, y + 1, 170, y + 9, GREEN_LIGHT, GREEN)
    c.fill(6, y + 3, 36, y + 6, GREEN)
    # The plus sign of the new element.
    c.fill(170, 70, 184, 74, GREEN)
    c.fill(175, 65, 179, 79, GREEN)
    return c


def new_links():
    c = Canvas()
    window(c)
    top, step = gantt_rows(c, [(60, 96, "task"), (104, 136, "task"), (140, 180, "task")])
    for i in range(2):
        x_from = 96 if i == 0 else 136
        x_to = 104 if i == 0 else 140
        y0 = top + i * step + 5
        y1 = top + (i + 1) * step + 5
        c.line(x_from, y0, x_from + 3, y0, ORANGE, 2)
        c.line(x_from + 3, y0, x_from + 3, y1, ORANGE, 2)
        c.line(x_from + 3, y1, x_to - 1, y1, ORANGE, 2)
        c.arrow_right(x_to - 1, y1, ORANGE)
    return c


def delete_element():
    c = Canvas()
    window(c)
    top, step = gantt_rows(c, [(60, 100, "task"), (90, 150, "task"), (120, 176, "task")])
    y = top + step
    c.fill(1, y - 1, W - 1, y + 11, RED_LIGHT)
    c.bar(90, y + 1, 150, y + 9, BLUE_LIGHT, BLUE)
    c.fill(6, y + 3, 36, y + 6, TEXT)
    # The cross over the row to go.
    c.line(110, y - 8, 130, y + 18, RED, 3)
    c.line(130, y - 8, 110, y + 18, RED, 3)
    return c


def structure():
    c = Canvas()
    window(c, list_width=80)
    # An outline: packs open and closed, tasks indented under them.
    rows = [(0, "pack", True), (1, "task", False), (1, "pack", True), (2, "task", False), (2, "task", False),
            (1, "pack", False), (0, "pack", False)]
    for i, (level, kind, open_) in enumerate(rows):
        y = 18 + i * 14
        x = 6 + level * 10
        if kind == "pack":
            c.frame(x, y + 1, x + 7, y + 8, BLACK)
            c.fill(x + 2, y + 4, x + 5, y + 5, BLACK)
            if not open_:
                c.fill(x + 3, y + 3, x + 4, y + 6, BLACK)
            c.fill(x + 10, y + 3, x + 10 + 48 - level * 10, y + 6, PACK)
            c.fill(88 + level * 8, y + 2, 180 - level * 12, y + 6, PACK)
        else:
            c.fill(x + 10, y + 3, x + 10 + 40 - level * 10, y + 6, TEXT)
            c.bar(92 + level * 10 + i * 4, y + 1, 130 + level * 10 + i * 6, y + 9, BLUE_LIGHT, BLUE)
    return c


PICTURES = {
    15227: employee_table,
    15228: capacity_view,
    15229: gantt,
    15230: gantt_network,
    15231: pert,
    15232: time_variance,
    15233: new_task,
    15234: new_links,
    15235: delete_element,
    15236: structure,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images")
    for image_id, draw in PICTURES.items():
        with open(os.path.join(folder, "%d.png" % image_id), "wb") as out:
            out.write(draw().png())


if __name__ == "__main__":
    main()
