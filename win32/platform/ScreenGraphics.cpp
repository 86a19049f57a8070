// The graphics layer over GDI and OLE.
#include "win32/platform/ScreenGraphics.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "win32/platform/WindowDpi.h"

namespace {

// Carries out the graphics layer's calls with GDI and OLE, widening 32-bit handles to native ones
// on the way in and narrowing them on the way out. A bitmap and palette stay the caller's until
// OleCreatePictureIndirect, with own set, hands them to a picture. Pictures travel as shared
// ComPicture wrappers holding one COM reference each, and PictureBitmap and PicturePalette look
// inside them through a short-lived IPicture view.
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
    // Takes over the caller's reference without an AddRef. The pointer must not be null, since the
    // destructor calls Release on it unconditionally.
    explicit ComPicture(IUnknown* object) : object_(object) {}
    ~ComPicture() override { object_->Release(); }
    ComPicture(const ComPicture&) = delete;
    ComPicture& operator=(const ComPicture&) = delete;
    IUnknown* Object() const { return object_; }

private:
    IUnknown* object_;
};

struct ReleaseInterface {
    void operator()(IUnknown* object) const { object->Release(); }
};
using PictureView = std::unique_ptr<IPicture, ReleaseInterface>;

// The IPicture view of a picture, with its own reference; none when there is none.
PictureView PictureOf(const PictureRef& picture) {
    // The cast gives null both for an empty reference and for a PictureObject of another class, so
    // Object() is reached only on a ComPicture.
    const auto* com = dynamic_cast<const ComPicture*>(picture.get());
    if (com == nullptr) return nullptr;
    IPicture* view = nullptr;
    // A successful query adds a reference, which the returned PictureView releases.
    if (FAILED(com->Object()->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&view)))) {
        return nullptr;
    }
    return PictureView(view);
}

}  // namespace

GraphicsHandle FromNative(const void* handle) {
    const auto value = reinterpret_cast<INT_PTR>(handle);
    // A handle whose value does not survive the trip would name another object: none instead.
    if (value != static_cast<INT_PTR>(static_cast<std::int32_t>(value))) return kNoHandle;
    // In a 64-bit process 0xFFFFFFFF80001234 is kept as 0x80001234, and ToNative sign-extends it
    // back to the same value. 0x0000000080001234 would come back with its upper half set, so it
    // has already been turned away above.
    return static_cast<GraphicsHandle>(static_cast<std::uint64_t>(value));
}

GraphicsHandle ScreenGraphics::GetDesktopWindow() {
    return FromNative(::GetDesktopWindow());
}

ScreenTwips ScreenGraphics::Screen() {
    const PixelScale scale = ScreenScale();
    return ScreenTwips{scale.TwipsX(::GetSystemMetrics(SM_CXSCREEN)),
                       scale.TwipsY(::GetSystemMetrics(SM_CYSCREEN)), scale.TwipsPerPixelX(),
                       scale.TwipsPerPixelY()};
}

// This context goes back through ReleaseDC with the same window, while one from CreateCompatibleDC
// goes through DeleteDC.
GraphicsHandle ScreenGraphics::GetWindowDC(GraphicsHandle window) {
    return FromNative(::GetWindowDC(ToNative<HWND>(window)));
}

GraphicsHandle ScreenGraphics::CreateCompatibleDC(GraphicsHandle dc) {
    return FromNative(::CreateCompatibleDC(ToNative<HDC>(dc)));
}

GraphicsHandle ScreenGraphics::CreateCompatibleBitmap(GraphicsHandle dc, std::int32_t width,
                                                      std::int32_t height) {
    return FromNative(::CreateCompatibleBitmap(ToNative<HDC>(dc), width, height));
}

// Hands back the object that was displaced; the caller needs it to put the context right before
// deleting the new one.
GraphicsHandle ScreenGraphics::SelectObject(GraphicsHandle dc, GraphicsHandle object) {
    return FromNative(::SelectObject(ToNative<HDC>(dc), ToNative<HGDIOBJ>(object)));
}

std::int32_t ScreenGraphics::GetDeviceCaps(GraphicsHandle dc, std::int32_t index) {
    return ::GetDeviceCaps(ToNative<HDC>(dc), index);
}

