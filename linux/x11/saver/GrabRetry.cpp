// The grabs' retry timer over the X server's answers.
#include "x11/saver/GrabRetry.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "saver/SaverForm.h"
#include "x11/platform/X11Server.h"

namespace {

constexpr int kGrabRetryMs = 50;

}  // namespace

GrabRetry::GrabRetry(QWidget& window, SaverForm& form) : window_(window), form_(form) {
    retry_.setInterval(kGrabRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, &retry_, [this] { Try(); });
}

void GrabRetry::Start() {
    Try();
}

void GrabRetry::Try() {
    QWindow* window = window_.windowHandle();
    // Only X11 has grabs; other platforms (offscreen, minimal) deliver input to us anyway.
    if (window == nullptr || form_.Ended() ||
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        retry_.stop();
        return;
    }
    bool heldElsewhere = false;
    const auto take = [&](bool& taken, GrabAnswer (*grab)(QWindow&)) {
        if (taken) return;
        const GrabAnswer answer = grab(*window);
        taken = answer == GrabAnswer::Taken || answer == GrabAnswer::Impossible;
        heldElsewhere = heldElsewhere || answer == GrabAnswer::HeldElsewhere;
    };
    take(keyboard_, GrabKeyboard);
    take(pointer_, GrabPointer);
    if (keyboard_ && pointer_) {
        retry_.stop();
        return;
    }
    if (heldElsewhere) form_.InputHeldElsewhere();
    if (!retry_.isActive()) retry_.start();
}
