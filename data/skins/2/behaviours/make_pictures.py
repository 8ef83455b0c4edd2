#!/usr/bin/env python3
"""Draws the blocks canvas's pictures beside this script: the block body,
its error and selection frames and the white title bar (nine-patches the
canvas tints and stretches by corners of 16, 16, 23, 23), the four pin
icons (data and exec, free and connected; white, tinted by the pin's type)
and the comment frame's handles (a nine-patch with corners of 30). They
are simple enough to be made from code, so the skin carries no picture of
unknown origin. Run it after changing a picture."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import picture_files  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def write_png(name, width, height, pixel):
    picture_files.write_png(os.path.join(HERE, name), width, height, pixel)


def rounded(width, height, radius, x, y):
    # Inside a rectangle with rounded corners.
    cx = min(max(x, radius), width - 1 - radius)
    cy = min(max(y, radius), height - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def body(x, y):
    # 64 x 64: a dark rounded panel with a lighter rim.
    if not rounded(64, 64, 10, x, y):
        return CLEAR
    if not rounded(64, 64, 10, x - 2 if x > 31 else x + 2, y - 2 if y > 31 else y + 2):
        return (120, 124, 130, 255)
    return (24, 26, 30, 235)


def frame(colour):
    def draw(x, y):
        # 64 x 64: a rounded ring 4 pixels wide, the middle clear.
        if not rounded(64, 64, 10, x, y):
            return CLEAR
        inner = 4 <= x <= 59 and 4 <= y <= 59 and rounded(56, 56, 7, x - 4, y - 4)
        return CLEAR if inner else colour
    return draw


def title(x, y):
    # 64 x 32: white, rounded at the top corners only.
    if y >= 16:
        return WHITE
    return WHITE if rounded(64, 32, 10, x, y) else CLEAR


def data_pin(filled):
    def draw(x, y):
        # 16 x 16: a ring, filled when connected.
        d = (x - 7.5) ** 2 + (y - 7.5) ** 2
        if d > 49:
            return CLEAR
        return WHITE if filled or d >= 20 else CLEAR
    return draw


def exec_pin(filled):
    def draw(x, y):
        # 16 x 16: an arrow head pointing right, filled when connected.
        half = (15 - x) * 0.55
        if x < 1 or abs(y - 7.5) > half:
            return CLEAR
        edge = x < 3 or abs(y - 7.5) > half - 2.2
        return WHITE if filled or edge else CLEAR
    return draw


def resizer(x, y):
    # 96 x 96: square handles in the corners and in the middle of each edge.
    def handle(cx, cy):
        return abs(x - cx) <= 7 and abs(y - cy) <= 7
    for cx in (7, 47.5, 88):
        for cy in (7, 47.5, 88):
            if (cx, cy) != (47.5, 47.5) and handle(cx, cy):
                inner = abs(x - cx) <= 5 and abs(y - cy) <= 5
                return (255, 255, 255, 255) if inner else (30, 30, 30, 255)
    return CLEAR


def main():
    write_png("bbox.png", 64, 64, body)
    write_png("bbox_error.png", 64, 64, frame((230, 40, 40, 255)))
    write_png("bbox_select.png", 64, 64, frame(WHITE))
    write_png("bboxwhite.png", 64, 32, title)
    write_png("connect.png", 16, 16, data_pin(True))
    write_png("connect_free.png", 16, 16, data_pin(False))
    write_png("exec.png", 16, 16, exec_pin(False))
    write_png("exec_con.png", 16, 16, exec_pin(True))
    write_png("resizer.png", 96, 96, resizer)


if __name__ == "__main__":
    main()
