// The dialog's scroll bar on Qt: a thin thumb that leaves a trough to click even at a few dozen
// pixels, a thumb that stays under the pointer while dragged, and its keys handed to the
// settings form.
#pragma once

#include <QScrollBar>
#include <functional>

#include "settings/SettingsForm.h"

class DialogScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit DialogScrollBar(QWidget* parent);

    // A key the bar takes; the form decides the new value.
    std::function<void(BarKey key)> onKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
