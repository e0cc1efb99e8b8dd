#pragma once

#include <functional>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace platform {

// Where the game opens its windows, decided once from its arguments and environment before Qt
// starts. Qt loads the platform it says, and the start-up check opens the display it says, so the
// two cannot disagree.
struct DisplayChoice {
    // The player named no platform (neither `-platform NAME`, `--platform NAME` nor
    // QT_QPA_PLATFORM), so the game names xcb: X11 on an X desktop, the desktop's Xwayland on a
    // Wayland one, whatever the session type, WAYLAND_DISPLAY or the installed Qt plugins say.
    bool xcb_by_default = false;
    // The X display that xcb opens: the last `-display NAME` (or `--display NAME`) that names
    // one, else DISPLAY; "" when neither does. None when the player named another platform or a
    // list of them: that platform, its display and its checks are Qt's.
    std::optional<std::string> x_display;
};

DisplayChoice choose_display(int argc, const char* const* argv,
                             const std::function<const char*(const char*)>& getenv);

// Starts the game's display as choose_display() decides, before QApplication: names xcb to Qt
// when the player named no platform, and opens the same X display and screen as Qt will, since Qt
// aborts with several lines and status 134 when it cannot. The connection stays open until Qt has
// connected: were it the server's only client, closing it first would reset the server under
// Qt's connection.
class DisplayStart {
  public:
    DisplayStart(int argc, const char* const* argv);
    ~DisplayStart();
    DisplayStart(const DisplayStart&) = delete;
    DisplayStart& operator=(const DisplayStart&) = delete;

    // Why the game cannot open its display, as one line for the player; empty when it can.
    const std::string& refusal() const { return refusal_; }

  private:
    std::string refusal_;
    xcb_connection_t* connection_ = nullptr;
};

} // namespace platform
