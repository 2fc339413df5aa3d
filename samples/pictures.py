"""The sample pictures, one function each, drawn on a Canvas in continuous coordinates
(0 to 32 across and down; pixel (x, y) covers x to x + 1)."""

import math

from icon_canvas import (BLACK, BLUE, DARK_GREY, DARK_RED, GOLD, GREEN, GREY, LIGHT, LIME, PINK,
                         PURPLE, RED, SKY, TEAL, Canvas, in_ellipse, star_points)


def house(c: Canvas):
    c.box(20, 5, 23, 12, DARK_GREY)  # chimney, behind the roof
    c.box(6, 15, 25, 28, GOLD)
    c.polygon([(2, 16.5), (16, 3.5), (30, 16.5)], RED)
    c.box(14, 20, 18, 28, DARK_RED)
    c.dot(17, 24, GOLD)  # door knob
    c.box(8, 19, 11, 22, SKY)
    c.box(21, 19, 24, 22, SKY)
    c.outline()
    c.box(0, 30, 31, 31, GREEN)


def tree(c: Canvas):
    c.box(14, 20, 17, 29, DARK_RED)
    c.disc(16, 11, 8.5, GREEN)
    c.disc(9.5, 16, 6, GREEN)
    c.disc(22.5, 16, 6, GREEN)
    c.disc(13, 8, 3, LIME)
    c.disc(8, 14, 2, LIME)
    for x, y in ((19, 14), (11, 19), (23, 19), (16, 6)):
        c.box(x, y, x + 1, y + 1, RED)  # apples
    c.outline()
    c.box(4, 30, 27, 31, GREEN)


def floppy(c: Canvas):
    c.polygon([(3, 3), (25, 3), (29, 7), (29, 29), (3, 29)], BLUE)
    c.box(9, 3, 22, 11, GREY)
    c.box(17, 5, 19, 9, BLUE)  # the window in the shutter
    c.box(6, 15, 25, 28, LIGHT)  # the label
    for y in (18, 21, 24):
        c.box(8, y, 23, y, DARK_GREY)
    c.outline()


def folder(c: Canvas):
    c.polygon([(2, 7), (11, 7), (14, 10), (2, 10)], GOLD)
    c.box(2, 10, 29, 27, GOLD)
    c.box(6, 8, 25, 14, LIGHT)  # a sheet of paper inside
    c.box(8, 10, 20, 10, DARK_GREY)
    c.box(8, 12, 23, 12, DARK_GREY)
    c.polygon([(2, 15), (30, 15), (28, 28), (2, 28)], GOLD)
    c.box(2, 15, 29, 15, BLACK)  # the front flap's edge
    c.outline()


def heart(c: Canvas):
    c.disc(10.5, 11, 6.5, RED)
    c.disc(21.5, 11, 6.5, RED)
    c.polygon([(4.3, 13.5), (27.7, 13.5), (16, 28)], RED)
    c.disc(9, 9, 2, PINK)
    c.outline()


def key(c: Canvas):
    c.disc(9, 16, 7, GOLD)
    c.cut(in_ellipse(8, 16, 2.5, 2.5))
    c.box(15, 14, 29, 17, GOLD)
    c.box(23, 18, 25, 22, GOLD)
    c.box(27, 18, 29, 21, GOLD)
    c.outline()
    c.box(13, 13, 14, 13, PINK)  # a glint
    c.box(5, 11, 6, 11, PINK)


