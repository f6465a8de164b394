#!/usr/bin/python3
"""Draws a text on its own with Qt, as a label would, in each of the given font files, and
writes the images as JSON lines: {"file", "width", "height", "pixels" (8-bit grey, hex)}.
The window's check compares them with the label's pixels on the screen.
Usage: text_alone.py PIXEL-SIZE BACKGROUND-GREY TEXT FONT-FILE... (with an X display)"""
import json
import sys

from PyQt6.QtCore import Qt
from PyQt6.QtGui import QColor, QFont, QFontDatabase, QFontMetrics, QGuiApplication, QImage, QPainter

MARGIN = 8


def main():
    pixel_size, background, text, files = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    application = QGuiApplication(sys.argv[:1])
    for file in files:
        font_id = QFontDatabase.addApplicationFont(file)
        families = QFontDatabase.applicationFontFamilies(font_id) if font_id >= 0 else []
        if not families:
            print(json.dumps({"file": file, "error": "Qt cannot load the face"}))
            continue
        font = QFont(families[0])
        font.setPixelSize(pixel_size)
        metrics = QFontMetrics(font)
        image = QImage(metrics.horizontalAdvance(text) + 2 * MARGIN, metrics.height() + 2 * MARGIN,
                       QImage.Format.Format_Grayscale8)
        image.fill(QColor(background, background, background))
        painter = QPainter(image)
        painter.setFont(font)
        painter.setPen(QColor(Qt.GlobalColor.black))
        painter.drawText(MARGIN, MARGIN + metrics.ascent(), text)
        painter.end()
        rows = b"".join(bytes(image.constScanLine(y).asstring(image.width())) for y in range(image.height()))
        print(json.dumps({"file": file, "family": families[0], "width": image.width(),
                          "height": image.height(), "pixels": rows.hex()}))
    del application


if __name__ == "__main__":
    main()
