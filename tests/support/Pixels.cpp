// Colours, pictures and their files.
#include "Pixels.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace support {

namespace {

void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

uint32_t Crc32(const std::string& data, size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFU;
    for (size_t i = from; i < data.size(); ++i)
        c = table[(c ^ uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

void Chunk(std::string& out, const char* kind, const std::string& data) {
    Put32(out, uint32_t(data.size()));
    const size_t from = out.size();
    out += kind;
    out += data;
    Put32(out, Crc32(out, from));
}

// A zlib stream of stored deflate blocks: readable everywhere, and no library to link.
std::string Stored(const std::string& raw) {
    std::string out = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (char ch : raw) {
        a = (a + uint8_t(ch)) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        out += char(at + n == raw.size() ? 1 : 0);
        out += char(n & 0xFF);
        out += char(n >> 8);
        out += char(~n & 0xFF);
        out += char((~n >> 8) & 0xFF);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    Put32(out, (b << 16) | a);
    return out;
}

bool Write(const std::filesystem::path& path, const std::string& data) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out);
}

}  // namespace

bool Near(const Rgb& a, const Rgb& b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

bool DarkGreen(const Rgb& p, int blueBelow) {
    return p.g > p.r && p.g >= 30 && p.b < blueBelow && p.r < 200;
}

Rgb Image::At(int x, int y) const {
    const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
    return Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

int Image::CountNear(const Rgb& colour, int tol) const {
    int n = 0;
    for (uint32_t p : pixels)
        n += Near(Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}, colour, tol);
    return n;
}

std::string Image::Ppm() const {
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    out.reserve(out.size() + pixels.size() * 3);
    for (uint32_t p : pixels) {
        out += char((p >> 16) & 0xFF);
        out += char((p >> 8) & 0xFF);
        out += char(p & 0xFF);
    }
    return out;
}

bool Image::SavePpm(const std::filesystem::path& path) const {
    return Write(path, Ppm());
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (Empty()) return false;
    std::string header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
    std::string raw;
    raw.reserve(size_t(height) * (1 + size_t(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            const Rgb c = At(x, y);
            raw += char(c.r);
            raw += char(c.g);
            raw += char(c.b);
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", "");
    return Write(path, png);
}

Image Image::FromPpm(const std::string& data) {
    std::istringstream in(data);
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    Image image;
    if (!in || magic != "P6" || width <= 0 || height <= 0 || maxval != 255) return image;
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

}  // namespace support
