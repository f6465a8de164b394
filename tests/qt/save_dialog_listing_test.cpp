// The save dialog's listing reads no file: a folder's files are typed and drawn by their names,
// so a special file that blocks its reader (/proc/kmsg, read as root) never stops the dialog or
// the window behind it.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "fXOLRC.h"
#include "modal_script.h"
#include "qt_test_support.h"

namespace xolrc::test {
namespace {

// The files of one folder that any process opens while it is watched (inotify).
class OpenedFiles {
public:
    explicit OpenedFiles(const QString& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN)) {}
    ~OpenedFiles() { close(fd_); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The names opened since the last call; the folder's own opening for a listing is not
    // counted.
    QStringList names() const {
        QStringList opened;
        alignas(inotify_event) std::array<char, 4096> buffer{};
        ssize_t got = 0;
        while ((got = read(fd_, buffer.data(), buffer.size())) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                if (event->len > 0 && (event->mask & IN_ISDIR) == 0) {
                    opened << QString::fromUtf8(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opened;
    }

private:
    int fd_;
    int watch_;
};

// Ends the test run with a message when the main thread does not come back within a bound far
// above any machine's: a frozen window cannot report its own failure.
class FreezeWatch {
public:
    explicit FreezeWatch(const char* what)
        : thread_([this, what] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(90), [this] { return finished_; })) {
                  std::fprintf(stderr, "frozen: %s did not come back within 90 s\n", what);
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~FreezeWatch() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    FreezeWatch(const FreezeWatch&) = delete;
    FreezeWatch& operator=(const FreezeWatch&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// The type the dialog's listing has found for path; empty until it has.
QString listedType(QFileDialog& dialog, const QString& path) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) {
        return {};
    }
    return model->type(model->index(path));
}

class SaveDialogListing : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(showActive(form)); }

    void clickButton() { QTest::mouseClick(form.btnCreatePgm, Qt::LeftButton); }

    QtTempDir folder;
    TForm1 form;
};

TEST_F(SaveDialogListing, OpensNoFileToTypeIt) {
    // Names that tell Qt nothing, and names whose extension says something other than the
    // bytes: Qt's own provider reads them all to learn their types.
    const char* const names[] = {"notes", "README", "prog.RUN", "picture.png"};
    for (const char* name : names) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write("#!/bin/sh\necho hello\n"), 0);
    }
    const OpenedFiles opened(folder.path());
    ASSERT_TRUE(opened.watching());

    ModalScript script;
    script.expect("QFileDialog", [&](QWidget& modal) {
        auto& dialog = static_cast<QFileDialog&>(modal);
        dialog.setDirectory(folder.path());
        for (const char* name : names) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !listedType(dialog, path).isEmpty(); },
                                        kWindowSystemWaitMs))
                << name << " was never typed";
        }
        EXPECT_EQ(opened.names().join(u' ').toStdString(), "") << "opened to learn their types";
        dismiss(modal);
    });
    clickButton();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
}

// As a user would find it: a name typed into /proc fails; the next dialog opens there. Run as
// root (as the test command is), the listing would read /proc/kmsg, which blocks.
TEST_F(SaveDialogListing, ListingProcLeavesTheWindowAnswering) {
    {
        ModalScript script;
        script
            .expect("QFileDialog",
                    [&](QWidget& modal) {
                        typeNameAndConfirm(static_cast<QFileDialog&>(modal), folder.path(),
                                           QStringLiteral("/proc/x"));
                    })
            .expect("QMessageBox", [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Return); });
        clickButton();
        ASSERT_TRUE(script.allWorked());
        ASSERT_EQ(script.failures(), "");
    }

    const FreezeWatch watch("the second click, whose dialog lists /proc");
    ModalScript script;
    script.expect("QFileDialog", [&](QWidget& modal) {
        auto& dialog = static_cast<QFileDialog&>(modal);
        EXPECT_EQ(dialog.directory().absolutePath(), "/proc");
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // Away and back, so that the whole listing of /proc is seen to its end.
        QStringList loaded;
        const QMetaObject::Connection listening =
            QObject::connect(model, &QFileSystemModel::directoryLoaded,
                             [&loaded](const QString& path) { loaded << path; });
        dialog.setDirectory(folder.path());
        dialog.setDirectory(QStringLiteral("/proc"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.contains(QStringLiteral("/proc")); },
                                    kWindowSystemWaitMs))
            << "the listing of /proc never ended";
        QObject::disconnect(listening);  // loaded goes with this step
        dismiss(modal);
    });
    clickButton();
    EXPECT_TRUE(script.allWorked());
    EXPECT_EQ(script.failures(), "");
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace xolrc::test
