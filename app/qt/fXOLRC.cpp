// Unit fXOLRC: the window as designed, and its button's click.
#include "fXOLRC.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "application_setup.h"
#include "code_page_field.h"
#include "file_layer.h"
#include "form_click_flow_ui.h"
#include "run_generator.h"
#include "run_template.h"

namespace xolrc {
namespace {

// Where the window was designed: its frame's place and outer size.
constexpr QRect kDesignedFrame(207, 114, 498, 216);
constexpr int kDesignedFontPixels = 11;
constexpr int kHeadingFontPixels = 21;

QFont designedFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);  // the face the system picks when it lacks this one
    font.setPixelSize(pixelSize);
    return font;
}

// A label at its designed place. Like an auto-sized label it is never smaller than
// its text: a face standing in for the designed one may be wider.
// ownFont, when given, replaces the window's font for this label.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                  const QFont* ownFont = nullptr) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (ownFont != nullptr) {
        label->setFont(*ownFont);
    }
    label->setTextFormat(Qt::PlainText);  // keeps the heading's two spaces
    // On the button-face background Qt would pick the button-text colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setText(caption);
    const QFontMetrics metrics(label->font());
    label->setGeometry(place.left(), place.top(),
                       std::max(place.width(), metrics.horizontalAdvance(caption)),
                       std::max(place.height(), metrics.height()));
    return label;
}

constexpr Qt::WindowFlags kSizeableWithMinMax =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

}  // namespace

TForm1::TForm1() : TForm1(runTemplate()) {}

TForm1::TForm1(std::span<const std::uint8_t> templateBytes)
    : QWidget(nullptr, kSizeableWithMinMax),
      eData1(templateBytes),
      clickFlow_(eData1.data(), platformFileSystem()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("XOL Run Create - by Yastrel"));
    setWindowIconText(applicationTitle());  // the taskbar's text (_NET_WM_ICON_NAME on X11)
    setWindowIcon(QIcon(QStringLiteral(":/xolrc/xolrc.png")));
    setBackgroundRole(QPalette::Button);  // the system's button-face colour
    setAutoFillBackground(true);
    setFont(designedFont(kDesignedFontPixels));

    // Created in the order they were designed in.
    lblProgram = makeLabel(this, "lblProgram", QStringLiteral("Program"), {29, 63, 39, 13});
    lblCmdLine = makeLabel(this, "lblCmdLine", QStringLiteral("Command Line"), {29, 99, 70, 13});
    const QFont headingFont = designedFont(kHeadingFontPixels);
    Label1 =
        makeLabel(this, "Label1", QStringLiteral("Create a VEQ program to run a  NON-XOL program"),
                  {29, 13, 429, 24}, &headingFont);

    edtProgram = new CodePageField(static_cast<int>(kProgramWidth), this);
    edtProgram->setObjectName(QStringLiteral("edtProgram"));
    edtProgram->setGeometry(108, 59, 324, 21);

    edtCmdLine = new CodePageField(static_cast<int>(kCmdLineWidth), this);
    edtCmdLine->setObjectName(QStringLiteral("edtCmdLine"));
    edtCmdLine->setGeometry(108, 95, 324, 21);

    btnCreatePgm = new QPushButton(QStringLiteral("Create VEQ Program"), this);
    btnCreatePgm->setObjectName(QStringLiteral("btnCreatePgm"));
    btnCreatePgm->setGeometry(294, 133, 136, 25);
    // Not the window's default button: in a plain window Qt has none, and Enter in a
    // field goes nowhere. autoDefault only lets Enter press the button while it has
    // the focus, as Space does.
    btnCreatePgm->setAutoDefault(true);
    connect(btnCreatePgm, &QPushButton::clicked, this, &TForm1::btnCreatePgmClick);

    setTabOrder(edtProgram, edtCmdLine);
    setTabOrder(edtCmdLine, btnCreatePgm);
    edtProgram->setFocus();  // takes the keyboard when the window first becomes active

    // Until a frame is known the client area is given the whole designed size.
    move(kDesignedFrame.topLeft());
    resize(kDesignedFrame.size());
}

TForm1::~TForm1() = default;

void TForm1::btnCreatePgmClick() {
    FormClickFlowUi ui(*this);
    clickFlow_.run(ui);  // shows its own messages; never throws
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
    resize(kDesignedFrame.size() - frameExtra);
}

}  // namespace xolrc
