#!/usr/bin/python3
"""Starts the window and checks that each of its labels shows its text whole: the labels carry
their texts in the accessibility tree, each lies inside the window and overlaps no field or
the button, and on the screen what the window shows of each label is, pixel for pixel, its
text as Qt draws it on its own in a face the window loaded. Prints one line per check; exits
non-zero if one fails.
Usage: window_check.py XOLRC (inside a session bus and an X display with a 24-bit screen)."""
import json
import os
import re
import subprocess
import sys
import tempfile

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
# The tree helpers lie beside this file in a clean root (check_root.sh puts them there) and
# under tests/qt/accessibility in the source tree.
sys.path[:0] = [HERE, os.path.join(HERE, "..", "qt", "accessibility")]
from atspi_tree import application_of, descendants, poll  # noqa: E402

TIME_LIMIT = 30.0
HEADING = "Create a VEQ program to run a  NON-XOL program"
# Each label's text and the pixel size of its face.
LABELS = {"Program": 11, "Command Line": 11, HEADING: 21}
FIELDS = ["Program", "Command Line"]
BUTTON = "Create VEQ Program"
# Ink: pixels this much darker than the window's background (0..255 grey levels).
INK_CONTRAST = 60
# How far, in mean grey levels, a label may look from its text drawn alone.
MOST_DIFFERENCE = 6
TEXT_ALONE = os.path.join(HERE, "text_alone.py")

failures = []


def check(ok, what, detail=""):
    print(("ok      " if ok else "FAILED  ") + what + (f" ({detail})" if detail else ""))
    if not ok:
        failures.append(what)
    return ok


