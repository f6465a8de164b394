// The window as designed: class, members and names, captions, geometry, fonts,
// colours, icon, tab order, first focus, and a button that is no default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "fXOLRC.h"
#include "qt_test_support.h"
#include "run_template.h"

namespace xolrc::test {
namespace {

class ShownWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(showActive(form)); }

    QWidget* focused() const { return QApplication::focusWidget(); }
    void press(Qt::Key key) { QTest::keyClick(focused(), key); }

    TForm1 form;
};

TEST(WindowDesign, HasTheDesignedClassMembersAndNames) {
    TForm1 form;
    EXPECT_STREQ(form.metaObject()->className(), "xolrc::TForm1");
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_GE(form.metaObject()->indexOfSlot("btnCreatePgmClick()"), 0);

    const std::array<std::pair<const QWidget*, const char*>, 6> widgets = {{
        {form.edtProgram, "edtProgram"},
        {form.edtCmdLine, "edtCmdLine"},
        {form.lblProgram, "lblProgram"},
        {form.lblCmdLine, "lblCmdLine"},
        {form.btnCreatePgm, "btnCreatePgm"},
        {form.Label1, "Label1"},
    }};
    for (const auto& [widget, name] : widgets) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(widget->parentWidget(), &form) << name;
    }

    // Members of one access level are laid out in the order they are declared.
    const std::array<const void*, 8> inDeclaredOrder = {
        &form.edtProgram,   &form.edtCmdLine, &form.lblProgram, &form.lblCmdLine,
        &form.btnCreatePgm, &form.Label1,     &form.eData1,     &form.SaveDialog1};
    EXPECT_TRUE(
        std::is_sorted(inDeclaredOrder.begin(), inDeclaredOrder.end(), std::less<const void*>()));

    EXPECT_TRUE(std::ranges::equal(form.eData1, runTemplate()));
}

TEST(WindowDesign, ShowsTheDesignedTexts) {
    const TForm1 form;
    EXPECT_EQ(form.windowTitle(), "XOL Run Create - by Yastrel");
    EXPECT_EQ(form.windowIconText(), "XOL Run Create");  // the taskbar's text
    EXPECT_EQ(QCoreApplication::applicationName(), "XOL Run Create");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.0.0.0");
    EXPECT_EQ(form.lblProgram->text(), "Program");
    EXPECT_EQ(form.lblCmdLine->text(), "Command Line");
    EXPECT_EQ(form.Label1->text(), "Create a VEQ program to run a  NON-XOL program");
    EXPECT_EQ(form.btnCreatePgm->text(), "Create VEQ Program");
    EXPECT_TRUE(form.edtProgram->text().isEmpty());
    EXPECT_TRUE(form.edtCmdLine->text().isEmpty());
}

TEST_F(ShownWindow, StandsAtItsDesignedPlaceAndSize) {
    // The outer size, the frame included where the window system draws one (the
    // frame may come a moment after the window is shown).
    const QRect designedFrame(207, 114, 498, 216);
    QRect outer;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            outer = outerFrame(form);
            return outer == designedFrame;
        },
        kWindowSystemWaitMs))
        << "frame " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
        << outer.height();

    const std::array<std::pair<const QWidget*, QRect>, 3> controls = {{
        {form.edtProgram, {108, 59, 324, 21}},
        {form.edtCmdLine, {108, 95, 324, 21}},
        {form.btnCreatePgm, {294, 133, 136, 25}},
    }};
    for (const auto& [control, designed] : controls) {
        EXPECT_EQ(control->geometry(), designed) << control->objectName().toStdString();
    }
    // Labels stand where designed and are at least their designed size, more only
    // where the face standing in for "MS Sans Serif" needs it.
    const std::array<std::pair<const QLabel*, QRect>, 3> labels = {{
        {form.lblProgram, {29, 63, 39, 13}},
        {form.lblCmdLine, {29, 99, 70, 13}},
        {form.Label1, {29, 13, 429, 24}},
    }};
    for (const auto& [label, designed] : labels) {
        const QFontMetrics metrics(label->font());
        const QSize expected(std::max(designed.width(), metrics.horizontalAdvance(label->text())),
                             std::max(designed.height(), metrics.height()));
        EXPECT_EQ(label->geometry(), QRect(designed.topLeft(), expected))
            << label->objectName().toStdString();
    }

    // Sizeable, with the system menu and both minimise and maximise buttons.
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    form.resize(600, 300);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form.size() == QSize(600, 300); }, kWindowSystemWaitMs));
}

