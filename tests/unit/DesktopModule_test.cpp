// The desktop snapshot's rules through a recording graphics device: the call order on palette
// and true-colour displays, the palette record, the size arithmetic, and picture ownership.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "saver/DesktopModule.h"

namespace {

// Runs SnapDesktop against a fake graphics layer that logs each call as text and hands out
// numbered handles, so a test can compare the whole conversation with the screen line by line. The
// display's capabilities and the screen size go in through the fake's constructor and steer which
// calls follow. The fake keeps one selected bitmap and one selected palette, which BitBlt prints
// at the moment of the copy. Pictures delete their handles through the same fake, so its set of
// live handles shows who still owns what. UsesPalette, PixelsFromTwips and RoundToInt32 are also
// tested directly.
struct Display {
    std::int32_t rasterCaps;
    std::int32_t paletteSize;
};
constexpr Display kPalette256{kRcBitBlt | kRcPalette, 256};
constexpr Display kPalette16{kRcBitBlt | kRcPalette, 16};
constexpr Display kTrueColour{kRcBitBlt, 0};

class TestDevice;

// Deletes its bitmap and palette through the device when the last reference goes.
struct TestPicture final : PictureObject {
    TestPicture(TestDevice& owner, GraphicsHandle ownBitmap, GraphicsHandle ownPalette)
        : device(owner), bitmap(ownBitmap), palette(ownPalette) {}
    ~TestPicture() override;
    // A reference, so the device must outlive its pictures. The tests declare the device first,
    // and locals are destroyed in reverse order.
    TestDevice& device;
    GraphicsHandle bitmap;
    GraphicsHandle palette;
};

// Records every call with names for its handles; hands out fresh bitmaps and palettes.
class TestDevice final : public GraphicsLayer {
public:
    // The default screen comes to 15360 / 15 = 1024 by 11520 / 15 = 768 pixels, the size seen in
    // the expected calls.
    explicit TestDevice(Display display, ScreenTwips screen = {15360, 11520, 15, 15})
        : display_(display), screen_(screen) {}

    std::vector<std::string> calls;
    std::vector<LogicalPalette> palettes;  // as handed to CreatePalette
    std::vector<PictureDescription> descriptions;
    std::vector<InterfaceId> creationIids;
    std::set<GraphicsHandle> live;  // bitmaps and palettes not yet deleted
    // An upper limit on the entries filled by GetSystemPaletteEntries; a value below the requested
    // count plays a device that fills only part of the table.
    std::uint32_t entriesReported = 256;
    bool failEverything = false;  // every call returns none

