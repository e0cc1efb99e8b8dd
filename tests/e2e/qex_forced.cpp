// The game as its main runs it, on the display it chooses, with the run time's own error report
// and end, and one state forced from outside the game's code before the first tick, named by the
// first argument:
// - overflow: the clock's seconds at the top of their range, so the first tick of Clok overflows;
// - found: the treasure under the square, so the first step finds it and the finish window shows.
// Prints one line for each message box shown, "title<TAB>text", with the text's line breaks as
// "\n", for the end-to-end test that cannot read the box.

#include "assets/icon.h"
#include "game/forms.h"
#include "platform/display.h"
#include "platform/runtime.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class BoxPrinter : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            QString text = box->text();
            std::printf("%s\t%s\n", qPrintable(box->windowTitle()),
                        qPrintable(text.replace(QLatin1Char('\n'), QLatin1String("\\n"))));
            std::fflush(stdout);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    const bool overflow = argc > 1 && std::strcmp(argv[1], "overflow") == 0;
    const bool found = argc > 1 && std::strcmp(argv[1], "found") == 0;
    if (!overflow && !found) {
        std::fprintf(stderr, "usage: %s overflow|found [Qt options]\n", argv[0]);
        return 2;
    }
    argv[1] = argv[0]; // Qt takes what follows the mode
    --argc;
    ++argv;
    auto display = std::make_unique<platform::DisplayStart>(argc, argv);
    if (!display->refusal().empty()) {
        std::fprintf(stderr, "qex_forced: %s\n", display->refusal().c_str());
        return 2;
    }
    QApplication app(argc, argv);
    display.reset();
    BoxPrinter printer;
    app.installEventFilter(&printer);
    // Runs once the event loop does, after start-up and well before Clok's first tick (1000 ms).
    QTimer::singleShot(0, [found] {
        auto& f = platform::instance<game::form1>();
        if (found) {
            f.cladd.set_left(f.Picture2.left());
            f.cladd.set_top(f.Picture2.top());
        } else {
            f.sec_count = 32767;
        }
    });
    return platform::run_program<game::form1>(QStringLiteral("qex"), assets::icon());
}
