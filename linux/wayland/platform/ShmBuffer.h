// A buffer of pixels shared with the compositor: memory of our own (a memfd) that the
// compositor reads after a commit, busy from the commit until the compositor releases it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/Outcome.h"
#include "paint/Canvas.h"

struct wl_buffer;
struct wl_shm;

class ShmBuffer {
public:
    // A buffer of this size and wl_shm format (XRGB8888 unless said); its pixels are undefined.
    static Outcome<std::unique_ptr<ShmBuffer>> Create(wl_shm* shm, int width, int height,
                                                      uint32_t format = 1 /* XRGB8888 */,
                                                      int stride = 0);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Buffer() const { return buffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    uint8_t* Data() const { return data_; }
    // The pixels in place (32 bits each, 0xAARRGGBB in the machine's order, as XRGB8888 and
    // ARGB8888 are); valid while the buffer lives.
    Canvas Pixels() const;

    // The compositor's object goes; the pixels stay ours, mapped, until the buffer is deleted.
    void ForgetBuffer();

    // Attached and committed: the compositor reads it until it says otherwise.
    void MarkBusy() { busy_ = true; }
    bool Busy() const { return busy_; }
    // Called when the compositor lets go of it.
    void OnRelease(std::function<void()> released) { released_ = std::move(released); }

private:
    ShmBuffer() = default;
    static const struct wl_buffer_listener kListener;

    wl_buffer* buffer_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    bool busy_ = false;
    std::function<void()> released_;
};