    GraphicsHandle GetDesktopWindow() override {
        calls.push_back("GetDesktopWindow");
        return Give(kDesktop);
    }
    // Answers with the real size even when failEverything is set, so the failing run still asks
    // for a 1024 by 768 bitmap.
    ScreenTwips Screen() override {
        calls.push_back("Screen");
        return screen_;
    }
    GraphicsHandle GetWindowDC(GraphicsHandle window) override {
        calls.push_back("GetWindowDC(" + Name(window) + ")");
        return Give(kWindowDc);
    }
    GraphicsHandle CreateCompatibleDC(GraphicsHandle dc) override {
        calls.push_back("CreateCompatibleDC(" + Name(dc) + ")");
        // A new memory context starts with stock objects selected. SelectObject and SelectPalette
        // later return these, which lets the tests see that they are put back. This happens before
        // the failure check in Give, so a failed context still shows stock objects in BitBlt.
        selectedBitmap_ = kStockBitmap;
        selectedPalette_ = kStockPalette;
        return Give(kMemoryDc);
    }
    GraphicsHandle CreateCompatibleBitmap(GraphicsHandle dc, std::int32_t width,
                                          std::int32_t height) override {
        calls.push_back("CreateCompatibleBitmap(" + Name(dc) + "," + std::to_string(width) + "," +
                        std::to_string(height) + ")");
        if (failEverything) return kNoHandle;
        // Numbers go up and are not used again after a deletion, so a replacement bitmap always
        // differs from the one it replaces.
        const GraphicsHandle bitmap = kFirstBitmap + bitmaps_++;
        live.insert(bitmap);
        return bitmap;
    }
    GraphicsHandle SelectObject(GraphicsHandle dc, GraphicsHandle object) override {
        calls.push_back("SelectObject(" + Name(dc) + "," + Name(object) + ")");
        // Leaves before the exchange, so a failed selection changes nothing and the stock bitmap
        // stays in place.
        if (failEverything) return kNoHandle;
        // Returns the previous object, as the caller needs it to restore the context. There is one
        // selection for the whole device, whatever dc is passed.
        return std::exchange(selectedBitmap_, object);
    }
    std::int32_t GetDeviceCaps(GraphicsHandle dc, std::int32_t index) override {
        calls.push_back("GetDeviceCaps(" + Name(dc) + "," +
                        (index == kRasterCaps    ? "RASTERCAPS"
                         : index == kSizePalette ? "SIZEPALETTE"
                                                 : std::to_string(index)) +
                        ")");
        // Zero for both capabilities means no palette, so the failing run goes on to BitBlt
        // without any palette calls.
        if (failEverything) return 0;
        return index == kRasterCaps    ? display_.rasterCaps
               : index == kSizePalette ? display_.paletteSize
                                       : 0;
    }
    std::uint32_t GetSystemPaletteEntries(GraphicsHandle dc, std::uint32_t start,
                                          std::uint32_t count, PaletteEntry* entries) override {
        calls.push_back("GetSystemPaletteEntries(" + Name(dc) + "," + std::to_string(start) + "," +
                        std::to_string(count) + ")");
        // Entries past this count are left untouched, so whatever the caller's buffer held there
        // stays visible to the test.
        const std::uint32_t n = std::min(count, entriesReported);
        for (std::uint32_t i = 0; i < n; ++i)
            entries[i] = SystemEntry(start + i);
        return n;
    }
    GraphicsHandle CreatePalette(const LogicalPalette& palette) override {
        calls.push_back("CreatePalette");
        // Stores a copy, so the record can still be examined after SnapDesktop has returned.
        palettes.push_back(palette);
        const GraphicsHandle handle = kFirstPalette + palettesMade_++;
        live.insert(handle);
        return handle;
    }
    GraphicsHandle SelectPalette(GraphicsHandle dc, GraphicsHandle palette,
                                 bool forceBackground) override {
        calls.push_back("SelectPalette(" + Name(dc) + "," + Name(palette) + "," +
                        (forceBackground ? "true" : "false") + ")");
        // Hands back the palette selected before, first the stock one, so the log shows whether
        // the caller restores it.
        return std::exchange(selectedPalette_, palette);
    }
    std::uint32_t RealizePalette(GraphicsHandle dc) override {
        calls.push_back("RealizePalette(" + Name(dc) + ")");
        return 0;
    }
    bool BitBlt(GraphicsHandle destination, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, GraphicsHandle source, std::int32_t sourceX,
                std::int32_t sourceY, std::uint32_t operation) override {
        // What the memory context holds at the moment of the copy.
        calls.push_back("BitBlt(" + Name(destination) + "[" + Name(selectedBitmap_) + "," +
                        Name(selectedPalette_) + "]," + std::to_string(x) + "," +
                        std::to_string(y) + "," + std::to_string(width) + "," +
                        std::to_string(height) + "," + Name(source) + "," +
                        std::to_string(sourceX) + "," + std::to_string(sourceY) + "," +
                        (operation == kSrcCopy ? "SRCCOPY" : std::to_string(operation)) + ")");
        return !failEverything;
    }
    bool DeleteDC(GraphicsHandle dc) override {
        calls.push_back("DeleteDC(" + Name(dc) + ")");
        return true;
    }
    int ReleaseDC(GraphicsHandle window, GraphicsHandle dc) override {
        calls.push_back("ReleaseDC(" + Name(window) + "," + Name(dc) + ")");
        return 1;
    }
    // The own flag is only logged; a TestPicture deletes its handles in either case. On failure no
    // picture is made, so nothing deletes them.
    PictureRef OleCreatePictureIndirect(const PictureDescription& description,
                                        const InterfaceId& iid, bool own) override {
        calls.push_back("OleCreatePictureIndirect(" + Name(description.bitmap) + "," +
                        Name(description.palette) + "," + (own ? "own" : "borrow") + ")");
        descriptions.push_back(description);
        creationIids.push_back(iid);
        if (failEverything) return nullptr;
        return std::make_shared<TestPicture>(*this, description.bitmap, description.palette);
    }
    PictureRef QueryInterface(const PictureRef& object, const InterfaceId& iid) override {
        calls.push_back(std::string("QueryInterface(") +
                        (iid == kIidIPictureDisp ? "IPictureDisp" : "other") + ")");
        // The same object comes back under another reference. The picture therefore dies once the
        // caller's references are gone, with no wrapper to keep it alive.
        return object;
    }

