#include "assets/icon.h"

namespace assets {

QIcon icon() {
    return QIcon(QStringLiteral(":/qex/qex.png"));
}

} // namespace assets
