/*
 * Edits a text of several lines in a modal memo window. ShowMultilineEditor registers the form and
 * its form-storage class, titles and widens the window after the property name, applies the font
 * and then calls LoadText. LoadText fills the memo from comma text or plain text and takes over
 * the cell editor's selection. MemoChange updates the line count and marks the text changed, and
 * FormCloseQuery asks before an unsaved change is lost. On OK the memo's text is returned in the
 * same form it came in.
 */
#include "editor/QzxMultilineEdit.h"

#include "clx/FormData.h"
#include "runtime/QzxFormStorage.h"

#include "clx/Dialogs.h"
#include "rtl/Filer.h"

#include <algorithm>

std::string_view FormData_QzxMultilineEdit();

namespace {

// Room for the window's frame and title buttons beside the caption; the
// buttons need at least the narrow width.
constexpr Integer CaptionMargin = 120;
constexpr Integer NarrowestWidth = 180;

// Both classes named by the form text, the storage component included, must be registered before
// ReadFormData; the guard makes later calls return early.
void RegisterMultilineEditForm() {
    if (GetClass("TzxMultilineEditForm"))
        return;
    RegisterClxClasses();
    RegisterClass(TzxFormStorage::StaticClass());
    RegisterClass(TzxMultilineEditForm::StaticClass());
    ZX_METHODS(TzxMultilineEditForm, MemoChange, FormCloseQuery);
}

} // namespace

void TzxMultilineEditForm::AfterConstruction() {
    RegisterMultilineEditForm();
    ReadFormData(FormData_QzxMultilineEdit(), this);
    lbLines = FormControl<TLabel>(this, "lbLines");
    Memo = FormControl<TMemo>(this, "Memo");
    btnOK = FormControl<TButton>(this, "btnOK");
    FormStorage = FormControl<TzxFormStorage>(this, "FormStorage");
    TForm::AfterConstruction();
}

void TzxMultilineEditForm::MemoChange(TObject*) {
    lbLines->SetCaption(IntToStr(Memo->Lines()->Count()) + " lines");
    // Any edit marks the text changed; LoadText clears the mark after filling the memo.
    FTextChanged = true;
}

void TzxMultilineEditForm::LoadText(const AnsiString& Text, TMemoReturnText Kind,
                                    const TInplaceEdit* CellEditor) {
    if (Kind == mrtCommaText)
        Memo->Lines()->SetCommaText(Text);
    else
        Memo->SetText(Text);
    // The selection is taken over only while the cell editor is shown; a hidden or absent one
    // leaves the memo's own.
    if (CellEditor && CellEditor->Visible()) {
        Memo->SetSelStart(CellEditor->SelStart());
        Memo->SetSelLength(CellEditor->SelLength());
    }
    // Called directly so the line count is right for the loaded text, even when filling it raised
    // no change event.
    MemoChange(Memo);
    // Filling the memo is no change of the user's.
    FTextChanged = false;
}

void TzxMultilineEditForm::FormCloseQuery(TObject*, bool& CanClose) {
    // Closing with OK, or with nothing changed, never asks; otherwise only a "Yes" lets the window
    // close.
    if (ModalResult() == mrOk || !FTextChanged)
        return;
    CanClose = MessageDlg("Close editor without saving changes?", mtWarning, mbYesNo, 0) == mrYes;
}

bool ShowMultilineEditor(const AnsiString& Text, const AnsiString& PropName,
                         TMemoReturnText ReturnKind, const AnsiString& FontName, Byte Charset,
                         AnsiString& Value, const TInplaceEdit* CellEditor) {
    RegisterMultilineEditForm();
    std::unique_ptr<TzxMultilineEditForm> window(NewForm<TzxMultilineEditForm>(Application));
    window->SetCaption("Input new value for " + PropName + "property");
    // The caption's text width plus CaptionMargin, but at least NarrowestWidth: a caption 200 wide
    // gives 320, one 40 wide gives 180.
    window->SetWidth(
        std::max(window->Canvas()->TextWidth(window->Caption()) + CaptionMargin, NarrowestWidth));
    window->FormStorage->ReadSettings();
    TMemo* memo = window->Memo;
    memo->Font()->SetName(FontName);
    // A charset value outside the known range leaves the font's charset as it is.
    if (Charset < FontCharSetCount)
        memo->Font()->SetCharset(static_cast<TFontCharSet>(Charset));
    window->LoadText(Text, ReturnKind, CellEditor);
    const bool accepted = window->ShowModal() == mrOk;
    // Value is written only on OK; otherwise the caller's Value keeps its content.
    if (accepted)
        Value = ReturnKind == mrtCommaText ? memo->Lines()->CommaText() : memo->Text();
    return accepted;
}
