// The two message boxes: the plain one (no icon, title caption, message font,
// wrapped at half the screen, one OK that Enter, Esc, a click and the close box all
// end, centred) and the error box (standard box, error icon, one OK).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "error_box.h"
#include "fXOLRC.h"
#include "modal_script.h"
#include "named_rows.h"
#include "plain_message_box.h"
#include "qt_test_support.h"
#include "run_generator.h"

namespace xolrc::test {
namespace {

using xolrc::test::PrintTo;

struct Dismissal {
    const char* name;
    std::function<void(PlainMessageBox&)> act;
};

class PlainMessageDismissalTest : public testing::TestWithParam<Dismissal> {};

TEST_P(PlainMessageDismissalTest, EndsTheBox) {
    ModalScript script;
    script.expect("xolrc::PlainMessageBox",
                  [](QWidget& modal) { GetParam().act(static_cast<PlainMessageBox&>(modal)); });
    showPlainMessage(nullptr, QString::fromLatin1(kProgramNotFoundMessage));  // returns once ended
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlainMessageDismissalTest,
    testing::Values(
        Dismissal{"Enter", [](PlainMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        Dismissal{"Esc", [](PlainMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        Dismissal{"ClickOk",
                  [](PlainMessageBox& box) {
                      QTest::mouseClick(const_cast<QPushButton*>(&box.okButton()), Qt::LeftButton);
                  }},
        Dismissal{"CloseBox", [](PlainMessageBox& box) { box.close(); }}),
    RowName{});

TEST(PlainMessageBox, HasTitleTextAndOneOkButNoIcon) {
    const QString text = QString::fromLatin1(kCmdLineNotFoundMessage);
    PlainMessageBox box(text, nullptr);
    EXPECT_EQ(box.windowTitle(), "XOL Run Create");
    EXPECT_EQ(box.textLabel().text(), text);  // both spaces after "corrupted." kept
    EXPECT_EQ(box.textLabel().textFormat(), Qt::PlainText);
    EXPECT_EQ(box.textLabel().font(), QApplication::font("QMessageBox"));

    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1) << "no icon beside the text";
    EXPECT_TRUE(labels.front()->pixmap().isNull());

    const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), "OK");
    EXPECT_TRUE(buttons.front()->isDefault());
}

TEST(PlainMessageBox, WrapsAtHalfTheScreenAndOpensCentred) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QFontMetrics metrics(QApplication::font("QMessageBox"));

    // A short text keeps its own width on one line.
    const QString shortText = QString::fromLatin1(kProgramNotFoundMessage);
    const PlainMessageBox shortBox(shortText, nullptr);
    EXPECT_EQ(shortBox.textLabel().height(), metrics.height());
    EXPECT_GE(shortBox.textLabel().width(), metrics.horizontalAdvance(shortText));

    QString longText;
    while (metrics.horizontalAdvance(longText) < screen.width() * 2) {
        longText += QStringLiteral("placeholder ");
    }
    // Over a window away from the middle, where Qt alone would centre it.
    TForm1 window;
    ASSERT_TRUE(showActive(window));
    PlainMessageBox longBox(longText.trimmed(), &window);
    EXPECT_LE(longBox.textLabel().width(), screen.width() / 2);
    EXPECT_GE(longBox.textLabel().height(), 4 * metrics.height());

    ModalScript script;
    script.expect("xolrc::PlainMessageBox", [&](QWidget& modal) {
        // By its outer frame, which a window manager adds a moment after it is shown.
        const auto centred = [&](const QRect& outer) {
            return QPoint(screen.left() + (screen.width() - outer.width()) / 2,
                          screen.top() + (screen.height() - outer.height()) / 2);
        };
        QRect outer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                outer = outerFrame(modal);
                return outer.topLeft() == centred(outer);
            },
            kWindowSystemWaitMs))
            << "outer frame at " << outer.x() << "," << outer.y() << " size " << outer.width()
            << "x" << outer.height();
        dismiss(modal);
    });
    longBox.exec();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

