// The saver's frames under Wine: after frame upon frame of only what changed, the back buffer
// holds what one whole paint of the same field gives, pixel for pixel, and the window shows it:
// no trail of an earlier place, nothing left unpainted or uncopied. Over the back colour and over
// the desktop's picture, with the maker's name among the glyphs.
#include "win32/saver/SaverPainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Variables.h"
#include "saver/LabelGeometry.h"
#include "system/SystemRandom.h"
#include "win32/platform/DeviceContexts.h"
#include "win32/platform/DibSection.h"
#include "win32/saver/MessageLoop.h"
#include "win32/saver/PictographFont.h"
#include "win32/snapshot/DesktopSnapshot.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int32_t kBack = 0x204080;  // packed: red 0x80, green 0x40, blue 0x20
const WarningSink kIgnore = [](const std::string&) {};

class Screen final : public FieldScreen {
public:
    explicit Screen(const PixelScale& scale) : scale_(scale) {}
    float WidthTwips() const override { return static_cast<float>(scale_.TwipsX(kWidth)); }
    float HeightTwips() const override { return static_cast<float>(scale_.TwipsY(kHeight)); }

private:
    const PixelScale& scale_;
};

LRESULT CALLBACK Quiet(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
        // Only the frames paint it: a paint of its own would hide what they left.
        ValidateRect(window, nullptr);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// The pixels a context shows, copied out.
std::vector<uint32_t> PixelsOf(HDC dc) {
    const DibSection copy(PixelSize{kWidth, kHeight});
    MemoryDc memory;
    memory.Select(copy.Bitmap());
    BitBlt(memory.Get(), 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const Canvas& c = copy.Pixels();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(c.Row(y)[x] & 0xFFFFFF);
    }
    return pixels;
}

// What the painter's back buffer holds, through its own copy to a context.
std::vector<uint32_t> BufferOf(SaverPainter& painter) {
    const DibSection copy(PixelSize{kWidth, kHeight});
    MemoryDc memory;
    memory.Select(copy.Bitmap());
    painter.PaintPart(memory.Get(), RECT{0, 0, kWidth, kHeight});
    return PixelsOf(memory.Get());
}

// How many pixels differ, and where the first one is.
std::string Differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want) {
    int count = 0;
    std::string first;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] == want[i]) continue;
        if (count++ == 0) {
            first = " first at (" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) +
                    ")";
        }
    }
    return std::to_string(count) + " pixels differ" + first;
}

class SaverFrames : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(com.Start());
        variables.SaverSettings = DefaultSettings();
        variables.SaverSettings.NumberOfObjects = 80;
        variables.SaverSettings.ObjectSize = 30;
        variables.SaverSettings.JumpSpeed = 20;
        author.visible = true;
        // In the bottom-right corner, where glyphs pass over it.
        author.left = scale.TwipsX(kWidth - 113);
        author.top = scale.TwipsY(kHeight - 17);

        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Quiet;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"GlimtuckFramesTest";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass.lpszClassName,
                                 L"frames", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (window != nullptr) DestroyWindow(window);
    }

    ComApartment com;
    PixelScale scale;
    Screen screen{scale};
    PictographFont font{GetModuleHandleW(nullptr), kIgnore};
    LabelSizes sizes{font, scale};
    Variables variables;
    SystemRandom random{20240};
    SystemDayClock clock;
    GlyphField field{variables, screen, sizes, random, clock, kIgnore};
    AuthorLabel author;
    MessageLoop loop{false};
    DesktopArea desktop{MonitorRect{0, 0, kWidth, kHeight}, PixelPoint{kWidth, kHeight}};
    HWND window = nullptr;
};

TEST_P(SaverFrames, FramesOfChangesLeaveWhatAWholePaintGivesAndTheWindowShowsIt) {
    const bool overPicture = GetParam();
    SaverPainter frames(desktop, scale, field, author, kIgnore);
    SaverPainter whole(desktop, scale, field, author, kIgnore);
    for (SaverPainter* painter : {&frames, &whole}) {
        painter->SetBackColour(kBack);
        if (!overPicture) continue;
        // The desktop as it is before the window shows: the X root's pattern. One copy each: a
        // bitmap goes into one context at a time.
        Outcome<PictureRef> picture = SnapDesktop();
        ASSERT_TRUE(picture) << picture.Reason();
        painter->SetPicture(std::move(picture).Value());
    }
    ShowWindow(window, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(frames.MakeBackBuffer());
    ASSERT_TRUE(whole.MakeBackBuffer());
    field.SetUp();
    frames.Repaint();
    {
        const WindowDc dc(window);
        frames.PaintPart(dc.Get(), RECT{0, 0, kWidth, kHeight});
    }

    // Frames of damage only, several hops apart, so old and new places meet and part.
    for (int frame = 0; frame < 40; ++frame) {
        for (int hop = 0; hop < 1 + frame % 3; ++hop)
            field.Tick();
        frames.PaintFrame(window);
    }
    whole.Repaint();  // the field where the last frame took it, composed at once
    const std::vector<uint32_t> expected = BufferOf(whole);
    const std::vector<uint32_t> composed = BufferOf(frames);
    EXPECT_EQ(composed, expected) << Differences(composed, expected);
    std::vector<uint32_t> shown;
    {
        const WindowDc dc(window);
        shown = PixelsOf(dc.Get());
    }
    EXPECT_EQ(shown, composed) << "the window: " << Differences(shown, composed);
    // Not a blank window: the glyphs and the backdrop both show.
    int back = 0;
    for (const uint32_t p : expected)
        back += p == PixelOfPacked(kBack) ? 1 : 0;
    if (overPicture) {
        EXPECT_LT(back, kWidth * kHeight / 2) << "the picture shows";
    } else {
        EXPECT_GT(back, kWidth * kHeight / 2);
        EXPECT_LT(back, kWidth * kHeight) << "glyphs show";
    }
}

INSTANTIATE_TEST_SUITE_P(Backdrops, SaverFrames, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OverThePicture")
                                               : std::string("OverTheBackColour");
                         });

}  // namespace
