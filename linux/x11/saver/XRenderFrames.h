// The saver's frames drawn on the X server with RENDER: the backdrop picture, each glyph look
// and the maker's name live there as pictures, uploaded once; a frame sends only fills and
// composites of the damaged rectangles, so no image of the screen passes per frame.
#pragma once

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Outcome.h"
#include "geometry/Pixels.h"
#include "qtlayer/GlyphRenderer.h"

class QWidget;

class XRenderFrames {
public:
    // None when the connection lacks RENDER 0.2 or the window's pixel format; the reason says
    // which.
    static Outcome<std::unique_ptr<XRenderFrames>> Create(xcb_connection_t* connection,
                                                          xcb_window_t window);
    // For a widget on Qt's xcb platform at one device pixel per pixel; creates its window.
    static Outcome<std::unique_ptr<XRenderFrames>> ForWidget(QWidget& widget);
    ~XRenderFrames();
    XRenderFrames(const XRenderFrames&) = delete;
    XRenderFrames& operator=(const XRenderFrames&) = delete;

    xcb_window_t Window() const { return window_; }

    // What lies under the glyphs: the back colour, and the picture from the top-left corner,
    // one pixel per pixel. Uploads only when the picture is a different one.
    void SetBackdrop(QColor back, const QImage* picture);
    // The back colour alone; the picture uploaded stays.
    void SetBackColour(QColor back);
    // The maker's name, drawn over everything in its box; an empty box draws none. The font is
    // sized for a device of the given logical DPI (the window's). Renders and uploads only when
    // something changed.
    void SetLabel(const QRect& box, const QString& text, const QFont& font, QColor colour,
                  QSize dpi);

    // Each rectangle of the region: the backdrop, the glyphs painted meeting it in object order
    // (the renderer's last take), the maker's name; then the requests are sent. Parts outside
    // the window are clipped away.
    void Paint(const QRegion& region, GlyphRenderer& glyphs);
    // The same for rectangles that may overlap: each is painted whole, so the last one wins.
    void Paint(const std::vector<::PixelRect>& rects, GlyphRenderer& glyphs);
    // Returns once the server has carried out every request sent, so a frame timed around
    // Paint and this counts the server's work, not only ours.
    void WaitForServer();

private:
    XRenderFrames(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root,
                  xcb_render_pictformat_t windowFormat, xcb_render_pictformat_t argbFormat,
                  bool swapBytes, uint8_t renderOpcode);
    // A server-side copy of the image with its alpha; 0 for a null image.
    xcb_render_picture_t Upload(const QImage& image);
    xcb_render_picture_t SpriteFor(const GlyphRenderer::Sprite& sprite);
    void PaintRect(const ::PixelRect& part, GlyphRenderer& glyphs);
    // Ends a frame: looks no glyph shows go once there are many, and the requests are sent.
    void EndFrame();
    // The picture of painted glyph i (GlyphRenderer::Painted()).
    xcb_render_picture_t PictureOf(uint32_t i, const GlyphRenderer& glyphs);
    void Free(xcb_render_picture_t& picture);
    // The frame's requests, as xcb_render_composite and xcb_render_fill_rectangles send them,
    // with the extension's opcode known: libxcb would look it up, under a lock, for each.
    void Composite(uint8_t op, xcb_render_picture_t source, int16_t sourceX, int16_t sourceY,
                   int16_t x, int16_t y, uint16_t width, uint16_t height);
    void FillRect(const xcb_rectangle_t& rect);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_window_t root_;
    xcb_render_pictformat_t argbFormat_;
    bool swapBytes_;
    uint8_t renderOpcode_;  // RENDER's major opcode on this connection
    xcb_render_picture_t windowPicture_ = 0;

    xcb_render_color_t back_{0, 0, 0, 0xffff};
    xcb_render_picture_t backdrop_ = 0;
    ::PixelRect backdropArea_;
    qint64 backdropKey_ = 0;

    xcb_render_picture_t label_ = 0;
    QRect labelBox_;
    ::PixelRect labelArea_;  // the same box
    QString labelText_;
    QFont labelFont_;
    QColor labelColour_;
    QSize labelDpi_;

    // Glyph looks by image key; once there are many, those no glyph shows go.
    QHash<qint64, xcb_render_picture_t> sprites_;
    // Per painted glyph (GlyphRenderer::Painted()), the look it had when last looked up and its
    // picture: a glyph that keeps its look needs no look-up.
    struct Known {
        qint64 key = 0;
        xcb_render_picture_t picture = 0;
    };
    std::vector<Known> known_;
};