    // Called from the TestPicture destructor. Logging comes along with the erase, so tests can
    // check the order of deletion as well as what remains live.
    void Delete(GraphicsHandle handle) {
        calls.push_back("Delete(" + Name(handle) + ")");
        live.erase(handle);
    }

    // Red equals the index, so no two of the 256 entries are alike and a shifted or swapped copy
    // shows up. Entry 10 is red 10, green 245, blue 95, flags 0.
    static PaletteEntry SystemEntry(std::uint32_t i) {
        return PaletteEntry{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i ^ 0x55), 0};
    }

    // Handle values are chosen so that Name can tell their kind from the number alone: fixed ones
    // below 0x100, bitmaps from 0x100 and palettes from 0x200. A device can thus name at most 256
    // bitmaps before they would read as palettes.
    static constexpr GraphicsHandle kDesktop = 0x10;
    static constexpr GraphicsHandle kWindowDc = 0x20;
    static constexpr GraphicsHandle kMemoryDc = 0x30;
    static constexpr GraphicsHandle kStockBitmap = 0x40;
    static constexpr GraphicsHandle kStockPalette = 0x50;
    static constexpr GraphicsHandle kFirstBitmap = 0x100;
    static constexpr GraphicsHandle kFirstPalette = 0x200;

private:
    GraphicsHandle Give(GraphicsHandle handle) const { return failEverything ? kNoHandle : handle; }

    // Turns a handle into the text used in the log, counting from 1: 0x100 is bmp1 and 0x201 is
    // pal2.
    static std::string Name(GraphicsHandle h) {
        // The palette range is tested first and everything below it falls through to bitmaps,
        // which works only while palettes have the higher numbers.
        static_assert(kFirstPalette > kFirstBitmap);
        const std::map<GraphicsHandle, std::string> fixed = {
            {kNoHandle, "0"},   {kDesktop, "desktop"},      {kWindowDc, "wdc"},
            {kMemoryDc, "mdc"}, {kStockBitmap, "stockbmp"}, {kStockPalette, "stockpal"}};
        if (const auto found = fixed.find(h); found != fixed.end()) return found->second;
        if (h >= kFirstPalette) return "pal" + std::to_string(h - kFirstPalette + 1);
        return "bmp" + std::to_string(h - kFirstBitmap + 1);
    }

    Display display_;
    ScreenTwips screen_;
    GraphicsHandle selectedBitmap_ = kNoHandle;
    GraphicsHandle selectedPalette_ = kNoHandle;
    int bitmaps_ = 0;
    int palettesMade_ = 0;
};

// Defined here because Delete needs the complete TestDevice. The bitmap goes before the palette,
// an order the replacement test relies on. Without a palette there is no second Delete.
TestPicture::~TestPicture() {
    device.Delete(bitmap);
    if (palette != kNoHandle) device.Delete(palette);
}

// The picture must not be empty, since it is dereferenced. A picture of another type throws
// std::bad_cast rather than giving a bad reference.
const TestPicture& AsTest(const PictureRef& picture) {
    return dynamic_cast<const TestPicture&>(*picture);
}

