#!/usr/bin/env python3
"""Draws the editor's top-bar pictures (the menu button, the workspace
buttons, the run and window buttons and the logo) as PNG files, the
three parts of the start-up logo in the skin's folder, and the
buttons again as SVG for scales other than 1, beside this script; the object
lists' tool pictures and tree icons; and the pictures the stylesheet and the
tree view name (the status row's pattern, the folded and unfolded tree
marks) and the object lists' row marks in the skin's folder. The frame and check mark are skin 0's, linked.
They are simple enough to be made from code, so the
skin carries no picture of unknown origin. Run it after changing a picture."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import picture_files  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SKIN = os.path.dirname(HERE)
LIGHT = (220, 221, 224, 255)
CLEAR = (0, 0, 0, 0)


def write_png(name, width, height, pixel):
    picture_files.write_png(os.path.join(HERE, name), width, height, pixel)


def write_svg(name, size, shapes):
    picture_files.write_svg(os.path.join(HERE, name), size, shapes)


def menu(x, y):
    # 25 x 25: three bars of 3 pixels, 15 wide.
    return LIGHT if 5 <= x < 20 and y in (6, 7, 8, 11, 12, 13, 16, 17, 18) else CLEAR


def game(x, y):
    # 25 x 25: a ring round the centre.
    d = (x - 12) ** 2 + (y - 12) ** 2
    return LIGHT if 49 <= d <= 100 else CLEAR


def logo(x, y):
    # 32 x 32: a blue tile with a light diamond.
    if abs(x - 15.5) + abs(y - 15.5) < 9:
        return LIGHT
    return (61, 126, 234, 255)


def pattern(x, y):
    # 16 x 16: four 8 x 8 squares in two of the status row's greys.
    dark = (x // 8 + y // 8) % 2 == 0
    return (38, 40, 43, 255) if dark else (44, 46, 50, 255)


def tree_closed(x, y):
    # 6 x 10: a triangle pointing right at the row's text.
    return LIGHT if 1 <= x <= 5 and abs(y - 4.5) <= (5 - x) + 0.5 else CLEAR


def tree_open(x, y):
    # 6 x 10: a triangle pointing down, as high as the closed one is wide.
    return LIGHT if 3 <= y <= 6 and abs(x - 2.5) <= (6 - y) * 0.75 + 0.25 else CLEAR


def has_border(x, y):
    # 14 x 14: a polygon's outline, a diamond of 1 pixel lines.
    return LIGHT if abs(abs(x - 6.5) + abs(y - 6.5) - 5.5) < 0.75 else CLEAR


def has_image(x, y):
    # 14 x 14: a framed picture with a filled hill.
    frame = x in (1, 12) or y in (2, 11)
    hill = 3 <= x <= 10 and 7 <= y <= 10 and y >= 10 - (3 - abs(x - 6.5))
    return LIGHT if (1 <= x <= 12 and 2 <= y <= 11) and (frame or hill) else CLEAR


def has_position(x, y):
    # 14 x 14: a cross with a gap at its centre, the point a position names.
    cross = (x in (6, 7) and (y <= 4 or y >= 9)) or (y in (6, 7) and (x <= 4 or x >= 9))
    return LIGHT if cross else CLEAR


def condition_linked(x, y):
    # 14 x 14: two chain links side by side.
    left = abs(((x - 4.5) / 3.5) ** 2 + ((y - 6.5) / 2.5) ** 2 - 1) < 0.45
    right = abs(((x - 8.5) / 3.5) ** 2 + ((y - 6.5) / 2.5) ** 2 - 1) < 0.45
    return LIGHT if left or right else CLEAR


write_png(os.path.join(SKIN, "pattern.png"), 16, 16, pattern)
# The status marks of the object lists' rows.
write_png(os.path.join(SKIN, "has_border.png"), 14, 14, has_border)
write_png(os.path.join(SKIN, "has_image.png"), 14, 14, has_image)
write_png(os.path.join(SKIN, "has_position.png"), 14, 14, has_position)
write_png(os.path.join(SKIN, "condition-linked.png"), 14, 14, condition_linked)
write_png(os.path.join(SKIN, "treeclosed.png"), 6, 10, tree_closed)
write_png(os.path.join(SKIN, "treeopen.png"), 6, 10, tree_open)


# The other workspace buttons: one letter of a 3 x 5 pixel font, each font
# pixel 3 x 3 picture pixels, centred.
GLYPHS = {
    "home25": "H", "scene25": "S", "character25": "C", "interface25": "I", "item25": "O",
    "cursor25": "U", "font25": "F", "script25": "J", "particle25": "P", "text25": "T",
    "shader25": "G", "audio25": "A", "block25": "B", "debug25": "D", "profiler25": "R",
    "plugin25": "L", "back25": "<", "forward25": ">",
}
FONT = {
    "H": ["101", "101", "111", "101", "101"], "S": ["111", "100", "111", "001", "111"],
    "C": ["111", "100", "100", "100", "111"], "I": ["111", "010", "010", "010", "111"],
    "O": ["111", "101", "101", "101", "111"], "U": ["101", "101", "101", "101", "111"],
    "F": ["111", "100", "110", "100", "100"], "J": ["001", "001", "001", "101", "111"],
    "P": ["111", "101", "111", "100", "100"], "T": ["111", "010", "010", "010", "010"],
    "G": ["111", "100", "101", "101", "111"], "A": ["111", "101", "111", "101", "101"],
    "B": ["110", "101", "110", "101", "110"], "D": ["110", "101", "101", "101", "110"],
    "R": ["111", "101", "110", "101", "101"], "L": ["100", "100", "100", "100", "111"],
    "<": ["001", "010", "100", "010", "001"], ">": ["100", "010", "001", "010", "100"],
}


def letter(char):
    rows = FONT[char]
    def pixel(x, y):
        cx, cy = (x - 8) // 3, (y - 5) // 3
        inside = 0 <= x - 8 < 9 and 0 <= y - 5 < 15
        return LIGHT if inside and rows[cy][cx] == "1" else CLEAR
    return pixel


def letter_svg(char):
    return "".join('<rect x="%d" y="%d" width="3" height="3" fill="#dcdde0"/>' % (8 + 3 * cx, 5 + 3 * cy)
                   for cy, row in enumerate(FONT[char]) for cx, bit in enumerate(row) if bit == "1")


for name, char in GLYPHS.items():
    write_png("workspaces/%s.png" % name, 25, 25, letter(char))
    write_svg("workspaces/%s.svg" % name, 25, letter_svg(char))

write_png("workspaces/menu25.png", 25, 25, menu)
write_png("workspaces/game25.png", 25, 25, game)
write_png("logo.png", 32, 32, logo)


def splash_part(part):
    # 300 x 300, the start-up logo in three parts that meet in the centre: a
    # diamond's upper half, and its lower left and lower right quarters,
    # 4 pixels apart.
    colours = ((61, 126, 234, 255), LIGHT, (37, 82, 168, 255))

    def pixel(x, y):
        dx, dy = x - 149.5, y - 149.5
        if abs(dx) + abs(dy) >= 110:
            return CLEAR
        upper = dy < -2
        left = dy > 2 and dx < -2
        right = dy > 2 and dx > 2
        return colours[part] if (upper, left, right)[part] else CLEAR
    return pixel


for number in range(3):
    picture_files.write_png(os.path.join(SKIN, "logo p%d.png" % (number + 1)), 300, 300, splash_part(number))
write_svg("workspaces/menu25.svg", 25, "".join(
    '<rect x="5" y="%d" width="15" height="3" fill="#dcdde0"/>' % y for y in (6, 11, 16)))
write_svg("workspaces/game25.svg", 25,
          '<circle cx="12.5" cy="12.5" r="8.5" fill="none" stroke="#dcdde0" stroke-width="3"/>')


# The run buttons (a triangle; the scene run's stands on a bar) and the window
# buttons at the right end of the top bar.
def play(x, y):
    return LIGHT if 8 <= x <= 18 and abs(y - 12) <= (18 - x) * 0.55 + 0.3 else CLEAR


def play_scene(x, y):
    return LIGHT if (8 <= x <= 16 and abs(y - 10) <= (16 - x) * 0.6 + 0.3) or (6 <= x <= 18 and y in (18, 19)) \
        else CLEAR


def minimize(x, y):
    return LIGHT if 7 <= x <= 17 and y in (16, 17) else CLEAR


def maximize(x, y):
    inside = 7 <= x <= 17 and 7 <= y <= 17
    return LIGHT if inside and (x in (7, 17) or y in (7, 8, 17)) else CLEAR


def close(x, y):
    return LIGHT if 7 <= x <= 17 and 7 <= y <= 17 and (abs(x - y) <= 0.5 or abs(x + y - 24) <= 0.5) else CLEAR


for name, pixel in (("play25", play), ("playscene25", play_scene)):
    write_png("workspaces/%s.png" % name, 25, 25, pixel)
    picture_files.write_svg_pixels(os.path.join(HERE, "workspaces/%s.svg" % name), 25, pixel)
for name, pixel in (("r_minimize", minimize), ("r_maximize", maximize), ("r_close", close)):
    write_png("workspaces/%s.png" % name, 25, 25, pixel)


# The object lists' tools, 16 x 16.
def add(x, y):
    return LIGHT if (x in (7, 8) and 3 <= y <= 12) or (y in (7, 8) and 3 <= x <= 12) else CLEAR


def delete(x, y):
    return LIGHT if 3 <= x <= 12 and 3 <= y <= 12 and (abs(x - y) <= 0.5 or abs(x + y - 15) <= 0.5) else CLEAR


def move_up(x, y):
    return LIGHT if 4 <= y <= 10 and abs(x - 7.5) <= (y - 4) + 0.5 else CLEAR


def move_down(x, y):
    return LIGHT if 5 <= y <= 11 and abs(x - 7.5) <= (11 - y) + 0.5 else CLEAR


def search(x, y):
    d = (x - 6.5) ** 2 + (y - 6.5) ** 2
    ring = 9 <= d <= 20
    handle = 10 <= x <= 13 and abs(x - y) <= 0.5
    return LIGHT if ring or handle else CLEAR


def sort(x, y):
    return LIGHT if (y in (4, 5) and 3 <= x <= 12) or (y in (8, 9) and 3 <= x <= 9) or (y in (12, 13) and 3 <= x <= 6) \
        else CLEAR


def set_filter(x, y):
    funnel = 3 <= y <= 8 and abs(x - 7.5) <= 5.5 - (y - 3)
    stem = x in (7, 8) and 8 <= y <= 12
    return LIGHT if funnel or stem else CLEAR


for name, pixel in (("add", add), ("delete", delete), ("moveup", move_up), ("movedown", move_down),
                    ("search", search), ("sort", sort), ("setfilter", set_filter)):
    write_png("toolbar/%s.png" % name, 16, 16, pixel)
    picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/%s.svg" % name), 16, pixel)


# The object trees' row icons, 16 x 16: a speech bubble for a dialog, a line
# of it for a part, a coat hanger's box for outfits, and a film frame with
# the letter of its animation.
def bubble(x, y):
    body = 1 <= x <= 14 and 2 <= y <= 10 and (x in (1, 14) or y in (2, 10))
    tail = 4 <= x <= 6 and 11 <= y <= 13 and x - 4 <= 13 - y
    return LIGHT if body or tail else CLEAR


def bubble_line(x, y):
    return LIGHT if bubble(x, y) == LIGHT or (4 <= x <= 11 and y == 6) else CLEAR


def outfit(x, y):
    shoulders = 2 <= x <= 13 and y in (4, 5) and not 6 <= x <= 9
    body = 4 <= x <= 11 and 5 <= y <= 13 and (x in (4, 11) or y == 13)
    return LIGHT if shoulders or body else CLEAR


def outfits(x, y):
    return LIGHT if outfit(x, y) == LIGHT or (x == 14 and 3 <= y <= 11) or (y == 2 and 3 <= x <= 14) else CLEAR


ANIM_FONT = {
    "A": ["111", "101", "111", "101", "101"], "W": ["101", "101", "101", "111", "101"],
    "T": ["111", "010", "010", "010", "010"], "S": ["111", "100", "111", "001", "111"],
    "R": ["111", "101", "110", "101", "101"], "N": ["111", "101", "101", "101", "101"],
}


def film(char):
    rows = ANIM_FONT[char]
    def pixel(x, y):
        frame = 1 <= x <= 14 and 1 <= y <= 14 and (x in (1, 14) or y in (1, 14))
        cx, cy = (x - 5) // 2, (y - 3) // 2
        inside = 0 <= x - 5 < 6 and 0 <= y - 3 < 10
        return LIGHT if frame or (inside and rows[cy][cx] == "1") else CLEAR
    return pixel


for name, pixel in (("tree_dialog", bubble), ("tree_dialogpart", bubble_line), ("tree_outfit", outfit),
                    ("tree_outfits", outfits), ("tree_characteranim", film("A")), ("tree_walkanim", film("W")),
                    ("tree_talkanim", film("T")), ("tree_standinganim", film("S")),
                    ("tree_randomanim", film("R")), ("tree_turnanimation", film("N"))):
    write_png("treeview/%s.png" % name, 16, 16, pixel)



# The link fields' buttons, 16 x 16: link (two chain links), clear (a
# cross) and choose_action (a play mark); clear also as SVG for scales other
# than 1.
def link_mark(x, y):
    left = abs(((x - 5.5) / 4.5) ** 2 + ((y - 7.5) / 3.0) ** 2 - 1) < 0.4
    right = abs(((x - 10.5) / 4.5) ** 2 + ((y - 7.5) / 3.0) ** 2 - 1) < 0.4
    return LIGHT if left or right else CLEAR


def clear_mark(x, y):
    inside = 3 <= x <= 12 and 3 <= y <= 12
    return LIGHT if inside and (abs(x - y) <= 0.5 or abs(x + y - 15) <= 0.5) else CLEAR


def play_mark(x, y):
    return LIGHT if 4 <= x <= 12 and abs(y - 7.5) <= (12 - x) * 0.6 + 0.5 else CLEAR


write_png("toolbar/link.png", 16, 16, link_mark)
write_png("toolbar/choose_action.png", 16, 16, play_mark)
write_png("toolbar/clear.png", 16, 16, clear_mark)
picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/clear.svg"), 16, clear_mark)

# The path fields' buttons, 16 x 16: play (a play mark, also as SVG), stop
# (a square), open (a folder) and zoomoriginal (a waveform, also as SVG).
def stop_mark(x, y):
    return LIGHT if 4 <= x <= 11 and 4 <= y <= 11 else CLEAR


def folder_mark(x, y):
    tab = 2 <= x <= 6 and y == 4
    body = 2 <= x <= 13 and 5 <= y <= 12 and (x in (2, 13) or y in (5, 12))
    return LIGHT if tab or body else CLEAR


def wave_mark(x, y):
    heights = (1, 3, 5, 2, 6, 4, 1, 5, 3, 2, 4, 1)
    if not 2 <= x <= 13:
        return CLEAR
    return LIGHT if abs(y - 7.5) <= heights[x - 2] + 0.5 else CLEAR


write_png("toolbar/play16.png", 16, 16, play_mark)
picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/play16.svg"), 16, play_mark)
write_png("toolbar/stop16.png", 16, 16, stop_mark)
write_png("toolbar/open.png", 16, 16, folder_mark)
write_png("toolbar/zoomoriginal.png", 16, 16, wave_mark)
picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/zoomoriginal.svg"), 16, wave_mark)


# The action part editor's buttons, 16 x 16: select_actionpart (a list with
# a pointer at its middle row), zoomin (a magnifier holding a plus), selectpos
# (cross hairs round a free centre); the text field's skip16 (a play mark
# against a bar); and lang_none, the flag of a text without a language (an
# empty flag on its pole).
def select_part_mark(x, y):
    rows = y in (3, 7, 11) and 6 <= x <= 13
    pointer = 1 <= x <= 4 and abs(y - 7) <= (4 - x) * 0.8 + 0.3
    return LIGHT if rows or pointer else CLEAR


def zoom_in_mark(x, y):
    d = (x - 6.5) ** 2 + (y - 6.5) ** 2
    ring = 20 <= d <= 30
    plus = (x in (6, 7) and 4 <= y <= 9) or (y in (6, 7) and 4 <= x <= 9)
    handle = 10 <= x <= 14 and abs(x - y) <= 0.5
    return LIGHT if ring or plus or handle else CLEAR


def select_pos_mark(x, y):
    d = (x - 7.5) ** 2 + (y - 7.5) ** 2
    ring = 20 <= d <= 30
    hairs = (x in (7, 8) and (y <= 4 or y >= 11)) or (y in (7, 8) and (x <= 4 or x >= 11))
    return LIGHT if ring or hairs else CLEAR


def skip_mark(x, y):
    triangle = 3 <= x <= 10 and abs(y - 7.5) <= (10 - x) * 0.6 + 0.5
    bar = x in (11, 12) and 3 <= y <= 12
    return LIGHT if triangle or bar else CLEAR


def flag_none(x, y):
    pole = x == 2 and 1 <= y <= 14
    cloth = 3 <= x <= 13 and 2 <= y <= 9 and (x == 13 or y in (2, 9))
    return LIGHT if pole or cloth else CLEAR


write_png("toolbar/select_actionpart.png", 16, 16, select_part_mark)
write_png("toolbar/zoomin.png", 16, 16, zoom_in_mark)
write_png("toolbar/selectpos.png", 16, 16, select_pos_mark)
write_png("toolbar/skip16.png", 16, 16, skip_mark)
os.makedirs(os.path.join(HERE, "languages"), exist_ok=True)
write_png("languages/lang_none.png", 16, 16, flag_none)
