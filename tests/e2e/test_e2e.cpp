// End to end: the real game binary on an Xvfb server of its own, driven by XTest key and button
// events and checked against the pixels and properties the server holds for its windows; one case
// plays under a real window manager on a second server. Each test starts a fresh game; guards kill
// and reap every child whatever ends the test.

#include "assets/icon.h"
#include "assets/maze.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClientWidth = 395, kClientHeight = 193; // pixels, the game window's client area
constexpr int kHelpClientHeight = 240;                 // pixels, the help window's
constexpr int kMazeLeft = -78;                         // client x of the maze's column 0
constexpr int kMazeRight = 192;                        // client x where the status panel begins
constexpr QRect kSquare(112, 96, 9, 9);                // client pixels of the player's square
constexpr int kDiscX = 2880, kDiscY = 1320;            // Maze point of a blast at the start, twips
constexpr std::uint32_t kWhite = 0xFFFFFF, kGreen = 0x00FF00; // 0xRRGGBB, as the server has them
// A Wayland desktop's variables, naming a compositor socket that is nowhere.
const std::vector<std::string> kWaylandSession{"XDG_SESSION_TYPE=wayland",
                                               "WAYLAND_DISPLAY=qex-no-such-wayland-socket"};

// Calls `done` every 20 ms until it answers true or `ms` have passed.
template <class F> bool poll_for(long ms, F done) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A pipe whose read end, fds[0], never blocks; both ends close on exec.
bool nonblocking_pipe(int (&fds)[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return true;
}

// Appends what the read end of a non-blocking pipe holds now to `said`.
void read_available(int fd, std::string& said) {
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(n));
}

// A child process in a process group of its own; the guard kills the group and reaps the child
// unless it has been reaped already.
class Child {
  public:
    // argv[0] is looked up on PATH; `env` is the child's whole environment.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          int stderr_fd = -1, int stdout_fd = -1) {
        std::vector<char*> args, vars; // built before the fork: the child only execs
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& v : env)
            vars.push_back(const_cast<char*>(v.c_str()));
        args.push_back(nullptr);
        vars.push_back(nullptr);
        if ((pid_ = fork()) == 0) {
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGKILL); // nothing outlives a test run that crashed
            if (stderr_fd >= 0)
                dup2(stderr_fd, STDERR_FILENO);
            if (stdout_fd >= 0)
                dup2(stdout_fd, STDOUT_FILENO);
            execvpe(args[0], args.data(), vars.data());
            _exit(127);
        }
        if (pid_ > 0)
            setpgid(pid_, pid_); // before the guard can kill the group, whichever runs first
    }
    ~Child() {
        if (pid_ > 0 && kill(-pid_, SIGKILL) == 0)
            waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The wait status, once the child has ended within `ms`.
    std::optional<int> wait_exit(int ms) {
        int status = 0;
        if (pid_ <= 0 || !poll_for(ms, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; }))
            return std::nullopt;
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
};

// Our environment without any Qt setting, display or session type, and with `extra` (NAME=value)
// over it.
std::vector<std::string> game_env(std::vector<std::string> extra) {
    const std::size_t given = extra.size();
    const auto set_by_extra = [&](const std::string& var) {
        const std::string name = var.substr(0, var.find('=') + 1);
        return std::any_of(extra.begin(), extra.begin() + long(given),
                           [&](const std::string& e) { return e.starts_with(name); });
    };
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (!var.starts_with("QT_") && !var.starts_with("DISPLAY=") &&
            !var.starts_with("WAYLAND_DISPLAY=") && !var.starts_with("XDG_SESSION_TYPE=") &&
            !set_by_extra(var))
            extra.push_back(var);
    }
    return extra;
}

// The maze picture at pixel (x, y), from the bottom-up 24-bit BMP the game carries.
std::uint32_t maze_at(int x, int y) {
    const std::size_t row = std::size_t(assets::kMazeHeight - 1 - y) * assets::kMazeWidth;
    static const std::vector<std::uint8_t> bmp = assets::maze_bmp();
    const std::uint8_t* p = bmp.data() + 54 + (row + std::size_t(x)) * 3; // BGR
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Client row of the maze's row 0 while `Picture1` has this Top: positions are cut down to whole
// pixels, and the drawing area begins inside a 2-pixel border.
int maze_top(int picture_top_twips) {
    return int(std::floor(picture_top_twips / 15.0)) + 2;
}

int luminance(std::uint32_t c) {
    return int((c >> 16) + (c >> 8 & 0xFF) + (c & 0xFF));
}

using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

struct Image {
    int width = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[std::size_t(y * width + x)]; }
};

} // namespace

