// One surface of the saver: a layer surface on an output (overlay or background), a toplevel
// set full screen on an output, or an ordinary window. Its size is the compositor's logical
// pixels; its buffers hold the output's device pixels (its size times the output's scale, or
// times the fractional scale the compositor prefers for it, shown at its size through a
// viewport). It
// keeps a shared-memory buffer, and a
// second one only while the compositor still reads the first; brings a free one up to date by
// copying from the buffer on the screen what later frames changed and composing what this frame
// changes, tells the compositor exactly those rectangles, and commits no faster than the
// compositor shows frames: a frame painted while the last is not shown yet waits, painted, for
// the compositor's frame callback, so its cost falls within the frame that asked for it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Warning.h"
#include "geometry/Pixels.h"
#include "paint/Canvas.h"
#include "qtlayer/FrameFigures.h"
#include "wayland/platform/ShmBuffer.h"

class WaylandConnection;
struct wl_callback;
struct wl_output;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;
struct zwp_keyboard_shortcuts_inhibitor_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;

class OutputSurface {
public:
    enum class Role {
        Overlay,     // above everything, all keys to it, the compositor's shortcuts too
        Background,  // below every window, input passes through
        FullScreen,  // a toplevel the compositor shows full screen on the output, shortcuts
                     // held back while it has the keyboard
        Window,      // an ordinary toplevel
    };

    // Paints the rectangles (in the buffer's device pixels) into the buffer's pixels, whose
    // top-left lies at origin in the covered area (logical pixels), scale device pixels to each
    // logical one.
    using Paint = std::function<void(const Canvas& pixels, PixelPoint origin, double scale,
                                     const std::vector<QRect>& rects)>;
    struct Events {
        std::function<void()> resized;  // the compositor gave it a (new) size
        std::function<void()> closed;   // the compositor or the user closed it
        std::function<void()> mapped;   // its first picture is committed: the compositor maps it
    };

    // output is the one to cover (none for a window); windowSize is a window's size until the
    // compositor picks one.
    OutputSurface(WaylandConnection& connection, Role role, wl_output* output, QSize windowSize,
                  Paint paint, Events events, WarningSink warn);
    ~OutputSurface();
    OutputSurface(const OutputSurface&) = delete;
    OutputSurface& operator=(const OutputSurface&) = delete;

    wl_surface* Surface() const { return surface_; }
    wl_output* Output() const { return output_; }
    bool Configured() const { return configured_; }
    QSize Size() const { return size_; }
    // The buffers' size in device pixels.
    QSize BufferSize() const { return bufferSize_; }

    // Device pixels to each logical one in the buffers from the next frame on (the output's
    // scale); a new scale paints the surface whole. Where the compositor tells the surface a
    // fractional scale, that one counts instead.
    void SetScale(int scale);

    // Where its top-left lies in the covered area.
    void SetOrigin(QPoint origin);
    QPoint Origin() const { return origin_; }
    // These rectangles of the covered area changed; the parts on this surface are painted.
    void Damage(const std::vector<QRect>& areaRects);
    void DamageAll();
    // Paints what changed now and commits it, or, while the compositor has not yet shown the
    // last commit, commits it as soon as it has.
    void Present();
    // Committed at least once, and the compositor has shown the last commit.
    bool Shown() const { return committed_ && frame_ == nullptr && ready_ == nullptr; }
    // How long the last frame committed has waited for the compositor to show it; none when
    // no frame waits.
    std::optional<double> FrameWaitMs() const;
    const FrameFigures& Figures() const { return figures_; }

private:
    struct Slot {
        std::unique_ptr<ShmBuffer> buffer;
        // What the commits since it was last painted changed: the buffer shown last holds it.
        std::vector<QRect> stale;
        long long staleArea = 0;
    };
    void Configure(QSize size);
    // Buffers of an old size or scale go as soon as the compositor is done with them, and the
    // whole surface is painted anew.
    void Resized();
    void ApplyScale(double scale);
    Slot* FreeSlot();
    void MarkStale(Slot& slot, const QRect& rect);
    // Brings the slot up to date: copied from the shown buffer where that holds the pixels,
    // composed where not, then what changed now composed over it.
    void PaintInto(Slot& slot);
    void Commit();
    void FrameDone();

    static const struct zwlr_layer_surface_v1_listener kLayerListener;
    static const struct xdg_surface_listener kXdgSurfaceListener;
    static const struct xdg_toplevel_listener kToplevelListener;
    static const struct wl_callback_listener kFrameListener;
    static const struct wp_fractional_scale_v1_listener kFractionalListener;

    WaylandConnection& connection_;
    Role role_;
    wl_output* output_;
    QSize windowSize_;
    Paint paint_;
    Events events_;
    WarningSink warn_;

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    QSize toplevelSize_;  // from the toplevel's configure, applied with the surface's
    zwp_keyboard_shortcuts_inhibitor_v1* shortcutsInhibitor_ = nullptr;
    wp_fractional_scale_v1* fractional_ = nullptr;
    wp_viewport* viewport_ = nullptr;  // with a fractional scale: the buffer shown at size_

    bool configured_ = false;
    QSize size_;
    double scale_ = 1.0;
    QSize bufferSize_;  // size_ times scale_
    QPoint origin_;
    // In buffer pixels.
    std::vector<QRect> pending_;  // changed and not yet painted
    std::vector<QRect> unsent_;   // painted into ready_, not yet committed
    bool whole_ = false;          // pending_ is the whole buffer
    Slot slots_[2];
    Slot* ready_ = nullptr;  // painted, waiting for the frame callback to be committed
    Slot* shown_ = nullptr;  // committed last
    wl_callback* frame_ = nullptr;
    std::chrono::steady_clock::time_point frameAsked_;
    FrameFigures figures_;
    std::vector<QRect> composeRects_;  // kept between frames to spare the allocations
    bool committed_ = false;
    bool bufferFailureSaid_ = false;
};
