// The tool's icon, from its pixels.
#include "application_icon.h"

#include <QImage>
#include <QPixmap>
#include <QVector>
#include <algorithm>
#include <cstddef>

#include "application_icon_pixels.h"

namespace xolrc {

QIcon applicationIcon() {
    QImage picture(icon::kWidth, icon::kHeight, QImage::Format_Indexed8);
    picture.setColorTable(QVector<QRgb>(icon::kPalette.begin(), icon::kPalette.end()));
    for (int y = 0; y < icon::kHeight; ++y) {
        const auto* row = icon::kPixels.data() + static_cast<std::ptrdiff_t>(y) * icon::kWidth;
        std::copy(row, row + icon::kWidth, picture.scanLine(y));
    }
    return QIcon(QPixmap::fromImage(picture));
}

}  // namespace xolrc
