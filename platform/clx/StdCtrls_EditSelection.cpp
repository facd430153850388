// The selection of edits and memos: kept in the component while there is no
// widget, read from and pushed into the widget while there is one.
#include "clx/QtSupport_p.h"
#include "clx/StdCtrls.h"

#include <QtGui/QTextCursor>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

// Counts the QString units of Text(). The widgets' selection positions are in the same units, so
// the stored selection is clipped against this count.
Integer TCustomEdit::TextLength() const {
    return static_cast<Integer>(ToQString(Text()).size());
}

// A widget's own selection wins whenever there is one. Without a widget, the stored start is
// clipped because the text may have shortened since it was set: FSelStart 10 with Text "abc" gives
// 3.
Integer TCustomEdit::SelStart() const {
    Integer start = 0;
    Integer length = 0;
    if (WidgetSelection(start, length))
        return start;
    return std::min(FSelStart, TextLength());
}

Integer TCustomEdit::SelLength() const {
    Integer start = 0;
    Integer length = 0;
    if (WidgetSelection(start, length))
        return length;
    // The stored length is clipped to what is left after the start. With a text of length 5, start
    // 3 and a stored length of 4, this gives 2; a negative stored length gives 0.
    return std::clamp(FSelLength, 0, TextLength() - SelStart());
}

void TCustomEdit::SetSelStart(Integer Value) {
    FSelStart = std::clamp(Value, 0, TextLength());
    FSelLength = 0;
    // The flag is true only for a selection set while there is no widget, and ConnectWidget pushes
    // it later. With a widget, the push below applies the selection at once, so the flag is
    // cleared.
    FSelectionStored = !HandleAllocated();
    PushSelection(FSelStart, FSelLength);
}

void TCustomEdit::SetSelLength(Integer Value) {
    // Reads the current start, from the widget if there is one, so the new length runs from where
    // the selection now begins.
    FSelStart = SelStart();
    FSelLength = std::clamp(Value, 0, TextLength() - FSelStart);
    FSelectionStored = !HandleAllocated();
    PushSelection(FSelStart, FSelLength);
}

AnsiString TCustomEdit::SelText() const {
    return FromQString(ToQString(Text()).mid(SelStart(), SelLength()));
}

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = TextLength();
    FSelectionStored = !HandleAllocated();
    PushSelection(FSelStart, FSelLength);
}

void TCustomEdit::ConnectWidget() {
    TWinControl::ConnectWidget();
    if (!FSelectionStored)
        return;
    FSelectionStored = false;
    // The text may have changed between the set and the connect, so both values are clipped again
    // here.
    Integer start = std::min(FSelStart, TextLength());
    PushSelection(start, std::clamp(FSelLength, 0, TextLength() - start));
}

bool TEdit::WidgetSelection(Integer& Start, Integer& Length) const {
    auto* edit = WidgetAs<QLineEdit>();
    if (!edit)
        return false;
    bool selected = edit->hasSelectedText();
    // With nothing selected, the caret position stands as the start with length 0. The widget
    // still answers, so this returns true even for an empty selection.
    Start = selected ? edit->selectionStart() : edit->cursorPosition();
    Length = selected ? static_cast<Integer>(edit->selectionLength()) : 0;
    return true;
}

void TEdit::PushSelection(Integer Start, Integer Length) {
    if (auto* edit = WidgetAs<QLineEdit>()) {
        // A zero length goes to setCursorPosition and leaves a bare caret at Start.
        if (Length > 0)
            edit->setSelection(Start, Length);
        else
            edit->setCursorPosition(Start);
    }
}

bool TCustomMemo::WidgetSelection(Integer& Start, Integer& Length) const {
    auto* edit = WidgetAs<QPlainTextEdit>();
    if (!edit)
        return false;
    QTextCursor cursor = edit->textCursor();
    // selectionStart and selectionEnd come back ordered whichever side the anchor is on, so Length
    // is never negative.
    Start = cursor.selectionStart();
    Length = cursor.selectionEnd() - cursor.selectionStart();
    return true;
}

void TCustomMemo::PushSelection(Integer Start, Integer Length) {
    auto* edit = WidgetAs<QPlainTextEdit>();
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    // The first setPosition moves both anchor and position to Start; KeepAnchor then extends to
    // Start + Length. The cursor is a copy, so it only takes effect once it is set back on the
    // widget.
    cursor.setPosition(Start);
    cursor.setPosition(Start + Length, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}
