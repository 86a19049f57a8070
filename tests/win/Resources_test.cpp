// What Windows reads from the built files as it lists and shows them: glimtuck.scr's description
// (string 1, the name in Screen Saver Settings), its version fields, its icon in each size the
// shell asks for; the setup program's version and DPI awareness.
// Usage: win_Resources GLIMTUCK_SCR GLIMTUCK_SETUP_EXE (Unix paths).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "win32/ResourceIds.h"

namespace {

// Opens the two built programs as data, without running them, and checks the resources inside.
// main turns its two arguments into Windows paths and stores them here before the tests run, since
// each test reads one of them. Module hands out raw resource bytes, while VersionString and
// FixedVersion read the version resource straight from the path. ReadIconImage reduces an icon's
// bytes to the few facts that the icon test compares.
std::wstring scrPath;
std::wstring setupPath;

// Wine's drive Z: is the Unix root.
std::wstring WindowsPath(const char* unixPath) {
    // Expects an absolute ASCII path, as the drive is simply put in front: /tmp/a.scr becomes
    // Z:\tmp\a.scr.
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c != '\0'; ++c)
        path += *c == '/' ? L'\\' : wchar_t(*c);
    return path;
}

// Owns a file loaded for its resources only. A failed load leaves a null handle, so callers check
// get() before they ask for a resource.
class Module {
public:
    explicit Module(const std::wstring& path)
        : module_(LoadLibraryExW(path.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Module() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    // A copy would free the same handle twice.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    HMODULE get() const { return module_; }

    // The bytes of a resource, empty when it is missing.
    std::vector<unsigned char> Resource(const wchar_t* type, const wchar_t* name) const {
        // The API takes the name before the type, the reverse of this method's own order.
        HRSRC found = FindResourceW(module_, name, type);
        if (found == nullptr) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
        // Copied out, because the locked bytes belong to the module and go when it is freed.
        return {bytes, bytes + SizeofResource(module_, found)};
    }

private:
    HMODULE module_;
};

// A value of the version resource's English (United States, Unicode or Windows Latin-1) block.
std::wstring VersionString(const std::wstring& path, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // Failures come back as marker texts, so a failed comparison also tells which step went wrong.
    if (size == 0) return L"<no version resource>";
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"<unreadable>";
    for (const wchar_t* block : {L"040904B0", L"040904E4"}) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        // On success value points into data, so the return below copies the text before data is
        // destroyed.
        if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) &&
            length > 0)
            return value;
    }
    return L"<missing>";
}

VS_FIXEDFILEINFO FixedVersion(const std::wstring& path) {
    DWORD ignored = 0;
    // The size is 0 when there is no version resource. The empty buffer then skips the calls below
    // and the result stays all zero.
    std::vector<unsigned char> data(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    VS_FIXEDFILEINFO fixed{};
    VS_FIXEDFILEINFO* found = nullptr;
    UINT length = 0;
    if (!data.empty() && GetFileVersionInfoW(path.c_str(), 0, DWORD(data.size()), data.data()) &&
        VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&found), &length) &&
        found != nullptr)
        fixed = *found;
    return fixed;
}

