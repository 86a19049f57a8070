// Makes every file write of this process fail while it lives, whatever rights the test runs
// with (root ignores permissions, not a file-size limit).
#pragma once

#include <sys/resource.h>

#include <csignal>

class FailingWrites {
public:
    FailingWrites() {
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit tiny = old_;
        tiny.rlim_cur = kTinyBytes;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        active_ = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    bool Active() const { return active_; }

private:
    static constexpr rlim_t kTinyBytes = 8;
    struct rlimit old_ {};
    void (*oldHandler_)(int) = SIG_DFL;
    bool active_ = false;
};
