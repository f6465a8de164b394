// What both message boxes do with their texts: wrap them at spaces where they can and
// inside a word where a word (a long path, say) is wider than the line, so that every
// character can be seen; and stay wide enough for their caption.
#pragma once

class QLabel;
class QString;
class QWidget;

namespace xolrc {

// Makes the label show its plain text wrapped at wrapWidth, inside words where need
// be, and gives it the size of that text (its own width when that is less).
void wrapInsideWords(QLabel& label, int wrapWidth);

// The width a box needs for a window manager to show its whole caption beside the
// title bar's icon and buttons; an estimate from the title bar's font, in bold.
int widthForCaption(const QString& caption);

}  // namespace xolrc
