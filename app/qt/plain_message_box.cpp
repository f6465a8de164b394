// The plain message box.
#include "plain_message_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "application_setup.h"
#include "dialog_placement.h"
#include "message_text.h"

namespace xolrc {
namespace {

// The monitor of the active window, or the primary one when no window is active.
QScreen* messageScreen() {
    if (const QWidget* active = QApplication::activeWindow()) {
        if (QScreen* screen = active->screen()) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

// The screen's whole area, as the placement rules take it; empty without a screen.
ScreenRect monitorOf(const QScreen* screen) {
    const QRect area = screen != nullptr ? screen->geometry() : QRect();
    return {area.left(), area.top(), area.width(), area.height()};
}

ScreenRect availableAreaOf(const QScreen* screen) {
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    return {area.left(), area.top(), area.width(), area.height()};
}

}  // namespace

PlainMessageBox::PlainMessageBox(const QString& text, QWidget* parent)
    : QDialog(parent),
      screen_(messageScreen()),
      text_(new QLabel(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      placement_([this](const QSize& outerSize) {
          const ScreenRect frame = plainMessageBoxFrame(
              monitorOf(screen_), availableAreaOf(screen_), outerSize.width(), outerSize.height());
          return QRect(frame.left, frame.top, frame.width, frame.height);
      }) {
    setWindowTitle(applicationTitle());

    const QFont messageFont = QApplication::font("QMessageBox");
    text_->setObjectName(QStringLiteral("messageText"));
    text_->setFont(messageFont);
    text_->setTextFormat(Qt::PlainText);  // shown as it stands: "<" and runs of spaces too
    text_->setText(text);
    // Wrapped to at most the shared wrap width, inside a word where need be; a shorter
    // text keeps its own width.
    wrapInsideWords(*text_, screen_ != nullptr ? messageBoxWrapWidth(monitorOf(screen_)) : 400);

    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setDefault(true);  // Enter; Esc and the close box reject, which ends the box too
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    // However short the text, the box stays wide enough for its caption.
    const QMargins margins = layout->contentsMargins();
    layout->addSpacerItem(new QSpacerItem(
        widthForCaption(windowTitle()) - margins.left() - margins.right(), 0, QSizePolicy::Fixed));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool PlainMessageBox::event(QEvent* event) {
    const bool result = QDialog::event(event);
    placement_.handle(*this, *event);
    return result;
}

bool PlainMessageBox::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    placement_.handleNative(*this, eventType, message);
    return QDialog::nativeEvent(eventType, message, result);
}

void showPlainMessage(QWidget* parent, const QString& text) {
    PlainMessageBox box(text, parent);
    box.exec();
}

}  // namespace xolrc
