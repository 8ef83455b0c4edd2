#!/usr/bin/env python3
"""Draws the editor's top-bar pictures (the menu button, the workspace
buttons, the run and window buttons and the logo) as PNG files, the
three parts of the start-up logo and the home page's whole logo in the
skin's folder, the about box's picture, and the
buttons again as SVG for scales other than 1, beside this script; the object
lists' tool pictures and tree icons; and the pictures the stylesheet and the
tree view name (the status row's pattern, the folded and unfolded tree
marks) and the object lists' row marks in the skin's folder, and the build
dialog's platform marks in its "export" folder. The frame, check mark and number field arrows are skin 0's, linked.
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


# The other workspace buttons: a small picture of what each workspace holds,
# drawn in strokes of about two pixels on the 25 x 25 grid.
def _near_segment(x, y, x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)))
    return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2.0) ** 2


def _on_segments(x, y, points, width=2.0):
    return any(_near_segment(x, y, *points[i], *points[i + 1], width) for i in range(len(points) - 1))


def _on_ring(x, y, cx, cy, radius, width=2.0):
    return abs(((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - radius) <= width / 2.0


def _in_disc(x, y, cx, cy, radius):
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def _in_polygon(x, y, corners):
    # Even-odd rule at the pixel's centre.
    inside = False
    px, py = x + 0.5, y + 0.5
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def _on_box(x, y, left, top, right, bottom):
    inside = left <= x <= right and top <= y <= bottom
    return inside and (x in (left, left + 1, right - 1, right) or y in (top, top + 1, bottom - 1, bottom))


def home(x, y):
    roof = _on_segments(x, y, [(3, 12), (12, 4), (21, 12)])
    walls = _on_segments(x, y, [(6, 11), (6, 20), (18, 20), (18, 11)])
    door = 10 <= x <= 13 and 14 <= y <= 20
    return roof or walls or door


def scene(x, y):
    frame = _on_box(x, y, 2, 4, 22, 20)
    hills = 3 <= x <= 21 and 6 <= y <= 18 and (y >= 18 - (x - 3) * 0.9 if x <= 10 else y >= 18 - (x - 6) * 0.5 + 0)
    hills = hills and (y >= 11 + abs(x - 9) * 0.9 or y >= 13 + abs(x - 16) * 0.8)
    sun = _in_disc(x, y, 17, 8.5, 2)
    return frame or hills or sun


def character(x, y):
    head = _in_disc(x, y, 12, 7, 3.5)
    body = 13 <= y <= 21 and abs(x - 12) <= 3 + (y - 13) * 0.5 and not (y >= 17 and abs(x - 12) <= 1.5 and False)
    return head or body


def interface(x, y):
    return _on_box(x, y, 2, 4, 22, 20) or (2 <= x <= 22 and 4 <= y <= 8) or (13 <= x <= 19 and 15 <= y <= 17)


def item(x, y):
    chest = _on_box(x, y, 4, 11, 20, 20)
    lid = 4 <= x <= 20 and 6 <= y <= 10 and (y <= 6 + 0 or x in (4, 5, 19, 20) or y >= 9) and y >= 5 + abs(x - 12) * 0.1
    clasp = 11 <= x <= 13 and 10 <= y <= 14
    return chest or lid or clasp


def cursor(x, y):
    return _in_polygon(x, y, [(6, 3), (6, 20), (10, 16), (13, 22), (16, 21), (13, 15), (18, 15)])


def font(x, y):
    # A letter's guidelines (cap height, x height dashed, base line) and a
    # round glyph sitting on them, as a font specimen draws it.
    guides = (y == 4 and 3 <= x <= 21) or (y == 9 and 3 <= x <= 21 and x % 3 != 2) or (y in (20, 21) and 3 <= x <= 21)
    bowl = _on_ring(x, y, 11, 15.5, 3.3, 1.8)
    stem = 15 <= x <= 16 and 11 <= y <= 19
    return guides or bowl or stem


def script(x, y):
    left = _on_segments(x, y, [(9, 4), (7, 5), (7, 10), (4, 12), (7, 14), (7, 19), (9, 20)])
    right = _on_segments(x, y, [(15, 4), (17, 5), (17, 10), (20, 12), (17, 14), (17, 19), (15, 20)])
    return left or right or _in_disc(x, y, 12, 12, 1.2)


def particle(x, y):
    sparks = ((12, 12, 2.6), (5, 6, 1.6), (19, 5, 1.6), (20, 18, 1.6), (5, 19, 1.6), (12, 3, 1.2), (3, 12, 1.2),
              (21, 12, 1.2), (12, 21, 1.2))
    return any(_in_disc(x, y, cx, cy, r) for cx, cy, r in sparks)


def text(x, y):
    page = _on_segments(x, y, [(6, 3), (15, 3), (19, 7), (19, 21), (6, 21), (6, 3)])
    fold = _on_segments(x, y, [(15, 3), (15, 7), (19, 7)], 1.5)
    lines = y in (10, 13, 16) and 9 <= x <= 16 or (y == 19 and 9 <= x <= 13)
    return page or fold or lines


def shader(x, y):
    ring = _on_ring(x, y, 12, 12, 8, 2)
    half = _in_disc(x, y, 12, 12, 8) and x <= 12
    return ring or half


def audio(x, y):
    speaker = (4 <= x <= 7 and 9 <= y <= 15) or (7 <= x <= 12 and abs(y - 12) <= 3 + (x - 7) * 1.1)
    waves = x >= 14 and (_on_ring(x, y, 11, 12, 5, 1.8) or _on_ring(x, y, 11, 12, 9, 1.8)) and abs(y - 12) <= 7
    return speaker or waves


def block(x, y):
    upper = _on_box(x, y, 3, 4, 14, 11)
    lower = _on_box(x, y, 10, 14, 21, 21)
    wire = _on_segments(x, y, [(14, 7), (17, 7), (17, 14)])
    return upper or lower or wire


def debug(x, y):
    body = ((x - 12) / 4.5) ** 2 + ((y - 14) / 6.5) ** 2 <= 1
    head = _in_disc(x, y, 12, 6, 2.5)
    legs = any(_near_segment(x, y, x0, y0, x1, y1, 1.6) for x0, y0, x1, y1 in
               ((8, 11, 3, 9), (8, 15, 3, 15), (8, 18, 3, 21), (16, 11, 21, 9), (16, 15, 21, 15), (16, 18, 21, 21)))
    feelers = _near_segment(x, y, 11, 4, 9, 1, 1.4) or _near_segment(x, y, 13, 4, 15, 1, 1.4)
    return body or head or legs or feelers


def profiler(x, y):
    bars = (4 <= x <= 7 and 13 <= y <= 20) or (10 <= x <= 13 and 5 <= y <= 20) or (16 <= x <= 19 and 9 <= y <= 20)
    return bars or (y in (21, 22) and 2 <= x <= 22)


def plugin(x, y):
    prongs = (x in (9, 10) or x in (14, 15)) and 3 <= y <= 8
    body = 6 <= x <= 18 and 8 <= y <= 15 and (y <= 13 or abs(x - 12) <= 4 + (15 - y))
    cable = 11 <= x <= 13 and 15 <= y <= 22
    return prongs or body or cable


def back(x, y):
    head = 4 <= x <= 11 and abs(y - 12) <= (x - 4) * 0.9 + 0.5
    shaft = 10 <= x <= 20 and 11 <= y <= 13
    return head or shaft


def forward(x, y):
    return back(24 - x, y)


WORKSPACE_PICTURES = {
    "home25": home, "scene25": scene, "character25": character, "interface25": interface, "item25": item,
    "cursor25": cursor, "font25": font, "script25": script, "particle25": particle, "text25": text,
    "shader25": shader, "audio25": audio, "block25": block, "debug25": debug, "profiler25": profiler,
    "plugin25": plugin, "back25": back, "forward25": forward,
}


def lit(shape):
    return lambda x, y: LIGHT if shape(x, y) else CLEAR


for name, shape in WORKSPACE_PICTURES.items():
    write_png("workspaces/%s.png" % name, 25, 25, lit(shape))
    picture_files.write_svg_pixels(os.path.join(HERE, "workspaces/%s.svg" % name), 25, lit(shape))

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


def home_logo():
    # 300 x 300, the home page's logo: the start-up logo as it stands once
    # its three parts have met.
    parts = [splash_part(number) for number in range(3)]

    def pixel(x, y):
        for part in parts:
            colour = part(x, y)
            if colour != CLEAR:
                return colour
        return CLEAR
    return pixel


picture_files.write_png(os.path.join(SKIN, "Home.png"), 300, 300, home_logo())


def splash():
    # 640 x 550, the about box's picture above its version line: the home
    # page's logo centred on the dialog's panel grey, which darkens towards
    # the edges, and an accent line under it.
    logo = home_logo()
    width, height = 640, 550

    def pixel(x, y):
        lx, ly = x - (width - 300) // 2, y - 100
        if 0 <= lx < 300 and 0 <= ly < 300:
            colour = logo(lx, ly)
            if colour != CLEAR:
                return colour
        if 440 <= y < 443 and abs(x - width / 2) < 110:
            return (61, 126, 234, 255)
        # The panel's #2b2d31 in the middle, #202124 in the corners.
        d = min(1.0, ((x - width / 2) ** 2 + (y - 250) ** 2) ** 0.5 / 420)
        return (round(43 - 11 * d), round(45 - 12 * d), round(49 - 13 * d), 255)
    return pixel


write_png("splash.png", 640, 550, splash())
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


# A floating panel's close button, 20 x 20: a light cross on a dark disc
# that overhangs the panel's corner.
def close_disc(x, y):
    if (x - 9.5) ** 2 + (y - 9.5) ** 2 > 90:
        return CLEAR
    if 6 <= x <= 13 and 6 <= y <= 13 and (abs(x - y) <= 0.5 or abs(x + y - 19) <= 0.5):
        return LIGHT
    return (70, 72, 78, 255)


write_png("workspaces/r_close2.png", 20, 20, close_disc)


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


# The animations' icons: a film frame round a small picture of the kind of
# animation (a play mark, a walking and a standing figure, a speech bubble,
# a die, a turning arrow).
def film(shape):
    def pixel(x, y):
        frame = 1 <= x <= 14 and 1 <= y <= 14 and (x in (1, 14) or y in (1, 14))
        return LIGHT if frame or (3 <= x <= 12 and 3 <= y <= 12 and shape(x, y)) else CLEAR
    return pixel


def _figure(x, y, legs):
    head = _in_disc(x, y, 7.5, 4.5, 1.6)
    body = x in (7, 8) and 6 <= y <= 9
    return head or body or any(_near_segment(x, y, 7.5, 9, x1, 12, 1.6) for x1 in legs)


def anim_play(x, y):
    return 5 <= x <= 11 and abs(y - 7.5) <= (11 - x) * 0.6 + 0.3


def anim_walk(x, y):
    return _figure(x, y, (4.5, 10.5)) or _near_segment(x, y, 7.5, 7, 10, 9, 1.4)


def anim_stand(x, y):
    return _figure(x, y, (6.5, 8.5)) or (y == 7 and 5 <= x <= 10)


def anim_talk(x, y):
    body = 3 <= x <= 12 and 4 <= y <= 9 and (x in (3, 12) or y in (4, 9))
    tail = 5 <= x <= 6 and 10 <= y <= 11
    return body or tail


def anim_random(x, y):
    return any(_in_disc(x, y, cx, cy, 1.1) for cx, cy in ((4.5, 4.5), (7.5, 7.5), (10.5, 10.5)))


def anim_turn(x, y):
    arc = _on_ring(x, y, 7.5, 7.5, 4, 1.6) and not (x >= 8 and y <= 6)
    head = 8 <= x <= 11 and 2 <= y <= 6 and x - 8 <= 6 - y
    return arc or head


for name, pixel in (("tree_dialog", bubble), ("tree_dialogpart", bubble_line), ("tree_outfit", outfit),
                    ("tree_outfits", outfits), ("tree_characteranim", film(anim_play)),
                    ("tree_walkanim", film(anim_walk)), ("tree_talkanim", film(anim_talk)),
                    ("tree_standinganim", film(anim_stand)), ("tree_randomanim", film(anim_random)),
                    ("tree_turnanimation", film(anim_turn))):
    write_png("treeview/%s.png" % name, 16, 16, pixel)



# The scene's way-system tree: the way systems (three linked points), one
# way system (two linked points), its borders (a closed outline), its points
# (a grid of dots) and the action areas (a dashed field, one area a plain one).
def way_points(points):
    def pixel(x, y):
        dots = any(_in_disc(x, y, px, py, 1.8) for px, py in points)
        lines = any(_near_segment(x, y, a[0], a[1], b[0], b[1], 1.0) for a, b in zip(points, points[1:]))
        return LIGHT if dots or lines else CLEAR
    return pixel


def way_borders(x, y):
    return LIGHT if _near_segment(x, y, 2, 12, 7, 3, 1.2) or _near_segment(x, y, 7, 3, 13, 6, 1.2) \
        or _near_segment(x, y, 13, 6, 12, 13, 1.2) or _near_segment(x, y, 12, 13, 2, 12, 1.2) else CLEAR


def way_grid(x, y):
    return LIGHT if any(_in_disc(x, y, cx, cy, 1.3) for cx in (3.5, 7.5, 11.5) for cy in (3.5, 7.5, 11.5)) else CLEAR


def action_area(x, y):
    return LIGHT if _on_box(x, y, 2, 3, 13, 12) or (5 <= x <= 10 and 6 <= y <= 9) else CLEAR


def action_areas(x, y):
    edge = _on_box(x, y, 1, 2, 14, 13) and (x + y) % 4 < 2
    return LIGHT if edge or (4 <= x <= 11 and 5 <= y <= 10 and (x in (4, 11) or y in (5, 10))) else CLEAR


for name, pixel in (("waysystems16", way_points([(2.5, 12.5), (7.5, 3.5), (13, 11)])),
                    ("waysystem16", way_points([(3, 12), (12.5, 3.5)])), ("wayborders16", way_borders),
                    ("waypoints16", way_grid), ("actionareas16", action_areas), ("actionarea16", action_area)):
    write_png("treeview/%s.png" % name, 16, 16, pixel)


# The new-project note's tip mark, 50 x 50: a light bulb on its screw base.
def tip_bulb(x, y):
    glass = _on_ring(x, y, 24.5, 19, 13, 2.6)
    neck = 18 <= x <= 31 and 31 <= y <= 35 and (x in (18, 19, 30, 31) or y in (34, 35))
    base = 19 <= x <= 30 and y in (38, 39, 42, 43)
    glow = _near_segment(x, y, 24.5, 27, 24.5, 14, 1.6) or _in_disc(x, y, 24.5, 12, 2.4)
    return (240, 200, 80, 255) if glass or glow else LIGHT if neck or base else CLEAR


write_png("tip50.png", 50, 50, tip_bulb)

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


# The positions tool's arrow, "../direction.png" beside the picture folder:
# 32 x 32, pointing up and right (the direction 45 degrees), the tool turns
# it for every other direction. Light with a dark rim, so that it shows on
# any scene.
def direction_arrow(x, y):
    # Along the diagonal from the lower left to the upper right corner.
    u = ((x - 15.5) - (y - 15.5)) / 1.4142
    v = ((x - 15.5) + (y - 15.5)) / 1.4142
    head = 4 <= u <= 14 and abs(v) <= (14 - u) * 0.8
    shaft = -14 <= u <= 4 and abs(v) <= 2.5
    rim_head = 3 <= u <= 15 and abs(v) <= (15 - u) * 0.8 + 1
    rim_shaft = -15 <= u <= 4 and abs(v) <= 3.5
    if head or shaft:
        return LIGHT
    if rim_head or rim_shaft:
        return (20, 20, 24, 255)
    return CLEAR


write_png(os.path.join(SKIN, "direction.png"), 32, 32, direction_arrow)


# The graphics tool panel's buttons, 16 x 16: three stacked layers (all,
# the lower two, none struck through) and a condition's check mark, its
# start arrow and its cross.
def _layer(x, y, row):
    return 3 <= x <= 12 and y in (row, row + 1)


def sprites_all(x, y):
    return LIGHT if any(_layer(x, y, row) for row in (3, 7, 11)) else CLEAR


def sprites_std(x, y):
    return LIGHT if any(_layer(x, y, row) for row in (7, 11)) or (_on_box(x, y, 3, 2, 12, 4) and x in (3, 12)) \
        else CLEAR


def sprites_none(x, y):
    struck = 2 <= x <= 13 and abs(x - (15 - y)) <= 0.5
    return LIGHT if struck or (any(_layer(x, y, row) for row in (3, 7, 11)) and (x + y) % 2 == 0) else CLEAR


def conditions_true(x, y):
    return LIGHT if _on_segments(x, y, [(3, 8), (6, 11), (12, 4)]) else CLEAR


def conditions_initial(x, y):
    return LIGHT if _on_ring(x, y, 7.5, 7.5, 5) or (5 <= x <= 7 and abs(y - 7.5) <= (7 - x) + 2.5 and x >= 6) \
        else CLEAR


def conditions_false(x, y):
    return LIGHT if _on_segments(x, y, [(4, 4), (11, 11)]) or _on_segments(x, y, [(11, 4), (4, 11)]) else CLEAR


os.makedirs(os.path.join(HERE, "scene_preview"), exist_ok=True)
for name, pixel in (("sprites_all", sprites_all), ("sprites_std", sprites_std), ("sprites_none", sprites_none),
                    ("conditions_true", conditions_true), ("conditions_initial", conditions_initial),
                    ("conditions_false", conditions_false)):
    write_png("scene_preview/preview_%s.png" % name, 16, 16, pixel)
    picture_files.write_svg_pixels(os.path.join(HERE, "scene_preview/preview_%s.svg" % name), 16, pixel)


# The animation editor's toolbar, 16 x 16 in "toolbar_anim": the two views,
# the seek and play buttons, the frame tools and the view modes, each also
# dimmed ("_disabled") and as SVG for scales other than 1; the frame strip's
# markers (PNG only, 9 x 9: a light bar for the current frame, a ring for
# the onion skin's frame); and the zoom buttons' zoomout (and zoomin's SVG).
DIM = (110, 111, 114, 255)


def dimmed(shape):
    return lambda x, y: DIM if shape(x, y) == LIGHT else CLEAR


def marked(test):
    return lambda x, y: LIGHT if test(x, y) else CLEAR


def _triangle_right(x, y, left, right):
    return left <= x <= right and abs(y - 7.5) <= (right - x) * 0.6 + 0.3


def _triangle_left(x, y, left, right):
    return left <= x <= right and abs(y - 7.5) <= (x - left) * 0.6 + 0.3


ANIM_TOOLS = {
    "anim_editor": lambda x, y: _on_box(x, y, 2, 3, 13, 12) or (4 <= x <= 11 and y == 10 and x % 2 == 0),
    "anim_properties": lambda x, y: y in (4, 8, 12) and 3 <= x <= 12,
    "anim_seekfirst": lambda x, y: x in (3, 4) and 3 <= y <= 12 or _triangle_left(x, y, 5, 12),
    "anim_steprewind": lambda x, y: _triangle_left(x, y, 4, 11),
    "anim_play": lambda x, y: _triangle_right(x, y, 4, 12),
    "anim_stepforward": lambda x, y: _triangle_right(x, y, 4, 11),
    "anim_seeklast": lambda x, y: x in (11, 12) and 3 <= y <= 12 or _triangle_right(x, y, 3, 10),
    "anim_addframe": lambda x, y: _on_box(x, y, 2, 2, 13, 13) or (x in (7, 8) and 5 <= y <= 10)
    or (y in (7, 8) and 5 <= x <= 10),
    "anim_deleteframe": lambda x, y: _on_box(x, y, 2, 2, 13, 13) or (y in (7, 8) and 5 <= x <= 10),
    "anim_editframe": lambda x, y: _on_box(x, y, 2, 2, 13, 13) or (5 <= x <= 11 and abs(x + y - 16) <= 0.5),
    "anim_loadsequence": lambda x, y: _on_box(x, y, 1, 4, 9, 12) or _on_box(x, y, 4, 1, 12, 9)
    or _on_box(x, y, 7, 6, 14, 14),
    "anim_onion": lambda x, y: _on_ring(x, y, 6.5, 7.5, 4, 1.4) or _on_ring(x, y, 9.5, 7.5, 4, 1.4),
    "anim_framepos": lambda x, y: (x == 7 and 1 <= y <= 14) or (y == 7 and 1 <= x <= 14)
    or _on_box(x, y, 9, 9, 13, 13),
    "anim_center": lambda x, y: _on_ring(x, y, 7.5, 7.5, 5, 1.4) or (x in (7, 8) and abs(y - 7.5) <= 1)
    or (y in (7, 8) and abs(x - 7.5) <= 1),
    "anim_studio": lambda x, y: _on_box(x, y, 1, 3, 7, 12) or _on_box(x, y, 8, 3, 14, 12),
    "anim_walkcycle": lambda x, y: _figure(x, y, (4.5, 10.5)) or (y == 14 and 1 <= x <= 14),
    "anim_time": lambda x, y: _on_ring(x, y, 7.5, 7.5, 6, 1.4) or (x in (7, 8) and 4 <= y <= 8)
    or (y == 8 and 8 <= x <= 11),
}

os.makedirs(os.path.join(HERE, "toolbar_anim"), exist_ok=True)
for name, test in ANIM_TOOLS.items():
    pixel = marked(test)
    write_png("toolbar_anim/%s.png" % name, 16, 16, pixel)
    write_png("toolbar_anim/%s_disabled.png" % name, 16, 16, dimmed(pixel))
    picture_files.write_svg_pixels(os.path.join(HERE, "toolbar_anim/%s.svg" % name), 16, pixel)
    picture_files.write_svg_pixels(os.path.join(HERE, "toolbar_anim/%s_disabled.svg" % name), 16, dimmed(pixel))

write_png("toolbar_anim/anim_marker.png", 9, 9, lambda x, y: LIGHT if 2 <= x <= 6 and y <= 3 else CLEAR)
write_png("toolbar_anim/anim_onionmarker.png", 9, 9, marked(lambda x, y: _on_ring(x, y, 4, 4, 3, 1.4)))


def zoom_out_mark(x, y):
    d = (x - 6.5) ** 2 + (y - 6.5) ** 2
    ring = 20 <= d <= 30
    minus = y in (6, 7) and 4 <= x <= 9
    handle = 10 <= x <= 14 and abs(x - y) <= 0.5
    return LIGHT if ring or minus or handle else CLEAR


write_png("toolbar/zoomout.png", 16, 16, zoom_out_mark)
picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/zoomout.svg"), 16, zoom_out_mark)
picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/zoomin.svg"), 16, zoom_in_mark)


# The Scenes page's toolbar: the object polygon tool (a polygon), the
# graphics tool (a picture frame with a hill), the savegame area tool (a
# dashed box), the snoop animation tool (an eye), the placement tool (a
# pin), the union (two rings joined), mute (a speaker), zoom to the
# background (a frame inside corners); the object panel's centre picker (a
# line with a cross); the settings picture of the objects' tab bar (a cog).
SCENE_TOOLS = {
    "tool_objectpolygon": lambda x, y: _on_segments(x, y, [(2, 12), (5, 2), (13, 4), (11, 13), (2, 12)], 1.4),
    "tool_graphics": lambda x, y: _on_box(x, y, 1, 2, 14, 13) or (y >= 11 - abs(x - 6) * 0.6 and 2 <= x <= 13 and 3 <= y <= 12),
    "tool_savegamearea": lambda x, y: _on_box(x, y, 2, 3, 13, 12) and (x + y) % 3 != 0,
    "tool_snoopanimations": lambda x, y: _on_ring(x, y, 7.5, 7.5, 6, 1.2) and abs(y - 7.5) < 4.5 or _in_disc(x, y, 7.5, 7.5, 2),
    "tool_placement": lambda x, y: _on_ring(x, y, 7.5, 5.5, 3.5, 1.6) or (x in (7, 8) and 8 <= y <= 14),
    "tool_union": lambda x, y: _on_ring(x, y, 5.5, 7.5, 4, 1.4) or _on_ring(x, y, 10.5, 7.5, 4, 1.4),
    "mute": lambda x, y: (2 <= x <= 5 and 5 <= y <= 10) or (6 <= x <= 9 and abs(y - 7.5) <= x - 3.5)
    or (11 <= x <= 14 and abs(x - 12.5 - (y - 7.5)) <= 0.6 and 4 <= y <= 11)
    or (11 <= x <= 14 and abs(x - 12.5 + (y - 7.5)) <= 0.6 and 4 <= y <= 11),
    "zoomsize": lambda x, y: _on_box(x, y, 4, 5, 11, 10) or ((x <= 2 or x >= 13) and (y <= 2 or y >= 13))
    or ((x <= 2 or x >= 13) and (y <= 4 or y >= 11) and (x in (1, 14))) or ((y <= 2 or y >= 13) and (x <= 4 or x >= 11) and (y in (1, 14))),
    "selectcenter": lambda x, y: y in (7, 8) and 1 <= x <= 14 or (x in (7, 8) and (2 <= y <= 4 or 11 <= y <= 13)),
}
for name, test in SCENE_TOOLS.items():
    pixel = marked(test)
    write_png("toolbar/%s.png" % name, 16, 16, pixel)
    picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/%s.svg" % name), 16, pixel)
write_png("small_settings.png", 16, 16, marked(lambda x, y: _on_ring(x, y, 7.5, 7.5, 4.5, 2.2)
                                              or (_in_disc(x, y, 7.5, 7.5, 7.5) and not _in_disc(x, y, 7.5, 7.5, 5.5)
                                                  and (int(x + y) % 4 < 2))))


# The component panel's fold mark: a triangle pointing down while the panel
# is open ("comp_close" closes it) and right while it is closed.
def component_fold_open(x, y):
    return LIGHT if 4 <= y <= 9 and abs(x - 6.5) <= (9 - y) + 0.5 else CLEAR


def component_fold_closed(x, y):
    return LIGHT if 4 <= x <= 9 and abs(y - 6.5) <= (9 - x) + 0.5 else CLEAR


write_png("workspaces/comp_close.png", 13, 13, component_fold_open)
write_png("workspaces/comp_open.png", 13, 13, component_fold_closed)


# The object lists' mark of an object with components (a small box with a
# plug), "../has_comp.png" beside has_border and has_image.
def has_comp(x, y):
    box = 2 <= x <= 11 and 4 <= y <= 11 and (x in (2, 11) or y in (4, 11))
    plug = x in (5, 8) and 1 <= y <= 3
    return LIGHT if box or plug else CLEAR


write_png(os.path.join(SKIN, "has_comp.png"), 14, 14, has_comp)
picture_files.write_svg_pixels(os.path.join(SKIN, "has_comp.svg"), 14, has_comp)


# The direction field's dial, "../compass.png": 60 x 60, a ring with a tick
# at each quarter, under the needle the field draws from its centre.
def compass(x, y):
    d = ((x - 29.5) ** 2 + (y - 29.5) ** 2) ** 0.5
    ring = 27 <= d <= 28.5
    tick = 22 <= d <= 28 and (abs(x - 29.5) < 1 or abs(y - 29.5) < 1)
    return (120, 122, 128, 255) if ring or tick else CLEAR


write_png(os.path.join(SKIN, "compass.png"), 60, 60, compass)


# The script completion list's marks, "../autocompl/<kind>", 14 x 14 each:
# a letter-free shape per kind of name.
COMPLETION_MARKS = {
    "class": lambda x, y: _on_box(x, y, 2, 2, 11, 11),
    "enum": lambda x, y: y in (3, 6, 9) and 2 <= x <= 11,
    "interface": lambda x, y: abs(abs(x - 6.5) + abs(y - 6.5) - 5) < 0.75,
    "local": lambda x, y: (x - 6.5) ** 2 + (y - 6.5) ** 2 <= 9,
    "method": lambda x, y: 2 <= x <= 11 and abs(y - 6.5) <= (x - 2) * 0.5 + 0.3,
    "var": lambda x, y: abs((x - 6.5) ** 2 + (y - 6.5) ** 2 - 20) < 5,
}
os.makedirs(os.path.join(SKIN, "autocompl"), exist_ok=True)
for name, test in COMPLETION_MARKS.items():
    write_png(os.path.join(SKIN, "autocompl/%s.png" % name), 14, 14, marked(test))
    picture_files.write_svg_pixels(os.path.join(SKIN, "autocompl/%s.svg" % name), 14, marked(test))


# The action-part administration's move buttons, "toolbar/browseleft" and
# "toolbar/browseright" (an arrow head each), and its apply-part mark,
# "checked.png" beside the tool pictures (a tick).
def browse_left(x, y):
    return LIGHT if 4 <= x <= 11 and abs(y - 7.5) <= (x - 4) * 0.8 + 0.5 else CLEAR


def browse_right(x, y):
    return browse_left(15 - x, y)


def checked_mark(x, y):
    return LIGHT if _on_segments(x, y, [(3, 8), (6, 11), (12, 4)], 1.2) else CLEAR


for name, shape in (("browseleft", browse_left), ("browseright", browse_right)):
    write_png("toolbar/%s.png" % name, 16, 16, shape)
    picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/%s.svg" % name), 16, shape)
write_png("checked.png", 16, 16, checked_mark)


# The Characters and Interfaces pages' toolbars: the dialog-area tool (a box
# with two text lines), the interface border tool (a wide strip's outline)
# and the action-text area tool (a T in a dashed box).
PAGE_TOOLS = {
    "tool_dialogarea": lambda x, y: _on_box(x, y, 1, 3, 14, 12) or (y in (6, 9) and 4 <= x <= 11),
    "tool_interfacepolygon": lambda x, y: _on_segments(x, y, [(1, 5), (14, 5), (14, 11), (1, 11), (1, 5)], 1.2),
    "tool_actiontext": lambda x, y: (_on_box(x, y, 1, 2, 14, 13) and (x + y) % 3 != 0)
    or (y == 5 and 4 <= x <= 11) or (x in (7, 8) and 5 <= y <= 11),
}
for name, test in PAGE_TOOLS.items():
    pixel = marked(test)
    write_png("toolbar/%s.png" % name, 16, 16, pixel)
    picture_files.write_svg_pixels(os.path.join(HERE, "toolbar/%s.svg" % name), 16, pixel)


# The audio tree's icons, 16 x 16 beside the script: a chip for each kind of
# bus or container (pins left and right, a mark inside) and a loudspeaker
# for a sound.
def _chip(mark):
    def pixel(x, y):
        body = _on_box(x, y, 4, 3, 11, 12)
        pins = x in (2, 3, 12, 13) and y in (5, 8, 11)
        return body or pins or mark(x, y)
    return pixel


def _speaker16(x, y):
    cone = (2 <= x <= 4 and 6 <= y <= 9) or (4 <= x <= 8 and abs(y - 7.5) <= 1.5 + (x - 4) * 1.1)
    waves = x >= 10 and (_on_ring(x, y, 7, 7.5, 4, 1.4) or _on_ring(x, y, 7, 7.5, 7, 1.4)) and abs(y - 7.5) <= 5
    return cone or waves


AUDIO_TREE_ICONS = {
    "chip2": _chip(lambda x, y: False),
    "chipm": _chip(lambda x, y: x in (6, 9) and 5 <= y <= 10),
    "chips": _chip(lambda x, y: y in (6, 9) and 6 <= x <= 9),
    "chipsw": _chip(lambda x, y: 6 <= x <= 9 and abs((x - 6) - (y - 5) * 0.6) < 0.8 and 5 <= y <= 10),
    "chipr": _chip(lambda x, y: (x, y) in ((6, 6), (9, 6), (6, 9), (9, 9))),
    "audio": _speaker16,
}
for name, test in AUDIO_TREE_ICONS.items():
    write_png("%s.png" % name, 16, 16, marked(test))


# The search results' icons, 16 x 16: "search/search-action16.png" a play
# mark (an action runs) and "search/search-condition16.png" a diamond (a
# flow chart's decision).
SEARCH_ICONS = {
    "search-action16": lambda x, y: 4 <= x <= 12 and abs(y - 7.5) <= (12 - x) * 0.6 + 0.3,
    "search-condition16": lambda x, y: abs(abs(x - 7.5) + abs(y - 7.5) - 5.5) < 1.0,
}
os.makedirs(os.path.join(HERE, "search"), exist_ok=True)
for name, test in SEARCH_ICONS.items():
    write_png("search/%s.png" % name, 16, 16, marked(test))


# The Audio page's transport, 24 x 24: back to the start (a bar and a
# triangle pointing left), play (a triangle pointing right), pause (two
# bars, which stop the preview) and forward (a triangle and a bar).
TRANSPORT = {
    "control-backward": lambda x, y: (5 <= x <= 7 and 6 <= y <= 17)
    or _in_polygon(x, y, [(19, 6), (19, 18), (8, 12)]),
    "control-play": lambda x, y: _in_polygon(x, y, [(7, 5), (7, 19), (19, 12)]),
    "control-pause": lambda x, y: (7 <= x <= 10 or 14 <= x <= 17) and 6 <= y <= 17,
    "control-forward": lambda x, y: _in_polygon(x, y, [(5, 6), (5, 18), (16, 12)]) or (17 <= x <= 19 and 6 <= y <= 17),
}
for name, test in TRANSPORT.items():
    write_png("%s.png" % name, 24, 24, marked(test))


# The audio controls' pictures in the skin's folder: the fader's track
# (3 x 300, the fader's travel) and its handle (20 x 7), the small fader's
# bar (300 x 3) and knob (12 x 12), and the knob's dial (43 x 43, a ring
# the pointer is drawn over).
DARK = (106, 110, 119, 255)
write_png(os.path.join(SKIN, "faderbg.png"), 3, 300, lambda x, y: DARK)
write_png(os.path.join(SKIN, "fader.png"), 20, 7, lambda x, y: LIGHT if 0 < y < 6 or 0 < x < 19 else CLEAR)
write_png(os.path.join(SKIN, "faderbgv.png"), 300, 3, lambda x, y: DARK)
write_png(os.path.join(SKIN, "smallfader.png"), 12, 12, lambda x, y: LIGHT if _in_disc(x, y, 5.5, 5.5, 5.5) else CLEAR)
write_png(os.path.join(SKIN, "knob.png"), 43, 43, lambda x, y: DARK if _on_ring(x, y, 21, 21, 19) else CLEAR)


# The build dialog's platform marks, 40 x 40 in "../export" beside the
# picture folder, one per platform row (both Android rows share one):
# Windows four panes, Mac a screen on its foot, Linux a penguin's outline,
# Android a robot's head with its antennae, iOS a phone, HTML5 a shield
# with its 5, and the game's own files the logo's diamond.
def _windows_mark(x, y):
    return (6 <= x <= 18 or 21 <= x <= 33) and (6 <= y <= 18 or 21 <= y <= 33)


def _mac_mark(x, y):
    screen = _on_box(x, y, 4, 6, 35, 27)
    foot = (18 <= x <= 21 and 28 <= y <= 31) or (12 <= x <= 27 and 32 <= y <= 33)
    return screen or foot


def _linux_mark(x, y):
    body = abs(((x - 19.5) / 11) ** 2 + ((y - 22) / 13) ** 2 - 1) < 0.2
    eyes = _in_disc(x, y, 16, 14, 1.6) or _in_disc(x, y, 23, 14, 1.6)
    beak = _in_polygon(x, y, [(16, 18), (23, 18), (19.5, 22)])
    feet = y in (35, 36) and (9 <= x <= 16 or 23 <= x <= 30)
    return body or eyes or beak or feet


def _android_mark(x, y):
    head = 8 <= x <= 31 and 14 <= y <= 26 and _in_disc(x, y, 19.5, 26, 12)
    eyes = _in_disc(x, y, 14.5, 20.5, 1.6) or _in_disc(x, y, 24.5, 20.5, 1.6)
    antennae = _near_segment(x, y, 12, 8, 15, 14, 2) or _near_segment(x, y, 27, 8, 24, 14, 2)
    body = 8 <= x <= 31 and 28 <= y <= 35
    return (head and not eyes) or antennae or body


def _ios_mark(x, y):
    case = _on_box(x, y, 11, 3, 28, 36)
    speaker = 17 <= x <= 22 and y == 6
    button = _in_disc(x, y, 19.5, 32, 1.6)
    return case or speaker or button


def _html5_mark(x, y):
    shield = _in_polygon(x, y, [(6, 4), (34, 4), (31, 32), (20, 37), (9, 32)])
    five = (13 <= x <= 26 and y in (10, 11)) or (13 <= x <= 14 and 10 <= y <= 19) \
        or (13 <= x <= 24 and y in (18, 19)) or (25 <= x <= 26 and 19 <= y <= 27) \
        or (13 <= x <= 24 and y in (28, 29))
    return shield and not five


def _tes_mark(x, y):
    return abs(x - 19.5) + abs(y - 19.5) < 15


EXPORT_MARKS = {
    "windows": (_windows_mark, (80, 160, 235, 255)),
    "mac": (_mac_mark, LIGHT),
    "linux": (_linux_mark, (240, 200, 80, 255)),
    "android": (_android_mark, (130, 200, 90, 255)),
    "ios": (_ios_mark, LIGHT),
    "html5": (_html5_mark, (230, 110, 60, 255)),
    "tes": (_tes_mark, (61, 126, 234, 255)),
}
for name, (test, colour) in EXPORT_MARKS.items():
    write_png(os.path.join(SKIN, "export", "%s.png" % name), 40, 40,
              lambda x, y, test=test, colour=colour: colour if test(x, y) else CLEAR)
