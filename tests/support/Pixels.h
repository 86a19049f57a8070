// Colours and pictures as the tests read them back from a screen: a colour, how near two are,
// the maker's dark green, and a picture in memory with its PPM and PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Within tol levels per channel.
bool Near(const Rgb& a, const Rgb& b, int tol);
// The maker's name is drawn in dark green: pixels near it on an antialiased edge, whose blue
// stays below blueBelow (how much an edge may take from what lies under it).
bool DarkGreen(const Rgb& p, int blueBelow);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major
    Rgb At(int x, int y) const;
    bool Empty() const { return pixels.empty(); }
    // Pixels within tol levels per channel of the colour.
    int CountNear(const Rgb& colour, int tol) const;
    // Binary PPM (P6), as the tests keep for people to look at; false when it was not written.
    bool SavePpm(const std::filesystem::path& path) const;
    // PNG, 8-bit RGB, its data stored as it is (no compression).
    bool SavePng(const std::filesystem::path& path) const;
    // The picture of a binary PPM (maxval 255); empty when the data is not one.
    static Image FromPpm(const std::string& data);
    // The data of SavePpm's file.
    std::string Ppm() const;
};

}  // namespace support
