// Shared-memory buffers.
#include "wayland/platform/ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr int kBytesPerPixel = 4;

}  // namespace

const wl_buffer_listener ShmBuffer::kListener = {
    [](void* data, wl_buffer*) {
        // The compositor is done reading: the next frame may paint into it.
        auto* b = static_cast<ShmBuffer*>(data);
        b->busy_ = false;
        if (b->released_) b->released_();
    },
};

Outcome<std::unique_ptr<ShmBuffer>> ShmBuffer::Create(wl_shm* shm, int width, int height,
                                                      uint32_t format, int stride) {
    using Result = Outcome<std::unique_ptr<ShmBuffer>>;
    if (width <= 0 || height <= 0) return Result::Failure("a buffer of no size");
    std::unique_ptr<ShmBuffer> b(new ShmBuffer());
    b->width_ = width;
    b->height_ = height;
    b->stride_ = stride > 0 ? stride : width * kBytesPerPixel;
    b->size_ = static_cast<size_t>(b->stride_) * static_cast<size_t>(height);
    const int fd = memfd_create("glimtuck-buffer", MFD_CLOEXEC);
    if (fd < 0) return Result::Failure(std::string("memfd_create: ") + std::strerror(errno));
    if (ftruncate(fd, static_cast<off_t>(b->size_)) != 0) {
        const int error = errno;
        close(fd);
        return Result::Failure(std::string("cannot size a shared buffer: ") + std::strerror(error));
    }
    void* mapped = mmap(nullptr, b->size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        const int error = errno;
        close(fd);
        return Result::Failure(std::string("cannot map a shared buffer: ") + std::strerror(error));
    }
    b->data_ = static_cast<uint8_t*>(mapped);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(b->size_));
    b->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, b->stride_, format);
    // The buffer keeps the memory; the pool and our descriptor are not needed any more.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b->buffer_, &kListener, b.get());
    return Result(std::move(b));
}

void ShmBuffer::ForgetBuffer() {
    if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
    buffer_ = nullptr;
    busy_ = false;
}

ShmBuffer::~ShmBuffer() {
    if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
    if (data_ != nullptr) munmap(data_, size_);
}

Canvas ShmBuffer::Pixels() const {
    return Canvas{reinterpret_cast<uint32_t*>(data_), width_, height_, stride_ / kBytesPerPixel};
}
