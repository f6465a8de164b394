// A click on "Create VEQ Program", from the keyboard and the mouse, through the real
// save dialog to the written file, the plain message and the error box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "dialog_placement.h"
#include "fXOLRC.h"
#include "modal_script.h"
#include "named_rows.h"
#include "plain_message_box.h"
#include "qt_test_support.h"
#include "run_generator.h"
#include "run_template.h"
#include "run_template_layout.h"

namespace xolrc::test {
namespace {

using xolrc::test::PrintTo;

class ClickTest : public testing::Test {
protected:
    void SetUp() override { openWindow(runTemplate()); }

    void openWindow(std::span<const std::uint8_t> templateBytes) {
        form = std::make_unique<TForm1>(templateBytes);
        ASSERT_TRUE(showActive(*form));
    }

    void clickButton() { QTest::mouseClick(form->btnCreatePgm, Qt::LeftButton); }

    // Files in the test's folder, so a stray write would show.
    QStringList filesInFolder() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // What the core writes for these texts (code page 1252 bytes).
    static std::vector<std::uint8_t> coreOutput(const std::string& program,
                                                const std::string& cmdLine) {
        const QtTempDir scratch;
        const QString path = scratch.filePath(QStringLiteral("expected.RUN"));
        createRunProgram(path.toStdString(), program, cmdLine, runTemplate(),
                         [](const std::string&) {});
        return readFile(path);
    }

    QtTempDir folder;
    std::unique_ptr<TForm1> form;
};

struct ButtonKey {
    const char* name;
    Qt::Key key;
};

class ButtonKeyTest : public ClickTest, public testing::WithParamInterface<ButtonKey> {};

TEST_P(ButtonKeyTest, PressesTheFocusedButton) {
    QTest::keyClick(form->edtProgram, Qt::Key_Tab);
    QTest::keyClick(form->edtCmdLine, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->btnCreatePgm);

    ModalScript script;
    script.expect("QFileDialog", dismiss);
    QTest::keyClick(form->btnCreatePgm, GetParam().key);
    EXPECT_TRUE(script.allWorked()) << "the save dialog did not open";
    EXPECT_EQ(script.failures(), "");
}

INSTANTIATE_TEST_SUITE_P(EnterAndSpace, ButtonKeyTest,
                         testing::Values(ButtonKey{"Return", Qt::Key_Return},
                                         ButtonKey{"Enter", Qt::Key_Enter},
                                         ButtonKey{"Space", Qt::Key_Space}),
                         RowName{});

struct FieldKey {
    const char* name;
    const char* field;
    Qt::Key key;
};

class FieldKeyTest : public ClickTest, public testing::WithParamInterface<FieldKey> {};

TEST_P(FieldKeyTest, DoesNotPressTheButton) {
    auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(GetParam().field));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("NOTEPAD"));

