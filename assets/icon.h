#pragma once

// The game's icon, the picture its menu entry names, built into the program so that its windows
// carry it wherever the program runs from.

#include <QIcon>
#include <QString>

namespace assets {

QString icon_file(); // the built-in PNG, readable as a file by Qt
QIcon icon();

} // namespace assets
