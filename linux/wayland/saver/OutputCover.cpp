// Surfaces per output and the covered area.
#include "wayland/saver/OutputCover.h"

#include <optional>

#include "linux/WaylandOutputs.h"
#include "wayland/platform/WaylandConnection.h"

OutputCover::OutputCover(WaylandConnection& connection, OutputSurface::Role role, QSize windowSize,
                         OutputSurface::Paint paint, std::function<void()> changed,
                         std::function<void()> closed, WarningSink warn)
    : connection_(connection),
      role_(role),
      windowSize_(windowSize),
      paint_(std::move(paint)),
      changed_(std::move(changed)),
      closed_(std::move(closed)),
      warn_(std::move(warn)) {
    area_ = CoveringArea(ReadyMonitors(nullptr));
    connection_.OnOutputsChanged([this] { OutputsChanged(); });
    connection_.OnOutputRemoved([this](wl_output* output) { OutputRemoved(output); });
}

OutputCover::~OutputCover() {
    connection_.OnOutputsChanged({});
    connection_.OnOutputRemoved({});
}

std::vector<MonitorRect> OutputCover::ReadyMonitors(std::vector<wl_output*>* outputs,
                                                    std::vector<std::string>* names) const {
    std::vector<MonitorRect> rects;
    for (const auto& o : connection_.Outputs()) {
        if (!o->ready || o->logical.Empty()) continue;
        rects.push_back(o->logical);
        if (outputs != nullptr) outputs->push_back(o->output);
        if (names != nullptr) names->push_back(o->name);
    }
    return rects;
}

QSize OutputCover::AreaSize() const {
    if (role_ == OutputSurface::Role::Window) {
        return window_ && window_->Configured() ? window_->Size() : windowSize_;
    }
    return QSize(area_.width, area_.height);
}

PixelPoint OutputCover::NameCorner() const {
    if (role_ == OutputSurface::Role::Window) {
        const QSize size = AreaSize();
        return PixelPoint{size.width(), size.height()};
    }
    std::vector<std::string> names;
    const std::vector<MonitorRect> monitors = ReadyMonitors(nullptr, &names);
    return ::NameCorner(monitors, WaylandPrimaryOutput(names, connection_.OutputOrder()));
}

std::optional<PointerPlace> OutputCover::LayoutPlace(wl_surface* surface, int32_t x,
                                                     int32_t y) const {
    if (window_ && window_->Surface() == surface) return PointerPlace::OnSurface({}, x, y);
    for (const auto& [output, s] : surfaces_) {
        if (s->Surface() != surface) continue;
        for (const auto& o : connection_.Outputs()) {
            if (o->output == output) {
                return PointerPlace::OnSurface(PixelPoint{o->logical.left, o->logical.top}, x, y);
            }
        }
    }
    return std::nullopt;
}

bool OutputCover::Owns(wl_surface* surface) const {
    if (window_ && window_->Surface() == surface) return true;
    for (const auto& [output, s] : surfaces_)
        if (s->Surface() == surface) return true;
    return false;
}

double OutputCover::RefreshRateHz() const {
    constexpr double kMilliHzPerHz = 1000.0;
    for (const auto& o : connection_.Outputs()) {
        if (o->ready && !o->logical.Empty()) return o->refreshMilliHz / kMilliHzPerHz;
    }
    return 0.0;
}

int OutputCover::ScaleOf(wl_output* output) const {
    for (const auto& o : connection_.Outputs())
        if (o->output == output) return o->bufferScale;
    return 1;
}

std::unique_ptr<OutputSurface> OutputCover::MakeSurface(wl_output* output) {
    OutputSurface::Events events;
    events.resized = [this] {
        // A window's size is the area's; an output's surface only needs painting, which its
        // own damage does.
        if (role_ == OutputSurface::Role::Window && changed_) changed_();
        Present();
    };
    events.closed = [this] {
        // A layer surface is closed when its output goes, and goes with the output's removal.
        if (role_ == OutputSurface::Role::Window || role_ == OutputSurface::Role::FullScreen) {
            if (closed_) closed_();
        }
    };
    events.mapped = [this] {
        if (surfacesChanged_) surfacesChanged_(nullptr, true);
    };
    return std::make_unique<OutputSurface>(connection_, role_, output, windowSize_, paint_,
                                           std::move(events), warn_);
}

void OutputCover::Show() {
    if (showing_) return;
    showing_ = true;
    if (role_ == OutputSurface::Role::Window) {
        window_ = MakeSurface(nullptr);
        return;
    }
    OutputsChanged();
}

void OutputCover::OutputsChanged() {
    if (role_ == OutputSurface::Role::Window) return;
    std::vector<wl_output*> outputs;
    const std::vector<MonitorRect> monitors = ReadyMonitors(&outputs);
    const MonitorRect area = CoveringArea(monitors);
    if (showing_) {
        for (size_t i = 0; i < outputs.size(); ++i) {
            std::unique_ptr<OutputSurface>& surface = surfaces_[outputs[i]];
            if (!surface) surface = MakeSurface(outputs[i]);
            surface->SetOrigin(QPoint(monitors[i].left - area.left, monitors[i].top - area.top));
            surface->SetScale(ScaleOf(outputs[i]));
        }
    }
    area_ = area;
    if (changed_) changed_();
    Present();
}

void OutputCover::OutputRemoved(wl_output* output) {
    const auto gone = surfaces_.find(output);
    if (gone == surfaces_.end()) return;
    if (surfacesChanged_) surfacesChanged_(gone->second->Surface(), false);
    surfaces_.erase(gone);
}

void OutputCover::Damage(const std::vector<QRect>& rects) {
    if (window_) window_->Damage(rects);
    for (auto& [output, surface] : surfaces_)
        surface->Damage(rects);
}

void OutputCover::DamageAll() {
    if (window_) window_->DamageAll();
    for (auto& [output, surface] : surfaces_)
        surface->DamageAll();
}

void OutputCover::Present() {
    if (window_) window_->Present();
    for (auto& [output, surface] : surfaces_)
        surface->Present();
}

bool OutputCover::WaitUntilShown(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto allShown = [this] {
        if (window_ && !window_->Shown()) return false;
        for (const auto& [output, surface] : surfaces_)
            if (!surface->Shown()) return false;
        return window_ || !surfaces_.empty();
    };
    while (!allShown()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !connection_.Dispatch(left)) return false;
    }
    return true;
}

std::vector<MonitorPower> OutputCover::MonitorPowers() const {
    std::vector<MonitorPower> powers;
    if (window_) powers.push_back(DisplaySleep::PowerByFrames(window_->FrameWaitMs()));
    for (const auto& [output, surface] : surfaces_)
        powers.push_back(DisplaySleep::PowerByFrames(surface->FrameWaitMs()));
    return powers;
}

FrameFigures OutputCover::Figures() const {
    FrameFigures sum;
    const auto add = [&sum](const OutputSurface& s) {
        const FrameFigures& f = s.Figures();
        sum.frames += f.frames;
        sum.composedPixels += f.composedPixels;
        sum.copiedPixels += f.copiedPixels;
        sum.wholePaints += f.wholePaints;
        sum.bufferPixels += static_cast<int64_t>(s.BufferSize().width()) * s.BufferSize().height();
    };
    if (window_) add(*window_);
    for (const auto& [output, surface] : surfaces_)
        add(*surface);
    return sum;
}
