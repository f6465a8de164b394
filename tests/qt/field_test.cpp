// The two fields: their length limits and the input rule hold for every way text comes in
// (typing, input methods, pasting by key and menu, dropping, the accessibility interface), a
// refused character is named in a tip beside the field that is never in the way while the
// limits stay silent, Undo undoes one accepted edit, decomposed accents go in composed, and
// entering a field from the keyboard selects its text while a click only places the caret.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "fXOLRC.h"
#include "named_rows.h"
#include "qt_test_support.h"
#include "refusal_tip.h"

namespace xolrc::test {
namespace {

using xolrc::test::PrintTo;

// The refusal tip's own window, when one is shown.
QLabel* visibleTip() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("refusalTip") && window->isVisible()) {
            return qobject_cast<QLabel*>(window);
        }
    }
    return nullptr;
}

QRect onScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

class FieldTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(showActive(form)); }

    QLineEdit* field(const char* name) const {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    }

    // The hint shown for the field: its text, or empty when no tip is up. A shown one stands
    // by its field, starting at its left end, and covers no field and not the button.
    std::string hintAt(const QLineEdit& edit) const {
        QLabel* tip = visibleTip();
        if (tip == nullptr) {
            return {};
        }
        const QRect tipOnScreen = onScreen(*tip);
        EXPECT_EQ(tipOnScreen.left(), onScreen(edit).left());
        EXPECT_LE(std::min(std::abs(tipOnScreen.top() - onScreen(edit).bottom()),
                           std::abs(tipOnScreen.bottom() - onScreen(edit).top())),
                  onScreen(*form.btnCreatePgm).bottom() - onScreen(edit).top())
            << "not by its field";
        for (const QWidget* control :
             {static_cast<QWidget*>(form.edtProgram), static_cast<QWidget*>(form.edtCmdLine),
              static_cast<QWidget*>(form.btnCreatePgm)}) {
            EXPECT_FALSE(tipOnScreen.intersects(onScreen(*control)))
                << "covers " << control->objectName().toStdString();
        }
        return tip->text().toStdString();
    }

    static void hideTip() {
        if (QLabel* tip = visibleTip()) {
            tip->hide();
        }
    }

    TForm1 form;
};

struct FieldLimit {
    const char* name;  // the field's object name
    int limit;
};

class FieldLimitTest : public FieldTest, public testing::WithParamInterface<FieldLimit> {};

TEST_P(FieldLimitTest, RefusesTheCharacterPastTheLimitTypedOrPasted) {
    QLineEdit* edit = field(GetParam().name);
    ASSERT_NE(edit, nullptr);
    const int limit = GetParam().limit;
    edit->setFocus();

    // A paste longer than the room left keeps only what fits.
    pasteInto(*edit, QString(limit + 5, QLatin1Char('p')));
    EXPECT_EQ(edit->text(), QString(limit, QLatin1Char('p')));

    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString(limit, QLatin1Char('t')));
    const QString full(limit, QLatin1Char('t'));
    ASSERT_EQ(edit->text(), full);

    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), full) << "typed past the limit";
    EXPECT_EQ(hintAt(*edit), "") << "the limit is silent";
    pasteInto(*edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), full) << "pasted past the limit";
    EXPECT_EQ(hintAt(*edit), "") << "the limit is silent";
}

INSTANTIATE_TEST_SUITE_P(BothFields, FieldLimitTest,
                         testing::Values(FieldLimit{"edtProgram", 40},
                                         FieldLimit{"edtCmdLine", 80}),
                         RowName{});

enum class Entry { typed, pasted };

struct CodePageCase {
    const char* name;
    Entry entry;
    QString input;
    const char* hint;  // nullptr: taken, and no hint
    QString taken{};   // what goes in, when not the input itself (taken) or nothing (refused)
};

class CodePageTest : public FieldTest, public testing::WithParamInterface<CodePageCase> {};

