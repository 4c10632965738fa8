#pragma once
// A full-screen parent window that records what its controls tell it (WM_NOTIFY, the scroll
// messages, WM_DRAWITEM) and answers notifications as a test asks, with helpers to make
// controls, tap, press keys and read pixels.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/common.h"
#include "platform/controls/list_view.h"
#include "platform/controls/tree_view.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"

namespace controls_test {

// One notification as the parent saw it; fields that the code does not carry stay 0.
struct Note {
    UINT code = 0;
    HWND from = nullptr;
    UINT_PTR id = 0;
    int item = -1;        // list row, or -1
    UINT oldState = 0;
    UINT newState = 0;
    UINT changed = 0;
    LPARAM data = 0;      // the item's datum
    WORD key = 0;
    DWORD stage = 0;      // custom draw
    DWORD_PTR spec = 0;   // custom draw item
    RECT rc{};            // custom draw rectangle
    UINT action = 0;      // tree expansion
    HTREEITEM treeItem = nullptr;
    int level = 0;
};

struct Scroll {
    UINT message;
    WORD code;
    WORD position;
    HWND bar;
};

class ControlsTest : public ::testing::Test {
public:
    // What the parent saw and how it answers.
    HWND parent = nullptr;
    std::vector<Note> seen;
    std::vector<Scroll> scrolls;
    // The parent's answer to WM_NOTIFY (0 when not set); called before the note is recorded.
    std::function<LRESULT(NMHDR*)> answer;
    // The parent's answer to WM_CTLCOLORSTATIC / WM_CTLCOLOREDIT (the default procedure's when not set).
    std::function<LRESULT(UINT, HDC, HWND)> colours;

protected:
    void SetUp() override;
    void TearDown() override;

    HWND make(LPCWSTR className, DWORD style, int x, int y, int w, int h, int id, LPCWSTR title = nullptr);
    // Runs what is queued (input, paints) on this thread.
    void settle();
    void tap(int x, int y);
    void press(UINT key);
    COLORREF pixel(int x, int y);
    // Saves the screen as NAME.png in $ORVIX_SHOT_DIR when that is set.
    void shot(const std::string& name);

    std::vector<Note> notes(UINT code) const;
};

// `prefix` followed by one character.
std::u16string labelled(const std::u16string& prefix, int character);

// Row helpers for list views.
int insertRow(HWND list, int row, LPARAM data, const std::u16string& text = u"");
void setText(HWND list, int row, int column, const std::u16string& text);
std::u16string rowText(HWND list, int row, int column);
void insertColumn(HWND list, int column, int width, const std::u16string& caption);
UINT stateImageOf(HWND list, int row);

// Tree helpers.
HTREEITEM insertTreeItem(HWND tree, HTREEITEM parentItem, const std::u16string& text, HTREEITEM after = TVI_SORT,
                         LPARAM data = 0, int image = 0, int selectedImage = 0);
std::u16string treeText(HWND tree, HTREEITEM item);
// The texts of the children of `parentItem` (TVI_ROOT: the top items), in order.
std::vector<std::u16string> childTexts(HWND tree, HTREEITEM parentItem);

}  // namespace controls_test
