// The two fields: their length limits and code page hold for typing and pasting,
// and entering one from the keyboard selects its text while a click only places the
// caret.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "fXOLRC.h"
#include "named_rows.h"
#include "qt_test_support.h"

namespace xolrc::test {
namespace {

using xolrc::test::PrintTo;

class FieldTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(showActive(form)); }

    QLineEdit* field(const char* name) const {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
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
    pasteInto(*edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), full) << "pasted past the limit";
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
    bool accepted;
};

class CodePageTest : public FieldTest, public testing::WithParamInterface<CodePageCase> {};

// What the field shows is what the run program gets: a character code page 1252
// cannot hold, or a control character it would show as a space, is refused, and a
// paste holding one is refused whole.
TEST_P(CodePageTest, TakesOnlyWhatCodePage1252Holds) {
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
        EXPECT_EQ(edit->text(), row.accepted ? "ab" + row.input : QStringLiteral("ab")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, CodePageTest,
    testing::Values(CodePageCase{"TypedLatin1AndEuro", Entry::typed,
                                 QStringLiteral(u"\u00e9\u20ac\u0178"), true},
                    CodePageCase{"PastedLatin1AndEuro", Entry::pasted,
                                 QStringLiteral(u"C:\\Caf\u00e9 \u201cx\u201d"), true},
                    CodePageCase{"TypedGreek", Entry::typed, QStringLiteral(u"\u03a9"), false},
                    CodePageCase{"PastedMixOfGoodAndGreek", Entry::pasted,
                                 QStringLiteral(u"cd\u03a9ef"), false},
                    CodePageCase{"PastedOutsideTheBasicPlane", Entry::pasted,
                                 QStringLiteral(u"cd\U0001F600"), false},
                    CodePageCase{"TypedOutsideTheBasicPlane", Entry::typed,
                                 QStringLiteral(u"\U0001F600"), false},
                    CodePageCase{"PastedLineBreak", Entry::pasted, QStringLiteral("cd\nef"), false},
                    CodePageCase{"PastedTab", Entry::pasted, QStringLiteral("cd\tef"), false},
                    CodePageCase{"PastedUndefinedByte81", Entry::pasted,
                                 QStringLiteral(u"cd\u0081"), false}),
    RowName{});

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
