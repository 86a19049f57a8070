// The run path with "Transparent Background" on real widgets: the window ends up holding one
// screen-sized picture of its own, and pictures made from images own them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>

#include "Warnings.h"
#include "app/Variables.h"
#include "x11/platform/Picture.h"
#include "x11/saver/frmMain.h"

TEST(DesktopSnapshot, RunPathLeavesTheWindowWithOneScreenSizedPictureOverTheBackColour) {
    Variables variables;
    variables.SaverSettings = DefaultSettings();
    variables.SaverSettings.DesktopBackground = 1;
    variables.SaverSettings.RGBColorR = 10;
    variables.SaverSettings.RGBColorG = 20;
    variables.SaverSettings.RGBColorB = 230;
    PointerCounter pointer;
    frmMain window(
        variables, pointer, [](int) {}, IgnoreWarning);
    window.Form().RunPath();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.BackColour(), QColor(10, 20, 230));
    ASSERT_TRUE(window.Backdrop());
    const QScreen* screen = QApplication::primaryScreen();
    EXPECT_EQ(window.Backdrop()->image.deviceIndependentSize(), QSizeF(screen->geometry().size()));
    EXPECT_EQ(window.Backdrop().use_count(), 1);  // the first copy is gone, nobody else holds it
}

TEST(DesktopSnapshot, APictureFromAnImageSharesItAndANullImageGivesNone) {
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    const PicturePtr picture = PictureFromImage(image);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.constBits(), image.constBits());
    EXPECT_TRUE(picture->palette.isEmpty());
    EXPECT_FALSE(PictureFromImage(QImage()));
}