class E2e : public QObject {
    Q_OBJECT
  public:
    E2e(std::string game, std::string forced, std::string cmake, std::string build)
        : game_(std::move(game)), forced_(std::move(forced)), cmake_(std::move(cmake)),
          build_(std::move(build)) {}

  private slots:
    void initTestCase() {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // windows come and go
        QVERIFY(runtime_dir_.isValid());
        QVERIFY2(start_server(xvfb_, display_, dpy_), qPrintable(error_));
    }
    void cleanup() { end_game(); }

    void start_view() {
        QVERIFY2(start_game(), qPrintable(error_));
        QCOMPARE(program_window_faults(find_window("qex")), QString());
    }

    void steps() {
        play([&] {
            QVERIFY2(start_game(), qPrintable(error_));
            key(XK_Up); // the pocket's ceiling is wall
            QVERIFY2(stays(maze_top(120)), qPrintable(error_));
            for (int n = 1; n <= 4; ++n) {
                key(XK_Down);
                QVERIFY2(shows(maze_top(120 - 50 * n)), qPrintable(error_));
            }
            key(XK_Down); // the pocket's floor
            QVERIFY2(stays(maze_top(-80)), qPrintable(error_));
            key(XK_Up); // had the fifth Down gone through, this would land four steps down
            QVERIFY2(shows(maze_top(-30)), qPrintable(error_));
        });
    }

