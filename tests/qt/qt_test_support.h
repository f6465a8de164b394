// Shared pieces of the window tests: showing a window, the file dialog's name field,
// pasting, and the suites' shared test support with the QString paths the widgets take.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

class QFileDialog;
class QLineEdit;
class QWidget;

// A failed assertion shows a QString as its text in quotes, UTF-8, in place of GoogleTest's
// dump of its bytes; GoogleTest finds it beside QString, in the global namespace. Lists of
// QStrings print through it too.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace xolrc::test {

// How long a test waits for the window system: a window shown, exposed, activated or framed
// by the window manager. A bound about the machine, not the behaviour: on a loaded machine the
// X server and the window manager answer late, and a wait ends as soon as its condition holds.
constexpr int kWindowSystemWaitMs = 30000;

// The window's outer frame as the X server has it, measured apart from Qt: the client
// window's place from xwininfo and the window manager's _NET_FRAME_EXTENTS from xprop; with
// XOLRC_FRAME_BY_REPARENTING=1 (under_xwayland.sh: weston's window manager tells no extents),
// the window it was reparented into. nullopt when not on X11 or no frame is known.
std::optional<QRect> x11OuterFrame(const QWidget& window);

// The outer frame a person sees: x11OuterFrame on X11, Qt's frame geometry elsewhere.
QRect outerFrame(const QWidget& window);

// Shows the window and waits until it is the active window; false on time-out.
bool showActive(QWidget& window);

// The name field of Qt's own file dialog.
QLineEdit* fileNameEdit(QFileDialog& dialog);

// Goes to folder, types name into the name field as a user would and presses Enter.
void typeNameAndConfirm(QFileDialog& dialog, const QString& folder, const QString& name);

// Types text into the widget one character a key press, as a keyboard or input
// method delivers it; unlike QTest::keyClicks it takes any character.
void typeText(QWidget& widget, const QString& text);

// Puts text on the clipboard and pastes it into the field with Ctrl+V.
void pasteInto(QLineEdit& field, const QString& text);

// A test's temporary folder, its paths as QStrings.
class QtTempDir {
public:
    QString path() const;
    QString filePath(const QString& name) const;

private:
    TempDir dir_;
};

// The whole file; throws when it cannot be read.
std::vector<std::uint8_t> readFile(const QString& path);

// What another process finds when it tries to take the file's exclusive lock.
LockProbe lockFromAnotherProcess(const QString& path);

}  // namespace xolrc::test
