// A surface's role, buffers, damage and frame pacing.
#include "wayland/saver/OutputSurface.h"

#include <wayland-client.h>

#include <algorithm>

#include "fractional-scale-v1-client-protocol.h"
#include "geometry/DeviceRatio.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wayland/platform/WaylandConnection.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

constexpr char kNamespace[] = "glimtuck";
constexpr char kTitle[] = "Glimtuck";
// A fractional scale comes in 120ths.
constexpr double kFractionalDenominator = 120.0;

long long AreaOf(const QRect& r) {
    return static_cast<long long>(r.width()) * r.height();
}

}  // namespace

const zwlr_layer_surface_v1_listener OutputSurface::kLayerListener = {
    [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width, uint32_t height) {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        static_cast<OutputSurface*>(data)->Configure(
            QSize(static_cast<int>(width), static_cast<int>(height)));
    },
    [](void* data, zwlr_layer_surface_v1*) {
        auto* s = static_cast<OutputSurface*>(data);
        if (s->events_.closed) s->events_.closed();
    },
};

const xdg_surface_listener OutputSurface::kXdgSurfaceListener = {
    [](void* data, xdg_surface* surface, uint32_t serial) {
        xdg_surface_ack_configure(surface, serial);
        auto* s = static_cast<OutputSurface*>(data);
        s->Configure(s->toplevelSize_);
    },
};

const xdg_toplevel_listener OutputSurface::kToplevelListener = [] {
    xdg_toplevel_listener l{};
    l.configure = [](void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
        static_cast<OutputSurface*>(data)->toplevelSize_ = QSize(width, height);
    };
    l.close = [](void* data, xdg_toplevel*) {
        auto* s = static_cast<OutputSurface*>(data);
        if (s->events_.closed) s->events_.closed();
    };
    return l;
}();

const wp_fractional_scale_v1_listener OutputSurface::kFractionalListener = {
    [](void* data, wp_fractional_scale_v1*, uint32_t scale) {
        static_cast<OutputSurface*>(data)->ApplyScale(scale / kFractionalDenominator);
    },
};

const wl_callback_listener OutputSurface::kFrameListener = {
    [](void* data, wl_callback*, uint32_t) { static_cast<OutputSurface*>(data)->FrameDone(); },
};