// What the field shows is what the run program gets: a character code page 1252
// cannot hold, or a control character it would show as a space, is refused and
// named at the field, and a paste holding one is refused whole.
TEST_P(CodePageTest, TakesOnlyWhatCodePage1252HoldsAndSaysWhy) {
    const CodePageCase& row = GetParam();
    for (const char* name : {"edtProgram", "edtCmdLine"}) {
        QLineEdit* edit = field(name);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ab"));
        ASSERT_EQ(edit->text(), "ab");
        if (row.entry == Entry::typed) {
            typeText(*edit, row.input);
        } else {
            pasteInto(*edit, row.input);
        }
        const bool taken = row.hint == nullptr;
        const QString added = !row.taken.isNull() ? row.taken : taken ? row.input : QString();
        EXPECT_EQ(edit->text(), "ab" + added) << name;
        EXPECT_EQ(hintAt(*edit), taken ? "" : row.hint) << name;
        edit->clear();
        hideTip();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CodePageTest,
    testing::Values(
        CodePageCase{"TypedLatin1AndEuro", Entry::typed, QStringLiteral(u"\u00e9\u20ac\u0178"),
                     nullptr},
        CodePageCase{"PastedLatin1AndEuro", Entry::pasted, QStringLiteral(u"C:\\Caf\u00e9 \"x\""),
                     nullptr},
        CodePageCase{"TypedGreek", Entry::typed, QStringLiteral(u"\u03a9"),
                     "A run program cannot hold the character \"\u03a9\" (U+03A9)."},
        CodePageCase{"PastedMixOfGoodAndGreek", Entry::pasted, QStringLiteral(u"cd\u03a9ef"),
                     "Nothing was pasted: a run program cannot hold the character "
                     "\"\u03a9\" (U+03A9)."},
        CodePageCase{"PastedOutsideTheBasicPlane", Entry::pasted, QStringLiteral(u"cd\U0001F600"),
                     "Nothing was pasted: a run program cannot hold the character "
                     "\"\U0001F600\" (U+1F600)."},
        CodePageCase{"TypedOutsideTheBasicPlane", Entry::typed, QStringLiteral(u"\U0001F600"),
                     "A run program cannot hold the character \"\U0001F600\" (U+1F600)."},
        // A paste is taken up to its first line break, as on Windows.
        CodePageCase{"PastedLineBreak", Entry::pasted, QStringLiteral("cd\nef"), nullptr,
                     QStringLiteral("cd")},
        CodePageCase{"PastedWithItsLineEnd", Entry::pasted, QStringLiteral("notepad.exe\r\n"),
                     nullptr, QStringLiteral("notepad.exe")},
        // A paste whose first line is empty puts nothing in, and says why.
        CodePageCase{"PastedBeginningWithALineBreak", Entry::pasted,
                     QStringLiteral("\nnotepad.exe"),
                     "Nothing was pasted: the text begins with a line break."},
        CodePageCase{"PastedBeginningWithALineEnd", Entry::pasted,
                     QStringLiteral("\r\nnotepad.exe"),
                     "Nothing was pasted: the text begins with a line break."},
        // A bidirectional control is named by its code alone: between quotes it would turn
        // the rest of the tip around.
        CodePageCase{"PastedRightToLeftOverride", Entry::pasted, QStringLiteral(u"cd\u202Eef"),
                     "Nothing was pasted: a run program cannot hold the character U+202E."},
        CodePageCase{"TypedRightToLeftEmbedding", Entry::typed, QStringLiteral(u"\u202B"),
                     "A run program cannot hold the character U+202B."},
        // Decomposed accents go in as the composed letter; what cannot be composed into
        // one the code page holds is named whole.
        CodePageCase{"TypedDecomposedAccent", Entry::typed, QStringLiteral(u"e\u0301"), nullptr,
                     QStringLiteral(u"\u00e9")},
        CodePageCase{"PastedDecomposedAccent", Entry::pasted, QStringLiteral(u"Cafe\u0301"),
                     nullptr, QStringLiteral(u"Caf\u00e9")},
        CodePageCase{"TypedMarkWithoutComposedLetter", Entry::typed, QStringLiteral(u"q\u0301"),
                     "A run program cannot hold the character \"q\u0301\" (U+0071 U+0301).",
                     QStringLiteral("q")},
        CodePageCase{"PastedTab", Entry::pasted, QStringLiteral("cd\tef"),
                     "Nothing was pasted: a run program cannot hold the character "
                     "U+0009."},
        CodePageCase{"PastedUndefinedByte81", Entry::pasted, QStringLiteral(u"cd\u0081"),
                     "Nothing was pasted: a run program cannot hold the character "
                     "U+0081."},
        // Past the limit the paste would be cut before the refused character; it is
        // refused all the same.
        CodePageCase{"PastedRefusedPastTheLimit", Entry::pasted,
                     QString(90, QLatin1Char('x')) + QStringLiteral(u"\u03a9"),
                     "Nothing was pasted: a run program cannot hold the character "
                     "\"\u03a9\" (U+03A9)."}),
    RowName{});

TEST_F(FieldTest, ContextMenuPasteIsCheckedLikeCtrlV) {
    QLineEdit* edit = field("edtCmdLine");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral(u"cd\u03a9"));
    bool pasteFound = false;
    // The menu runs its own loop; its paste (English here) is chosen from inside it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text().contains(QStringLiteral("Paste"))) {
                pasteFound = true;
                action->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &request);
    ASSERT_TRUE(pasteFound);
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_TRUE(QTest::qWaitFor([] { return visibleTip() != nullptr; }, kWindowSystemWaitMs));
    EXPECT_EQ(hintAt(*edit),
              "Nothing was pasted: a run program cannot hold the character \"\u03a9\" "
              "(U+03A9).");
}

