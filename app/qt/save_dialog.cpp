// The save-file dialog.
#include "save_dialog.h"

#include <QEvent>
#include <QScreen>
#include <QStringList>

#include "dialog_placement.h"
#include "placement_on_open.h"
#include "qt_text.h"

namespace xolrc {
namespace {

// The rule's point on the owner's monitor for a dialog of the given outer size.
QPoint positionOnMonitorOf(const QWidget& owner, const QSize& outerSize) {
    const QScreen* screen = owner.screen();
    if (screen == nullptr) {
        return owner.pos();
    }
    const QRect monitor = screen->geometry();
    const ScreenPoint point =
        saveDialogPosition({monitor.left(), monitor.top(), monitor.width(), monitor.height()},
                           outerSize.width(), outerSize.height());
    return {point.left, point.top};
}

class PlacedFileDialog final : public QFileDialog {
public:
    explicit PlacedFileDialog(QWidget& owner)
        : QFileDialog(&owner), placement_([&owner](const QSize& outerSize) {
              return positionOnMonitorOf(owner, outerSize);
          }) {}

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
    PlacedFileDialog dialog(owner);
    dialog.setOptions(options);  // first: the native dialog is ruled out before anything else
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultExt);
    dialog.setSizeGripEnabled(sizeGripEnabled);
    if (!fileName.isEmpty()) {
        dialog.selectFile(fileName);  // a full path: opens in its folder, with its name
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
