/*
 * Paints a player-like panel with a child list on the headless screen, checks chosen pixels and
 * saves pictures of it. SetUp draws its own PNG resources, loads them into the shared `drawn`
 * handles and creates two windows whose procedures read `drawn` while answering WM_PAINT. The
 * handles must therefore exist before the first paint and outlive the windows, which is the order
 * SetUp and TearDown keep. save() writes the screen to a file and reads it back for comparison.
 * The menu test needs a second thread, because TrackPopupMenu holds the first until the menu
 * closes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png_io.h"
#include "platform/gdi/resources.h"
#include "platform/gdi/text.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/time.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/input_panel.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/window_pos.h"
#include "window_fixture.h"

namespace windowing_test {
namespace {

namespace fs = std::filesystem;
using platform::headless::pixel;

// Where the pictures go: $ORVIX_SHOT_DIR when set (to look at them), else a scratch folder.
fs::path shotFolder() {
    const char* d = std::getenv("ORVIX_SHOT_DIR");
    // The process id keeps runs at the same time apart and stays the same within one run, so
    // SetUp, save() and TearDown all get one folder.
    fs::path folder = d ? fs::path(d) : fs::temp_directory_path() / ("orvix-shots-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// A negative lfHeight asks for a character height in pixels, here at 96 to the inch. The division
// drops the fraction: 8 points give -768 / 72 = -10, 9 give -12 and 16 give -21. The caller has to
// delete the font.
HFONT font(int points, LONG weight) {
    LOGFONTW lf{};
    lf.lfHeight = -(points * 96) / 72;
    lf.lfWeight = weight;
    std::u16string face = u"Tahoma";
    // copy() writes no terminator; the zeroes from `lf{}` supply it.
    face.copy(lf.lfFaceName, face.size());
    return CreateFontIndirectW(&lf);
}

// A COLORREF keeps red in its lowest byte, so 0x000060 is a dark red and 0x0000FF further down is
// full red.
constexpr COLORREF schemeBack = 0x000060;
constexpr COLORREF schemeText = 0xF0F0F0;
constexpr COLORREF readout = 0x60D0E0;

// Held outside the fixture because the window procedures are plain functions with no pointer to
// it. The handles are usable only between SetUp and TearDown.
struct Drawn {
    HFONT small = nullptr, bold = nullptr, large = nullptr;
    HBITMAP gradient = nullptr;
    HICON icon = nullptr;
    HIMAGELIST images = nullptr;
};
Drawn drawn;

// `left` and `top` place the text, not the shape, which reaches 4 pixels further at the sides: "
// 3.52 " at 44, 72 gets an ellipse starting at 40, 71. The size is measured with the font selected
// in `dc`, so callers select it first. The text colour stays changed afterwards.
void button(HDC dc, const char16_t* text, int left, int top, COLORREF back, COLORREF ink, bool ellipse = false) {
    SIZE size{};
    GetTextExtentExPointW(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), 0, nullptr, nullptr, &size);
    RECT r{left, top, left + size.cx, top + size.cy};
    HBRUSH brush = CreateSolidBrush(back);
    HGDIOBJ old = SelectObject(dc, brush);
    if (ellipse) Ellipse(dc, r.left - 4, r.top - 1, r.right + 4, r.bottom + 2);
    else RoundRect(dc, r.left - 4, r.top - 2, r.right + 4, r.bottom + 2, 5, 5);
    // The brush has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
    SetTextColor(dc, ink);
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

// A panel in the player's manner, drawn with the calls the player uses.
void paintPanel(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming back.
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH back = CreateSolidBrush(schemeBack);
    FillRect(dc, &ps.rcPaint, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetROP2(dc, R2_COPYPEN);
    HGDIOBJ oldFont = SelectObject(dc, drawn.small);
    button(dc, u" V ", 8, 4, 0xE0E0E0, 0);
    button(dc, u" FILE ", 38, 4, 0xE0E0E0, 0);
    button(dc, u"EQUALIZER", 93, 4, 0xE0E0E0, 0);
    button(dc, u" ID ", 188, 4, 0xE0E0E0, 0);
    button(dc, u"X", 230, 0, 0x0000FF, 0xFFFFFF);
    SelectObject(dc, drawn.bold);
    // button() left its own ink as the text colour. The title, the time and both rates use the
    // colour set here, until the next button() changes it again.
    SetTextColor(dc, schemeText);
    RECT title{86, 29, 200, 45};
    DrawTextW(dc, u"Tessaly - Orvix", -1, &title, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, drawn.large);
    RECT time{110, 38, 180, 66};
    DrawTextW(dc, u"0:26", -1, &time, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, drawn.small);
    RECT rate{80, 80, 140, 94};
    DrawTextW(dc, u"44100 Hz", -1, &rate, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT kbps{150, 80, 200, 94};
    DrawTextW(dc, u"128 kbps", -1, &kbps, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    button(dc, u" 3.52 ", 44, 72, readout, 0, true);
    DrawIconEx(dc, 4, 30, drawn.icon, 0, 0, 0, nullptr, DI_NORMAL);
    // Status bars.
    const COLORREF bars[] = {0x00FF00, 0x0000FF, 0xFF8040};
    const RECT segments[] = {{0, 283, 60, 287}, {60, 283, 180, 287}, {180, 283, 238, 287}};
    // Rectangle excludes the right and bottom coordinates and spends one pixel on its outline. The
    // first bar thus covers rows 283 to 286 and shows green only in rows 284 and 285, where the
    // test looks at 30, 285.
    for (int i = 0; i < 3; ++i) {
        HBRUSH b = CreateSolidBrush(bars[i]);
        HGDIOBJ old = SelectObject(dc, b);
        Rectangle(dc, segments[i].left, segments[i].top, segments[i].right, segments[i].bottom);
        SelectObject(dc, old);
        DeleteObject(b);
    }
    // Transport row over the gradient bitmap.
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(memory, drawn.gradient);
    // Copied without scaling: of the 240 by 34 gradient, the last two columns and four rows are
    // left out.
    BitBlt(dc, 0, 288, 238, 30, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    HPEN separator = CreatePen(PS_SOLID, 1, schemeBack);
    HGDIOBJ oldPen = SelectObject(dc, separator);
    for (int x : {34, 68, 102, 170, 204}) {
        MoveToEx(dc, x, 288, nullptr);
        // LineTo stops before its end point, so each line covers rows 288 to 318.
        LineTo(dc, x, 319);
    }
    // With the separator pen put back, the shapes below get the context's default black outline.
    // The test relies on it at 123, 298, a corner of the play triangle.
    SelectObject(dc, oldPen);
    DeleteObject(separator);
    HBRUSH green = CreateSolidBrush(0x00FF00);
    HGDIOBJ oldBrush = SelectObject(dc, green);
    POINT play[] = {{123, 298}, {123, 308}, {134, 303}};
    Polygon(dc, play, 3);
    // This also takes `green` out of the context, and a stock brush needs no deletion.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 140, 298, 144, 308);
    Rectangle(dc, 146, 298, 150, 308);
    Rectangle(dc, 183, 298, 192, 308);
    POINT previous1[] = {{7, 303}, {17, 299}, {17, 307}}, previous2[] = {{16, 303}, {27, 299}, {27, 307}};
    Polygon(dc, previous1, 3);
    Polygon(dc, previous2, 3);
    MoveToEx(dc, 8, 296, nullptr);
    LineTo(dc, 8, 311);
    SelectObject(dc, oldBrush);
    DeleteObject(green);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// A list-like child: rows of text with tree images.
void paintList(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH back = CreateSolidBrush(readout);
    FillRect(dc, &ps.rcPaint, back);
    DeleteObject(back);
    HGDIOBJ oldFont = SelectObject(dc, drawn.small);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    const char16_t* rows[] = {u" 1  Harbour Bells.mp3", u" 2  Night Train [Lowland Trio].mp3", u" 3  Small Rain.mp3"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 18 pixels apart: for i = 2 the image starts at y = 40 and the text box spans 38
        // to 56. Text starts at x = 22, clear of the 16-pixel image placed at 2.
        ImageList_Draw(drawn.images, i % 3, dc, 2, 4 + i * 18, ILD_TRANSPARENT);
        RECT r{22, 2 + i * 18, 236, 20 + i * 18};
        DrawTextW(dc, rows[i], -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT panelProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paintPanel(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT listProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        paintList(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class Screenshot : public WindowTest {
protected:
    // The PNG files must be written before the resource folder is switched and the numbered
    // resources are loaded, and `drawn` must be filled before the windows are shown.
    void SetUp() override {
        WindowTest::SetUp();
        resources = shotFolder() / "resources";
        fs::create_directories(resources);
        std::vector<uint32_t> gradient(240 * 34), icon(32 * 32), tree(48 * 16, 0xFFFFFF);
        for (int y = 0; y < 34; ++y) {
            // Multiplying by 0x010101 repeats one level in three bytes, which makes a grey: 230 in
            // the top row down to 98 in row 33. A level above 255 would carry into the next byte.
            for (int x = 0; x < 240; ++x) gradient[y * 240 + x] = 0x010101u * static_cast<uint32_t>(230 - y * 4);
        }
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                int dx = x - 16, dy = y - 16;
                // Squared distances save a root: below 40 (radius about 6) is the white middle,
                // below 200 (about 14) the disc, and the rest is the surround.
                icon[y * 32 + x] = dx * dx + dy * dy < 200 ? (dx * dx + dy * dy < 40 ? 0xFFFFFF : 0x2060E0) : 0x000060;
            }
        }
        for (int i = 0; i < 3; ++i) {
            for (int y = 3; y < 13; ++y) {
                // Each 16-pixel cell gets a block 12 wide and 10 high. The white left around it is
                // the colour that ImageList_AddMasked turns transparent below.
                for (int x = 2; x < 14; ++x) tree[y * 48 + i * 16 + x] = i == 0 ? 0x30C0F0 : i == 1 ? 0x40A040 : 0xC04040;
            }
        }
        ASSERT_TRUE(platform::savePng((resources / "103.png").string(), gradient.data(), 240, 34));
        ASSERT_TRUE(platform::savePng((resources / "101.png").string(), icon.data(), 32, 32));
        ASSERT_TRUE(platform::savePng((resources / "104.png").string(), tree.data(), 48, 16));
        // The resource folder is a process-wide setting, so the old one is kept for TearDown to
        // restore.
        previous = platform::resourceFolder();
        platform::setResourceFolder(resources.string());
        drawn.small = font(8, FW_NORMAL);
        drawn.bold = font(9, FW_SEMIBOLD);
        drawn.large = font(16, FW_SEMIBOLD);
        drawn.gradient = LoadBitmapW(nullptr, MAKEINTRESOURCEW(103));
        drawn.icon = LoadIconW(nullptr, MAKEINTRESOURCEW(101));
        drawn.images = ImageList_Create(16, 16, ILC_MASK, 3, 0);
        HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(104));
        ImageList_AddMasked(drawn.images, strip, 0xFFFFFF);
        // The image list holds its own copy of the pixels, so the strip can go.
        DeleteObject(strip);
        ASSERT_NE(drawn.gradient, nullptr);
        ASSERT_NE(drawn.icon, nullptr);
        WNDCLASSW c{};
        c.lpfnWndProc = panelProcedure;
        c.lpszClassName = u"ShotPanel";
        // When a second test in the same process gets here, the class names are already taken; the
        // result is not looked at and the first registration serves.
        RegisterClassW(&c);
        c.lpfnWndProc = listProcedure;
        c.lpszClassName = u"ShotList";
        RegisterClassW(&c);
        panel = CreateWindowExW(0, u"ShotPanel", u"Orvix v3.52.3.18", WS_CLIPCHILDREN | WS_BORDER, 0, 0, 240, 320,
                                nullptr, nullptr, nullptr, nullptr);
        list = CreateWindowExW(0, u"ShotList", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 97, 238, 186, panel,
                               reinterpret_cast<HMENU>(5201), nullptr, nullptr);
        // Only the panel is recorded, since destroying it destroys its child list too.
        made.push_back(panel);
        SetForegroundWindow(panel);
        // The panel was created without WS_VISIBLE and appears here. UpdateWindow then paints it
        // at once, and pumpPending handles what is still waiting, so the tests start from a
        // finished picture.
        SetWindowPos(panel, HWND_TOPMOST, 0, 0, 240, 320, SWP_SHOWWINDOW);
        UpdateWindow(panel);
        platform::pumpPending();
    }
    void TearDown() override {
        SipShowIM(SIPF_OFF);
        // Windows go first, because their paint procedures use the handles deleted next.
        WindowTest::TearDown();
        DeleteObject(drawn.small);
        DeleteObject(drawn.bold);
        DeleteObject(drawn.large);
        DeleteObject(drawn.gradient);
        DestroyIcon(drawn.icon);
        ImageList_Destroy(drawn.images);
        platform::setResourceFolder(previous);
        if (!std::getenv("ORVIX_SHOT_DIR")) fs::remove_all(shotFolder());
    }
    // Saves the shown picture and checks that the file holds exactly what the screen shows.
    void save(const std::string& name) {
        fs::path file = shotFolder() / name;
        ASSERT_TRUE(platform::headless::savePng(file.string()));
        DWORD error = 0;
        auto back = platform::loadPng(file.string(), error);
        ASSERT_NE(back, nullptr);
        // Compares a sample, each fifth pixel of each seventh row. A failed ASSERT leaves only
        // save(), not the test that called it.
        for (int y = 0; y < SCREEN_HEIGHT; y += 7) {
            for (int x = 0; x < SCREEN_WIDTH; x += 5) {
                ASSERT_EQ(platform::colourFromPixel(back->at(x, y)), platform::headless::shownPixel(x, y)) << x << "," << y;
            }
        }
        std::cout << "picture: " << file.string() << "\n";
    }
    fs::path resources;
    std::string previous;
    HWND panel = nullptr, list = nullptr;
};

TEST_F(Screenshot, PanelWindowShowsWhatItsCallsAskedFor) {
    // These points use the same numbers the paint functions draw with, so they hold only while the
    // panel's drawing origin is the screen's corner.
    EXPECT_EQ(pixel(2, 22), schemeBack);           // background
    EXPECT_EQ(pixel(126, 303), 0x00FF00u);         // inside the play triangle
    EXPECT_EQ(pixel(123, 298), 0x000000u);         // its outline
    EXPECT_EQ(pixel(141, 300), 0xFFFFFFu);         // a pause bar
    EXPECT_EQ(pixel(34, 300), schemeBack);         // a separator line
    EXPECT_EQ(pixel(30, 285), 0x00FF00u);          // a status bar
    EXPECT_EQ(pixel(0, 97), 0x000000u);            // the list's border
    EXPECT_EQ(pixel(100, 270), readout);           // the list's own background
    // The icon is drawn at 4, 30, so this is its pixel 16, 14: dx = 0, dy = -2, squared distance
    // 4, inside the white middle.
    EXPECT_EQ(pixel(20, 44), 0xFFFFFFu);           // the icon's middle
    save("panel.png");
}

TEST_F(Screenshot, MenuAndInputPanelDrawOverThePanel) {
    SHFullScreen(panel, SHFS_SHOWTASKBAR);
    // Moves the panel below the task bar: 26 + 294 = 320, so its bottom edge stays where it was.
    SetWindowPos(panel, HWND_NOTOPMOST, 0, 26, 240, 294, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SipShowIM(SIPF_ON);
    platform::pumpPending();
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"Locate current");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 7, u"Play sequence");
    AppendMenuW(menu, MF_STRING, 8, u"Play random");
    std::thread photographer([this] {
        RECT item{};
        // The menu opens on the other thread, so wait until its first item has a place on the
        // screen; the count keeps a menu that never appears from hanging this loop.
        for (int i = 0; i < 5000 && !platform::shownMenuItemRect(0, &item); ++i) Sleep(1);
        platform::pressKey(VK_DOWN);
        platform::headless::settle();
        save("menu.png");
        // Reached even when save() fails, as its ASSERTs return only from save(). Without this key
        // TrackPopupMenu would go on waiting and the join would not be reached.
        platform::pressKey(VK_ESCAPE);
    });
    int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_BOTTOMALIGN, 40, 200, 0, panel, nullptr);
    photographer.join();
    // With TPM_RETURNCMD the result is the chosen item's identifier, and 0 means the menu was
    // cancelled.
    EXPECT_EQ(chosen, 0);
    DestroyMenu(menu);
    SHFullScreen(panel, SHFS_HIDETASKBAR);
}

}  // namespace
}  // namespace windowing_test
