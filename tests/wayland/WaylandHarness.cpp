// Pixels from grim, input from wtype and sway, and the two-output sway fixture.
#include "WaylandHarness.h"

#include <cstdlib>
#include <sstream>

namespace wl {

using namespace std::chrono_literals;

namespace {

constexpr auto kShowLimit = 10s;

// A binary PPM (P6, maxval 255) as grim writes it.
Image ReadPpm(const std::string& data) {
    std::istringstream in(data);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    Image image;
    if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255) return image;
    const size_t at = static_cast<size_t>(in.tellg());
    if (data.size() < at + static_cast<size_t>(width) * height * 3) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
    for (size_t i = 0; i < image.pixels.size(); ++i, p += 3)
        image.pixels[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    return image;
}

}  // namespace

bool Near(const Rgb& a, const Rgb& b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

bool DarkGreen(const Rgb& p) {
    return p.g > p.r && p.g >= 30 && p.b < 60 && p.r < 200;
}

Rgb Image::At(int x, int y) const {
    const uint32_t v = pixels[static_cast<size_t>(y) * width + x];
    return Rgb{static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
               static_cast<int>(v & 0xff)};
}

Image Grab(const Compositor& compositor) {
    std::string out;
    if (support::RunCommand({"grim", "-t", "ppm", "-"}, compositor.ClientEnvironment(), &out) != 0)
        return {};
    return ReadPpm(out);
}

bool Type(const Compositor& compositor, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"wtype"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return support::RunCommand(argv, compositor.ClientEnvironment()) == 0;
}

bool Cursor(const Compositor& compositor, const std::string& arguments) {
    return compositor.Message("seat - cursor " + arguments);
}

bool Nudge(const Compositor& compositor, double dx, double dy, int times) {
    return support::RunCommand({GLIMTUCK_TEST_DEVICES, "nudge", std::to_string(dx),
                                std::to_string(dy), std::to_string(times)},
                               compositor.ClientEnvironment()) == 0;
}

void SwayTest::SetUp() {
    sway = std::make_unique<Compositor>(Compositor::Kind::Sway, kFirst.width, kFirst.height,
                                        Wallpaper());
    if (!sway->Started()) GTEST_SKIP() << "headless sway cannot run here: " << sway->WhyNot();
    if (SecondOutput()) {
        ASSERT_FALSE(sway->AddOutput(kSecond.width, kSecond.height, kSecond.x, kSecond.y).empty())
            << sway->Log();
    }
    devices = std::make_unique<support::ClientProgram>(
        *sway, config.Path(), std::vector<std::string>{GLIMTUCK_TEST_DEVICES});
    ASSERT_TRUE(support::WaitUntil(
        [&] { return devices->Stderr().find("ready") != std::string::npos || !devices->Running(); },
        kShowLimit))
        << devices->Stderr();
    ASSERT_TRUE(devices->Running()) << devices->Stderr();
}

std::unique_ptr<support::ClientProgram> SwayTest::Start(const support::Settings& settings,
                                                        const std::vector<std::string>& arguments,
                                                        const std::function<bool()>& shown) {
    config.Write(settings);
    std::vector<std::string> argv{support::ProgramPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto program = std::make_unique<support::ClientProgram>(*sway, config.Path(), argv);
    const bool ok =
        support::WaitUntil([&] { return !program->Running() || shown(); }, kShowLimit, 50ms);
    EXPECT_TRUE(ok && program->Running()) << "not shown in time; standard error:\n"
                                          << program->Stderr();
    return program;
}

bool SwayTest::Filled(const Image& image, const Box& box, const Rgb& colour,
                      const std::function<bool(int, int)>& skipped) {
    if (image.width < box.x + box.width || image.height < box.y + box.height) return false;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (skipped && skipped(x, y)) continue;
            if (!(image.At(x, y) == colour)) return false;
        }
    }
    return true;
}

std::unique_ptr<support::ClientProgram> OpenTestWindow(const Compositor& compositor,
                                                       const support::ConfigHome& config,
                                                       const std::string& look) {
    return std::make_unique<support::ClientProgram>(
        compositor, config.Path(), std::vector<std::string>{GLIMTUCK_TEST_WINDOW, look});
}

}  // namespace wl
