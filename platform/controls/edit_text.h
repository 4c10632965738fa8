#pragma once
// The text of an edit box with its caret and selection, and the edits typing makes. No windows
// here. Used inside platform/controls only.

#include <string>
#include <string_view>

namespace platform::controls {

inline constexpr size_t defaultTextLimit = 30000;
inline constexpr size_t widestTextLimit = 0x7FFFFFFE;

struct EditText {
    std::u16string text;
    size_t caret = 0;   // 0..text.size()
    size_t anchor = 0;  // the other end of the selection; equal to caret when nothing is selected
    size_t limit = defaultTextLimit;
};

size_t selectionStart(const EditText& e);
size_t selectionEnd(const EditText& e);
bool hasSelection(const EditText& e);

// All of these return true when the text changed.
// Puts c over the selection, unless the text would grow past the limit.
bool typeCharacter(EditText& e, char16_t c);
// Removes the selection, or the character before (backspace) or after (delete) the caret.
bool eraseBackward(EditText& e);
bool eraseForward(EditText& e);
// Replaces everything; the caret goes to the start. The limit does not apply.
void replaceText(EditText& e, std::u16string_view text);

// Moves the caret (kept within the text); `extend` keeps the anchor, so that the selection grows
// or shrinks, otherwise nothing stays selected.
void moveCaret(EditText& e, size_t to, bool extend);
// Left and right as the keys move: without `extend` a selection collapses to its own edge first.
void stepCaret(EditText& e, int direction, bool extend);

}  // namespace platform::controls
