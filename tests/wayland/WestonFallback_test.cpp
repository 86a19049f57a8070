// Where the compositor has no layer shell (Weston, like GNOME's): the saver shows as a
// full-screen toplevel on the output, says so, and still ends as asked.
#include <gtest/gtest.h>

#include <QImage>
#include <csignal>
#include <filesystem>

#include "WaylandHarness.h"

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Weston's own screenshot client (allowed by its --debug), read back; null on failure.
QImage Screenshot(const support::HeadlessCompositor& weston) {
    const std::filesystem::path folder = weston.Folder() / "shots";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    if (support::RunCommand({"sh", "-c", "cd \"$0\" && exec weston-screenshooter", folder.string()},
                            weston.ClientEnvironment()) != 0) {
        return {};
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        return QImage(QString::fromStdString(entry.path().string()));
    return {};
}

}  // namespace

TEST(WestonFallback, AFullScreenToplevelCoversTheOutputInTheBackColour) {
    support::HeadlessCompositor weston(support::HeadlessCompositor::Kind::Weston, kWidth, kHeight);
    if (!weston.Started()) GTEST_SKIP() << "headless Weston cannot run here: " << weston.WhyNot();
    support::ConfigHome config;
    config.Write(
        {{"RGBColorR", "0"}, {"RGBColorG", "0"}, {"RGBColorB", "200"}, {"NumberOfObjects", "0"}});
    support::ClientProgram saver(weston, config.Path(), {support::ProgramPath(), "/s"});
    // Everything in the back colour but the template glyph (top left) and the name (bottom
    // right): no panel, no frame.
    const auto covered = [&] {
        const QImage shot = Screenshot(weston);
        if (shot.width() != kWidth || shot.height() != kHeight) return false;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if ((x < 80 && y < 60) || (x >= kWidth - 113 && y >= kHeight - 17)) continue;
                if (shot.pixel(x, y) != qRgb(0, 0, 200)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(support::WaitUntil([&] { return !saver.Running() || covered(); }, 15s, 100ms))
        << saver.Stderr() << weston.Log();
    ASSERT_TRUE(saver.Running()) << saver.Stderr();
    EXPECT_NE(saver.Stderr().find("full-screen xdg_toplevel"), std::string::npos) << saver.Stderr();
    saver.Signal(SIGTERM);
    const auto status = saver.WaitExit(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}
