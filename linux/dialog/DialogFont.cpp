// The table's fonts through fontconfig.
#include "dialog/DialogFont.h"

#include <QFontInfo>

#include "dialog/TableText.h"

QFont DialogFont(const ControlFont& entry) {
    const QString arial = TableText(kDialogFont.face);
    QFont font(TableText(entry.face));
    font.setStyleHint(QFont::SansSerif);
    // A face that is not installed takes Arial's place-holder (fontconfig's metric-compatible
    // Liberation Sans) rather than whatever default sans fontconfig would substitute.
    if (font.family() != arial && !QFontInfo(font).exactMatch()) font.setFamily(arial);
    font.setPointSizeF(entry.points);
    font.setBold(entry.bold);
    return font;
}
