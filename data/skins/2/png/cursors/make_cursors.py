#!/usr/bin/env python3
"""Draws the editor's thirteen cursor pictures (cur_<name>.png) beside this
script, as skin 0's pictures are drawn: simple shapes from code, so the skin
carries no picture of unknown origin. Each picture is 24 x 24 with its shape
placed round the hot spot the editor gives the cursor. Run it after changing
a shape."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
import picture_files  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 24
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
RED = (200, 30, 30, 255)
CLEAR = (0, 0, 0, 0)


def write_png(name, pixel):
    picture_files.write_png(os.path.join(HERE, "cur_" + name + ".png"), SIZE, SIZE, pixel)


def outlined(inside):
    """White shape with a one-pixel black rim."""
    def pixel(x, y):
        if inside(x, y):
            return WHITE
        if any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return BLACK
        return CLEAR
    return pixel


def arrow(x, y):
    # Tip at (0, 1), as the angle cursors' hot spot.
    return 0 <= x <= (y - 1) * 2 // 3 and 1 <= y <= 15


def cross_at(cx, cy, arm=7):
    return lambda x, y: (abs(x - cx) <= arm and y == cy) or (abs(y - cy) <= arm and x == cx)


def plus_badge(x, y):
    return (abs(x - 18) <= 3 and y == 20) or (abs(y - 20) <= 3 and x == 18)


def with_badge(shape, badge, colour):
    base = outlined(shape)
    return lambda x, y: colour if badge(x, y) else base(x, y)


def four_arrows(cx, cy):
    def inside(x, y):
        dx, dy = abs(x - cx), abs(y - cy)
        shaft = (dx <= 8 and y == cy) or (dy <= 8 and x == cx)
        heads = (dx >= 6 and dx <= 8 and dy <= 8 - dx + 1 and dy <= 2) or (dy >= 6 and dy <= 8 and dx <= 8 - dy + 1 and dx <= 2)
        return shaft or heads
    return inside


def no_sign(x, y):
    d = ((x - 11) ** 2 + (y - 13) ** 2) ** 0.5
    return 5 <= d <= 7 or (abs((x - 11) - (y - 13)) <= 1 and d <= 6)


def circle_close(x, y):
    return 3.5 <= ((x - 10) ** 2 + (y - 13) ** 2) ** 0.5 <= 5


def pipette(x, y):
    # A thin slanting tube from the tip at (1, 14) up to the right.
    along = x - 1
    return 0 <= along <= 14 and abs((14 - y) - along) <= (1 if along < 10 else 3)


def move_sprite(x, y):
    return four_arrows(17, 17)(x - 0, y - 0) if x >= 9 and y >= 9 else False


def sprite_frame(x, y):
    return (x in (9, 23) and 9 <= y <= 23) or (y in (9, 23) and 9 <= x <= 23)


pictures = {
    "angle": outlined(arrow),
    "bcross": outlined(cross_at(11, 15)),
    "empty": lambda x, y: CLEAR,
    "cross": outlined(cross_at(11, 15, 5)),
    "insert": with_badge(cross_at(10, 13, 5), plus_badge, BLACK),
    "move": outlined(four_arrows(11, 13)),
    "movesprite": outlined(move_sprite),
    "movesprite_hover": lambda x, y: RED if sprite_frame(x, y) else outlined(move_sprite)(x, y),
    "new": with_badge(cross_at(10, 13, 5), plus_badge, RED),
    "no": lambda x, y: RED if no_sign(x, y) else CLEAR,
    "close": outlined(circle_close),
    "noangle": lambda x, y: RED if no_sign(x + 6, y + 2) and x > 4 else outlined(arrow)(x, y),
    "pipette": outlined(pipette),
}

for name, pixel in pictures.items():
    write_png(name, pixel)