def wait_for(condition, what):
    value = poll(condition, TIME_LIMIT, 0.1)
    if not value:
        raise SystemExit(f"FAILED  timed out waiting for {what}")
    return value


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def inside(inner, outer):
    return (outer[0] <= inner[0] and outer[1] <= inner[1]
            and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def on_path(program):
    return any(os.access(os.path.join(folder, program), os.X_OK)
               for folder in os.environ.get("PATH", "/usr/bin").split(":"))


def screenshot():
    """The screen in 8-bit grey: (width, height, rows)."""
    grab = ["import"] if on_path("import") else ["magick", "import"]
    data = subprocess.run([*grab, "-window", "root", "-colorspace", "gray", "-depth", "8", "pgm:-"],
                          check=True, stdout=subprocess.PIPE).stdout
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not match or match.group(3) != b"255":
        raise SystemExit("FAILED  ImageMagick grabbed no 8-bit grey image of the screen")
    width, height = int(match.group(1)), int(match.group(2))
    pixels = data[match.end():]
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def ink_box(rows, box, background):
    """The bounding box (x, y, width, height) of the ink inside box, relative to box; None if blank."""
    x0, y0, width, height = box
    columns, lines = [], []
    for y in range(y0, y0 + height):
        row = rows[y]
        for x in range(x0, x0 + width):
            if row[x] <= background - INK_CONTRAST:
                columns.append(x - x0)
                lines.append(y - y0)
    if not columns:
        return None
    return (min(columns), min(lines), max(columns) - min(columns) + 1, max(lines) - min(lines) + 1)


def drawn_alone(text, pixel_size, background, font_files):
    """The text drawn on its own by Qt in each face: [(file, rows, ink box)]."""
    run = subprocess.run([sys.executable, TEXT_ALONE, str(pixel_size), str(background), text, *font_files],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        print("        text_alone.py failed: " + run.stderr.strip().replace("\n", "\n        "))
        return []
    output = run.stdout
    drawn = []
    for line in output.splitlines():
        image = json.loads(line)
        if "error" in image:
            continue
        pixels = bytes.fromhex(image["pixels"])
        rows = [pixels[y * image["width"]:(y + 1) * image["width"]] for y in range(image["height"])]
        box = ink_box(rows, (0, 0, image["width"], image["height"]), background)
        if box:
            drawn.append((image["file"], rows, box))
    return drawn


def difference(rows, box, other_rows, other_box):
    """The mean grey difference of two inks laid on each other at their top left corners, over
    the larger of the two boxes (ink of one over background of the other counts in full)."""
    width, height = max(box[2], other_box[2]), max(box[3], other_box[3])

    def pixel(image, ink, x, y):
        x, y = ink[0] + x, ink[1] + y
        return image[y][x] if y < len(image) and x < len(image[y]) else None

    total = 0
    for y in range(height):
        for x in range(width):
            a, b = pixel(rows, box, x, y), pixel(other_rows, other_box, x, y)
            total += abs((a if a is not None else 255) - (b if b is not None else 255))
    return total / (width * height)


def mapped_fonts(pid):
    """The font files the process has loaded (FreeType maps them)."""
    with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as maps:
        names = {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}
    return sorted(name for name in names if re.search(r"\.(ttf|otf|ttc|pfb)$", name, re.I))


def main():
    xolrc = sys.argv[1]
    home = tempfile.mkdtemp()
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([xolrc], env=environment)
    try:
        application = wait_for(lambda: application_of(process), "the window in the accessibility tree")
        check(True, "the window starts and shows in the accessibility tree")
        objects = list(descendants(application))
        labels = {a.name: extents(a) for a in objects if a.getRole() == pyatspi.ROLE_LABEL}
        fields = [(a.name, extents(a)) for a in objects if a.getRole() == pyatspi.ROLE_TEXT]
        buttons = [(a.name, extents(a)) for a in objects if a.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        windows = [extents(a) for a in objects if a.getRole() in (pyatspi.ROLE_FILLER, pyatspi.ROLE_FRAME)]
        check(sorted(labels) == sorted(LABELS), "the labels carry the window's texts",
              ", ".join(repr(name) for name in labels))
        check([name for name, _ in fields] == FIELDS, "the fields are named by their labels",
              ", ".join(repr(name) for name, _ in fields))
        check([name for name, _ in buttons] == [BUTTON], "the button carries its caption")
        window = windows[0] if windows else None
        if not check(window is not None, "the window's frame is in the accessibility tree"):
            return 1
        others = fields + buttons
        for text, box in labels.items():
            if window:
                check(inside(box, window), f"the label {text!r} lies inside the window", f"{box} in {window}")
            hit = [name for name, other in others if overlap(box, other)]
            check(not hit, f"the label {text!r} overlaps no field or button", ", ".join(hit))

        fonts = wait_for(lambda: mapped_fonts(process.pid), "the window's faces to be loaded")
        print("        faces loaded: " + ", ".join(fonts))
        # The window is painted once two grabs a moment apart are the same and its heading has ink.
        heading = labels.get(HEADING)
        previous = None

        def settled():
            nonlocal previous
            current = screenshot()
            same = previous is not None and current[2] == previous[2]
            previous = current
            background = current[2][window[1] + 2][window[0] + 2] if window else 255
            return same and heading and ink_box(current[2], heading, background) and current

        _, _, rows = wait_for(settled, "the window to be painted")
        background = rows[window[1] + 2][window[0] + 2] if window else 255
        for text, box in labels.items():
            if text not in LABELS:
                continue
            # Only what the window shows of the label counts: the window cuts a label that
            # runs past its edge.
            if window:
                left, top = max(box[0], window[0]), max(box[1], window[1])
                right = min(box[0] + box[2], window[0] + window[2])
                bottom = min(box[1] + box[3], window[1] + window[3])
                box = (left, top, max(0, right - left), max(0, bottom - top))
            ink = ink_box(rows, box, background)
            if not check(ink is not None, f"the label {text!r} shows ink"):
                continue
            screen_ink = (box[0] + ink[0], box[1] + ink[1], ink[2], ink[3])
            drawn = drawn_alone(text, LABELS[text], background, fonts)
            if not check(bool(drawn), f"Qt draws {text!r} alone in a face the window loaded"):
                continue
            best = min(drawn, key=lambda d: difference(rows, screen_ink, d[1], d[2]))
            file, alone_rows, alone = best
            distance = difference(rows, screen_ink, alone_rows, alone)
            check(ink[2] == alone[2] and ink[3] == alone[3] and distance <= MOST_DIFFERENCE,
                  f"the label {text!r} shows its whole text, as Qt draws it alone",
                  f"label ink {ink[2]}x{ink[3]}, the text alone {alone[2]}x{alone[3]} in "
                  f"{os.path.basename(file)}, mean difference {distance:.1f}")
    finally:
        if process.poll() is None:
            process.terminate()
            process.wait(timeout=TIME_LIMIT)
    if failures:
        print(f"{len(failures)} window check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
