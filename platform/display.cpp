#include "platform/display.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace platform {

DisplayChoice choose_display(int argc, const char* const* argv,
                             const std::function<const char*(const char*)>& getenv) {
    const char* platform = nullptr;
    std::string display;
    for (int i = 1; i + 1 < argc; ++i) { // as Qt reads them: the last one wins
        std::string_view option = argv[i];
        if (option.starts_with("--"))
            option.remove_prefix(1);
        if (option == "-platform")
            platform = argv[++i];
        else if (option == "-display")
            display = argv[++i];
    }
    if (!platform) {
        platform = getenv("QT_QPA_PLATFORM");
        if (platform && !*platform) // Qt takes an empty one as none
            platform = nullptr;
    }
    DisplayChoice choice;
    choice.xcb_by_default = !platform;
    const std::string_view name = platform ? platform : "xcb";
    if (!name.starts_with("xcb") || name.find(';') != std::string_view::npos)
        return choice;
    if (display.empty()) // an empty name opens DISPLAY, as for Xlib
        if (const char* from_env = getenv("DISPLAY"))
            display = from_env;
    choice.x_display = display;
    return choice;
}

DisplayStart::DisplayStart(int argc, const char* const* argv) {
    const DisplayChoice choice = choose_display(argc, argv, std::getenv);
    if (!choice.x_display)
        return;
    const std::string& name = *choice.x_display;
    if (name.empty()) {
        refusal_ = "no X display to open the game window on: set DISPLAY or give -display (on a "
                   "Wayland desktop, the display of its Xwayland)";
        return;
    }
    int screen = 0;
    connection_ = xcb_connect(name.c_str(), &screen);
    const int error = xcb_connection_has_error(connection_);
    const bool no_screen = error ? error == XCB_CONN_CLOSED_INVALID_SCREEN
                                 : screen >= xcb_setup_roots_length(xcb_get_setup(connection_));
    if (error || no_screen) {
        refusal_ = "cannot open X display \"" + name + "\"" +
                   (no_screen ? ": it has no screen " + std::to_string(screen) : "");
        return;
    }
    // Qt takes QT_QPA_PLATFORM over its own guess from the session; the player named none.
    if (choice.xcb_by_default)
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

DisplayStart::~DisplayStart() {
    if (connection_)
        xcb_disconnect(connection_); // also after an error, as xcb asks
}

} // namespace platform
