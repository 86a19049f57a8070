// The saver's timers, waits and messages.
#include "win32/saver/MessageLoop.h"

#include <iterator>
#include <stdexcept>

#include "saver/SaverForm.h"
#include "win32/platform/DeviceContexts.h"

namespace {

constexpr double kMsPerSecond = 1000.0;
constexpr int kOnce = 0;

}  // namespace

// The report gets this loop as its clock while the loop is still being built; it only keeps the
// reference, and MonotonicMs divides by the frequency filled in here, so no reading may be taken
// earlier.
MessageLoop::MessageLoop(bool countTicks) : report_(*this, countTicks) {
    QueryPerformanceFrequency(&frequency_);
}

Status MessageLoop::Ready() const {
    if (tick_.Handle() == nullptr || frame_.Handle() == nullptr) {
        return Status::Failure("the saver's timers could not be made");
    }
    return Succeeded();
}

SaverForm& MessageLoop::Form() const {
    if (form_ == nullptr) throw std::logic_error("the saver's loop serves no form");
    return *form_;
}

int MessageLoop::Run() {
    SaverForm& form = Form();
    report_.Start();
    while (!ended_) {
        if (frameNow_) {
            // A frame due at once comes before the next wait: no timer to set, no wake-up.
            frameNow_ = false;
            form.Frame();
            continue;
        }
        // The report's handle last, and only when there is one: a missing handle fails the wait.
        const HANDLE handles[] = {frame_.Handle(), tick_.Handle(), report_.Due()};
        const DWORD count = static_cast<DWORD>(std::size(handles)) - (report_.Due() ? 0 : 1);
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(count, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            form.Frame();
        } else if (woken == WAIT_OBJECT_0 + 1) {
            form.Timer1_Timer();
        } else if (woken == WAIT_OBJECT_0 + count) {
            ProcessPendingEvents();
        } else if (count == 3 && woken == WAIT_OBJECT_0 + 2) {
            report_.Report(form, tick_.HighResolution());
            form.Form_Unload();
        } else {
            break;  // a handle went bad: nothing would wake us again
        }
    }
    return status_;
}

void MessageLoop::End(int status) {
    ended_ = true;
    status_ = status;
    frameNow_ = false;
    frame_.Stop();
}

void MessageLoop::StartTimer(int intervalMs) {
    tick_.Start(intervalMs, intervalMs);
}

void MessageLoop::StopTimer() {
    tick_.Stop();
}

// Zero-delay requests made before the next pass merge into one frame; a delayed one replaces the
// due time set before it.
void MessageLoop::RequestFrame(int delayMs) {
    if (delayMs <= 0) {
        frameNow_ = true;
        return;
    }
    frame_.Start(delayMs, kOnce);
}

void MessageLoop::ProcessPendingEvents() {
    MSG message;
    while (!ended_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            Form().Form_Unload();
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double MessageLoop::MonotonicMs() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Converted before multiplying, so the product cannot overflow an integer: 25,000,000 counts
    // at 10,000,000 a second give 2500 ms.
    return static_cast<double>(now.QuadPart) * kMsPerSecond /
           static_cast<double>(frequency_.QuadPart);
}

double MessageLoop::RefreshRateHz() const {
    const WindowDc screen(nullptr);
    const int hz = screen ? GetDeviceCaps(screen.Get(), VREFRESH) : 0;
    // 0 and 1 stand for the hardware's default rate: unknown.
    return hz > 1 ? hz : 0.0;
}
