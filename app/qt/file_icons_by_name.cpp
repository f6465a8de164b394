// File icons and types by name. Qt's file dialog asks for them on its listing thread; the
// MIME database is made for that.
#include "file_icons_by_name.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>

namespace xolrc {
namespace {

// By the name's extension only: a name that matches no pattern is the generic binary type.
QMimeType mimeTypeByName(const QFileInfo& file) {
    return QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon FileIconsByName::icon(const QFileInfo& info) const {
    if (info.isRoot()) {
        return icon(Drive);
    }
    if (info.isDir()) {
        return icon(Folder);
    }
    const QIcon generic = icon(File);
    if (!info.isFile()) {
        return generic;  // a device, a FIFO, a socket or a dangling link
    }
    const QMimeType mime = mimeTypeByName(info);
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), generic));
}

QString FileIconsByName::type(const QFileInfo& info) const {
    if (!info.isFile()) {
        // Qt's own words for a folder, a drive, a link or anything else; it reads no file
        // for these.
        return QFileIconProvider::type(info);
    }
    const QMimeType mime = mimeTypeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

}  // namespace xolrc
