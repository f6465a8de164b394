// The save dialog's file icons and types, told by each file's name and kind alone. Qt's own
// provider reads a file whose name says nothing to learn its type, and a special file (such as
// /proc/kmsg, read as root) can block that read for good: the dialog's listing stops, and
// closing the dialog waits on it. Here no file is opened to name or draw it.
#pragma once

#include <QFileIconProvider>

namespace xolrc {

class FileIconsByName final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

}  // namespace xolrc
