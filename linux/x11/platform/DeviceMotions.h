// Which of the pointer's movements an input device made, as the X server's raw events tell.
// The server moves the pointer itself too (onto a screen that shrank or lost a monitor, or for a
// program that warps it); those movements come without a raw event.
#pragma once

#include <QAbstractNativeEventFilter>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

class DeviceMotions : public QAbstractNativeEventFilter {
public:
    DeviceMotions() = default;
    DeviceMotions(const DeviceMotions&) = delete;
    DeviceMotions& operator=(const DeviceMotions&) = delete;
    ~DeviceMotions() override;

    // Hears the raw movements from now on; nothing where the server has no XInput 2 or
    // refuses them (off X11, before the application object exists).
    void Start();
    // For a pointer event of this server time: whether a device made it; none when this
    // cannot be told.
    std::optional<bool> MadeByADevice(uint64_t serverTime) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    int opcode_ = -1;  // the input extension's, once its raw movements are heard
    // The times of the latest raw movements: the pointer events that follow them carry the
    // same, and a burst of them ends in one event at most.
    static constexpr std::size_t kKept = 64;
    std::array<uint32_t, kKept> times_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};
