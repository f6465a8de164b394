# What the Windows installer is made of besides the programs and texts it installs: the NSIS
# script, the icon and the copyright line of its version information (the licence's, as the
# programs carry it). cpack packs the release's installer from them (cmake/Packaging.cmake),
# the installer tests build theirs from them (tests/installer).
include_guard(GLOBAL)
set(XOLRC_INSTALLER_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi)
set(XOLRC_INSTALLER_ICON ${PROJECT_SOURCE_DIR}/packaging/icon/xolrc.ico)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE xolrc_licence_name LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE xolrc_copyright REGEX "^Copyright " LIMIT_COUNT 1)
set(XOLRC_COPYRIGHT "${xolrc_copyright}. ${xolrc_licence_name}.")