    void blast_by_ctrl() {
        play([&] {
            QVERIFY2(start_game(), qPrintable(error_));
            const auto blast = Clock::now();
            key(XK_Control_L);
            QVERIFY2(shows(maze_top(120), true), qPrintable(error_));
            for (int k = 1; k <= 4; ++k) { // through the 12-pixel wall into the corridor above
                key(XK_Up);
                QVERIFY2(shows(maze_top(120 + 50 * k), true), qPrintable(error_));
            }
            const auto left =
                6000 -
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - blast).count();
            QVERIFY2(shows(maze_top(320), false, left), qPrintable("walls not back: " + error_));
        });
    }

    void blast_by_button() {
        play([&] {
            QVERIFY2(start_game(), qPrintable(error_));
            click(client() + QPoint(296 + 97 / 2, 16 + 25 / 2));
            QVERIFY2(shows(maze_top(120), true), qPrintable(error_));
            // The click gave the button the focus; the focus timer hands it back to the maze.
            const bool moved = poll_for(1500, [&] {
                key(XK_Down);
                return poll_for(150, [&] {
                    const Image image = view();
                    for (int n = 1; n <= 4; ++n)
                        if (view_errors(image, maze_top(120 - 50 * n), true) == 0)
                            return true;
                    return false;
                });
            });
            if (!moved)
                check_treasure();
            QVERIFY2(moved, qPrintable("Down did not step within 1.5 s: " + error_));
        });
    }

    void ends_data() {
        using Strings = std::vector<std::string>;
        QTest::addColumn<bool>("by_option");  // started by -display with DISPLAY unset
        QTest::addColumn<Strings>("session"); // the desktop's variables
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("status");
        QTest::newRow("Esc") << false << Strings{} << "Esc" << 0;
        QTest::newRow("GAME, exit") << false << Strings{} << "exit" << 0;
        QTest::newRow("-display, Esc") << true << Strings{} << "Esc" << 0;
        QTest::newRow("connection lost") << false << Strings{} << "connection lost" << 1;
        QTest::newRow("closed from the frame") << false << Strings{} << "frame" << 0;
        // The first step finds the treasure: the finish window takes the game window's place.
        QTest::newRow("found, Enter") << false << Strings{} << "found, Enter" << 0;
        QTest::newRow("found, closed from the frame") << false << Strings{} << "found, frame" << 0;
        // A Wayland desktop beside its X display: the game plays on X, whatever Qt would guess.
        QTest::newRow("Wayland session beside X, Esc") << false << kWaylandSession << "Esc" << 0;
        QTest::newRow("Wayland session, -display, Esc") << true << kWaylandSession << "Esc" << 0;
    }
    void ends() {
        // The game starts without a word, takes the keys and ends with its status.
        QFETCH(bool, by_option);
        QFETCH(std::vector<std::string>, session);
        QFETCH(QString, end);
        QFETCH(int, status);
        std::vector<std::string> args, env = session;
        if (by_option)
            args = {"-display", display_};
        // Qt ends a lost connection by exit(1) from within the event loop, past all that the
        // program would free: leaks found there are Qt's, and the sanitizer's own status 1 must
        // not pass for the game's.
        if (end == "connection lost")
            env.push_back("ASAN_OPTIONS=detect_leaks=0:exitcode=86");
        const bool found = end.startsWith("found");
        if (found)
            args.insert(args.begin(), "found");
        play([&] {
            QVERIFY2(start_game(args, env, found ? forced_ : std::string()), qPrintable(error_));
            key(XK_Down);
            Window finish = 0;
            if (found) {
                QVERIFY(poll_for(3000, [&] { return (finish = find_window("FIHISH")) != 0; }));
                QVERIFY(poll_for(3000, [&] { return !find_window("qex"); }));
                QCOMPARE(program_window_faults(finish), QString());
            } else {
                QVERIFY2(shows(maze_top(70)), qPrintable("Down did not step: " + error_));
            }
            if (end == "exit")
                QVERIFY(choose_menu(0));
            else if (end == "Esc")
                key(XK_Escape);
            else if (end == "found, Enter")
                key(XK_Return);
            else if (end.endsWith("frame"))
                close_from_frame(found ? finish : find_window("qex"));
            else { // the server closes the game's connection, as when it dies
                XKillClient(dpy_.get(), find_window("qex"));
                XSync(dpy_.get(), False);
            }
            check_end(status);
            if (end != "connection lost") // where Qt says so itself
                QCOMPARE(QString::fromStdString(game_stderr()), QString());
        });
    }

    // A run-time error as the player meets it: the run time's own message box over the game names
    // the error, Enter dismisses it, and the program ends with status 1.
    void runtime_error() {
        int fds[2]; // the program writes a line to fds[1] for each message box it shows
        QVERIFY(nonblocking_pipe(fds));
        const bool started = start_game({"overflow"}, {}, forced_, fds[1]);
        close(fds[1]);
        std::string said;
        Window box = 0;
        const bool shown = started && poll_for(5000, [&] {
                               read_available(fds[0], said);
                               return said.ends_with('\n') && (box = find_window("qex", true));
                           });
        close(fds[0]);
        QVERIFY2(started, qPrintable(error_));
        QVERIFY2(shown, ("no message box on the screen within 5 s; shown: " + said).c_str());
        QCOMPARE(QString::fromStdString(said),
                 QStringLiteral("qex\tRun-time error '6':\\n\\nOverflow\n"));
        // Qt gives the box the keyboard focus once the server has mapped it; a key before that
        // goes to the game window, which the box blocks.
        QVERIFY2(poll_for(2000,
                          [&] {
                              Window focus = 0;
                              int revert = 0;
                              XGetInputFocus(dpy_.get(), &focus, &revert);
                              return focus == box;
                          }),
                 "the message box did not get the keyboard focus within 2 s");
        key(XK_Return);
        check_end(1);
    }

    void help_window() {
        QVERIFY2(start_game(), qPrintable(error_));
        QVERIFY(choose_menu(1));
        Window help = 0;
        QVERIFY(poll_for(3000, [&] { return (help = find_window("Help")) != 0; }));
        QCOMPARE(program_window_faults(help), QString());
        const QRect h = geometry(help); // its client area is its bottom rows
        click(QPoint(h.x() + 64 + 81 / 2, h.bottom() + 1 - kHelpClientHeight + 208 + 25 / 2));
        QVERIFY2(poll_for(3000, [&] { return find_window("Help") == 0; }), "OK left it shown");
        QVERIFY(!qex_->wait_exit(0));
    }

    void alt_tab_under_a_window_manager() {
        // Under xfwm4, on a server of its own: the game is active from its start, a window manager
        // keeps it in the taskbar and Alt+Tab, the focus timer leaves another program's window
        // active, and Alt+Tab from that window gives the keys back to the maze.
        for (const char* program : {"xfwm4", "dbus-run-session"})
            if (QStandardPaths::findExecutable(program).isEmpty())
                QFAIL(qPrintable(QString(program) +
                                 " is not installed; scripts/test.sh installs it"));
        std::optional<Child> xvfb, wm;
        std::string display;
        DisplayPtr dpy{nullptr, XCloseDisplay};
        QVERIFY2(start_server(xvfb, display, dpy), qPrintable(error_));
        std::swap(display_, display);
        std::swap(dpy_, dpy);
        const auto back = qScopeGuard([&] { // to the suite's own server
            qex_.reset();
            wm.reset();
            std::swap(display_, display);
            std::swap(dpy_, dpy);
        });
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        wm.emplace(std::vector<std::string>{"dbus-run-session", "--", "xfwm4", "--compositor=off",
                                            "--sm-client-disable"},
                   game_env({"DISPLAY=" + display_}), quiet, quiet);
        close(quiet);
        const Window root = DefaultRootWindow(dpy_.get());
        QVERIFY2(
            poll_for(10000, [&] { return !property(root, "_NET_SUPPORTING_WM_CHECK").empty(); }),
            "xfwm4 did not start within 10 s");

        play([&] {
            QVERIFY2(start_game(), qPrintable(error_));
            const Window game = find_window("qex");
            QVERIFY2(poll_for(3000, [&] { return active() == game; }), "the game is not active");
            QCOMPARE(program_window_faults(game), QString());
            key(XK_Down);
            QVERIFY2(shows(maze_top(70)), qPrintable("no step at start: " + error_));

            // Another program's window, beside the game; a click makes it active.
            const Window other = XCreateSimpleWindow(dpy_.get(), root, 600, 450, 200, 120, 0, 0,
                                                     WhitePixel(dpy_.get(), 0));
            const auto destroy = qScopeGuard([&] { XDestroyWindow(dpy_.get(), other); });
            XStoreName(dpy_.get(), other, "other");
            XSizeHints place{};
            place.flags = USPosition;
            XSetWMNormalHints(dpy_.get(), other, &place);
            XMapWindow(dpy_.get(), other);
            XSync(dpy_.get(), False);
            QVERIFY(poll_for(3000, [&] { return find_window("other") != 0; }));
            click(geometry(other).center());
            QVERIFY2(poll_for(3000, [&] { return active() == other; }),
                     "the other window is not active");
            key(XK_Down); // goes to the other window; the focus timer ticks meanwhile
            QVERIFY2(stays(maze_top(70), 1100), qPrintable(error_));
            QVERIFY2(active() == other, "the focus timer took the activation");

            const KeyCode alt = XKeysymToKeycode(dpy_.get(), XK_Alt_L);
            XTestFakeKeyEvent(dpy_.get(), alt, True, CurrentTime);
            key(XK_Tab);
            XTestFakeKeyEvent(dpy_.get(), alt, False, CurrentTime);
            XSync(dpy_.get(), False);
            QVERIFY2(poll_for(3000, [&] { return active() == game; }),
                     "Alt+Tab did not reach the game");
            key(XK_Down);
            QVERIFY2(shows(maze_top(20)), qPrintable("no step after Alt+Tab: " + error_));
        });
    }

    void refused_start_data() {
        using Strings = std::vector<std::string>;
        QTest::addColumn<Strings>("args");
        QTest::addColumn<Strings>("env");
        QTest::addColumn<std::string>("named"); // what the line must say
        QTest::newRow("no display") << Strings{} << Strings{} << std::string("no X display");
        // Without an X display a Wayland desktop's variables change nothing: the game opens X.
        QTest::newRow("Wayland session, no X display")
            << Strings{} << kWaylandSession << std::string("no X display");
        QTest::newRow("Wayland display alone")
            << Strings{} << Strings{kWaylandSession[1]} << std::string("no X display");
        QTest::newRow("no such screen")
            << Strings{} << Strings{"DISPLAY=" + display_ + ".3"} << '"' + display_ + ".3\"";
        QTest::newRow("-display, no server there") // no server listens on :97 here
            << Strings{"-display", ":97"} << Strings{"DISPLAY=" + display_}
            << std::string("\":97\"");
    }
    void refused_start() {
        // Start-up refused: one line on stderr that names the display, and status 2.
        QFETCH(std::vector<std::string>, args);
        QFETCH(std::vector<std::string>, env);
        QFETCH(std::string, named);
        args.insert(args.begin(), game_);
        std::string err;
        QCOMPARE(run(args, err, env, 10000), 2);
        QVERIFY2(err.size() > 1 && err.find('\n') == err.size() - 1, err.c_str()); // one line
        QVERIFY2(err.find(named) != std::string::npos, err.c_str());
    }

    void installed() {
        // `cmake --install` into an empty prefix puts the game, its menu entry and its icons where
        // a desktop looks for them, and nothing else; the game runs from there on its own.
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        std::string said;
        QVERIFY2(
            run({cmake_, "--install", build_, "--prefix", prefix.path().toStdString()}, said) == 0,
            said.c_str());
        QStringList files;
        for (QDirIterator it(prefix.path(), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            files << QDir(prefix.path()).relativeFilePath(it.next());
        files.sort();
        QCOMPARE(files, QStringList({"bin/qex", "share/applications/qex.desktop",
                                     "share/icons/hicolor/48x48/apps/qex.png",
                                     "share/icons/hicolor/scalable/apps/qex.svg"}));
        QVERIFY(QFileInfo(prefix.filePath("bin/qex")).isExecutable());
        QCOMPARE(QImage(prefix.filePath("share/icons/hicolor/48x48/apps/qex.png")).size(),
                 QSize(48, 48));

        const QString entry = prefix.filePath("share/applications/qex.desktop");
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArrayList lines = file.readAll().split('\n');
        for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=qex", "Exec=qex",
                                 "Icon=qex", "Categories=Game;LogicGame;"})
            QVERIFY2(lines.contains(line), line);
        if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
            const int status = run({"desktop-file-validate", entry.toStdString()}, said);
            QVERIFY2(status == 0 && said.empty(), said.c_str()); // not even a hint
        }

        QVERIFY2(start_game({}, {}, prefix.filePath("bin/qex").toStdString()), qPrintable(error_));
        key(XK_Escape);
        check_end(0);
    }

  private:
    // The treasure's place is random: about one game in three hundred finds it within the first
    // steps a test takes. The finish window then takes the game window's place, and shows() and
    // stays() throw this.
    struct TreasureFound {};

    // Runs a test's `body`, which starts a game and steps it, again on a new game as long as the
    // game finds the treasure first, three games at the most.
    template <class Body> void play(Body body) {
        for (int game = 1;; ++game) {
            try {
                body();
                return;
            } catch (const TreasureFound&) {
                end_game();
                if (game == 3)
                    QFAIL("three games in a row found the treasure within their first steps");
                qInfo("the game found the treasure within its first steps: a new game");
            }
        }
    }

    // Throws TreasureFound when the finish window has taken the game window's place.
    void check_treasure() {
        if (!find_window("qex") && poll_for(1000, [&] { return find_window("FIHISH") != 0; }))
            throw TreasureFound{};
    }

    // Ends the game, if it runs, and shows what it wrote on its standard error to the reader of a
    // failure.
    void end_game() {
        qex_.reset();
        if (const std::string said = game_stderr(); QTest::currentTestFailed() && !said.empty())
            std::fprintf(stderr, "--- the game's standard error:\n%s---\n", said.c_str());
        if (game_err_ >= 0)
            close(game_err_);
        game_err_ = -1;
        game_said_.clear();
    }

    // Starts an Xvfb server and opens our connection to it. The connection stays open while the
    // server is used: once its last client has gone, Xvfb resets, and a game that connects during
    // the reset fails.
    bool start_server(std::optional<Child>& xvfb, std::string& display, DisplayPtr& dpy) {
        int fds[2]; // Xvfb writes the display number it took to fds[1] once it is ready
        if (pipe(fds) != 0)
            return false;
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        xvfb.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                              "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                     game_env({}), quiet);
        close(quiet);
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        std::string number;
        for (char c; poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n';)
            number += c;
        close(fds[0]);
        error_ = "Xvfb reported no display within 10 s";
        if (number.empty())
            return false;
        display = ":" + number;
        dpy.reset(XOpenDisplay(display.c_str()));
        int event, error, major, minor;
        error_ = "no XTest on the Xvfb server";
        return dpy && XTestQueryExtension(dpy.get(), &event, &error, &major, &minor);
    }

    // Runs `argv` with `env` (NAME=value) over our environment, killed if it has not ended
    // within `ms`: its exit status, or -1 if it did not exit; what it wrote on its standard output
    // and error in `said`.
    int run(const std::vector<std::string>& argv, std::string& said,
            const std::vector<std::string>& env = {}, int ms = 60000) {
        int fds[2];
        if (!nonblocking_pipe(fds))
            return -1;
        std::optional<int> status;
        {
            Child child(argv, game_env(env), fds[1], fds[1]);
            close(fds[1]);
            status = child.wait_exit(ms); // the few lines it writes wait in the pipe
        }
        said.clear();
        read_available(fds[0], said);
        close(fds[0]);
        return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }

    // Starts `program` (the game unless named) with `args` and `env` (NAME=value) on our display,
    // named by DISPLAY unless `args` name it, on the platform it chooses itself; its standard
    // output goes to `stdout_fd`, its standard error to game_stderr().
    bool start_game(std::vector<std::string> args = {}, std::vector<std::string> env = {},
                    const std::string& program = {}, int stdout_fd = -1) {
        // No session bus: where dbus-launch is installed, D-Bus would start one on each of our
        // servers for the game, and it would outlive the server. A runtime directory of our own,
        // or Qt says it made one.
        env.insert(env.end(), {"QT_SCALE_FACTOR=1", "QT_AUTO_SCREEN_SCALE_FACTOR=0",
                               "DBUS_SESSION_BUS_ADDRESS=disabled:",
                               "XDG_RUNTIME_DIR=" + runtime_dir_.path().toStdString()});
        if (std::find(args.begin(), args.end(), "-display") == args.end())
            env.push_back("DISPLAY=" + display_);
        args.insert(args.begin(), program.empty() ? game_ : program);
        int fds[2];
        if (game_err_ >= 0 || !nonblocking_pipe(fds)) {
            error_ = "no pipe for the game's standard error";
            return false;
        }
        game_err_ = fds[0];
        qex_.emplace(args, game_env(env), fds[1], stdout_fd);
        close(fds[1]);
        std::optional<int> ended; // its wait status if it ends before its window shows
        error_ = "no viewable window \"qex\" within 10 s";
        if (!poll_for(10000, [&] { return find_window("qex") || (ended = qex_->wait_exit(0)); }))
            return false;
        if (ended) {
            error_ = QString::asprintf("the game ended at start, wait status %d", *ended);
            return false;
        }
        // No window manager: the keyboard follows the pointer, so keep it over the status panel.
        XTestFakeMotionEvent(dpy_.get(), -1, client().x() + 300, client().y() + 180, CurrentTime);
        return shows(maze_top(120), false, 10000);
    }

    // What the game has written on its standard error so far.
    std::string game_stderr() {
        if (game_err_ >= 0)
            read_available(game_err_, game_said_);
        return game_said_;
    }

    // The program ends within 5 s with `status` and leaves no window on the screen.
    void check_end(int status) {
        const std::optional<int> wait = qex_->wait_exit(5000);
        QVERIFY2(wait, "the program did not end within 5 s");
        QVERIFY(WIFEXITED(*wait));
        QCOMPARE(WEXITSTATUS(*wait), status);
        QVERIFY(poll_for(2000, [&] {
            return !find_window("qex") && !find_window("qex", true) && !find_window("FIHISH") &&
                   !find_window("Help");
        }));
    }

    // What a window manager sends when the player closes a window from its frame.
    void close_from_frame(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy_.get(), w, False, NoEventMask, &event);
        XSync(dpy_.get(), False);
    }

    Atom atom(const char* name) { return XInternAtom(dpy_.get(), name, False); }

    // A window's property of 32-bit items (atoms, windows, cardinals), empty where it has none.
    std::vector<unsigned long> property(Window w, const char* name, Atom type = AnyPropertyType) {
        Atom got = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> items;
        if (XGetWindowProperty(dpy_.get(), w, atom(name), 0, 1 << 16, False, type, &got, &format,
                               &count, &after, &data) == Success &&
            format == 32) // Xlib hands 32-bit items over as longs, sign-extended
            for (unsigned long i = 0; i < count; ++i)
                items.push_back(reinterpret_cast<unsigned long*>(data)[i] & 0xFFFFFFFF);
        XFree(data);
        return items;
    }
    bool has(const std::vector<unsigned long>& atoms, const char* name) {
        return std::find(atoms.begin(), atoms.end(), atom(name)) != atoms.end();
    }

    // What the desktop would get wrong about one of the game's windows, empty if nothing: it must
    // be an ordinary window of its own program (its taskbar entry, Alt+Tab), framed with a caption
    // and a close box only, of a fixed size, of the window class "qex" and with the game's icon.
    QString program_window_faults(Window w) {
        if (!w)
            return "no such window";
        const auto type = property(w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        if (type != std::vector{atom("_NET_WM_WINDOW_TYPE_NORMAL")}) {
            QString names;
            for (unsigned long t : type) {
                char* name = XGetAtomName(dpy_.get(), t);
                names += QString(" ") + (name ? name : "?");
                XFree(name);
            }
            return "window type" + names;
        }
        if (Window owner = 0; XGetTransientForHint(dpy_.get(), w, &owner))
            return "transient for another window";
        const auto state = property(w, "_NET_WM_STATE", XA_ATOM);
        if (has(state, "_NET_WM_STATE_SKIP_TASKBAR") || has(state, "_NET_WM_STATE_SKIP_PAGER"))
            return "kept out of the taskbar or pager";

        // Motif hints: flags, functions, decorations; 1 in either means "all but those named".
        constexpr unsigned long kFunctions = 1, kDecorations = 2, kAll = 1;
        constexpr unsigned long kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
        constexpr unsigned long kDecorTitle = 8, kDecorMinimize = 32, kDecorMaximize = 64;
        const auto motif = property(w, "_MOTIF_WM_HINTS");
        if (motif.size() < 3 ||
            (motif[0] & (kFunctions | kDecorations)) != (kFunctions | kDecorations) ||
            (motif[1] & (kAll | kFuncMinimize | kFuncMaximize)) || !(motif[1] & kFuncClose) ||
            (motif[2] & (kAll | kDecorMinimize | kDecorMaximize)) || !(motif[2] & kDecorTitle))
            return "frame hints other than a caption and a close box";
        XSizeHints size{};
        long supplied = 0;
        const QSize now = geometry(w).size();
        if (!XGetWMNormalHints(dpy_.get(), w, &size, &supplied) ||
            (size.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize) ||
            QSize(size.min_width, size.min_height) != now ||
            QSize(size.max_width, size.max_height) != now)
            return "not fixed at its size";

        XClassHint names{};
        const bool named = XGetClassHint(dpy_.get(), w, &names);
        const QString window_class = named ? names.res_class : "";
        XFree(names.res_name);
        XFree(names.res_class);
        if (window_class != "qex")
            return "window class \"" + window_class + "\"";
        // The icon: width, height, then its pixels as ARGB, for each size the window offers.
        const QImage icon = QImage(assets::icon_file()).convertToFormat(QImage::Format_ARGB32);
        const auto icons = property(w, "_NET_WM_ICON", XA_CARDINAL);
        const std::size_t pixels = std::size_t(icon.width() * icon.height());
        for (std::size_t at = 0; at + 2 <= icons.size(); at += 2 + icons[at] * icons[at + 1])
            if (QSize(int(icons[at]), int(icons[at + 1])) == icon.size() &&
                at + 2 + pixels <= icons.size() &&
                std::equal(icons.begin() + long(at + 2), icons.begin() + long(at + 2 + pixels),
                           reinterpret_cast<const QRgb*>(icon.constBits())))
                return {};
        return "not the game's icon";
    }

    // The window the window manager has made active.
    Window active() {
        const auto window =
            property(DefaultRootWindow(dpy_.get()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return window.empty() ? 0 : window.front();
    }

    // Whether a window's type is a dialog's (a message box; the game's windows are normal ones).
    bool is_dialog(Window w) {
        return has(property(w, "_NET_WM_WINDOW_TYPE", XA_ATOM), "_NET_WM_WINDOW_TYPE_DIALOG");
    }

    // A viewable client window by name and kind, at the top level or inside a window manager's
    // frame; with no name, an override-redirect top-level window (a menu).
    Window find_window(const char* name, bool dialog = false, Window in = 0, int depth = 0) {
        Window root, parent, *children = nullptr, found = 0;
        unsigned count = 0;
        XQueryTree(dpy_.get(), in ? in : DefaultRootWindow(dpy_.get()), &root, &parent, &children,
                   &count);
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            char* title = nullptr;
            if (!XGetWindowAttributes(dpy_.get(), children[i], &a) || a.map_state != IsViewable ||
                a.width < 8)
                continue;
            if (!name ? a.override_redirect
                      : XFetchName(dpy_.get(), children[i], &title) && title &&
                            !strcmp(title, name) && is_dialog(children[i]) == dialog)
                found = children[i];
            else if (name && depth < 2)
                found = find_window(name, dialog, children[i], depth + 1);
            XFree(title);
        }
        XFree(children);
        return found;
    }

    QRect geometry(Window w) {
        XWindowAttributes a{};
        XGetWindowAttributes(dpy_.get(), w, &a);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(dpy_.get(), w, DefaultRootWindow(dpy_.get()), 0, 0, &x, &y, &child);
        return QRect(x, y, a.width, a.height);
    }
    QPoint client() {
        return geometry(find_window("qex")).bottomLeft() - QPoint(0, kClientHeight - 1);
    }

    Image grab(QRect r) {
        Image image{r.width(), std::vector<std::uint32_t>(std::size_t(r.width() * r.height()))};
        XImage* x = XGetImage(dpy_.get(), DefaultRootWindow(dpy_.get()), r.x(), r.y(),
                              unsigned(r.width()), unsigned(r.height()), AllPlanes, ZPixmap);
        for (int y = 0; x && y < r.height(); ++y)
            for (int i = 0; i < r.width(); ++i)
                image.px[std::size_t(y * r.width() + i)] = XGetPixel(x, i, y) & 0xFFFFFF;
        if (x)
            XDestroyImage(x);
        return image;
    }
    Image view() { return grab(QRect(client(), QSize(kClientWidth, kClientHeight))); }

    void key(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(dpy_.get(), sym);
        XTestFakeKeyEvent(dpy_.get(), code, True, CurrentTime);
        XTestFakeKeyEvent(dpy_.get(), code, False, CurrentTime);
        XSync(dpy_.get(), False);
    }
    void click(QPoint at) {
        XTestFakeMotionEvent(dpy_.get(), -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(dpy_.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_.get(), 1, False, CurrentTime);
        XSync(dpy_.get(), False);
    }

    // Clicks the index-th title of the game window's menu bar (found as runs of dark text
    // columns), then the one item of the menu that drops down.
    bool choose_menu(int index) {
        const QRect window = geometry(find_window("qex"));
        const int bar_height = window.height() - kClientHeight;
        const Image bar = grab(QRect(window.topLeft(), QSize(window.width(), bar_height)));
        std::vector<QPoint> titles; // first and last column of each title
        for (int x = 0; x < window.width(); ++x)
            for (int y = 0; y < bar_height; ++y)
                if (luminance(bar.at(x, y)) < 3 * 128) {
                    if (titles.empty() || x - titles.back().y() > 6)
                        titles.push_back({x, x});
                    titles.back().setY(x);
                    break;
                }
        if (int(titles.size()) <= index)
            return false;
        const QPoint& title = titles[std::size_t(index)];
        click(window.topLeft() + QPoint((title.x() + title.y()) / 2, bar_height / 2));
        Window menu = 0;
        if (!poll_for(3000, [&] { return (menu = find_window(nullptr)) != 0; }))
            return false;
        click(geometry(menu).center());
        return true;
    }

    // How many client pixels differ from the maze with its row 0 at client row `top`, with the
    // square over it and, with `disc`, the white disc of a blast at the start (its rim left out).
    int view_errors(const Image& image, int top, bool disc) {
        int errors = 0;
        auto check = [&](int x, int y, bool ok, const QString& want) {
            if (!ok && errors++ == 0)
                error_ = QString::asprintf("(%d, %d) is %06X, want ", x, y, image.at(x, y)) + want;
        };
        auto hex = [](std::uint32_t c) { return QString::asprintf("%06X", c); };
        for (int y = std::max(0, top); y < kClientHeight && y - top < 581; ++y)
            for (int x = 0; x < kMazeRight; ++x) {
                const std::uint32_t got = image.at(x, y);
                const int mx = x - kMazeLeft, my = y - top;
                const double r = std::hypot(mx * 15 + 7.5 - kDiscX, my * 15 + 7.5 - kDiscY);
                if (kSquare.adjusted(2, 2, -2, -2).contains(x, y)) // its 5 x 5 field
                    check(x, y, got == kGreen, hex(kGreen));
                else if (kSquare.contains(x, y)) // its 2-pixel border
                    check(x, y, got != kGreen, "a border colour");
                else if (disc && r <= 380)
                    check(x, y, got == kWhite, hex(kWhite));
                else if (!disc || r >= 440)
                    check(x, y, got == maze_at(mx, my), hex(maze_at(mx, my)));
            }
        // Sunken: the border's top and left edges are darker than its bottom and right ones.
        const auto dark = [&](int x0, int y0, int x1, int y1) {
            return luminance(image.at(x0, y0)) < luminance(image.at(x1, y1));
        };
        const int l = kSquare.left(), t = kSquare.top(), r = kSquare.right(), b = kSquare.bottom();
        check(l, t + 4, dark(l + 4, t, l + 4, b) && dark(l, t + 4, r, t + 4), "a sunken border");
        if (errors)
            error_ = QString::asprintf("%d client pixels wrong for maze row 0 at client row %d%s; "
                                       "first ",
                                       errors, top, disc ? " with the disc" : "") +
                     error_;
        return errors;
    }
    // Polls until the client area shows what view_errors() expects.
    bool shows(int top, bool disc = false, long ms = 2000) {
        if (poll_for(ms, [&] { return find_window("qex") && !view_errors(view(), top, disc); }))
            return true;
        check_treasure();
        return false;
    }
    // Watches the client area for `ms`: it must keep showing the maze with its row 0 at `top`.
    bool stays(int top, int ms = 400) {
        if (!poll_for(ms, [&] { return view_errors(view(), top, false) != 0; }))
            return true;
        check_treasure();
        return false;
    }

    std::string game_, forced_, cmake_, build_, display_;
    QString error_;
    QTemporaryDir runtime_dir_; // the games' XDG_RUNTIME_DIR
    int game_err_ = -1;         // our end of the pipe from the game's standard error
    std::string game_said_;
    std::optional<Child> xvfb_;
    DisplayPtr dpy_{nullptr, XCloseDisplay}; // closed before Xvfb goes
    std::optional<Child> qex_;
};

// Qt Test's usual main, but argv[1] is the game binary, argv[2] the game with a forced state
// (qex_forced), argv[3] the cmake program and argv[4] the build directory to install from.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    if (args.size() < 5) {
        std::fprintf(stderr,
                     "usage: %s GAME_BINARY FORCED_PROGRAM CMAKE BUILD_DIR [Qt Test options]\n",
                     argv[0]);
        return 2;
    }
    E2e test(args[1], args[2], args[3], args[4]);
    args.erase(args.begin() + 1, args.begin() + 5);
    return QTest::qExec(&test, int(args.size()), args.data());
}

#include "test_e2e.moc"
