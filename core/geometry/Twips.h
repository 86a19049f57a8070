// Twips and pixels. Places and sizes stay in twips (1440 to the inch) in the rules; a front end
// turns them into pixels with these conversions alone, so a control, a glyph or the maker's name
// lands on the same pixel under every toolkit.
#pragma once

#include <cstdint>

#include "geometry/Pixels.h"

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kPointsPerInch = 72.0;
// What a screen that reports no density is taken to have: 15 twips to the pixel.
inline constexpr double kDefaultDpi = 96.0;
// The densities a window takes when told its monitor changed: Windows sends 96 to 480 DPI; the
// range leaves room on both sides, and a density beyond it (a stray or forged message) would
// only make surfaces of gigabytes and fonts no screen shows.
inline constexpr double kLowestWindowDpi = 72.0;
inline constexpr double kHighestWindowDpi = 960.0;

// A rectangle in twips, as a layout table gives it.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// A surface's logical dots per inch, along each axis, and the conversions they give.
struct PixelScale {
    double dpiX = kDefaultDpi;
    double dpiY = kDefaultDpi;

    // A density of 0 or below, or one that is no number, counts as 96 DPI.
    static PixelScale FromDpi(double x, double y);
    // The scale after being told of a new density: that density when both axes lie within
    // kLowestWindowDpi..kHighestWindowDpi, else this scale unchanged.
    PixelScale AfterDpiChange(double x, double y) const;

    double TwipsPerPixelX() const { return kTwipsPerInch / dpiX; }
    double TwipsPerPixelY() const { return kTwipsPerInch / dpiY; }

    // A place (a position or an edge) rounded down to the pixel that holds it.
    int PlaceX(double twips) const;
    int PlaceY(double twips) const;
    // A length to the nearest whole pixel: a length measured in pixels comes back exact.
    int SizeX(double twips) const;
    int SizeY(double twips) const;
    // Whole pixels as twips.
    double TwipsX(double pixels) const { return pixels * TwipsPerPixelX(); }
    double TwipsY(double pixels) const { return pixels * TwipsPerPixelY(); }
    // A rectangle by its edges, so rectangles that meet in twips meet in pixels.
    PixelRect Edges(const TwipsRect& twips) const;
    PixelRect Edges(double left, double top, double width, double height) const;
    // A font size in points as a pixel size along the vertical axis: the nearest, at least 1.
    int FontPixels(double points) const;

    friend bool operator==(const PixelScale&, const PixelScale&) = default;
};
