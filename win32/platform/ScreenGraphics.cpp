// The graphics layer over GDI and OLE.
#include "win32/platform/ScreenGraphics.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

constexpr double kTwipsPerInch = 1440.0;

GUID ToGuid(const InterfaceId& id) {
    GUID guid{};
    guid.Data1 = id.data1;
    guid.Data2 = id.data2;
    guid.Data3 = id.data3;
    std::memcpy(guid.Data4, id.data4.data(), sizeof(guid.Data4));
    return guid;
}

// One COM interface of a picture; the last reference released frees the picture, and with it
// the bitmap and palette it owns.
class ComPicture final : public PictureObject {
public:
    explicit ComPicture(IUnknown* object) : object_(object) {}
    ~ComPicture() override { object_->Release(); }
    ComPicture(const ComPicture&) = delete;
    ComPicture& operator=(const ComPicture&) = delete;
    IUnknown* Object() const { return object_; }

private:
    IUnknown* object_;
};

// The IPicture view of a picture, with its own reference; null when there is none.
IPicture* PictureOf(const PictureRef& picture) {
    const auto* com = dynamic_cast<const ComPicture*>(picture.get());
    if (com == nullptr) return nullptr;
    IPicture* view = nullptr;
    if (FAILED(com->Object()->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&view)))) {
        return nullptr;
    }
    return view;
}

}  // namespace

GraphicsHandle FromNative(const void* handle) {
    const auto value = reinterpret_cast<INT_PTR>(handle);
    // A handle whose value does not survive the trip would name another object: none instead.
    if (value != static_cast<INT_PTR>(static_cast<std::int32_t>(value))) return kNoHandle;
    return static_cast<GraphicsHandle>(static_cast<std::uint64_t>(value));
}

GraphicsHandle GdiGraphics::GetDesktopWindow() {
    return FromNative(::GetDesktopWindow());
}

ScreenTwips GdiGraphics::Screen() {
    int dpiX = 0;
    int dpiY = 0;
    if (HDC screen = ::GetDC(nullptr)) {
        dpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    if (dpiX <= 0) dpiX = USER_DEFAULT_SCREEN_DPI;
    if (dpiY <= 0) dpiY = USER_DEFAULT_SCREEN_DPI;
    ScreenTwips screen;
    screen.twipsPerPixelX = kTwipsPerInch / dpiX;
    screen.twipsPerPixelY = kTwipsPerInch / dpiY;
    screen.width = ::GetSystemMetrics(SM_CXSCREEN) * screen.twipsPerPixelX;
    screen.height = ::GetSystemMetrics(SM_CYSCREEN) * screen.twipsPerPixelY;
    return screen;
}

GraphicsHandle GdiGraphics::GetWindowDC(GraphicsHandle window) {
    return FromNative(::GetWindowDC(ToNative<HWND>(window)));
}

GraphicsHandle GdiGraphics::CreateCompatibleDC(GraphicsHandle dc) {
    return FromNative(::CreateCompatibleDC(ToNative<HDC>(dc)));
}

GraphicsHandle GdiGraphics::CreateCompatibleBitmap(GraphicsHandle dc, std::int32_t width,
                                                   std::int32_t height) {
    return FromNative(::CreateCompatibleBitmap(ToNative<HDC>(dc), width, height));
}

GraphicsHandle GdiGraphics::SelectObject(GraphicsHandle dc, GraphicsHandle object) {
    return FromNative(::SelectObject(ToNative<HDC>(dc), ToNative<HGDIOBJ>(object)));
}

std::int32_t GdiGraphics::GetDeviceCaps(GraphicsHandle dc, std::int32_t index) {
    return ::GetDeviceCaps(ToNative<HDC>(dc), index);
}

std::uint32_t GdiGraphics::GetSystemPaletteEntries(GraphicsHandle dc, std::uint32_t start,
                                                   std::uint32_t count, PaletteEntry* entries) {
    static_assert(sizeof(PaletteEntry) == sizeof(PALETTEENTRY));
    return ::GetSystemPaletteEntries(ToNative<HDC>(dc), start, count,
                                     reinterpret_cast<PALETTEENTRY*>(entries));
}

GraphicsHandle GdiGraphics::CreatePalette(const LogicalPalette& palette) {
    // LOGPALETTE declares one entry and is followed by the rest.
    static_assert(offsetof(LOGPALETTE, palPalEntry) == offsetof(LogicalPalette, entries));
    return FromNative(::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&palette)));
}

