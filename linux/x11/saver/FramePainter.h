// How the saver window's frames reach the screen, chosen once per window: drawn on the X server
// (ServerPaint) or by Qt's painter (QtPaint), both from the window's FrameContent.
#pragma once

class QRegion;

class FramePainter {
public:
    virtual ~FramePainter() = default;

    // False when frames go past Qt, which then must give the window no paint engine.
    virtual bool UsesQtPainter() const = 0;
    // Paints, at once, what changed in the glyph field since the last frame.
    virtual void PaintChanges() = 0;
    // Paints the part of the window that the window system asks for.
    virtual void PaintRegion(const QRegion& region) = 0;
};
