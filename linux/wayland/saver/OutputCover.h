// The saver's surfaces over the outputs: one per output, each showing its part of one covered
// area (the smallest rectangle holding every output), created and let go as outputs come and
// go; or a single window. Says where the maker's name's corner lies.
#pragma once

#include <QPoint>
#include <QSize>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Warning.h"
#include "geometry/Pixels.h"
#include "geometry/PointerPlace.h"
#include "saver/DisplaySleep.h"
#include "saver/MonitorLayout.h"
#include "wayland/saver/OutputSurface.h"

class WaylandConnection;
struct wl_output;
struct wl_surface;

class OutputCover {
public:
    // changed: the covered area, the outputs' places in it or the window's size changed.
    // closed: a window the user closed.
    OutputCover(WaylandConnection& connection, OutputSurface::Role role, QSize windowSize,
                OutputSurface::Paint paint, std::function<void()> changed,
                std::function<void()> closed, WarningSink warn);
    ~OutputCover();

    // The covered area's size in pixels (a window's own size).
    QSize AreaSize() const;
    // The bottom-right corner of the output that carries the maker's name (the compositor's
    // primary where it keeps an order, else as the layout places it), in the area.
    PixelPoint NameCorner() const;
    // A place on one of our surfaces (its own coordinates, in fixed-point units) in the
    // compositor's layout, where the surface lies on its output; a window's own place, since
    // Wayland does not say where a window lies. None for a surface not ours.
    std::optional<PointerPlace> LayoutPlace(wl_surface* surface, int32_t x, int32_t y) const;
    bool Owns(wl_surface* surface) const;
    // Whether any output (or the window) has a surface.
    bool HasSurfaces() const { return window_ || !surfaces_.empty(); }
    // The refresh rate of the name's output; 0 when unknown.
    double RefreshRateHz() const;

    // Called as each surface gets its first picture (the compositor maps it then), and as one
    // goes with its output, just before it is let go.
    void OnSurfacesChanged(std::function<void(wl_surface*, bool mapped)> changed) {
        surfacesChanged_ = std::move(changed);
    }

    // From now on each output (or the window) has its surface.
    void Show();
    bool Showing() const { return showing_; }
    // Rectangles of the area changed / everything did: painted on every surface they meet.
    void Damage(const std::vector<QRect>& rects);
    void DamageAll();
    void Present();
    // Every surface shown by the compositor as last committed, waiting at most the time given.
    bool WaitUntilShown(std::chrono::milliseconds limit);
    // The surfaces' frames and pixels summed (those of surfaces gone not kept); no ink.
    FrameFigures Figures() const;
    // Each surface's monitor power as its frames tell it.
    std::vector<MonitorPower> MonitorPowers() const;

private:
    void OutputsChanged();
    void OutputRemoved(wl_output* output);
    // The covered outputs' places, in the order announced, with their objects and names.
    std::vector<MonitorRect> ReadyMonitors(std::vector<wl_output*>* outputs,
                                           std::vector<std::string>* names = nullptr) const;
    std::unique_ptr<OutputSurface> MakeSurface(wl_output* output);
    // The output's device pixels to each logical one; 1 for one not known.
    int ScaleOf(wl_output* output) const;

    WaylandConnection& connection_;
    OutputSurface::Role role_;
    QSize windowSize_;
    OutputSurface::Paint paint_;
    std::function<void()> changed_;
    std::function<void()> closed_;
    std::function<void(wl_surface*, bool)> surfacesChanged_;
    WarningSink warn_;

    bool showing_ = false;
    MonitorRect area_;
    std::map<wl_output*, std::unique_ptr<OutputSurface>> surfaces_;
    std::unique_ptr<OutputSurface> window_;
};
