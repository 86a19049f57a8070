// The glyphs' font and label measurement.
#include "qt/saver/PictographFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "saver/PictographTable.h"

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr char32_t kMissingGlyph = U'\u25A1';  // white square

}  // namespace

PictographFont::PictographFont(const ScreenMetrics& metrics, const WarningSink& warn)
    : metrics_(metrics) {
    const QFontInfo info(FontFor(18));
    hasFamily_ = info.family().compare(QLatin1String(kPictographFamily), Qt::CaseInsensitive) == 0;
    if (!hasFamily_) {
        warn(std::string("font \"") + kPictographFamily +
             "\" not found (Debian package fonts-dejavu-core); glyphs use \"" +
             info.family().toLocal8Bit().toStdString() + "\" and may show as boxes");
    }
}

int PictographFont::PixelSize(int16_t points) const {
    const double dpi = kTwipsPerInch / metrics_.twipsPerPixelY;
    return std::max(1, static_cast<int>(std::lround(points * dpi / kPointsPerInch)));
}

QFont PictographFont::FontFor(int16_t points) const {
    QFont font(QString::fromLatin1(kPictographFamily));
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setPixelSize(PixelSize(points));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString PictographFont::Text(uint8_t code) {
    const char32_t cp = Pictograph(code);
    const char32_t shown = cp != 0 ? cp : kMissingGlyph;
    return QString::fromUcs4(&shown, 1);
}

TwipsSize PictographFont::Measure(uint8_t code, int16_t points) {
    const int pixelSize = PixelSize(points);
    if (pixelSize != cachedPixelSize_) {
        cache_.fill(QSizeF(-1, -1));
        cachedPixelSize_ = pixelSize;
    }
    QSizeF& px = cache_[code];
    if (px.width() < 0) {
        const QFontMetricsF fm(FontFor(points));
        // Whole pixels, as a label on the screen would take.
        px = QSizeF(std::ceil(fm.horizontalAdvance(Text(code))), std::ceil(fm.height()));
    }
    return {static_cast<float>(px.width() * metrics_.twipsPerPixelX),
            static_cast<float>(px.height() * metrics_.twipsPerPixelY)};
}
