// qex: the maze game. Starts the forms run time with the game window.

#include "assets/icon.h"
#include "game/forms.h"
#include "platform/display.h"
#include "platform/runtime.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // The display the game opens, and one line instead of Qt's abort when it cannot.
    auto display = std::make_unique<platform::DisplayStart>(argc, argv);
    if (!display->refusal().empty()) {
        std::fprintf(stderr, "qex: %s\n", display->refusal().c_str());
        return 2;
    }
    QApplication app(argc, argv);
    display.reset(); // only once Qt has connected
    return platform::run_program<game::form1>(QStringLiteral("qex"), assets::icon());
}
