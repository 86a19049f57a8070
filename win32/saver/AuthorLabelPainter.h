// The maker's name over the glyphs, drawn with GDI in the window's default face: the system's
// message font (Tahoma 8 pt on a classic desktop).
#pragma once

#include <windows.h>

#include "geometry/Twips.h"
#include "saver/SaverForm.h"
#include "win32/platform/UniqueHandle.h"

class AuthorLabelPainter {
public:
    // Reads the label and the scale at every paint.
    AuthorLabelPainter(const AuthorLabel& label, const PixelScale& scale);

    // Where the name lies, in pixels of the window; empty when it is hidden.
    RECT Box() const;
    // Draws the part of the name that lies within part.
    void Paint(HDC dc, const RECT& part) const;
    // The scale changed: the face at its new size.
    void Rescaled();

private:
    const AuthorLabel& label_;
    const PixelScale& scale_;
    UniqueFont font_;  // none: the stock GUI font
};