// At any scale factor (QT_SCALE_FACTOR; a second run of this test sets it to 2) every
// text has the room it needs and every control lies inside the window.
TEST_F(ShownWindow, ClipsNothingAtItsScaleFactor) {
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!scale.isEmpty()) {
        EXPECT_DOUBLE_EQ(form.devicePixelRatioF(), scale.toDouble()) << "the scale took effect";
    }
    const QImage picture = form.grab().toImage();
    EXPECT_EQ(picture.size(), form.size() * form.devicePixelRatioF());

    for (const QLabel* label : {form.lblProgram, form.lblCmdLine, form.Label1}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(label->height(), metrics.height());
    }
    for (const QWidget* control : {static_cast<const QWidget*>(form.edtProgram),
                                   static_cast<const QWidget*>(form.edtCmdLine),
                                   static_cast<const QWidget*>(form.btnCreatePgm)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The smallest size the style gives the control with its text and frame.
        EXPECT_LE(control->minimumSizeHint().height(), control->height());
        EXPECT_LE(control->minimumSizeHint().width(), control->width());
    }
    const QFontMetrics buttonMetrics(form.btnCreatePgm->font());
    EXPECT_LT(buttonMetrics.horizontalAdvance(form.btnCreatePgm->text()),
              form.btnCreatePgm->width() - 8);
    for (const QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(form.rect().contains(child->geometry())) << child->objectName().toStdString();
    }
}

// In whatever face the system puts in place of the designed one (a run names the face it
// expects in XOLRC_TEST_FACE): every label holds its whole text, stands clear of every
// control and inside the window, and the window is wider than designed by exactly as much
// as the labels grew past their designed right edges.
class WindowFitsItsTexts : public ShownWindow {};

TEST_F(WindowFitsItsTexts, InTheFaceItGot) {
    const QString face = qEnvironmentVariable("XOLRC_TEST_FACE");
    const std::array<const QWidget*, 6> texts = {form.lblProgram, form.lblCmdLine,
                                                 form.Label1,     form.edtProgram,
                                                 form.edtCmdLine, form.btnCreatePgm};
    for (const QWidget* widget : texts) {
        if (!face.isEmpty()) {
            EXPECT_EQ(QFontInfo(widget->font()).family(), face)
                << widget->objectName().toStdString() << ": the run's fonts took effect";
        }
    }

    // Designed right edges: lblProgram 29+39, lblCmdLine 29+70, Label1 29+429.
    const std::array<std::pair<const QLabel*, int>, 3> labels = {
        {{form.lblProgram, 68}, {form.lblCmdLine, 99}, {form.Label1, 458}}};
    const std::array<const QWidget*, 3> controls = {form.edtProgram, form.edtCmdLine,
                                                    form.btnCreatePgm};
    int widening = 0;
    int fieldLabelGrowth = 0;
    for (const auto& [label, designedRight] : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
        EXPECT_GE(label->width(), metrics.boundingRect(label->text()).right() + 1);
        EXPECT_GE(label->height(), metrics.height());
        EXPECT_TRUE(form.rect().contains(label->geometry()));
        for (const QWidget* control : controls) {
            EXPECT_FALSE(label->geometry().intersects(control->geometry()))
                << "runs into " << control->objectName().toStdString();
        }
        const int growth = std::max(label->geometry().right() + 1 - designedRight, 0);
        widening = std::max(widening, growth);
        if (label != form.Label1) {
            fieldLabelGrowth = std::max(fieldLabelGrowth, growth);
        }
    }
    // Each field label keeps its designed distance to its field.
    EXPECT_EQ(form.edtProgram->x(), 108 + fieldLabelGrowth);
    EXPECT_EQ(form.edtCmdLine->x(), 108 + fieldLabelGrowth);
    EXPECT_EQ(form.btnCreatePgm->x(), 294 + fieldLabelGrowth);
    for (const QWidget* control : controls) {
        EXPECT_TRUE(form.rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }

    QRect outer;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            outer = outerFrame(form);
            return outer.size() == QSize(498 + widening, 216);
        },
        kWindowSystemWaitMs))
        << "outer size " << outer.width() << "x" << outer.height() << ", widened by " << widening;

    // The heading is drawn whole: its ink reaches as far as its text does.
    const QImage picture = form.grab().toImage();
    const qreal ratio = form.devicePixelRatioF();
    const QRect heading = form.Label1->geometry();
    const QColor background = picture.pixelColor(QPoint(1, 1));
    int inkRight = -1;
    for (int y = static_cast<int>(heading.top() * ratio); y < (heading.bottom() + 1) * ratio; ++y) {
        for (int x = picture.width() - 1; x > inkRight; --x) {
            if (picture.pixelColor(x, y) != background) {
                inkRight = x;
                break;
            }
        }
    }
    const QFontMetrics headingMetrics(form.Label1->font());
    const int textRight = heading.left() + headingMetrics.horizontalAdvance(form.Label1->text());
    EXPECT_GE(inkRight / ratio, textRight - 4) << "the heading's last letters are drawn";
    EXPECT_LT(inkRight / ratio, form.width() - 1) << "and stop short of the window's edge";
}

