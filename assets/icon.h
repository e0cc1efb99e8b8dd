#pragma once

// The game's icon, the picture its menu entry names, built into the program so that its windows
// carry it wherever the program runs from.

#include <QIcon>

namespace assets {

QIcon icon();

} // namespace assets
