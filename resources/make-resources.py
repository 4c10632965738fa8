#!/usr/bin/env python3
"""Draws the player's icon and bitmaps as PNG files.

    101.png  program icon, 32 x 32 with alpha
    103.png  grey gradient, 240 x 34 (transport row and list header background)
    104.png  eleven 16 x 16 tree icons side by side, white (0xFFFFFF) is the mask colour
    105.png  keyboard icon, 22 x 14

Run it from anywhere; it writes next to itself. Only the standard library is needed.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


class Image:
    def __init__(self, width, height, fill=(255, 255, 255, 255)):
        self.width, self.height = width, height
        self.px = [[fill for _ in range(width)] for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = c if len(c) == 4 else (*c, 255)

    def rect(self, x0, y0, x1, y1, c):  # right and bottom exclusive
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.put(x, y0, c)
            self.put(x, y1 - 1, c)
        for y in range(y0, y1):
            self.put(x0, y, c)
            self.put(x1 - 1, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def blit(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.put(ox + x, oy + y, other.px[y][x])

    def save(self, name):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(png)


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
FOLDER = (240, 200, 64)
FOLDER_DARK = (176, 128, 24)
PAPER = (250, 250, 236)
BLUE = (32, 80, 200)
GREEN = (24, 150, 60)
RED = (200, 40, 40)
NAVY = (0, 0, 96)


def note(img, ox, oy, c):
    img.disc(ox + 5, oy + 11.5, 2.2, c)
    img.rect(ox + 6, oy + 3, ox + 8, oy + 12, c)
    img.rect(ox + 8, oy + 3, ox + 11, oy + 5, c)


def page():
    t = Image(16, 16)
    t.rect(3, 1, 13, 15, PAPER)
    t.frame(3, 1, 13, 15, DARK)
    return t


def folder(open_):
    t = Image(16, 16)
    t.rect(1, 3, 7, 5, FOLDER_DARK)
    t.rect(1, 5, 15, 14, FOLDER)
    t.frame(1, 5, 15, 14, FOLDER_DARK)
    if open_:
        for i in range(5):
            t.line(3 + i, 8 + i // 2, 15, 8 + i // 2, (255, 226, 120))
        t.line(3, 8, 15, 8, FOLDER_DARK)
    return t


def tree_icons():
    strip = Image(16 * 11, 16)
    icons = []
    icons.append(folder(True))                        # 0 open folder
    icons.append(folder(False))                       # 1 closed folder
    pl = page()                                       # 2 play list: a page of lines
    for y in (4, 7, 10):
        pl.rect(5, y, 11, y + 1, BLUE)
    icons.append(pl)
    up = folder(False)                                # 3 parent folder: an arrow up
    up.line(8, 6, 8, 12, BLACK)
    up.line(5, 9, 8, 6, BLACK)
    up.line(11, 9, 8, 6, BLACK)
    icons.append(up)
    here = folder(False)                              # 4 this folder: a dot
    here.disc(8, 9.5, 2, BLACK)
    icons.append(here)
    for colour in (BLUE, GREEN):                      # 5 mp3, 6 ogg: notes
        t = page()
        note(t, 2, 0, colour)
        icons.append(t)
    wav = page()                                      # 7 wav: a wave
    points = [(x, round(8 - 3 * math.sin((x - 4) * math.pi / 3.5))) for x in range(4, 12)]
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        wav.line(xa, ya, xb, yb, RED)
    icons.append(wav)
    icons.append(page())                              # 8 other file
    spare = page()                                    # 9, 10 spare
    spare.rect(5, 6, 11, 10, (200, 200, 200))
    icons += [spare, spare]
    for i, icon in enumerate(icons):
        strip.blit(icon, 16 * i, 0)
    return strip


def gradient():
    img = Image(240, 34)
    for y in range(34):
        v = round(236 - (236 - 150) * y / 33)
        img.rect(0, y, 240, y + 1, (v, v, v))
    return img


def keyboard():
    img = Image(22, 14, (*WHITE, 255))
    img.rect(0, 0, 22, 14, (40, 40, 40))
    for row, y in enumerate((2, 6)):
        for k in range(5):
            img.rect(2 + 4 * k, y, 5 + 4 * k, y + 3, WHITE)
    img.rect(5, 10, 17, 12, WHITE)
    return img


def program_icon():
    img = Image(32, 32, (0, 0, 0, 0))
    img.disc(16, 16, 15, NAVY)
    img.disc(16, 16, 13, (32, 96, 200))
    img.disc(11.5, 22.5, 4, WHITE)
    img.disc(21.5, 20.5, 4, WHITE)
    img.rect(14, 7, 16, 23, WHITE)
    img.rect(24, 5, 26, 21, WHITE)
    for i in range(3):
        img.line(14, 7 + i, 25, 5 + i, WHITE)
    return img


if __name__ == "__main__":
    program_icon().save("101.png")
    gradient().save("103.png")
    tree_icons().save("104.png")
    keyboard().save("105.png")
