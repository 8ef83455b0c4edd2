#!/usr/bin/env python3
"""Draws the pictures of skin 0 (frame, tile pattern, check mark) as PNG files
beside this script. They are simple enough to be made from code, so the
skin carries no picture of unknown origin. Run it after changing a picture."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import picture_files  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    picture_files.write_png(os.path.join(HERE, name), width, height, pixel)


def frame(x, y):
    # A 12 x 12 frame: a 4-pixel white border (recoloured by the skin's
    # background colour when drawn nine-part) round a transparent centre.
    edge = min(x, y, 11 - x, 11 - y)
    if edge == 0:
        return (160, 160, 160, 255)
    if edge < 4:
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def pattern(x, y):
    # 16 x 16: four 8 x 8 squares in two greys.
    dark = (x // 8 + y // 8) % 2 == 0
    return (58, 60, 66, 255) if dark else (70, 72, 78, 255)


def check(x, y):
    # 12 x 12 check mark on transparent ground.
    on_short = 2 <= x <= 5 and abs((x + 3) - y) <= 1
    on_long = 5 <= x <= 10 and abs((13 - x) - y) <= 1 and y >= 2
    return (255, 255, 255, 255) if on_short or on_long else (0, 0, 0, 0)


def spin_arrows(x, y):
    # 30 x 24, the number field's arrows: an up triangle in the upper half
    # and a down one in the lower, pointing away from the middle line, over
    # which the skin stretches the picture to the field's height.
    half = {6: 1, 7: 2, 8: 3, 9: 4, 10: 5, 13: 5, 14: 4, 15: 3, 16: 2, 17: 1}.get(y, 0)
    return (190, 192, 198, 255) if 15 - half <= x < 15 + half else (0, 0, 0, 0)


write_png("frame.png", 12, 12, frame)
write_png("pattern.png", 16, 16, pattern)
write_png("check.png", 12, 12, check)
write_png("spinarrows.png", 30, 24, spin_arrows)


# The player's debug console: its pointer and the icons of its lists.
def cursor(x, y):
    # 12 x 19 arrow: white inside a black outline, its tip at (0, 0).
    width_at = y * 2 // 3 if y < 16 else 0
    inside = x < width_at
    edge = x == 0 or x == width_at or (y == 15 and x <= 10) or y == 0 and x == 0
    if x <= width_at and (edge or x == width_at):
        return (0, 0, 0, 255)
    return (255, 255, 255, 255) if inside else (0, 0, 0, 0)


def play(x, y):
    # A right-pointing green triangle.
    return (80, 200, 90, 255) if 2 <= x <= 10 and abs(y - 6) <= (10 - x) * 0.6 else (0, 0, 0, 0)


def pause(x, y):
    return (230, 180, 70, 255) if 2 <= y <= 10 and (3 <= x <= 4 or 7 <= x <= 8) else (0, 0, 0, 0)


def stop(x, y):
    return (200, 80, 70, 255) if 2 <= x <= 9 and 2 <= y <= 9 else (0, 0, 0, 0)


def dot(colour):
    def draw(x, y):
        return colour if (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 16 else (0, 0, 0, 0)
    return draw


def linked(x, y):
    # A ring round the condition's dot: it is combined from others.
    d = (x - 5.5) ** 2 + (y - 5.5) ** 2
    return (90, 150, 240, 255) if 20 <= d <= 32 else (0, 0, 0, 0)


write_png("cursor.png", 12, 19, cursor)
write_png("play.png", 12, 12, play)
write_png("pause.png", 12, 12, pause)
write_png("stop.png", 12, 12, stop)
write_png("condition-true.png", 12, 12, dot((80, 200, 90, 255)))
write_png("condition-false.png", 12, 12, dot((200, 80, 70, 255)))
write_png("condition-linked.png", 12, 12, linked)
