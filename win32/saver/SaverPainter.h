// The saver window's pictures: backdrop, glyphs and the maker's name composed in the back
// buffer, then copied to the window, a part the window asks for or a frame's changes at once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "app/Outcome.h"
#include "app/Warning.h"
#include "geometry/Twips.h"
#include "paint/PartComposer.h"
#include "ports/GraphicsLayer.h"
#include "saver/GlyphField.h"
#include "saver/SaverForm.h"
#include "win32/platform/DesktopArea.h"
#include "win32/saver/AuthorLabelPainter.h"
#include "win32/saver/BackBuffer.h"
#include "win32/saver/Backdrop.h"
#include "win32/saver/GlyphRenderer.h"

class SaverPainter {
public:
    // Reads the field, the maker's name and the scale at every paint.
    SaverPainter(const DesktopArea& desktop, const PixelScale& scale, const GlyphField& field,
                 const AuthorLabel& author, WarningSink warn);

    // Makes the back buffer now, for a window that paints at once; else it is made when first
    // needed.
    Status MakeBackBuffer();

    void SetBackColour(int32_t packedColour);
    void SetPicture(PictureRef picture);

    // Shows one part of the window again (its WM_PAINT).
    void PaintPart(HDC window, const RECT& part);
    // Paints what changed in the field since the last frame, and shows it at once.
    void PaintFrame(HWND window);
    // Everything shown counts as painted and is composed anew; the window is still to be told.
    void Repaint();
    // The scale changed: the glyphs' sprites, made for their pixel sizes, and the name's face
    // are made anew at the next paint, which must be a Repaint.
    void Rescaled();

private:
    // The back buffer, made on first need; false (and a warning, once) when it cannot be.
    bool Ready();
    // Composes the whole buffer.
    void RenderAll();

    PixelSize size_;
    const PixelScale& scale_;
    const GlyphField& field_;
    WarningSink warn_;
    BackBuffer buffer_;
    Backdrop backdrop_;
    // Made anew, with its sprites, when the scale changes.
    std::optional<GlyphRenderer> glyphs_;
    AuthorLabelPainter author_;
    bool bufferFailureReported_ = false;
};
