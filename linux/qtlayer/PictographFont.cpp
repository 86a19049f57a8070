// The glyphs' font and label measurement on Qt.
#include "qtlayer/PictographFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>
#include <string>

namespace {

// Any size shows whether fontconfig has the family.
constexpr int kProbePixels = 24;

}  // namespace

PictographFont::PictographFont(const WarningSink& warn) {
    const QFontInfo info(FontForPixels(kProbePixels));
    hasFamily_ = info.family().compare(QLatin1String(kPictographFamily), Qt::CaseInsensitive) == 0;
    if (!hasFamily_) {
        warn(std::string("font \"") + kPictographFamily +
             "\" not found (Debian package fonts-dejavu-core); glyphs use \"" +
             info.family().toLocal8Bit().toStdString() + "\" and may show as boxes");
    }
}

QFont PictographFont::FontForPixels(int pixelSize) {
    QFont font(QString::fromLatin1(kPictographFamily));
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString PictographFont::Text(char32_t shown) {
    return QString::fromUcs4(&shown, 1);
}

PixelSize PictographFont::MeasureLabel(char32_t shown, int pixelSize) {
    const QFontMetricsF metrics(FontForPixels(pixelSize));
    // Whole pixels, as a label on the screen takes.
    return PixelSize{static_cast<int>(std::ceil(metrics.horizontalAdvance(Text(shown)))),
                     static_cast<int>(std::ceil(metrics.height()))};
}
