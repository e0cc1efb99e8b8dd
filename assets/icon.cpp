/*
 * Supplies the game's icon from Qt's compiled-in resources, as a path or a QIcon.
 */
#include "assets/icon.h"

namespace assets {

QString icon_file() {
    return QStringLiteral(":/qex/qex.png");
}

QIcon icon() {
    // Built afresh from the resource path on each call.
    return QIcon(icon_file());
}

} // namespace assets
