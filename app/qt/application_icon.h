// The tool's icon: its one 32x32 picture in 256 colours.
#pragma once

#include <QIcon>

namespace xolrc {

// Made from the picture's pixels, built into the program (application_icon_pixels.h, from
// packaging/icon/xolrc.png): no image reader runs. A QIcon made from the file's name asks the
// icon engines and then every image format plugin (loading each, with libjpeg) what the file
// holds.
QIcon applicationIcon();

}  // namespace xolrc