    const ModalScript script;  // expects no modal window at all
    QTest::keyClick(edit, GetParam().key);
    // A pressed button would run its click inside keyClick; what the key queued runs here.
    QCoreApplication::processEvents();
    EXPECT_EQ(script.failures(), "");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(edit->text(), "NOTEPAD");
    EXPECT_TRUE(filesInFolder().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EnterAndEsc, FieldKeyTest,
                         testing::Values(FieldKey{"ReturnInProgram", "edtProgram", Qt::Key_Return},
                                         FieldKey{"EnterInProgram", "edtProgram", Qt::Key_Enter},
                                         FieldKey{"ReturnInCmdLine", "edtCmdLine", Qt::Key_Return},
                                         FieldKey{"EnterInCmdLine", "edtCmdLine", Qt::Key_Enter},
                                         FieldKey{"EscInCmdLine", "edtCmdLine", Qt::Key_Escape}),
                         RowName{});

TEST_F(ClickTest, SaveDialogWritesTheFileAndOffersItsPathAgain) {
    QTest::keyClicks(form->edtProgram, QStringLiteral("NOTEPAD.EXE"));
    // Typed decomposed, as text from decomposed sources comes: "e" and U+0301 are stored as
    // the one byte of "\u00e9", as xolrc-cli stores them.
    typeText(*form->edtCmdLine, QStringLiteral(u"C:\\Cafe\u0301 \u20ac5"));
    const std::string cmdLineBytes =
        "C:\\Caf\xE9 \x80"
        "5";  // the same in code page 1252
    const QString written = folder.filePath(QStringLiteral("prog.RUN"));

    ModalScript script;
    script
        .expect("QFileDialog",
                [&](QWidget& modal) {
                    auto& dialog = static_cast<QFileDialog&>(modal);
                    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
                    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
                    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
                    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("*.RUN")});
                    EXPECT_EQ(dialog.defaultSuffix(), "RUN");
                    EXPECT_TRUE(dialog.isSizeGripEnabled());
                    ASSERT_NE(fileNameEdit(dialog), nullptr);
                    EXPECT_EQ(fileNameEdit(dialog)->text(), "") << "nothing offered the first time";

                    // Moved, keeping its size, to the placement rule's point on the
                    // window's monitor, by its outer frame. A window manager puts the
                    // frame around it a moment after it is shown.
                    const QRect monitor = form->screen()->geometry();
                    const auto expectedFor = [&](const QRect& outer) {
                        const ScreenPoint point = saveDialogPosition(
                            {monitor.left(), monitor.top(), monitor.width(), monitor.height()},
                            outer.width(), outer.height());
                        return QPoint(point.left, point.top);
                    };
                    QRect outer;
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] {
                            outer = outerFrame(dialog);
                            return outer.topLeft() == expectedFor(outer);
                        },
                        kWindowSystemWaitMs))
                        << "outer frame at " << outer.x() << "," << outer.y() << " size "
                        << outer.width() << "x" << outer.height() << "; the rule gives "
                        << expectedFor(outer).x() << "," << expectedFor(outer).y();

                    typeNameAndConfirm(dialog, folder.path(), QStringLiteral("prog"));
                })
        .expect("QFileDialog", [&](QWidget& modal) {
            // The same full path again. Confirming it replaces the file without a
            // question: a question box would fail the script as unexpected.
            auto& dialog = static_cast<QFileDialog&>(modal);
            EXPECT_EQ(dialog.selectedFiles(), QStringList{written});
            EXPECT_EQ(fileNameEdit(dialog)->text(), "prog.RUN");
            QTest::keyClick(fileNameEdit(dialog), Qt::Key_Return);
        });

    clickButton();
    EXPECT_EQ(readFile(written), coreOutput("NOTEPAD.EXE", cmdLineBytes));

    form->edtProgram->selectAll();
    QTest::keyClicks(form->edtProgram, QStringLiteral("CALC.EXE"));
    clickButton();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
    EXPECT_EQ(readFile(written), coreOutput("CALC.EXE", cmdLineBytes));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("prog.RUN")});
}

struct TypedName {
    const char* name;  // as typed into the save dialog
    const char* written;
};

class TypedNameTest : public ClickTest, public testing::WithParamInterface<TypedName> {};

TEST_P(TypedNameTest, GetsTheDefaultExtensionOnlyWithoutOne) {
    ModalScript script;
    script.expect("QFileDialog", [&](QWidget& modal) {
        typeNameAndConfirm(static_cast<QFileDialog&>(modal), folder.path(),
                           QString::fromUtf8(GetParam().name));
    });
    clickButton();
    EXPECT_EQ(script.failures(), "");
    EXPECT_EQ(filesInFolder(), QStringList{QString::fromUtf8(GetParam().written)});
    EXPECT_EQ(readFile(folder.filePath(QString::fromUtf8(GetParam().written))), coreOutput("", ""));
}