std::uint32_t ScreenGraphics::GetSystemPaletteEntries(GraphicsHandle dc, std::uint32_t start,
                                                      std::uint32_t count, PaletteEntry* entries) {
    // The system fills the caller's array in place through the cast, so entries of another size
    // would land across element borders.
    static_assert(sizeof(PaletteEntry) == sizeof(PALETTEENTRY));
    return ::GetSystemPaletteEntries(ToNative<HDC>(dc), start, count,
                                     reinterpret_cast<PALETTEENTRY*>(entries));
}

GraphicsHandle ScreenGraphics::CreatePalette(const LogicalPalette& palette) {
    // LOGPALETTE declares one entry and is followed by the rest.
    static_assert(offsetof(LOGPALETTE, palPalEntry) == offsetof(LogicalPalette, entries));
    return FromNative(::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&palette)));
}

GraphicsHandle ScreenGraphics::SelectPalette(GraphicsHandle dc, GraphicsHandle palette,
                                             bool forceBackground) {
    return FromNative(
        ::SelectPalette(ToNative<HDC>(dc), ToNative<HPALETTE>(palette), forceBackground));
}

std::uint32_t ScreenGraphics::RealizePalette(GraphicsHandle dc) {
    const UINT realized = ::RealizePalette(ToNative<HDC>(dc));
    // GDI_ERROR is all ones and would read as a huge count; as 0 it looks the same as no entries
    // changed.
    return realized == GDI_ERROR ? 0 : realized;
}

bool ScreenGraphics::BitBlt(GraphicsHandle destination, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, GraphicsHandle source,
                            std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation) {
    return ::BitBlt(ToNative<HDC>(destination), x, y, width, height, ToNative<HDC>(source), sourceX,
                    sourceY, operation) != FALSE;
}

bool ScreenGraphics::DeleteDC(GraphicsHandle dc) {
    return ::DeleteDC(ToNative<HDC>(dc)) != FALSE;
}

int ScreenGraphics::ReleaseDC(GraphicsHandle window, GraphicsHandle dc) {
    return ::ReleaseDC(ToNative<HWND>(window), ToNative<HDC>(dc));
}

PictureRef ScreenGraphics::OleCreatePictureIndirect(const PictureDescription& description,
                                                    const InterfaceId& iid, bool own) {
    // The size is checked against the layer's own structure. PICTDESC is then filled field by
    // field with its own size, because its handles are pointer-sized and the layer's are 32 bits.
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
    // With own set, the picture deletes the bitmap and palette when it is freed; without it they
    // remain the caller's to delete.
    if (FAILED(::OleCreatePictureIndirect(&native, ToGuid(iid), own ? TRUE : FALSE, &object)) ||
        object == nullptr) {
        return nullptr;
    }
    return std::make_shared<const ComPicture>(static_cast<IUnknown*>(object));
}

PictureRef ScreenGraphics::QueryInterface(const PictureRef& object, const InterfaceId& iid) {
    const auto* com = dynamic_cast<const ComPicture*>(object.get());
    if (com == nullptr) return nullptr;
    void* view = nullptr;
    if (FAILED(com->Object()->QueryInterface(ToGuid(iid), &view)) || view == nullptr) {
        return nullptr;
    }
    // The new wrapper holds its own reference to the same object, so it and the one passed in can
    // go in either order.
    return std::make_shared<const ComPicture>(static_cast<IUnknown*>(view));
}

// The view's reference ends on return, so the bitmap is good only while the caller keeps the
// picture.
HBITMAP PictureBitmap(const PictureRef& picture) {
    const PictureView view = PictureOf(picture);
    OLE_HANDLE handle = 0;
    if (view == nullptr || FAILED(view->get_Handle(&handle))) return nullptr;
    return ToNative<HBITMAP>(handle);  // 32 bits, as the layer's handles
}

// A picture without a palette reports handle 0, which comes back as null just as a failed query
// does.
HPALETTE PicturePalette(const PictureRef& picture) {
    const PictureView view = PictureOf(picture);
    OLE_HANDLE handle = 0;
    if (view == nullptr || FAILED(view->get_hPal(&handle))) return nullptr;
    return ToNative<HPALETTE>(handle);
}