// The eight calls every successful snapshot of the default screen begins with, palette or not.
// Both capabilities are read each time, even when the first already rules a palette out.
const std::vector<std::string> kCommonStart = {
    "GetDesktopWindow",
    "Screen",
    "GetWindowDC(desktop)",
    "CreateCompatibleDC(wdc)",
    "CreateCompatibleBitmap(wdc,1024,768)",
    "SelectObject(mdc,bmp1)",
    "GetDeviceCaps(wdc,RASTERCAPS)",
    "GetDeviceCaps(wdc,SIZEPALETTE)",
};

// Takes the first list by value, so the shared kCommonStart is not changed by appending to the
// copy.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// The palette must be selected and realized in the memory context before the copy, and both stock
// objects go back before that context is deleted. Only then are the bitmap and palette, no longer
// selected anywhere, given to the picture as its own.
TEST(DesktopModule, PaletteDisplayCopiesThePaletteAroundTheTransferAndHandsBothOn) {
    TestDevice device(kPalette256);
    PictureRef picture = SnapDesktop(device);
    EXPECT_EQ(device.calls,
              Joined(kCommonStart, {
                                       "GetSystemPaletteEntries(wdc,0,256)",
                                       "CreatePalette",
                                       "SelectPalette(mdc,pal1,false)",
                                       "RealizePalette(mdc)",
                                       "BitBlt(mdc[bmp1,pal1],0,0,1024,768,wdc,0,0,SRCCOPY)",
                                       "SelectObject(mdc,stockbmp)",
                                       "SelectPalette(mdc,stockpal,false)",
                                       "DeleteDC(mdc)",
                                       "ReleaseDC(desktop,wdc)",
                                       "OleCreatePictureIndirect(bmp1,pal1,own)",
                                       "QueryInterface(IPictureDisp)",
                                   }));
    // Stops the test on an empty picture, because AsTest would dereference it.
    ASSERT_TRUE(picture);
    EXPECT_EQ(AsTest(picture).bitmap, TestDevice::kFirstBitmap);
    EXPECT_EQ(AsTest(picture).palette, TestDevice::kFirstPalette);
}

TEST(DesktopModule, DisplaysWithoutA256EntryPaletteGetNoPalette) {
    const std::vector<std::string> noPalette =
        Joined(kCommonStart, {
                                 "BitBlt(mdc[bmp1,stockpal],0,0,1024,768,wdc,0,0,SRCCOPY)",
                                 "SelectObject(mdc,stockbmp)",
                                 "DeleteDC(mdc)",
                                 "ReleaseDC(desktop,wdc)",
                                 "OleCreatePictureIndirect(bmp1,0,own)",
                                 "QueryInterface(IPictureDisp)",
                             });
    // Each display misses at least one condition: the palette bit is absent, or the size is 16,
    // 255 or 257 instead of 256. Without the bit, a reported size of 256 makes no difference.
    for (const Display display :
         {kTrueColour, kPalette16, Display{kRcBitBlt, 256}, Display{kRcPalette, 255},
          Display{kRcPalette, 257}, Display{0, 0}}) {
        SCOPED_TRACE(std::to_string(display.rasterCaps) + "/" +
                     std::to_string(display.paletteSize));
        TestDevice device(display);
        PictureRef picture = SnapDesktop(device);
        EXPECT_EQ(device.calls, noPalette);
        EXPECT_TRUE(device.palettes.empty());
        ASSERT_TRUE(picture);
        EXPECT_EQ(AsTest(picture).palette, kNoHandle);
    }
}

// Other capability bits must not matter. All of them together without the palette bit are still
// refused, and extra ones beside it do no harm.
TEST(DesktopModule, PaletteTestNeedsTheBitAndExactly256) {
    EXPECT_TRUE(UsesPalette(kRcPalette, 256));
    EXPECT_TRUE(UsesPalette(kRcPalette | kRcBitBlt | 0x7E00, 256));
    EXPECT_FALSE(UsesPalette(kRcPalette, 16));
    EXPECT_FALSE(UsesPalette(kRcPalette, 0));
    EXPECT_FALSE(UsesPalette(~kRcPalette, 256));
}