// Type "abcde", go left twice, a refused character, "x", then Undo: only the "x" goes.
TEST_F(FieldTest, UndoAfterARefusalUndoesTheLastAcceptedEditOnly) {
    QLineEdit* edit = field("edtProgram");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abcde"));
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);
    typeText(*edit, QStringLiteral(u"\u03a9"));
    QTest::keyClicks(edit, QStringLiteral("x"));
    ASSERT_EQ(edit->text(), "abcxde");
    // The platform's keys: Redo is Ctrl+Y on some, Ctrl+Shift+Z on others.
    const auto press = [&](QKeySequence::StandardKey action) {
        const QKeyCombination keys = QKeySequence::keyBindings(action).first()[0];
        QTest::keyClick(edit, keys.key(), keys.keyboardModifiers());
    };
    press(QKeySequence::Undo);
    EXPECT_EQ(edit->text(), "abcde");
    press(QKeySequence::Undo);
    EXPECT_EQ(edit->text(), "");
    press(QKeySequence::Redo);
    EXPECT_EQ(edit->text(), "abcde");
}

// What an input method commits meets the same rule as a key, a decomposed accent included.
TEST_F(FieldTest, InputMethodCommitsMeetTheRule) {
    QLineEdit* edit = field("edtCmdLine");
    edit->setFocus();
    const auto commit = [&](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    };
    commit(QStringLiteral("e"));
    commit(QStringLiteral(u"\u0301"));
    EXPECT_EQ(edit->text(), QStringLiteral(u"\u00e9"));
    commit(QStringLiteral(u"\u03a9"));
    EXPECT_EQ(edit->text(), QStringLiteral(u"\u00e9"));
    EXPECT_EQ(hintAt(*edit), "A run program cannot hold the character \"\u03a9\" (U+03A9).");
}

// A drop is a paste: refused whole, or taken composed up to its first line break.
TEST_F(FieldTest, DropsMeetTheRule) {
    QLineEdit* edit = field("edtProgram");
    edit->setFocus();
    const auto drop = [&](const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at(edit->width() - 2, edit->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &dropped);
    };
    drop(QStringLiteral(u"ab\u03a9"));
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(hintAt(*edit),
              "Nothing was pasted: a run program cannot hold the character \"\u03a9\" (U+03A9).");
    drop(QStringLiteral(u"Cafe\u0301\nsecond line"));
    EXPECT_EQ(edit->text(), QStringLiteral(u"Caf\u00e9"));
}

