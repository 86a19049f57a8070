// The full-screen saver's keyboard and pointer grabs: taken at once where they can be, and tried
// again while another client holds them (a menu, a key still down, a program that never lets
// go), for as long as the saver runs, so no key meant for it reaches another window.
#pragma once

#include <QTimer>

class QWidget;
class SaverForm;

class GrabRetry {
public:
    // The form hears when another client holds a grab, and says when the saver has ended.
    GrabRetry(QWidget& window, SaverForm& form);
    GrabRetry(const GrabRetry&) = delete;
    GrabRetry& operator=(const GrabRetry&) = delete;

    // Tries now, and again until both are taken.
    void Start();
    void Stop() { retry_.stop(); }

private:
    void Try();

    QWidget& window_;
    SaverForm& form_;
    QTimer retry_;
    bool keyboard_ = false;
    bool pointer_ = false;
};
