// Identifiers shared by the resource script and the code.
#pragma once

// The application icon: the first icon, so Windows shows it for the executable too.
#define XOLRC_ICON_ID 1