// As on-screen keyboards and dictation put text in: the same rule, and an edit Undo undoes.
TEST_F(FieldTest, TheAccessibilityInterfaceMeetsTheRule) {
    QLineEdit* edit = field("edtCmdLine");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(accessible, nullptr);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    ASSERT_NE(accessible->textInterface(), nullptr);

    editable->insertText(0, QStringLiteral("abc"));
    ASSERT_EQ(edit->text(), "abc");
    editable->insertText(1, QStringLiteral(u"\u03a9"));
    editable->insertText(1, QStringLiteral("\t"));
    editable->replaceText(0, 3, QStringLiteral(u"\u03a9mega\u20ac"));
    accessible->setText(QAccessible::Value, QStringLiteral(u"\u03a9"));
    EXPECT_EQ(edit->text(), "abc");
    EXPECT_EQ(hintAt(*edit),
              "Nothing was pasted: a run program cannot hold the character \"\u03a9\" (U+03A9).");

    editable->replaceText(1, 2, QStringLiteral(u"e\u0301"));
    EXPECT_EQ(edit->text(), QStringLiteral(u"a\u00e9c"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral(u"a\u00e9c"));
    EXPECT_EQ(accessible->textInterface()->text(0, 2), QStringLiteral(u"a\u00e9"));
    // Undo brings back what was there, never text the rule refused.
    edit->undo();
    EXPECT_EQ(edit->text(), "abc");
    edit->undo();
    EXPECT_EQ(edit->text(), "");
}

TEST_F(FieldTest, TipGoesAtTheNextAcceptedKeyAtAClickAndAfterAWhile) {
    QLineEdit* edit = field("edtProgram");
    edit->setFocus();
    typeText(*edit, QStringLiteral(u"\u03a9"));
    ASSERT_NE(visibleTip(), nullptr);
    QTest::keyClicks(edit, QStringLiteral("a"));
    EXPECT_EQ(visibleTip(), nullptr) << "stays after an accepted key";

    typeText(*edit, QStringLiteral(u"\u03a9"));
    ASSERT_NE(visibleTip(), nullptr);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(visibleTip(), nullptr) << "stays after a click";

    typeText(*edit, QStringLiteral(u"\u03a9"));
    QLabel* tip = visibleTip();
    ASSERT_NE(tip, nullptr);
    // Its time out, run at once instead of waited out.
    auto* timer = tip->findChild<QTimer*>(QStringLiteral("refusalTipHideTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), RefusalTip::kShownMs);
    timer->start(0);
    EXPECT_TRUE(QTest::qWaitFor([] { return visibleTip() == nullptr; }, kWindowSystemWaitMs))
        << "never goes by itself";
}

// The tip of either field leaves the button free: the first click on it clicks it.
TEST_F(FieldTest, AClickOnTheButtonClicksItWhileATipIsUp) {
    for (const char* name : {"edtProgram", "edtCmdLine"}) {
        QLineEdit* edit = field(name);
        edit->setFocus();
        typeText(*edit, QStringLiteral(u"\u0135"));
        QLabel* tip = visibleTip();
        ASSERT_NE(tip, nullptr) << name;
        EXPECT_FALSE(onScreen(*tip).intersects(onScreen(*form.btnCreatePgm))) << name;
        EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowTransparentForInput)) << name;
        QSignalSpy clicked(form.btnCreatePgm, &QPushButton::pressed);
        QTest::mousePress(form.btnCreatePgm, Qt::LeftButton);
        EXPECT_EQ(clicked.count(), 1) << name;
        EXPECT_EQ(visibleTip(), nullptr) << name;
        // Released elsewhere, so that no save dialog opens.
        QTest::mouseRelease(form.btnCreatePgm, Qt::LeftButton, {}, QPoint(-50, -50));
    }
}

struct FocusEntry {
    const char* name;
    Qt::Key key;
    const char* from;
    const char* to;
};

class KeyboardEntryTest : public FieldTest, public testing::WithParamInterface<FocusEntry> {};

TEST_P(KeyboardEntryTest, SelectsTheWholeText) {
    QTest::keyClicks(field("edtProgram"), QStringLiteral("NOTEPAD.EXE"));
    field("edtCmdLine")->setFocus();
    QTest::keyClicks(field("edtCmdLine"), QStringLiteral("/c dir"));
    field(GetParam().from)->setFocus();
    // A partial selection left in the field, which keyboard entry must not keep.
    QLineEdit* target = field(GetParam().to);
    target->setSelection(1, 2);

    QTest::keyClick(QApplication::focusWidget(), GetParam().key);
    ASSERT_EQ(QApplication::focusWidget(), target);
    EXPECT_EQ(target->selectedText(), target->text());
}

INSTANTIATE_TEST_SUITE_P(TabAndBacktab, KeyboardEntryTest,
                         testing::Values(FocusEntry{"Tab", Qt::Key_Tab, "edtProgram", "edtCmdLine"},
                                         FocusEntry{"Backtab", Qt::Key_Backtab, "edtCmdLine",
                                                    "edtProgram"}),
                         RowName{});

TEST_F(FieldTest, ClickOnlyPlacesTheCaret) {
    QLineEdit* program = field("edtProgram");
    QLineEdit* cmdLine = field("edtCmdLine");
    QTest::keyClicks(program, QStringLiteral("NOTEPAD.EXE"));
    QTest::keyClick(program, Qt::Key_Tab);
    QTest::keyClicks(cmdLine, QStringLiteral("/c dir"));

    // Clicked at the left edge: focus moves, nothing is selected, caret at the start.
    QTest::mouseClick(program, Qt::LeftButton, {}, QPoint(3, program->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), program);
    EXPECT_FALSE(program->hasSelectedText());
    EXPECT_EQ(program->cursorPosition(), 0);

    QTest::mouseClick(cmdLine, Qt::LeftButton, {}, QPoint(cmdLine->width() - 3, 10));
    ASSERT_EQ(QApplication::focusWidget(), cmdLine);
    EXPECT_FALSE(cmdLine->hasSelectedText());
    EXPECT_EQ(cmdLine->cursorPosition(), cmdLine->text().size());
}

}  // namespace
}  // namespace xolrc::test