OutputSurface::OutputSurface(WaylandConnection& connection, Role role, wl_output* output,
                             QSize windowSize, Paint paint, Events events, WarningSink warn)
    : connection_(connection),
      role_(role),
      output_(output),
      windowSize_(windowSize),
      paint_(std::move(paint)),
      events_(std::move(events)),
      warn_(std::move(warn)) {
    surface_ = wl_compositor_create_surface(connection_.Compositor());
    switch (role_) {
        case Role::Overlay:
        case Role::Background: {
            const bool overlay = role_ == Role::Overlay;
            layer_ = zwlr_layer_shell_v1_get_layer_surface(
                connection_.LayerShell(), surface_, output_,
                overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
                kNamespace);
            // The whole output, whatever other surfaces keep free for themselves.
            zwlr_layer_surface_v1_set_size(layer_, 0, 0);
            zwlr_layer_surface_v1_set_anchor(
                layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                            ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
            zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
            zwlr_layer_surface_v1_set_keyboard_interactivity(
                layer_, overlay ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
            zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
            if (!overlay) {
                // A wallpaper takes no input: an empty input region lets it all pass.
                wl_region* none = wl_compositor_create_region(connection_.Compositor());
                wl_surface_set_input_region(surface_, none);
                wl_region_destroy(none);
            }
            break;
        }
        case Role::FullScreen:
        case Role::Window:
            xdgSurface_ = xdg_wm_base_get_xdg_surface(connection_.WmBase(), surface_);
            xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
            toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
            xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
            xdg_toplevel_set_title(toplevel_, kTitle);
            xdg_toplevel_set_app_id(toplevel_, kNamespace);
            if (role_ == Role::FullScreen) xdg_toplevel_set_fullscreen(toplevel_, output_);
            break;
    }
    // A surface whose keys end the saver has them all: a key combination the compositor would
    // take for itself (a launcher, a workspace switch) would act on the desktop behind it.
    const bool takesKeys = role_ == Role::Overlay || role_ == Role::FullScreen;
    if (takesKeys && connection_.ShortcutsInhibitManager() != nullptr &&
        connection_.Seat() != nullptr) {
        shortcutsInhibitor_ = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(
            connection_.ShortcutsInhibitManager(), surface_, connection_.Seat());
    }
    if (connection_.FractionalScaleManager() != nullptr && connection_.Viewporter() != nullptr) {
        fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(
            connection_.FractionalScaleManager(), surface_);
        wp_fractional_scale_v1_add_listener(fractional_, &kFractionalListener, this);
        viewport_ = wp_viewporter_get_viewport(connection_.Viewporter(), surface_);
    }
    // The first commit carries no buffer: the compositor answers with the size to take.
    wl_surface_commit(surface_);
}

OutputSurface::~OutputSurface() {
    if (frame_ != nullptr) wl_callback_destroy(frame_);
    if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
    if (fractional_ != nullptr) wp_fractional_scale_v1_destroy(fractional_);
    if (shortcutsInhibitor_ != nullptr)
        zwp_keyboard_shortcuts_inhibitor_v1_destroy(shortcutsInhibitor_);
    if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_ != nullptr) xdg_surface_destroy(xdgSurface_);
    if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
    for (Slot& slot : slots_)
        slot.buffer.reset();
    wl_surface_destroy(surface_);
}

void OutputSurface::Configure(QSize size) {
    // A zero dimension is ours to choose: a window keeps its size, a full-screen surface takes
    // what it was given before.
    if (size.width() <= 0 || size.height() <= 0) {
        size = size_.isEmpty() ? windowSize_ : size_;
    }
    configured_ = true;
    if (size == size_) return;
    size_ = size;
    Resized();
    if (events_.resized) events_.resized();
}

void OutputSurface::SetScale(int scale) {
    // The compositor's preferred scale for the surface says it more precisely.
    if (fractional_ != nullptr) return;
    ApplyScale(std::max(1, scale));
}

void OutputSurface::ApplyScale(double scale) {
    if (!(scale > 0.0) || scale == scale_) return;
    scale_ = scale;
    if (configured_) Resized();
}

void OutputSurface::Resized() {
    const PixelSize buffer = DeviceSize(PixelSize{size_.width(), size_.height()}, scale_);
    bufferSize_ = QSize(buffer.width, buffer.height);
    for (Slot& slot : slots_) {
        if (slot.buffer && !slot.buffer->Busy()) {
            slot.buffer.reset();
            if (shown_ == &slot) shown_ = nullptr;
        }
        slot.stale.clear();
        slot.staleArea = 0;
    }
    ready_ = nullptr;
    unsent_.clear();
    DamageAll();
}

void OutputSurface::SetOrigin(QPoint origin) {
    if (origin == origin_) return;
    origin_ = origin;
    DamageAll();
}

void OutputSurface::Damage(const std::vector<QRect>& areaRects) {
    if (!configured_ || whole_) return;
    const QRect own(origin_, size_);
    for (const QRect& r : areaRects) {
        const QRect part = (r & own).translated(-origin_);
        if (part.isEmpty()) continue;
        const PixelRect device =
            DeviceRect(PixelRect{part.x(), part.y(), part.width(), part.height()}, scale_);
        // A fractional scale's buffer is its size rounded: an edge rounded out may pass it.
        const QRect inside = QRect(device.left, device.top, device.width, device.height) &
                             QRect(QPoint(0, 0), bufferSize_);
        if (!inside.isEmpty()) pending_.push_back(inside);
    }
}

void OutputSurface::DamageAll() {
    if (!configured_) return;
    pending_.assign(1, QRect(QPoint(0, 0), bufferSize_));
    whole_ = true;
}

void OutputSurface::MarkStale(Slot& slot, const QRect& rect) {
    // Once the rectangles cover as many pixels as the surface, the surface itself costs less.
    const long long whole = AreaOf(QRect(QPoint(0, 0), bufferSize_));
    if (slot.staleArea >= whole) return;
    slot.staleArea += AreaOf(rect);
    if (slot.staleArea >= whole) {
        slot.stale.assign(1, QRect(QPoint(0, 0), bufferSize_));
        slot.staleArea = whole;
        return;
    }
    slot.stale.push_back(rect);
}

OutputSurface::Slot* OutputSurface::FreeSlot() {
    for (Slot& slot : slots_) {
        if (slot.buffer && !slot.buffer->Busy() && slot.buffer->Width() == bufferSize_.width() &&
            slot.buffer->Height() == bufferSize_.height()) {
            return &slot;
        }
    }
    // A second buffer only once the first is still being read: one is often enough.
    for (Slot& slot : slots_) {
        if (slot.buffer && slot.buffer->Busy()) continue;
        Outcome<std::unique_ptr<ShmBuffer>> made =
            ShmBuffer::Create(connection_.Shm(), bufferSize_.width(), bufferSize_.height());
        if (!made) {
            if (!bufferFailureSaid_) warn_("cannot paint on Wayland: " + made.Reason());
            bufferFailureSaid_ = true;
            return nullptr;
        }
        if (shown_ == &slot) shown_ = nullptr;
        slot.buffer = std::move(made).Value();
        slot.buffer->OnRelease([this] {
            if (!pending_.empty()) Present();
        });
        slot.stale.assign(1, QRect(QPoint(0, 0), bufferSize_));
        slot.staleArea = AreaOf(slot.stale.front());
        return &slot;
    }
    return nullptr;  // both still read; the release or the next frame tries again
}

void OutputSurface::PaintInto(Slot& slot) {
    const QRect whole(QPoint(0, 0), bufferSize_);
    const Canvas pixels = slot.buffer->Pixels();
    composeRects_.clear();
    bool wholePaint = whole_;
    if (!whole_ && !slot.stale.empty()) {
        // The buffer on the screen holds what the frames since changed: a copy of it costs a
        // fraction of composing the backdrop and blending the sprites again.
        const Slot* from = shown_;
        if (from != nullptr && from != &slot && from->buffer &&
            from->buffer->Width() == bufferSize_.width() &&
            from->buffer->Height() == bufferSize_.height()) {
            const ConstCanvas source = from->buffer->Pixels();
            for (const QRect& r : slot.stale) {
                Copy(pixels, PixelRect{r.x(), r.y(), r.width(), r.height()}, source, {0, 0});
                if (r == whole) {
                    wholePaint = true;
                } else {
                    figures_.copiedPixels += AreaOf(r);
                }
            }
        } else {
            composeRects_ = slot.stale;
            wholePaint = wholePaint || slot.staleArea >= AreaOf(whole);
        }
    }
    composeRects_.insert(composeRects_.end(), pending_.begin(), pending_.end());
    paint_(pixels, PixelPoint{origin_.x(), origin_.y()}, scale_, composeRects_);
    if (wholePaint) {
        ++figures_.wholePaints;
    } else {
        for (const QRect& r : composeRects_)
            figures_.composedPixels += AreaOf(r);
    }
    slot.stale.clear();
    slot.staleArea = 0;
    if (whole_) unsent_.clear();
    unsent_.insert(unsent_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    whole_ = false;
}

void OutputSurface::Present() {
    if (!configured_ || bufferSize_.isEmpty()) return;
    if (!pending_.empty()) {
        // Painted now, whether or not the compositor has shown the last commit yet: the cost
        // falls within the frame that asked for it, and the callback only commits.
        Slot* slot = ready_ != nullptr ? ready_ : FreeSlot();
        if (slot == nullptr) return;
        PaintInto(*slot);
        ready_ = slot;
    }
    if (ready_ != nullptr && frame_ == nullptr) Commit();
}

void OutputSurface::Commit() {
    Slot& slot = *ready_;
    ready_ = nullptr;
    wl_surface_attach(surface_, slot.buffer->Buffer(), 0, 0);
    // The scale the buffer was painted at, applied with it: a whole one as the buffer's, any
    // other through the viewport, which shows the buffer at the surface's size.
    if (viewport_ != nullptr) {
        wp_viewport_set_destination(viewport_, size_.width(), size_.height());
    } else {
        wl_surface_set_buffer_scale(surface_, static_cast<int32_t>(scale_));
    }
    for (const QRect& r : unsent_)
        wl_surface_damage_buffer(surface_, r.x(), r.y(), r.width(), r.height());
    for (Slot& other : slots_) {
        if (&other == &slot || !other.buffer) continue;
        for (const QRect& r : unsent_)
            MarkStale(other, r);
    }
    unsent_.clear();
    frame_ = wl_surface_frame(surface_);
    frameAsked_ = std::chrono::steady_clock::now();
    wl_callback_add_listener(frame_, &kFrameListener, this);
    wl_surface_commit(surface_);
    slot.buffer->MarkBusy();
    shown_ = &slot;
    const bool first = !committed_;
    committed_ = true;
    ++figures_.frames;
    if (first && events_.mapped) events_.mapped();
}

std::optional<double> OutputSurface::FrameWaitMs() const {
    if (frame_ == nullptr) return std::nullopt;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameAsked_)
        .count();
}

void OutputSurface::FrameDone() {
    wl_callback_destroy(frame_);
    frame_ = nullptr;
    Present();
}