GraphicsHandle GdiGraphics::SelectPalette(GraphicsHandle dc, GraphicsHandle palette,
                                          bool forceBackground) {
    return FromNative(
        ::SelectPalette(ToNative<HDC>(dc), ToNative<HPALETTE>(palette), forceBackground));
}

std::uint32_t GdiGraphics::RealizePalette(GraphicsHandle dc) {
    const UINT realized = ::RealizePalette(ToNative<HDC>(dc));
    return realized == GDI_ERROR ? 0 : realized;
}

bool GdiGraphics::BitBlt(GraphicsHandle destination, std::int32_t x, std::int32_t y,
                         std::int32_t width, std::int32_t height, GraphicsHandle source,
                         std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation) {
    return ::BitBlt(ToNative<HDC>(destination), x, y, width, height, ToNative<HDC>(source), sourceX,
                    sourceY, operation) != FALSE;
}

bool GdiGraphics::DeleteDC(GraphicsHandle dc) {
    return ::DeleteDC(ToNative<HDC>(dc)) != FALSE;
}

int GdiGraphics::ReleaseDC(GraphicsHandle window, GraphicsHandle dc) {
    return ::ReleaseDC(ToNative<HWND>(window), ToNative<HDC>(dc));
}

PictureRef GdiGraphics::OleCreatePictureIndirect(const PictureDescription& description,
                                                 const InterfaceId& iid, bool own) {
    if (description.size != sizeof(PictureDescription) ||
        description.pictureType != kPictureTypeBitmap) {
        return nullptr;
    }
    PICTDESC native{};
    native.cbSizeofstruct = sizeof(native);
    native.picType = PICTYPE_BITMAP;
    native.bmp.hbitmap = ToNative<HBITMAP>(description.bitmap);
    native.bmp.hpal = ToNative<HPALETTE>(description.palette);
    void* object = nullptr;
    if (FAILED(::OleCreatePictureIndirect(&native, ToGuid(iid), own ? TRUE : FALSE, &object)) ||
        object == nullptr) {
        return nullptr;
    }
    return std::make_shared<const ComPicture>(static_cast<IUnknown*>(object));
}

PictureRef GdiGraphics::QueryInterface(const PictureRef& object, const InterfaceId& iid) {
    const auto* com = dynamic_cast<const ComPicture*>(object.get());
    if (com == nullptr) return nullptr;
    void* view = nullptr;
    if (FAILED(com->Object()->QueryInterface(ToGuid(iid), &view)) || view == nullptr) {
        return nullptr;
    }
    return std::make_shared<const ComPicture>(static_cast<IUnknown*>(view));
}

HBITMAP PictureBitmap(const PictureRef& picture) {
    IPicture* view = PictureOf(picture);
    if (view == nullptr) return nullptr;
    OLE_HANDLE handle = 0;
    const bool ok = SUCCEEDED(view->get_Handle(&handle));
    view->Release();
    return ok ? reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(static_cast<INT>(handle))) : nullptr;
}

HPALETTE PicturePalette(const PictureRef& picture) {
    IPicture* view = PictureOf(picture);
    if (view == nullptr) return nullptr;
    OLE_HANDLE handle = 0;
    const bool ok = SUCCEEDED(view->get_hPal(&handle));
    view->Release();
    return ok ? reinterpret_cast<HPALETTE>(static_cast<INT_PTR>(static_cast<INT>(handle)))
              : nullptr;
}
