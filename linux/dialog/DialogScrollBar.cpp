// The dialog's scroll bar: the thin-thumb style and the keys.
#include "dialog/DialogScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <optional>

namespace {

// Narrow enough to leave a trough on each side in a groove of some twenty pixels, wide enough
// to be pressed.
constexpr int kThumbPixels = 6;

// The application's own style, with a thin thumb, a trough click that steps by the large step
// rather than jumping to the pointer, and a dragged thumb that follows the pointer however far
// it leaves the bar instead of snapping back.
class ThinThumbStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin) return kThumbPixels;
        if (metric == PM_MaximumDragDistance) return -1;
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