// Widens byte by byte, so the text must be ASCII.
std::wstring Wide(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

TEST(Scr, DescriptionIsGlimtuckAndAgreesWithTheVersionFields) {
    Module scr(scrPath);
    ASSERT_NE(scr.get(), nullptr) << "cannot load the program's resources";
    wchar_t text[64] = {};
    // LoadStringW returns the number of characters copied, 0 when the string is missing.
    ASSERT_GT(LoadStringW(scr.get(), GLIMTUCK_DESCRIPTION_STRING, text, 64), 0);
    EXPECT_EQ(std::wstring(text), L"Glimtuck");
    EXPECT_EQ(VersionString(scrPath, L"FileDescription"), text);
    EXPECT_EQ(VersionString(scrPath, L"ProductName"), text);
    EXPECT_EQ(VersionString(scrPath, L"CompanyName"), L"Vantorrel");
    EXPECT_EQ(VersionString(scrPath, L"OriginalFilename"), L"glimtuck.scr");
    EXPECT_EQ(VersionString(scrPath, L"FileVersion"), Wide(GLIMTUCK_VERSION));
    EXPECT_EQ(VersionString(scrPath, L"ProductVersion"), Wide(GLIMTUCK_VERSION));
    const VS_FIXEDFILEINFO fixed = FixedVersion(scrPath);
    // Each half of the version packs two 16-bit numbers: 1.2.3 would be 0x00010002 here and
    // 0x00030000 in the low half.
    EXPECT_EQ(fixed.dwFileVersionMS, DWORD(GLIMTUCK_VERSION_MAJOR << 16 | GLIMTUCK_VERSION_MINOR));
    EXPECT_EQ(fixed.dwFileVersionLS, DWORD(GLIMTUCK_VERSION_PATCH << 16));
}

// The image Windows picks for a size, as it stores it: a PNG's header, or a DIB's.
struct IconImage {
    bool png = false;
    long width = 0;
    long height = 0;  // a DIB's counts its mask too
    int bitsPerPixel = 0;
    bool alpha = false;  // an alpha channel, and in a DIB one that is not all zero (Windows
                         // would take the mask instead)
};

// Data that is neither a PNG nor long enough for a DIB header leaves the zero defaults, which fail
// the size checks.
IconImage ReadIconImage(const std::vector<unsigned char>& data) {
    IconImage image;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the 8 of the signature and the 25 of the whole IHDR chunk, so the fixed offsets
    // below stay inside the data.
    if (data.size() >= 33 && std::memcmp(data.data(), kPng, 8) == 0) {
        // IHDR: width, height (big-endian), bit depth, colour type (6: RGBA).
        auto be32 = [&](size_t at) {
            // The bytes 00 00 01 00 give 256.
            return long(data[at]) << 24 | long(data[at + 1]) << 16 | long(data[at + 2]) << 8 |
                   long(data[at + 3]);
        };
        image.png = true;
        image.width = be32(16);
        image.height = be32(20);
        // The bit depth is per channel: 8 bits in RGBA make 32 per pixel.
        image.bitsPerPixel = data[24] * (data[25] == 6 ? 4 : data[25] == 2 ? 3 : 1);
        image.alpha = data[25] == 6;
    } else if (data.size() >= sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER header;
        // Copied rather than cast, as a byte buffer promises no alignment for the header.
        std::memcpy(&header, data.data(), sizeof header);
        image.width = header.biWidth;
        // An icon's DIB stores the colour image and the mask as one double height: 64 stored means
        // an image 32 high.
        image.height = header.biHeight / 2;
        image.bitsPerPixel = header.biBitCount;
        const size_t pixels = size_t(image.width) * size_t(image.height);
        // The colour pixels must all be present before the scan: with a 40-byte header, a 32 by 32
        // image needs 40 + 4096 bytes.
        if (header.biBitCount == 32 && data.size() >= header.biSize + 4 * pixels) {
            // Pixels are stored blue, green, red, alpha, so the fourth byte is tested. One that is
            // not zero settles it.
            for (size_t i = 0; i < pixels && !image.alpha; ++i)
                image.alpha = data[header.biSize + 4 * i + 3] != 0;
        }
    }
    return image;
}

// The parameter is the icon's side in pixels.
class ScrIcon : public testing::TestWithParam<int> {};

TEST_P(ScrIcon, HasItsOwn32BitImageWithAlpha) {
    const int size = GetParam();
    Module scr(scrPath);
    ASSERT_NE(scr.get(), nullptr);
    std::vector<unsigned char> group =
        scr.Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(GLIMTUCK_ICON_RESOURCE));
    ASSERT_FALSE(group.empty()) << "no icon group";
    // The lookup returns the best match, not only an exact one. If the 48 pixel image were missing
    // it would still give an id, so the size is checked below.
    const int id = LookupIconIdFromDirectoryEx(group.data(), TRUE, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(id, 0);
    const std::vector<unsigned char> data = scr.Resource(RT_ICON, MAKEINTRESOURCEW(id));
    const IconImage image = ReadIconImage(data);
    EXPECT_EQ(image.width, size) << "Windows picks a " << image.width << " pixel image";
    EXPECT_EQ(image.height, size);
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_TRUE(image.alpha);
    EXPECT_EQ(image.png, size == 256) << "256 is kept as PNG, the smaller ones as DIBs";
    // And Windows makes an icon of it.
    HICON icon =
        CreateIconFromResourceEx(const_cast<unsigned char*>(data.data()), DWORD(data.size()), TRUE,
                                 0x00030000, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo makes new copies of both bitmaps. They belong to the caller and are deleted
    // apart from the icon.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

// 256 is the one size that must take the PNG branch of ReadIconImage.
INSTANTIATE_TEST_SUITE_P(ShellSizes, ScrIcon, testing::Values(16, 32, 48, 256));

TEST(Setup, VersionNamesProductCompanyAndVersion) {
    EXPECT_EQ(VersionString(setupPath, L"ProductName"), L"Glimtuck");
    EXPECT_EQ(VersionString(setupPath, L"CompanyName"), L"Vantorrel");
    EXPECT_EQ(VersionString(setupPath, L"ProductVersion"), Wide(GLIMTUCK_VERSION));
    EXPECT_EQ(VersionString(setupPath, L"FileVersion"), Wide(GLIMTUCK_VERSION));
    const VS_FIXEDFILEINFO fixed = FixedVersion(setupPath);
    // Checks the product version pair, where the Scr test checks the file version pair.
    EXPECT_EQ(fixed.dwProductVersionMS,
              DWORD(GLIMTUCK_VERSION_MAJOR << 16 | GLIMTUCK_VERSION_MINOR));
    EXPECT_EQ(fixed.dwProductVersionLS, DWORD(GLIMTUCK_VERSION_PATCH << 16));
}

TEST(Setup, ManifestDeclaresDpiAwareness) {
    Module setup(setupPath);
    ASSERT_NE(setup.get(), nullptr);
    // Number 1 is the ID under which Windows looks for a program's own manifest.
    const std::vector<unsigned char> manifest = setup.Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    const std::string text(manifest.begin(), manifest.end());
    // The match is on exact text, so a change of spacing or attributes in the manifest fails here
    // too.
    EXPECT_NE(text.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                        "WindowsSettings\">true</dpiAware>"),
              std::string::npos)
        << text;
}

}  // namespace

int main(int argc, char** argv) {
    // GoogleTest takes its own flags out of argv, so this must come before the arguments are
    // counted.
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: win_Resources GLIMTUCK_SCR GLIMTUCK_SETUP_EXE\n");
        return 2;
    }
    scrPath = WindowsPath(argv[1]);
    setupPath = WindowsPath(argv[2]);
    return RUN_ALL_TESTS();
}
