// The save-file dialog.
#include "save_dialog.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>

#include "dialog_placement.h"
#include "file_icons_by_name.h"
#include "placement_on_open.h"
#include "qt_text.h"

namespace xolrc {
namespace {

// The rule's frame on the owner's monitor for a dialog of the given outer size.
QRect frameOnMonitorOf(const QWidget& owner, const QSize& outerSize) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) {
        return {owner.pos(), outerSize};
    }
    const QRect monitor = screen->geometry();
    const QRect available = screen->availableGeometry();
    const ScreenRect frame =
        saveDialogFrame({monitor.left(), monitor.top(), monitor.width(), monitor.height()},
                        {available.left(), available.top(), available.width(), available.height()},
                        outerSize.width(), outerSize.height());
    return {frame.left, frame.top, frame.width, frame.height};
}

class PlacedFileDialog final : public QFileDialog {
public:
    // Qt's dialog starts listing its first folder as it is made, with Qt's own icon provider,
    // before any other can be set: that folder is the root, whose entries are folders and
    // links. The folder the dialog is to show is set once the provider is.
    explicit PlacedFileDialog(QWidget& owner)
        : QFileDialog(&owner, QString(), QStringLiteral("/")),
          placement_(
              [&owner](const QSize& outerSize) { return frameOnMonitorOf(owner, outerSize); }) {}

protected:
    bool event(QEvent* event) override {
        const bool result = QFileDialog::event(event);
        placement_.handle(*this, *event);
        return result;
    }
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override {
        placement_.handleNative(*this, eventType, message);
        return QFileDialog::nativeEvent(eventType, message, result);
    }

private:
    PlacementOnOpen placement_;
};

// The nearest folder that is there, at or above path: where a dialog for a path in a missing
// folder opens.
QString nearestExistingFolder(const QString& path) {
    QDir folder(path);
    while (!QFileInfo(folder.absolutePath()).isDir() && folder.cdUp()) {
    }
    return QFileInfo(folder.absolutePath()).isDir() ? folder.absolutePath() : QString();
}

// Opens the dialog in the folder of fileName (a full path) with its name. Qt's selectFile
// turns a path whose folder is not there into one relative to the folder the dialog happens
// to show, so such a path is put into the name field whole: confirmed, it is that path.
void offer(QFileDialog& dialog, const QString& fileName) {
    const QFileInfo file(fileName);
    if (file.isAbsolute() && QFileInfo(file.absolutePath()).isDir()) {
        dialog.selectFile(fileName);
        return;
    }
    const QString opened = nearestExistingFolder(file.absolutePath());
    if (!opened.isEmpty()) {
        dialog.setDirectory(opened);
    }
    auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameField != nullptr) {
        nameField->setText(fileName);
    } else {
        // Relative to the folder it opens in, where it then resolves to the same path.
        dialog.selectFile(QDir(dialog.directory()).relativeFilePath(fileName));
    }
}

}  // namespace

SaveDialog::SaveDialog(const design::SaveDialogSettings& settings)
    : defaultExt(qtText(settings.defaultExtension)),
      filter(qtText(settings.filter)),
      options(QFileDialog::DontUseNativeDialog),
      sizeGripEnabled(settings.enableSizing) {
    if (!settings.confirmOverwrite) {
        options |= QFileDialog::DontConfirmOverwrite;
    }
}

std::optional<QString> SaveDialog::execute(QWidget& owner, const QString& fileName) const {
    FileIconsByName icons;  // outlives the dialog, whose listing thread uses it
    PlacedFileDialog dialog(owner);
    dialog.setOptions(options);  // first: the native dialog is ruled out before anything else
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultExt);
    dialog.setSizeGripEnabled(sizeGripEnabled);
    if (fileName.isEmpty()) {
        dialog.setDirectory(QDir::currentPath());  // Qt's default for a first dialog
    } else {
        offer(dialog, fileName);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) {
        return std::nullopt;
    }
    return files.first();
}

}  // namespace xolrc
