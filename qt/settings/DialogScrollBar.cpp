// The dialog's scroll bar: the thin-thumb style, the fine drag and the keys.
#include "qt/settings/DialogScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <cmath>
#include <optional>

namespace {

// Narrow enough to leave a trough on each side in a groove of some twenty pixels, wide enough
// to be pressed.
constexpr int kThumbPixels = 6;

// The application's own style, with a thin thumb, and a trough click that steps by the large
// step rather than jumping to the pointer.
class ThinThumbStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin) return kThumbPixels;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* SharedStyle() {
    // One for every bar, living as long as the application.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new ThinThumbStyle(QApplication::style()->name());
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

std::optional<BarKey> BarKeyOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return BarKey::Left;
        case Qt::Key_Right:
            return BarKey::Right;
        case Qt::Key_Up:
            return BarKey::Up;
        case Qt::Key_Down:
            return BarKey::Down;
        case Qt::Key_PageUp:
            return BarKey::PageUp;
        case Qt::Key_PageDown:
            return BarKey::PageDown;
        case Qt::Key_Home:
            return BarKey::Home;
        case Qt::Key_End:
            return BarKey::End;
        default:
            return std::nullopt;
    }
}

}  // namespace

DialogScrollBar::DialogScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setStyle(SharedStyle());
}

void DialogScrollBar::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers chords =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const std::optional<BarKey> key = BarKeyOf(event->key());
    if (!key || chords != Qt::NoModifier || !onKey) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    onKey(*key);
    event->accept();
}

void DialogScrollBar::mousePressEvent(QMouseEvent* event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QStyle::SubControl hit = style()->hitTestComplexControl(
        QStyle::CC_ScrollBar, &option, event->position().toPoint(), this);
    if (event->button() != Qt::LeftButton || hit != QStyle::SC_ScrollBarSlider) {
        QScrollBar::mousePressEvent(event);
        return;
    }
    // The thumb follows the pointer's travel, one value per pixel, rather than its place in a
    // groove far shorter than the range: every value can be reached, and a small movement is a
    // small change. The pointer may leave the bar while the button is held.
    dragging_ = true;
    pressX_ = event->position().x();
    pressValue_ = value();
    setSliderDown(true);
    event->accept();
}

void DialogScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QScrollBar::mouseMoveEvent(event);
        return;
    }
    const int travel = static_cast<int>(std::lround(event->position().x() - pressX_));
    // Held here until released: the value, and the number box with it, change on release.
    setSliderPosition(pressValue_ + travel);
    event->accept();
}

void DialogScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) {
        QScrollBar::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setSliderDown(false);
    event->accept();
}