// Both sides of the wrap width: words just narrower than half the screen stay on one line,
// a letter more and they take two.
TEST(PlainMessageBox, WrapsJustOverHalfTheScreenAndNotJustUnder) {
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const QFontMetricsF metrics(QApplication::font("QMessageBox"));
    QString words;
    while (metrics.horizontalAdvance(words) < 2 * halfScreen) {
        words += QStringLiteral("placeholder ");
    }
    // A pixel of room either side, for the rounding between the measure and the layout.
    QString under;
    for (qsizetype length = 1;
         length <= words.size() && metrics.horizontalAdvance(words.left(length)) <= halfScreen - 1;
         ++length) {
        if (words.at(length - 1) != QLatin1Char(' ')) {
            under = words.left(length);
        }
    }
    QString over = under;
    while (metrics.horizontalAdvance(over) < halfScreen + 1 || over.endsWith(QLatin1Char(' '))) {
        over = words.left(over.size() + 1);
    }

    for (const auto& [text, lines] : {std::pair(under, 1), std::pair(over, 2)}) {
        const PlainMessageBox box(text, nullptr);
        EXPECT_LE(box.textLabel().width(), halfScreen)
            << metrics.horizontalAdvance(text) << " wide";
        EXPECT_EQ(qRound(box.textLabel().height() / metrics.height()), lines)
            << metrics.horizontalAdvance(text) << " wide, wrapped at " << halfScreen;
    }
}

// A person sees the whole text: the label holds every line its text takes when wrapped
// anywhere within the label's width, and stands inside the box's client area.
void expectWholeTextVisible(const QLabel& label, const QWidget& box, int wrapWidth) {
    const QFontMetrics metrics(label.font());
    EXPECT_LE(label.width(), wrapWidth);
    const QRect needed = metrics.boundingRect(QRect(0, 0, label.contentsRect().width(), 0),
                                              Qt::AlignLeft | Qt::TextWrapAnywhere, label.text());
    EXPECT_GE(label.contentsRect().height(), needed.height());
    EXPECT_GE(label.contentsRect().height(), 3 * metrics.height()) << "several lines";
    const QRect inBox(label.mapTo(&box, QPoint(0, 0)), label.size());
    EXPECT_TRUE(box.rect().contains(inBox));
    // And it is painted: the last line has ink.
    const QImage picture = const_cast<QLabel&>(label).grab().toImage();
    const int lastLineMiddle = static_cast<int>(
        (label.contentsRect().bottom() - metrics.height() / 2) * label.devicePixelRatioF());
    const QColor background = picture.pixelColor(0, 0);
    bool ink = false;
    for (int x = 0; x < picture.width() && !ink; ++x) {
        ink = picture.pixelColor(x, lastLineMiddle) != background;
    }
    EXPECT_TRUE(ink) << "the last line is drawn";
}

// The caption in the title bar's bold font, with room for an icon and three buttons.
int captionRoom() {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("XOL Run Create")) + 100;
}

const QString kLongPathMessage = QStringLiteral("Cannot create file /tmp/") +
                                 QString(300, QLatin1Char('W')) + QStringLiteral(".RUN.");

TEST(PlainMessageBox, WrapsAPathInsideItsNameSoAllOfItShows) {
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    PlainMessageBox box(kLongPathMessage, nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, kWindowSystemWaitMs));
    EXPECT_EQ(box.textLabel().text(), kLongPathMessage) << "the text itself is not changed";
    expectWholeTextVisible(box.textLabel(), box, halfScreen);
}

TEST(PlainMessageBox, StaysWideEnoughForItsCaption) {
    PlainMessageBox box(QStringLiteral("x"), nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, kWindowSystemWaitMs));
    EXPECT_GE(box.width(), captionRoom());
}

TEST(ErrorBox, WrapsAPathInsideItsNameAndStaysWideEnoughForItsCaption) {
    const int wrapWidth = std::min(QGuiApplication::primaryScreen()->geometry().width() / 2, 500);
    ModalScript script;
    script
        .expect("QMessageBox",
                [&](QWidget& modal) {
                    const auto* label = modal.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(static_cast<QMessageBox&>(modal).text(), kLongPathMessage);
                    expectWholeTextVisible(*label, modal, wrapWidth);
                    dismiss(modal);
                })
        .expect("QMessageBox", [&](QWidget& modal) {
            EXPECT_GE(modal.width(), captionRoom());
            dismiss(modal);
        });
    showErrorBox(nullptr, kLongPathMessage);
    showErrorBox(nullptr, QStringLiteral("x."));
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

TEST(ErrorBox, IsTheStandardBoxWithTheErrorIconAndOneOk) {
    // Text that would turn into markup if the box read it as rich text.
    const QString text = QStringLiteral("Cannot create file /tmp/<b>x</b>.RUN.");
    ModalScript script;
    script.expect("QMessageBox", [&](QWidget& modal) {
        auto& box = static_cast<QMessageBox&>(modal);
        EXPECT_EQ(box.windowTitle(), "XOL Run Create");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.text(), text);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    showErrorBox(nullptr, text);
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

}  // namespace
}  // namespace xolrc::test