def cup(c: Canvas):
    c.ring(23, 19, 5.5, 2.5, RED)  # handle
    c.polygon([(6, 11), (23, 11), (22, 26), (7, 26)], RED)
    c.ellipse(14.5, 12, 8.5, 1.6, DARK_RED)  # coffee
    c.box(9, 15, 10, 23, PINK)
    c.box(3, 27, 27, 28, GREY)  # saucer
    c.outline()
    for x in (10, 15, 20):  # steam
        for y in range(2, 10):
            c.dot(x + (1 if (y // 2) % 2 else 0), y, GREY)


def fish(c: Canvas):
    c.polygon([(21, 16), (30, 8), (28, 16), (30, 24)], BLUE)  # tail
    c.polygon([(12, 9), (18, 5), (19, 10)], BLUE)  # fin
    c.ellipse(14, 16, 11, 7, SKY)
    for x in (15, 19):
        c.fill(lambda px, py, x=x: abs(px - x) < 1 and abs(py - 16) < 5.5, TEAL)
    c.disc(8, 14.5, 1.6, BLACK)
    c.box(3, 18, 5, 18, DARK_RED)  # mouth
    c.outline()
    c.ring(4, 6, 2.5, 1, SKY)
    c.ring(8, 2.5, 1.8, 1, SKY)


def boat(c: Canvas):
    c.polygon([(17, 4), (17, 20), (28, 20)], LIGHT)
    c.polygon([(15, 7), (15, 20), (6, 20)], PINK)
    c.box(15, 3, 16, 22, DARK_RED)  # mast
    c.polygon([(17, 2), (21, 3.5), (17, 5)], RED)
    c.polygon([(2, 21), (30, 21), (25, 27), (7, 27)], DARK_RED)
    c.box(4, 22, 27, 22, GOLD)
    c.outline()
    for y, shift in ((29, 0), (31, 3)):
        for x in range(32):
            if (x + shift) % 6 < 4:
                c.dot(x, y - (1 if (x + shift) % 6 in (1, 2) else 0), BLUE)


def flower(c: Canvas):
    c.line(16, 16, 16, 31, GREEN, 2.2)
    c.ellipse(10.5, 24, 5, 2.2, GREEN, turn=-30)
    c.ellipse(21.5, 22, 5, 2.2, GREEN, turn=30)
    for k in range(6):
        a = math.radians(60 * k - 90)
        c.disc(16 + 6 * math.cos(a), 11 + 6 * math.sin(a), 4, PURPLE)
    c.disc(16, 11, 4, GOLD)
    c.outline()
    c.box(15, 9, 15, 9, PINK)


def clock(c: Canvas):
    c.disc(16, 16, 14.5, BLUE)
    c.disc(16, 16, 12, LIGHT)
    for k in range(12):
        a = math.radians(30 * k)
        r = 10 if k % 3 else 9.5
        size = 1.0 if k % 3 else 2.0
        c.line(16 + r * math.cos(a), 16 + r * math.sin(a), 16 + 11 * math.cos(a), 16 + 11 * math.sin(a),
               BLACK, size)
    c.line(16, 16, 11, 12, BLACK, 2.0)  # hour hand at ten past ten
    c.line(16, 16, 22, 9, BLACK, 1.5)
    c.disc(16, 16, 1.5, RED)
    c.outline()


def bell(c: Canvas):
    c.ring(16, 4, 2.5, 1.2, DARK_GREY)
    c.disc(16, 12, 7, GOLD)
    c.polygon([(9, 12), (23, 12), (25, 22), (28, 25), (4, 25), (7, 22)], GOLD)
    c.disc(16, 27, 2.5, DARK_GREY)  # clapper
    c.outline()
    c.box(11, 10, 12, 21, PINK)  # shine
    c.box(4, 25, 27, 25, BLACK)


def mouse(c: Canvas):
    c.ellipse(16, 19, 9, 12, GREY)
    c.fill(lambda x, y: in_ellipse(16, 19, 9, 12)(x, y) and y < 15 and x < 16, LIGHT)
    c.fill(lambda x, y: in_ellipse(16, 19, 9, 12)(x, y) and y < 15 and x > 16, DARK_GREY)
    c.box(16, 8, 16, 15, BLACK)
    c.box(8, 15, 24, 15, BLACK)
    c.outline()
    cable = [(16.5 + 2.5 * math.sin(math.pi * k / 4), 7 - k) for k in range(8)]
    for (x0, y0), (x1, y1) in zip(cable, cable[1:]):
        c.line(x0, y0, x1, y1, BLACK, 1.0)


def smiley(c: Canvas):
    c.disc(16, 16, 14, GOLD)
    c.ellipse(11, 12, 1.8, 3, BLACK)
    c.ellipse(21, 12, 1.8, 3, BLACK)
    c.fill(lambda x, y: 7.5 <= math.hypot(x - 16, y - 15) <= 9.5 and y > 19, BLACK)
    c.disc(7.5, 19, 2, PINK)
    c.disc(24.5, 19, 2, PINK)
    c.outline()


def apple(c: Canvas):
    c.disc(11.5, 18, 8.5, RED)
    c.disc(20.5, 18, 8.5, RED)
    c.disc(16, 21, 9, RED)
    c.cut(in_ellipse(16, 9, 2.5, 2.5))
    c.line(16, 12, 17.5, 4, DARK_RED, 2)
    c.ellipse(22, 6, 4, 2, LIME, turn=-25)
    c.disc(10, 15, 2.2, PINK)
    c.outline()


def twinkle(c: Canvas, x, y):
    """A small star of five pixels around pixel (x, y)."""
    c.box(x - 1, y, x + 1, y, GOLD)
    c.box(x, y - 1, x, y + 1, GOLD)


def sun(c: Canvas):
    for k in range(8):
        a = math.radians(45 * k + 22.5)
        c.polygon([(16 + 15 * math.cos(a), 16 + 15 * math.sin(a)),
                   (16 + 9 * math.cos(a + 0.35), 16 + 9 * math.sin(a + 0.35)),
                   (16 + 9 * math.cos(a - 0.35), 16 + 9 * math.sin(a - 0.35))], RED)
    c.disc(16, 16, 9, GOLD)
    c.outline()
    c.disc(12.5, 12.5, 1.5, PINK)


def moon(c: Canvas):
    moon_disc = in_ellipse(15, 17, 12, 12)
    shadow = in_ellipse(21, 12, 10, 10)
    c.fill(lambda x, y: moon_disc(x, y) and not shadow(x, y), GOLD)
    c.outline()
    for x, y in ((24, 23), (27, 5), (18, 4)):
        twinkle(c, x, y)


def star(c: Canvas):
    c.polygon(star_points(16, 17.5, 15, 6), GOLD)
    c.polygon(star_points(16, 17.5, 7, 3), PINK)
    c.outline()


def rocket(c: Canvas):
    c.polygon([(11, 18), (5, 27), (11, 25)], RED)
    c.polygon([(21, 18), (27, 27), (21, 25)], RED)
    c.polygon([(12, 27), (20, 27), (16, 32)], GOLD)  # flame
    c.ellipse(16, 15, 5.5, 13, LIGHT)
    c.fill(lambda x, y: in_ellipse(16, 15, 5.5, 13)(x, y) and y < 7, RED)
    c.box(11, 26, 20, 27, DARK_GREY)
    c.disc(16, 13, 3, BLUE)
    c.disc(16, 13, 2, SKY)
    c.outline()
    c.box(15, 28, 16, 29, PINK)


def planet(c: Canvas):
    band = lambda x, y: in_ellipse(16, 16, 15.5, 4.5, -20)(x, y) and not in_ellipse(16, 16, 12, 2.5, -20)(x, y)
    c.fill(lambda x, y: band(x, y) and (y - 16) < -(x - 16) * 0.36, GOLD)  # the half behind
    c.disc(16, 16, 9, PURPLE)
    c.fill(lambda x, y: band(x, y) and (y - 16) >= -(x - 16) * 0.36, GOLD)  # the half in front
    c.outline()
    c.disc(12.5, 12, 1.5, PINK)
    twinkle(c, 4, 5)
    twinkle(c, 27, 27)