TEST(WindowDesign, UsesTheDesignedFontsAtTheirPixelSizes) {
    const TForm1 form;
    const std::array<std::pair<const QWidget*, int>, 6> pixelSizes = {{
        {&form, 11},
        {form.edtProgram, 11},
        {form.edtCmdLine, 11},
        {form.lblProgram, 11},
        {form.btnCreatePgm, 11},
        {form.Label1, 21},
    }};
    for (const auto& [widget, pixels] : pixelSizes) {
        const QFont font = widget->font();
        EXPECT_EQ(font.family(), "MS Sans Serif") << widget->objectName().toStdString();
        EXPECT_EQ(font.pixelSize(), pixels) << widget->objectName().toStdString();
        EXPECT_EQ(QFontInfo(font).pixelSize(), pixels) << "the face the system put in its place";
        EXPECT_EQ(font.weight(), QFont::Normal);
        EXPECT_FALSE(font.italic());
    }
}

TEST(WindowDesign, PaintsItsBackgroundInTheButtonFaceColour) {
    // Distinct colours, so a window painted in its usual colour would show.
    const QPalette systemPalette = QApplication::palette();
    QPalette distinct = systemPalette;
    distinct.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
    distinct.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    distinct.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    QApplication::setPalette(distinct);
    {
        TForm1 form;
        const QImage picture = form.grab().toImage();
        EXPECT_EQ(picture.pixelColor(3, 3), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(form.lblProgram->foregroundRole(), QPalette::WindowText);
        EXPECT_EQ(form.lblProgram->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    }
    QApplication::setPalette(systemPalette);
}

// What docks go by to show the window as "XOL Run Create" and group the tool's windows:
// the desktop entry's file name, its name and StartupWMClass, and the window class.
TEST_F(ShownWindow, DocksFindItsDesktopEntry) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), "xolrc");
    QFile entry(QStringLiteral(XOLRC_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=XOL Run Create")));
    EXPECT_TRUE(lines.contains(QStringLiteral("StartupWMClass=xolrc")));
    EXPECT_TRUE(
        QString::fromLatin1(XOLRC_DESKTOP_ENTRY).endsWith(QStringLiteral("/xolrc.desktop")));

    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;  // WM_CLASS is X11's
    }
    // The instance is the entry's, though this program's file is not named xolrc.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(form.winId()), QStringLiteral("WM_CLASS")});
    ASSERT_TRUE(xprop.waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed(),
              QStringLiteral("WM_CLASS(STRING) = \"xolrc\", \"XOL Run Create\""));
}

TEST(WindowDesign, CarriesThe32By32IconIn256Colours) {
    const QImage picture(QStringLiteral(":/xolrc/xolrc.png"));
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_LE(picture.colorCount(), 256);

    const TForm1 form;
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));
    EXPECT_EQ(form.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              picture.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(ShownWindow, StartsInTheProgramFieldAndTabsThroughFieldsAndButton) {
    EXPECT_EQ(focused(), form.edtProgram);
    const std::array<QWidget*, 4> forward = {form.edtCmdLine, form.btnCreatePgm, form.edtProgram,
                                             form.edtCmdLine};
    for (QWidget* next : forward) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
    }
    const std::array<QWidget*, 3> backward = {form.edtProgram, form.btnCreatePgm, form.edtCmdLine};
    for (QWidget* next : backward) {
        press(Qt::Key_Backtab);
        EXPECT_EQ(focused(), next);
    }
}

TEST_F(ShownWindow, ButtonIsNeitherDefaultNorCancel) {
    EXPECT_FALSE(form.btnCreatePgm->isDefault());
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), form.btnCreatePgm);
    press(Qt::Key_Tab);  // and away again: it must not stay the default
    EXPECT_FALSE(form.btnCreatePgm->isDefault());
}

}  // namespace
}  // namespace xolrc::test
