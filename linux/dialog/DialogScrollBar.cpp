// The dialog's scroll bar: the thin-thumb style and the keys.
#include "dialog/DialogScrollBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <optional>

namespace {

// Narrow enough to leave a trough on each side in a groove of some twenty pixels, wide enough
// to be pressed.
constexpr int kThumbPixels = 6;

// The thumb is painted part of the way from the button colour towards the text colour, its
// border most of the way: plainly apart from the trough in a light palette and a dark one alike.
constexpr double kThumbShade = 0.45;
constexpr double kHeldThumbShade = 0.6;
constexpr double kThumbBorderShade = 0.8;

QColor Towards(const QColor& from, const QColor& to, double share) {
    auto channel = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// The application's own style, with a thin thumb, a trough click that steps by the large step
// rather than jumping to the pointer, and a dragged thumb that follows the pointer however far
// it leaves the bar instead of snapping back. The thumb is drawn here, as the styles' own is hard
// to tell from the trough at this size.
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
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || bar == nullptr || !(bar->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*bar);
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);

        const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
        if (thumb.isEmpty()) return;
        const QColor button = bar->palette.color(QPalette::Button);
        const QColor text = bar->palette.color(QPalette::ButtonText);
        const bool held =
            (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Towards(button, text, kThumbBorderShade));
        painter->setBrush(Towards(button, text, held ? kHeldThumbShade : kThumbShade));
        painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        painter->restore();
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
