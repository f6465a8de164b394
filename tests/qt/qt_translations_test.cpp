// Qt's own texts in the user's language, the tool's own as designed: in German, the save
// dialog's labels and buttons are Qt's German ones, while the window's texts, the dialog's
// filter and the plain box's button stay as they stand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "fXOLRC.h"
#include "missing_prerequisite.h"
#include "modal_script.h"
#include "plain_message_box.h"
#include "qt_test_support.h"

namespace xolrc::test {
namespace {

// The user's language for the test, and back to what it was after.
class InLanguage {
public:
    explicit InLanguage(const QLocale& locale) : before_(QLocale()) { QLocale::setDefault(locale); }
    ~InLanguage() { QLocale::setDefault(before_); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

private:
    QLocale before_;
};

TEST(QtTranslations, QtsTextsFollowTheLanguageAndTheToolsStay) {
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QDir(translations).exists(QStringLiteral("qtbase_de.qm"))) {
        XOLRC_MISSING_PREREQUISITE("qt6-translations-l10n (qtbase_de.qm)");
    }
    const InLanguage german(QLocale(QLocale::German, QLocale::Germany));
    TForm1 form;
    ASSERT_TRUE(showActive(form));
    EXPECT_EQ(form.btnCreatePgm->text(), "Create VEQ Program");
    EXPECT_EQ(form.lblCmdLine->text(), "Command Line");

    ModalScript script;
    script
        .expect("QFileDialog",
                [&](QWidget& modal) {
                    auto& dialog = static_cast<QFileDialog&>(modal);
                    const auto* nameLabel =
                        dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
                    ASSERT_NE(nameLabel, nullptr);
                    EXPECT_EQ(nameLabel->text().toStdString(), "Datei&name:");
                    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("*.RUN")});
                    dismiss(modal);
                })
        .expect("xolrc::PlainMessageBox", [&](QWidget& modal) {
            const auto* ok = modal.findChild<QPushButton*>(QStringLiteral("okButton"));
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "OK");
            dismiss(modal);
        });
    form.btnCreatePgmClick();
    showPlainMessage(&form,
                     QStringLiteral("ERROR - Program is corrupted.  Placeholder not found. (P)"));
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

}  // namespace
}  // namespace xolrc::test