INSTANTIATE_TEST_SUITE_P(Names, TypedNameTest,
                         testing::Values(TypedName{"prog", "prog.RUN"},
                                         TypedName{"prog.txt", "prog.txt"},
                                         TypedName{"prog.run", "prog.run"},
                                         TypedName{"Caf\xC3\xA9 run", "Caf\xC3\xA9 run.RUN"}));

TEST_F(ClickTest, CancelledDialogWritesNothingAndIsForgotten) {
    ModalScript script;
    script
        .expect("QFileDialog",
                [&](QWidget& modal) {
                    auto& dialog = static_cast<QFileDialog&>(modal);
                    dialog.setDirectory(folder.path());
                    QTest::keyClicks(fileNameEdit(dialog), QStringLiteral("prog"));
                    QTest::keyClick(fileNameEdit(dialog), Qt::Key_Escape);
                })
        .expect("QFileDialog", [&](QWidget& modal) {
            EXPECT_EQ(fileNameEdit(static_cast<QFileDialog&>(modal))->text(), "");
            dismiss(modal);
        });
    clickButton();
    clickButton();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(ClickTest, WriteIntoAMissingFolderShowsTheErrorBoxAndKeepsThePath) {
    const QString target = folder.filePath(QStringLiteral("missing/out.RUN"));
    ModalScript script;
    script
        .expect("QFileDialog",
                [&](QWidget& modal) {
                    typeNameAndConfirm(static_cast<QFileDialog&>(modal), folder.path(),
                                       QStringLiteral("missing/out"));
                })
        .expect("QMessageBox",
                [&](QWidget& modal) {
                    auto& box = static_cast<QMessageBox&>(modal);
                    EXPECT_EQ(box.windowTitle(), "XOL Run Create");
                    EXPECT_EQ(box.text(), "Cannot create file " + target + ".");
                    EXPECT_EQ(box.icon(), QMessageBox::Critical);
                    ASSERT_EQ(box.buttons().size(), 1);
                    ASSERT_NE(box.button(QMessageBox::Ok), nullptr);
                    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
                })
        .expect("QFileDialog", [&](QWidget& modal) {
            // The failed path is still the one offered next.
            EXPECT_EQ(static_cast<QFileDialog&>(modal).selectedFiles(), QStringList{target});
            dismiss(modal);
        });
    clickButton();
    EXPECT_TRUE(form->isVisible()) << "the window goes on after the error";
    clickButton();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// What is under the folder, every level, so a write anywhere in it would show.
QStringList everythingUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found << QDir(folder).relativeFilePath(it.next());
    }
    found.sort();
    return found;
}

// The folder of the path confirmed last, as it stands at the next click.
enum class FolderAtNextClick { stillMissing, createdMeanwhile, aFileMeanwhile };

struct MissingFolderRow {
    const char* name;
    FolderAtNextClick folder;
};

class MissingFolderTest : public ClickTest, public testing::WithParamInterface<MissingFolderRow> {};

