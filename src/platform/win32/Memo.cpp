/*
 * Works on the text of a read-only EDIT control by line index. LineStart turns an index into a
 * character position; inserting, appending and deleting then go through ReplaceRange, which
 * selects a range and puts the new text in its place. Each added line brings its own CR LF, and
 * LineCount relies on that ending to leave out the empty line behind it.
 */
#include "platform/win32/Memo.h"

#include <algorithm>
#include <vector>

namespace orvo::win32 {

Memo::Memo(const Window& parent, const Rect& place, bool tabStop)
    : NativeControl(parent, "EDIT", "", place,
                    WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY |
                        (tabStop ? WS_TABSTOP : 0u),
                    WS_EX_CLIENTEDGE) {
    // No limit but the system's: a script's message may be long.
    ::SendMessageA(Handle(), EM_SETLIMITTEXT, 0, 0);
}

// A read-only memo takes no Tab, Enter or Escape: Tab moves on to the next control, as in
// every form.
LRESULT Memo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The standard answer comes first and loses just one flag, so the control still asks for the
    // arrow keys.
    const LRESULT result = DefaultHandling(message, wParam, lParam);
    return message == WM_GETDLGCODE ? result & ~static_cast<LRESULT>(DLGC_WANTALLKEYS) : result;
}

// Gives -1 for an index past the last line. Index -1 means the line with the caret to
// EM_LINEINDEX, so a caller that must refuse it has to check first, as DeleteLine does.
int Memo::LineStart(int index) const {
    return static_cast<int>(::SendMessageA(Handle(), EM_LINEINDEX, static_cast<WPARAM>(index), 0));
}

// The control reports at least one line even without text. For "a", CR LF, "b", CR LF it reports
// 3; the third starts at position 6 and has length 0, so the result is 2. An empty memo gives 1 -
// 1 = 0.
int Memo::LineCount() const {
    const int lines = static_cast<int>(::SendMessageA(Handle(), EM_GETLINECOUNT, 0, 0));
    const int lastStart = LineStart(lines - 1);
    // EM_LINELENGTH takes a character position, not a line index.
    const bool lastIsEmpty = ::SendMessageA(Handle(), EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0;
    return lastIsEmpty ? lines - 1 : lines;
}

std::string Memo::Line(int index) const {
    const int start = LineStart(index);
    if (start < 0) return {};
    const auto length = static_cast<std::size_t>(::SendMessageA(Handle(), EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    // EM_GETLINE takes the buffer's size in its first word.
    std::vector<char> buffer(std::max<std::size_t>(length, sizeof(WORD)) + 1);
    *reinterpret_cast<WORD*>(buffer.data()) = static_cast<WORD>(std::min<std::size_t>(buffer.size(), 0xFFFF));
    // EM_GETLINE adds no terminating null, so the string is built from the count it returns.
    const auto copied = static_cast<std::size_t>(
        ::SendMessageA(Handle(), EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data())));
    return std::string(buffer.data(), std::min(copied, length));
}

void Memo::AppendLine(const std::string& line) {
    const int end = ::GetWindowTextLengthA(Handle());
    ReplaceRange(end, end, line + "\r\n");
}

// An index equal to LineCount() is the empty last line, so the text is then added at the end.
void Memo::InsertLine(int index, const std::string& line) {
    const int start = LineStart(index);
    if (start < 0) return;
    ReplaceRange(start, start, line + "\r\n");
    PutCaretAt(start);
}

void Memo::DeleteLine(int index) {
    if (index < 0 || index >= LineCount()) return;
    const int start = LineStart(index);
    const int next = LineStart(index + 1);
    // Deleting up to the start of the next line takes the CR LF along; without a next line the
    // range runs to the end of the text.
    ReplaceRange(start, next < 0 ? ::GetWindowTextLengthA(Handle()) : next, "");
    PutCaretAt(start);
}

void Memo::SetRedraw(bool redraw) {
    ::SendMessageA(Handle(), WM_SETREDRAW, redraw, 0);
    // Nothing was painted while redrawing was off, so the whole control, frame and scroll bar
    // included, is marked for painting.
    if (redraw) ::RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

int Memo::CaretLine() const { return static_cast<int>(::SendMessageA(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0)); }

int Memo::FirstVisibleLine() const { return static_cast<int>(::SendMessageA(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); }

// With start equal to end nothing is selected, and the text is inserted there. FALSE keeps the
// change out of the undo buffer.
void Memo::ReplaceRange(int start, int end, const std::string& text) {
    ::SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start), end);
    ::SendMessageA(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void Memo::PutCaretAt(int position) {
    ::SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(position), position);
    ::SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
}

}  // namespace orvo::win32
