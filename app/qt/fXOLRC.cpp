// Unit fXOLRC: the window as designed, and its button's click.
#include "fXOLRC.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "application_icon.h"
#include "application_setup.h"
#include "code_page_field.h"
#include "file_layer.h"
#include "form_design.h"
#include "form_layout.h"
#include "frame_notice.h"
#include "qt_text.h"
#include "run_generator.h"
#include "run_template.h"
#include "window_placement.h"

namespace xolrc {
namespace {

QRect qtRect(const design::Rect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

QFont qtFont(const design::Font& designed) {
    QFont font(qtText(designed.face));
    font.setStyleHint(QFont::SansSerif);  // the face the system picks when it lacks this one
    font.setPixelSize(designed.pixelSize());
    return font;
}

// A label with its caption and font; layOutForTexts places it.
QLabel* makeLabel(QWidget* parent, const design::Component& designed) {
    auto* label = new QLabel(parent);
    label->setObjectName(qtText(designed.name));
    if (designed.ownFont) {
        label->setFont(qtFont(*designed.ownFont));
    }
    label->setTextFormat(Qt::PlainText);  // keeps the heading's two spaces
    // On the button-face background Qt would pick the button-text colour.
    label->setForegroundRole(QPalette::WindowText);
    const QString caption = qtText(designed.caption);
    label->setText(caption);
    return label;
}

// The room the label's text takes in its font: its advance, or its ink where a glyph
// reaches past the advance.
design::TextExtent textExtentOf(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    const QString text = label.text();
    const int ink = metrics.boundingRect(text).right() + 1;
    return {std::max(metrics.horizontalAdvance(text), ink), metrics.height()};
}

// The available area of the screen the designed place lies on.
ScreenRect availableAreaAt(const QPoint& place) {
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    return {area.left(), area.top(), area.width(), area.height()};
}

QLineEdit* makeField(QWidget* parent, const design::Component& designed) {
    auto* field = new CodePageField(designed.maxLength, parent);
    field->setObjectName(qtText(designed.name));
    field->setGeometry(qtRect(designed.rect));
    return field;
}

QPushButton* makeButton(QWidget* parent, const design::Component& designed) {
    auto* button = new QPushButton(qtText(designed.caption), parent);
    button->setObjectName(qtText(designed.name));
    button->setGeometry(qtRect(designed.rect));
    return button;
}

// The window is a frame to assistive technology, as a main window is: Qt takes a plain
// top-level widget for a client area, which AT-SPI calls a filler.
QAccessibleInterface* formAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(TForm1::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

constexpr Qt::WindowFlags kSizeableWithMinMax =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

}  // namespace

TForm1::TForm1() : TForm1(runTemplate()) {}

TForm1::TForm1(std::span<const std::uint8_t> templateBytes)
    : QWidget(nullptr, kSizeableWithMinMax),
      eData1(templateBytes),
      SaveDialog1(design::kSaveDialog1),
      clickFlow_(eData1, platformFileSystem()) {
    QAccessible::installFactory(formAccessible);  // installing it again does nothing
    loadQtTranslations();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qtText(design::kForm1.caption));
    setWindowIconText(applicationTitle());  // the taskbar's text (_NET_WM_ICON_NAME on X11)
    setWindowIcon(applicationIcon());
    setBackgroundRole(QPalette::Button);  // the system's button-face colour
    setAutoFillBackground(true);
    setFont(qtFont(design::kForm1.font));

    // Created in the stored order.
    lblProgram = makeLabel(this, design::lblProgram);
    lblCmdLine = makeLabel(this, design::lblCmdLine);
    Label1 = makeLabel(this, design::Label1);
    edtProgram = makeField(this, design::edtProgram);
    edtCmdLine = makeField(this, design::edtCmdLine);
    btnCreatePgm = makeButton(this, design::btnCreatePgm);
    // A field's refusal tip never covers the other field or the button.
    static_cast<CodePageField*>(edtProgram)->keepTipClearOf({edtCmdLine, btnCreatePgm});
    static_cast<CodePageField*>(edtCmdLine)->keepTipClearOf({edtProgram, btnCreatePgm});
    // Each label names its field, for screen readers as for a person.
    lblProgram->setBuddy(edtProgram);
    lblCmdLine->setBuddy(edtCmdLine);
    // Not the window's default button: in a plain window Qt has none, and Enter in a
    // field goes nowhere. autoDefault only lets Enter press the button while it has
    // the focus, as Space does.
    btnCreatePgm->setAutoDefault(true);
    connect(btnCreatePgm, &QPushButton::clicked, this, &TForm1::btnCreatePgmClick);

    // Qt's tab order is the creation order, and the design's tab order follows its
    // stored order.
    edtProgram->setFocus();  // takes the keyboard when the window first becomes active

    layOutForTexts();
}

TForm1::~TForm1() = default;

// Qt's translations of its own texts, as Debian ships them (qt6-translations-l10n), for the
// user's language; the tool's own texts are no translation's and stay as they are. Without
// them, or in English, nothing is installed and Qt speaks English.
void TForm1::loadQtTranslations() {
    if (qtTranslations_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTranslations_);
    }
}

// Each label sized to its text in the face the system gave it; where that is wider than
// the designed face, the controls beside it and the window make room. The window then
// opens at its designed place, or as near as keeps it on its screen. Until a frame is
// known the client area is given the whole outer size.
void TForm1::layOutForTexts() {
    const design::FormLayout layout = design::layoutForTexts(
        {textExtentOf(*lblProgram), textExtentOf(*lblCmdLine), textExtentOf(*Label1)});
    lblProgram->setGeometry(qtRect(layout.lblProgram));
    lblCmdLine->setGeometry(qtRect(layout.lblCmdLine));
    Label1->setGeometry(qtRect(layout.Label1));
    edtProgram->setGeometry(qtRect(layout.edtProgram));
    edtCmdLine->setGeometry(qtRect(layout.edtCmdLine));
    btnCreatePgm->setGeometry(qtRect(layout.btnCreatePgm));

    outerFrame_ = qtRect(layout.frame);
    const ScreenPoint place = keptOnScreen(layout.frame, availableAreaAt(outerFrame_.topLeft()));
    outerFrame_.moveTopLeft({place.left, place.top});
    move(outerFrame_.topLeft());
    resize(outerFrame_.size());
}

bool TForm1::event(QEvent* event) {
    const bool result = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            fitOuterSizeToFrame();
            break;
        default:
            break;
    }
    return result;
}

// The window manager may frame the window after its last move or resize event: each
// window-system event that may bring the frame is followed by a look at it.
bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (!outerSizeFitted_ && !fitQueued_ && mayBringFrame(eventType, message)) {
        fitQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                fitQueued_ = false;
                fitOuterSizeToFrame();
            },
            Qt::QueuedConnection);
    }
    return QWidget::nativeEvent(eventType, message, result);
}

// The design gives the outer size; Qt sizes the client area. Once the window
// manager reports the frame, the client area shrinks by it, once.
void TForm1::fitOuterSizeToFrame() {
    if (outerSizeFitted_ || !isVisible() || windowState() != Qt::WindowNoState) {
        return;
    }
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    if (frameExtra.isNull()) {
        return;  // no frame (yet): the client area already has the outer size
    }
    outerSizeFitted_ = true;
    resize(outerFrame_.size() - frameExtra);
}

}  // namespace xolrc