TEST(DesktopModule, PaletteRecordIsZeroFilledVersion300With256EntriesAsReported) {
    TestDevice device(kPalette256);
    SnapDesktop(device);
    // The first call filled all 256 entries, so old values would show up in entries 10 to 255 if
    // the record were reused without clearing.
    device.entriesReported = 10;  // a second call where the device fills only a few entries
    SnapDesktop(device);
    ASSERT_EQ(device.palettes.size(), 2u);

    for (const LogicalPalette& record : device.palettes) {
        unsigned char bytes[sizeof(LogicalPalette)];
        std::memcpy(bytes, &record, sizeof bytes);
        // Two 16-bit fields and 256 entries of four bytes: 2 + 2 + 1024 = 1028, which leaves no
        // room for padding.
        EXPECT_EQ(sizeof bytes, 1028u);
        // Puts a 16-bit value together from its low byte first, so 0x300 is stored as 0x00, 0x03.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x300);  // version
        EXPECT_EQ(bytes[2] | bytes[3] << 8, 256);    // number of entries
    }
    // Spreads an entry over a list of ints, which compares as a whole and prints as numbers when a
    // check fails.
    const auto entryBytes = [](const LogicalPalette& record, int i) {
        const PaletteEntry& e = record.entries[size_t(i)];
        return std::vector<int>{e.red, e.green, e.blue, e.flags};
    };
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry want = TestDevice::SystemEntry(std::uint32_t(i));
        EXPECT_EQ(entryBytes(device.palettes[0], i),
                  (std::vector<int>{want.red, want.green, want.blue, 0}))
            << i;
        // Nothing left over from the first call where the second was not filled.
        EXPECT_EQ(entryBytes(device.palettes[1], i),
                  (i < 10 ? entryBytes(device.palettes[0], i) : std::vector<int>{0, 0, 0, 0}))
            << i;
    }
}

