/*
 * Checks bitmaps, image lists, icons and the display power escape by drawing onto the headless
 * screen and reading pixels back. The fixture writes its own PNG resources into a temporary
 * folder, points the process-wide resource folder there and paints the screen grey 100. That grey
 * is the reference for the tests: a pixel that still has it was masked, clipped or never drawn,
 * and a blended one is computed from it. The old resource folder is put back at the end of each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_io.h"
#include "platform/gdi/resources.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/errors.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::pixel;
using platform::headless::shownPixel;

// A resource folder of its own with PNGs made here: bitmap 103 (a 4 x 2 pattern), a strip of
// three 2 x 2 images with a white mask colour (104), a half-transparent icon (101), and a file
// that is not a PNG (105).
class Images : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder. The
    // previous resource folder has to be read before the new one is set, or TearDown would have
    // nothing to return to.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("orvix-resources-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Pixels are 0xRRGGBB, row by row, while a COLORREF keeps red in its low byte. The checks
        // therefore go through RGB(): the last entry, 0xABCDEF, is expected as RGB(0xAB, 0xCD,
        // 0xEF).
        const uint32_t pattern[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080, 0x123456, 0xABCDEF};
        ASSERT_TRUE(platform::savePng((folder / "103.png").string(), pattern, 4, 2));
        // Each row of six spans all three images. Image 0 takes columns 0 and 1 of both rows, so
        // it is red on one diagonal and white on the other; image 2 is blue throughout.
        const uint32_t strip[12] = {0xFF0000, 0xFFFFFF, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF,
                                    0xFFFFFF, 0xFF0000, 0x00FF00, 0xFFFFFF, 0x0000FF, 0x0000FF};
        ASSERT_TRUE(platform::savePng((folder / "104.png").string(), strip, 6, 2));
        writeHalfTransparentIcon();
        std::ofstream((folder / "105.png").string()) << "not a picture";
        previous = platform::resourceFolder();
        platform::setResourceFolder(folder.string());
        dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
        RECT all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        HBRUSH grey = CreateSolidBrush(RGB(100, 100, 100));
        FillRect(dc, &all, grey);
        DeleteObject(grey);
    }
    // The setting is restored before the folder is removed, so it does not go on naming a folder
    // that is gone.
    void TearDown() override {
        DeleteDC(dc);
        platform::setResourceFolder(previous);
        fs::remove_all(folder);
    }
    // A 2 x 1 icon: opaque red, then white at half transparency. The PNG writer makes opaque
    // files, so this one is put together from a surface through the loader's own format.
    void writeHalfTransparentIcon();

    fs::path folder;
    std::string previous;
    HDC dc = nullptr;
};

void Images::writeHalfTransparentIcon() {
    // An RGBA PNG by hand: signature, IHDR, one uncompressed IDAT (stored deflate block), IEND.
    auto crc = [](const std::string& data) {
        // CRC-32 as PNG uses it, worked out bit by bit: start from all ones, invert at the end.
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : data) {
            c ^= b;
            // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores its integers with the high byte first, whatever the machine's own order.
    auto be32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        return s;
    };
    // The length counts the body alone, but the checksum covers the type and the body.
    auto chunk = [&](const std::string& type, const std::string& body) {
        return be32(static_cast<uint32_t>(body.size())) + type + body + be32(crc(type + body));
    };
    // One row: filter byte 0, then two RGBA pixels, 9 bytes in all. The explicit lengths are
    // needed because a plain literal would end at its first zero byte.
    std::string raw = std::string("\0", 1) + std::string("\xFF\x00\x00\xFF\xFF\xFF\xFF\x80", 8);
    // Adler-32 of the uncompressed bytes, which closes the zlib stream: a starts at 1, b sums the
    // values of a, and both are kept modulo 65521.
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    // Two bytes of zlib header, then 1 for a final stored block. The block's length and its
    // complement follow with the low byte first: 9 gives 09 00 F6 FF.
    std::string zlib = std::string("\x78\x01\x01", 3);
    zlib += static_cast<char>(raw.size() & 0xFF);
    zlib += static_cast<char>(raw.size() >> 8);
    zlib += static_cast<char>(~raw.size() & 0xFF);
    zlib += static_cast<char>((~raw.size() >> 8) & 0xFF);
    zlib += raw + be32((b << 16) | a);
    // Width 2, height 1, then 8 bits a channel and colour type 6 (RGBA); the three zeros are the
    // standard compression and filter methods and no interlacing.
    std::string ihdr = be32(2) + be32(1) + std::string("\x08\x06\x00\x00\x00", 5);
    std::ofstream out((folder / "101.png").string(), std::ios::binary);
    out << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", ihdr) << chunk("IDAT", zlib) << chunk("IEND", "");
}

TEST_F(Images, BitmapResourceIsCopiedPixelForPixelByBitBlt) {
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(103));
    ASSERT_NE(bitmap, nullptr);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ASSERT_TRUE(BitBlt(dc, 10, 20, 4, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(pixel(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(pixel(11, 20), RGB(0, 255, 0));
    EXPECT_EQ(pixel(12, 20), RGB(0, 0, 255));
    EXPECT_EQ(pixel(13, 21), RGB(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(pixel(14, 20), RGB(100, 100, 100));
    // A part of it, and a source rectangle reaching past the bitmap copies only what exists.
    ASSERT_TRUE(BitBlt(dc, 50, 50, 3, 3, memory, 2, 1, SRCCOPY));
    // From (2, 1) of a 4 x 2 bitmap only two columns and one row remain of the 3 x 3 asked for. So
    // (50, 50) and (51, 50) are written, the rest stays grey, and the call still succeeds.
    EXPECT_EQ(pixel(50, 50), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(pixel(52, 50), RGB(100, 100, 100));
    EXPECT_EQ(pixel(50, 51), RGB(100, 100, 100));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, memory, 0, 0, 0x00EE0086));  // only SRCCOPY
    // The bitmap is taken out of the memory DC before either is deleted, because GDI does not
    // expect a bitmap to be deleted while selected.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

TEST_F(Images, MissingOrDamagedResourcesFailWithTheResourceError) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // Cleared again, so the error read below must come from the damaged file and not from the
    // missing one above.
    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(105)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(998)), nullptr);
}

TEST_F(Images, ImageListLeavesTheMaskColourOut) {
    HIMAGELIST list = ImageList_Create(2, 2, ILC_MASK | ILC_COLOR, 3, 0);
    HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(104));
    // The return value is the index of the first image added. The 6-pixel strip is cut by the
    // list's width of 2 into three images, numbered 0 to 2.
    ASSERT_EQ(ImageList_AddMasked(list, strip, RGB(255, 255, 255)), 0);
    DeleteObject(strip);  // the list keeps its own copy
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    int w = 0, h = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &w, &h));
    EXPECT_EQ(w, 2);
    ASSERT_TRUE(ImageList_Draw(list, 0, dc, 30, 30, ILD_NORMAL));
    EXPECT_EQ(pixel(30, 30), RGB(255, 0, 0));
    EXPECT_EQ(pixel(31, 30), RGB(100, 100, 100));  // white: masked
    EXPECT_EQ(pixel(30, 31), RGB(100, 100, 100));
    EXPECT_EQ(pixel(31, 31), RGB(255, 0, 0));
    ASSERT_TRUE(ImageList_Draw(list, 2, dc, 40, 30, ILD_TRANSPARENT));
    EXPECT_EQ(pixel(40, 30), RGB(0, 0, 255));
    EXPECT_FALSE(ImageList_Draw(list, 3, dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed list counts as empty.
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST_F(Images, IconIsBlendedByItsAlphaInItsOwnSize) {
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(101));
    ASSERT_NE(icon, nullptr);
    // Zero width and height mean the icon's own size, 2 x 1, so the pixel at x 46 keeps the grey.
    ASSERT_TRUE(DrawIconEx(dc, 44, 34, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(pixel(44, 34), RGB(255, 0, 0));
    COLORREF half = pixel(45, 34);  // white at alpha 0x80 over grey 100
    // 155 * 128 / 255 is 77 in whole numbers, which gives 177; the tolerance of 1 allows the blend
    // to round the other way.
    EXPECT_NEAR(GetRValue(half), 100 + (155 * 128) / 255, 1);
    EXPECT_EQ(pixel(46, 34), RGB(100, 100, 100));
    // At 4 x 2 every icon pixel becomes 2 x 2, so (61, 61) still belongs to the red one.
    ASSERT_TRUE(DrawIconEx(dc, 60, 60, icon, 4, 2, 0, nullptr, DI_NORMAL));  // scaled up
    EXPECT_EQ(pixel(61, 61), RGB(255, 0, 0));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST_F(Images, DisplayPowerEscapeShowsBlackButKeepsTheFramebuffer) {
    HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    // PowerState starts at 0, so finding VideoPowerOn afterwards shows that the query filled it
    // in.
    VIDEO_POWER_MANAGEMENT vpm{sizeof(VIDEO_POWER_MANAGEMENT), 1, 0};
    ASSERT_EQ(ExtEscape(screen, GETPOWERMANAGEMENT, 0, nullptr, sizeof vpm, reinterpret_cast<char*>(&vpm)), 1);
    EXPECT_EQ(vpm.PowerState, VideoPowerOn);
    vpm.PowerState = VideoPowerOff;
    ASSERT_EQ(ExtEscape(screen, SETPOWERMANAGEMENT, sizeof vpm, reinterpret_cast<const char*>(&vpm), 0, nullptr), 1);
    VIDEO_POWER_MANAGEMENT back{};
    ExtEscape(screen, GETPOWERMANAGEMENT, 0, nullptr, sizeof back, reinterpret_cast<char*>(&back));
    EXPECT_EQ(back.PowerState, VideoPowerOff);
    // shownPixel is what the display shows and pixel is what the framebuffer holds. Switching off
    // changes only the first, so the picture returns below without being redrawn.
    EXPECT_EQ(shownPixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(pixel(5, 5), RGB(100, 100, 100));
    vpm.PowerState = VideoPowerOn;
    ExtEscape(screen, SETPOWERMANAGEMENT, sizeof vpm, reinterpret_cast<const char*>(&vpm), 0, nullptr);
    EXPECT_EQ(shownPixel(5, 5), RGB(100, 100, 100));
    // An output buffer too short for the structure gives -1, while an escape code that is not
    // supported gives 0.
    EXPECT_EQ(ExtEscape(screen, GETPOWERMANAGEMENT, 0, nullptr, 8, reinterpret_cast<char*>(&back)), -1);
    EXPECT_EQ(ExtEscape(screen, 0x1234, 0, nullptr, 0, nullptr), 0);
    DeleteDC(screen);
}

}  // namespace
