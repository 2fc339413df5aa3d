"""A 32 x 32 drawing of 16 colour indices and its 766-byte icon file.

The colour names say how each icon index looks on MORVANTE's main screen, which turns
the index into one of its own palette entries through a fixed table and ignores the
file's palette: index 1 is a dark red there, 7 a darker grey than 8, 15 the light grey
of the panes' usual background, and no index shows white. The file still carries the
16 standard colours in the order icon files use them, so that other viewers show
nearly the same picture.
"""

import math
import struct

BLACK = 0
DARK_RED = 1
GREEN = 2
GOLD = 3
BLUE = 4
PURPLE = 5
TEAL = 6
DARK_GREY = 7
GREY = 8
RED = 9
LIME = 10
YELLOW = 11  # the same gold as GOLD on the main screen
NAVY = 12
PINK = 13
SKY = 14
LIGHT = 15

SIZE = 32
FILE_SIZE = 766

# Blue, green, red of the 16 standard colours in icon order (black, maroon, green,
# olive, navy, purple, teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white).
_FILE_PALETTE = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128),
    (128, 0, 0), (128, 0, 128), (128, 128, 0), (192, 192, 192),
    (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255),
    (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255),
]


class Canvas:
    """Pixels addressed (x, y) from the top left; every shape samples pixel centres.

    Besides its colour each pixel remembers whether a shape covers it, so that
    outline() can ring the picture even where a shape is painted in the background's
    own light grey.
    """

    def __init__(self):
        self.colour = [[LIGHT] * SIZE for _ in range(SIZE)]
        self.drawn = [[False] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.colour[y][x] = c
            self.drawn[y][x] = True

    def erase(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.colour[y][x] = LIGHT
            self.drawn[y][x] = False

    def fill(self, inside, c):
        """Paints every pixel whose centre satisfies inside(x, y)."""
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x + 0.5, y + 0.5):
                    self.dot(x, y, c)

    def cut(self, inside):
        """Returns the pixels whose centre satisfies inside(x, y) to the background."""
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x + 0.5, y + 0.5):
                    self.erase(x, y)

    def box(self, x0, y0, x1, y1, c):
        """A filled rectangle from pixel (x0, y0) to pixel (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c, turn=0.0):
        self.fill(in_ellipse(cx, cy, rx, ry, turn), c)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def ring(self, cx, cy, r, width, c):
        self.fill(lambda x, y: r - width <= math.hypot(x - cx, y - cy) <= r, c)

    def polygon(self, points, c):
        self.fill(in_polygon(points), c)

    def line(self, x0, y0, x1, y1, c, width=1.0):
        """A stroke of the given width between two points, round at its ends."""
        def near(x, y):
            dx, dy = x1 - x0, y1 - y0
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
        self.fill(near, c)

    def outline(self, c=BLACK):
        """Rings everything drawn so far with one pixel of colour c, side neighbours only."""
        edge = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.drawn[y][x]:
                    continue
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if 0 <= nx < SIZE and 0 <= ny < SIZE and self.drawn[ny][nx]:
                        edge.append((x, y))
                        break
        for x, y in edge:
            self.dot(x, y, c)

    def mirror(self):
        """Turns the picture over from left to right."""
        self.colour = [row[::-1] for row in self.colour]
        self.drawn = [row[::-1] for row in self.drawn]

    def recolour(self, table):
        """Every pixel of a colour in `table` takes the colour it maps to."""
        self.colour = [[table.get(c, c) for c in row] for row in self.colour]

    def icon_file(self):
        """The picture as a 766-byte icon file with one opaque 32 x 32, 4-bit image."""
        xor = bytearray()
        for y in reversed(range(SIZE)):  # bottom row first
            row = self.colour[y]
            for x in range(0, SIZE, 2):
                xor.append(row[x] << 4 | row[x + 1])  # left pixel in the high nibble
        mask = bytes(SIZE * SIZE // 8)  # every pixel opaque
        palette = b"".join(bytes((b, g, r, 0)) for b, g, r in _FILE_PALETTE)
        image = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
        image += palette + xor + mask
        header = struct.pack("<HHH", 0, 1, 1)
        entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
        data = header + entry + image
        assert len(data) == FILE_SIZE, len(data)
        return data


def in_ellipse(cx, cy, rx, ry, turn=0.0):
    """Inside test of an ellipse whose axes are turned by `turn` degrees."""
    cos_t, sin_t = math.cos(math.radians(turn)), math.sin(math.radians(turn))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * cos_t + dy * sin_t, -dx * sin_t + dy * cos_t
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0
    return inside


def in_polygon(points):
    """Even-odd inside test of a closed polygon."""
    def inside(x, y):
        result = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                result = not result
        return result
    return inside


def star_points(cx, cy, outer, inner, tips=5, turn=-90.0):
    """The corners of a star with its first tip at angle `turn` (straight up by default)."""
    points = []
    for k in range(2 * tips):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + 180.0 * k / tips)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points