TEST(DesktopModule, PictureDescriptionAndInterfaceIdentifier) {
    TestDevice device(kTrueColour);
    SnapDesktop(device);
    ASSERT_EQ(device.descriptions.size(), 1u);
    const PictureDescription& d = device.descriptions[0];
    std::uint32_t words[5];
    // Reads the record as five 32-bit words, so field order and padding are checked too. The first
    // word is the record's own size, the third the bitmap; on a true-colour display the last two
    // stay zero.
    std::memcpy(words, &d, sizeof words);
    EXPECT_EQ(sizeof(PictureDescription), 20u);
    EXPECT_EQ(words[0], 20u);
    EXPECT_EQ(words[1], 1u);
    EXPECT_EQ(words[2], TestDevice::kFirstBitmap);
    EXPECT_EQ(words[3], 0u);
    EXPECT_EQ(words[4], 0u);

    const InterfaceId& iid = device.creationIids[0];
    unsigned char bytes[sizeof(InterfaceId)];
    // Compares raw memory, so the layout and byte order of the identifier count, not just its
    // field values.
    std::memcpy(bytes, &iid, sizeof bytes);
    const unsigned char dispatch[16] = {0x00, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    ASSERT_EQ(sizeof bytes, sizeof dispatch);
    EXPECT_EQ(std::memcmp(bytes, dispatch, sizeof dispatch), 0);
}

// Both numbers are rounded to whole ones before the integer division drops the fraction. 14400 at
// 7.5 becomes 14400 / 8 = 1800, and at 6.5 it becomes 14400 / 6 = 2400, because ties go to the
// even neighbour. A divisor that rounds to zero, or a negative number on either side, gives 0.
// 1e12 is first held at 2147483647, and a fifteenth of that is 143165576.
TEST(DesktopModule, SizeArithmeticRoundsBothThenTruncates) {
    struct Case {
        double twips, twipsPerPixel;
        std::int32_t pixels;
    };
    for (const Case c :
         {Case{15360, 15, 1024}, Case{11520, 15, 768}, Case{14400, 7.5, 1800},
          Case{14400, 6.5, 2400}, Case{15359, 15, 1023}, Case{15359.5, 15, 1024},
          Case{15360.5, 15, 1024}, Case{28800, 15, 1920}, Case{16200, 15, 1080},
          Case{14400, 8.5, 1800}, Case{14400, 0.4, 0}, Case{14400, 0.5, 0}, Case{14400, -15, 0},
          Case{-15, 15, 0}, Case{1e12, 15, 143165576}, Case{0, 15, 0}}) {
        EXPECT_EQ(PixelsFromTwips(c.twips, c.twipsPerPixel), c.pixels)
            << c.twips << " at " << c.twipsPerPixel;
    }
    // Ties go to the even neighbour on both sides of zero; the least bit above a tie rounds up as
    // usual.
    EXPECT_EQ(RoundToInt32(2.5), 2);
    EXPECT_EQ(RoundToInt32(3.5), 4);
    EXPECT_EQ(RoundToInt32(-2.5), -2);
    EXPECT_EQ(RoundToInt32(-3.5), -4);
    EXPECT_EQ(RoundToInt32(2.5000001), 3);
    // Not-a-number becomes 0, while a value beyond the 32-bit range stops at its limit instead of
    // wrapping.
    EXPECT_EQ(RoundToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToInt32(-1e300), std::numeric_limits<std::int32_t>::min());

    // The same sizes reach the bitmap and the transfer.
    TestDevice device(kTrueColour, ScreenTwips{14400, 14400, 7.5, 6.5});
    SnapDesktop(device);
    // Width and height have different scales here, so mixing up the two would show. Index 4 is the
    // bitmap's creation and index 8 the first call after the common start.
    EXPECT_EQ(device.calls[4], "CreateCompatibleBitmap(wdc,1800,2400)");
    EXPECT_EQ(device.calls[8], "BitBlt(mdc[bmp1,stockpal],0,0,1800,2400,wdc,0,0,SRCCOPY)");
}

TEST(DesktopModule, EachCallMakesANewPictureAndReplacingOneReleasesItsBitmapAndPalette) {
    TestDevice device(kPalette256);
    PictureRef held = SnapDesktop(device);  // as the window holds its picture
    // Watches the first picture without keeping it alive, so it expires exactly when the last
    // owner lets go.
    const std::weak_ptr<const PictureObject> first = held;
    ASSERT_EQ(device.live,
              (std::set<GraphicsHandle>{TestDevice::kFirstBitmap, TestDevice::kFirstPalette}));

    // The new picture is finished before the assignment drops the old one. For a moment both
    // exist, and the old one's two deletions are the last calls in the log.
    held = SnapDesktop(device);
    EXPECT_TRUE(first.expired());
    EXPECT_NE(AsTest(held).bitmap, TestDevice::kFirstBitmap);
    EXPECT_NE(AsTest(held).palette, TestDevice::kFirstPalette);
    EXPECT_EQ(device.live, (std::set<GraphicsHandle>{AsTest(held).bitmap, AsTest(held).palette}));
    EXPECT_EQ(device.calls.back(), "Delete(pal1)");
    EXPECT_EQ(device.calls[device.calls.size() - 2], "Delete(bmp1)");

    held.reset();
    EXPECT_TRUE(device.live.empty());
}

// No step is skipped when a handle is none: the zeros are passed on and the cleanup calls still
// come. The log ends at the picture's creation, since an empty picture is not asked for an
// interface.
TEST(DesktopModule, FailedCallsStillRunEveryStepAndGiveNoPicture) {
    TestDevice device(kTrueColour);
    device.failEverything = true;
    const PictureRef picture = SnapDesktop(device);
    EXPECT_FALSE(picture);
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{
                  "GetDesktopWindow", "Screen", "GetWindowDC(0)", "CreateCompatibleDC(0)",
                  "CreateCompatibleBitmap(0,1024,768)", "SelectObject(0,0)",
                  "GetDeviceCaps(0,RASTERCAPS)", "GetDeviceCaps(0,SIZEPALETTE)",
                  "BitBlt(0[stockbmp,stockpal],0,0,1024,768,0,0,0,SRCCOPY)", "SelectObject(0,0)",
                  "DeleteDC(0)", "ReleaseDC(0,0)", "OleCreatePictureIndirect(0,0,own)"}));
}