// A full path typed in a dialog that shows another folder, into a folder that is not there:
// the next dialog offers that full path, wherever it opens, and confirming it writes that
// path or fails naming it.
TEST_P(MissingFolderTest, NextDialogOffersAndConfirmsTheFullPath) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("elsewhere")));
    const QString missing = folder.filePath(QStringLiteral("missing"));
    const QString target = missing + QStringLiteral("/out.RUN");
    const auto errorNaming = [](const QString& path) {
        return [path](QWidget& modal) {
            EXPECT_EQ(static_cast<QMessageBox&>(modal).text().toStdString(),
                      ("Cannot create file " + path + ".").toStdString());
            QTest::keyClick(&modal, Qt::Key_Return);
        };
    };

    {
        ModalScript script;
        script
            .expect("QFileDialog",
                    [&](QWidget& modal) {
                        typeNameAndConfirm(static_cast<QFileDialog&>(modal),
                                           folder.filePath(QStringLiteral("elsewhere")),
                                           missing + QStringLiteral("/out"));
                    })
            .expect("QMessageBox", errorNaming(target));
        clickButton();
        ASSERT_TRUE(script.allWorked());
        ASSERT_EQ(script.failures(), "");
    }

    switch (GetParam().folder) {
        case FolderAtNextClick::stillMissing:
            break;
        case FolderAtNextClick::createdMeanwhile:
            ASSERT_TRUE(QDir().mkdir(missing));
            break;
        case FolderAtNextClick::aFileMeanwhile: {
            QFile file(missing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write("x"), 1);
        } break;
    }
    const QStringList before = everythingUnder(folder.path());

    ModalScript next;
    next.expect("QFileDialog", [&](QWidget& modal) {
        auto& dialog = static_cast<QFileDialog&>(modal);
        EXPECT_EQ(dialog.selectedFiles().join(u'|').toStdString(), target.toStdString());
        QTest::keyClick(fileNameEdit(dialog), Qt::Key_Return);
    });
    if (GetParam().folder != FolderAtNextClick::createdMeanwhile) {
        next.expect("QMessageBox", errorNaming(target));
    }
    clickButton();
    EXPECT_TRUE(next.allWorked());
    EXPECT_EQ(next.failures(), "");

    QStringList expected = before;
    if (GetParam().folder == FolderAtNextClick::createdMeanwhile) {
        expected << QStringLiteral("missing/out.RUN");
        expected.sort();
        EXPECT_EQ(readFile(target), coreOutput("", ""));
    }
    EXPECT_EQ(everythingUnder(folder.path()).join(u' ').toStdString(),
              expected.join(u' ').toStdString())
        << "written nowhere else";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MissingFolderTest,
    testing::Values(MissingFolderRow{"StillMissing", FolderAtNextClick::stillMissing},
                    MissingFolderRow{"CreatedMeanwhile", FolderAtNextClick::createdMeanwhile},
                    MissingFolderRow{"AFileMeanwhile", FolderAtNextClick::aFileMeanwhile}),
    RowName{});

struct BrokenPlaceholder {
    const char* name;
    std::size_t offset;  // the placeholder's first letter, changed so the run is one short
    const char* message;
};

class BrokenTemplateTest : public ClickTest,
                           public testing::WithParamInterface<BrokenPlaceholder> {};

TEST_P(BrokenTemplateTest, ShowsThePlainMessageWhileTheFileIsHeld) {
    std::vector<std::uint8_t> broken(runTemplate().begin(), runTemplate().end());
    broken[GetParam().offset] = 'X';
    openWindow(broken);
    const QString written = folder.filePath(QStringLiteral("bad.RUN"));

    ModalScript script;
    script
        .expect("QFileDialog",
                [&](QWidget& modal) {
                    typeNameAndConfirm(static_cast<QFileDialog&>(modal), folder.path(),
                                       QStringLiteral("bad"));
                })
        .expect("xolrc::PlainMessageBox", [&](QWidget& modal) {
            auto& box = static_cast<PlainMessageBox&>(modal);
            EXPECT_EQ(box.windowTitle(), "XOL Run Create");
            EXPECT_EQ(box.textLabel().text(), QString::fromLatin1(GetParam().message));
            // The file is the unchanged template, and still held by the tool.
            EXPECT_EQ(readFile(written), broken);
            EXPECT_EQ(lockFromAnotherProcess(written), LockProbe::held);
            QTest::keyClick(&box, Qt::Key_Return);
        });
    clickButton();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
    EXPECT_EQ(lockFromAnotherProcess(written), LockProbe::lockable) << "released once dismissed";
    EXPECT_EQ(readFile(written), broken);
}

INSTANTIATE_TEST_SUITE_P(
    Placeholders, BrokenTemplateTest,
    testing::Values(
        BrokenPlaceholder{"Program", layout::kProgramPlaceholderOffset, kProgramNotFoundMessage},
        BrokenPlaceholder{"CmdLine", layout::kCmdLinePlaceholderOffset, kCmdLineNotFoundMessage}),
    RowName{});

}  // namespace
}  // namespace xolrc::test
