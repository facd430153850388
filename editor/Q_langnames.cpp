/*
 * Lets the user rename a list of languages in a modal dialog. ChangeLanguagesDlg loads the names
 * into the list box. FormShow records them as comma text and shows the first one in the edit box.
 * Modify writes the edit text over the selected entry, and the caller's list takes the result only
 * on OK. UpdateButtons runs after every edit and every Modify, so OK stays off while any name is
 * empty or while the list equals what it started as.
 */
#include "editor/Q_langnames.h"

#include "clx/FormData.h"

#include "rtl/Filer.h"

std::string_view FormData_Q_langnames();

Integer ChangeLanguagesDlg(TStrings* Names) {
    RegisterClxClasses();
    std::unique_ptr<TfrmLangNames> dialog(NewForm<TfrmLangNames>(Application));
    dialog->lbLanguages->Items()->Assign(Names);
    const Integer result = dialog->ShowModal();
    // On Cancel or any other result the caller's Names stay as they were.
    if (result == mrOk)
        Names->Assign(dialog->lbLanguages->Items());
    return result;
}

bool HasEmptyName(const TStrings* List) {
    // Only a zero-length entry counts; a name made of spaces is not empty here.
    for (Integer index = 0; index < List->Count(); ++index)
        if (List->Get(index).empty())
            return true;
    return false;
}

void TfrmLangNames::AfterConstruction() {
    if (!GetClass("TfrmLangNames")) {
        RegisterClass(TfrmLangNames::StaticClass());
        ZX_METHODS(TfrmLangNames, FormShow, lbLanguagesClick, edNameChange, btnModifyClick,
                   lbLanguagesDrawItem, lbLanguagesMeasureItem);
    }
    ReadFormData(FormData_Q_langnames(), this);
    lbLanguages = FormControl<TListBox>(this, "lbLanguages");
    edName = FormControl<TEdit>(this, "edName");
    btnModify = FormControl<TButton>(this, "btnModify");
    btnOK = FormControl<TButton>(this, "btnOK");
    btnCancel = FormControl<TButton>(this, "btnCancel");
    Label1 = FormControl<TLabel>(this, "Label1");
    TForm::AfterConstruction();
}

void TfrmLangNames::FormShow(TObject*) {
    // Renaming an entry back to its first spelling makes the comma text equal again, so OK turns
    // off.
    FStartNames = lbLanguages->Items()->CommaText();
    lbLanguages->SetItemIndex(0);
    lbLanguagesClick(lbLanguages);
    UpdateButtons();
}

void TfrmLangNames::lbLanguagesClick(TObject*) {
    const Integer index = lbLanguages->ItemIndex();
    edName->SetText(index >= 0 ? lbLanguages->Items()->Get(index) : AnsiString());
}

void TfrmLangNames::edNameChange(TObject*) {
    UpdateButtons();
}

void TfrmLangNames::btnModifyClick(TObject*) {
    const Integer index = lbLanguages->ItemIndex();
    // The text is stored as typed, while UpdateButtons compares the trimmed text.
    if (index >= 0)
        lbLanguages->Items()->Put(index, edName->Text());
    UpdateButtons();
}

void TfrmLangNames::UpdateButtons() {
    TStrings* items = lbLanguages->Items();
    btnOK->SetEnabled(!HasEmptyName(items) && items->CommaText() != FStartNames);
    const Integer index = lbLanguages->ItemIndex();
    const AnsiString name = Trim(edName->Text());
    // Example: with 'German' selected, typing 'German ' trims to 'German', which equals the entry,
    // so Modify stays off.
    btnModify->SetEnabled(index >= 0 && !name.empty() && name != items->Get(index));
}

void TfrmLangNames::lbLanguagesDrawItem(TObject*, Integer Index, TRect Rect, TOwnerDrawState State,
                                        bool& Handled) {
    TCanvas* canvas = lbLanguages->Canvas();
    const bool selected = State.Contains(odSelected);
    canvas->Brush()->SetColor(selected ? clHighlight : clBase);
    canvas->FillRect(Rect);
    const AnsiString& entry = lbLanguages->Items()->Get(Index);
    // Empty entries are drawn as '<no name>' in the light colour. This matches the rule that OK
    // waits until no entry is empty.
    if (selected)
        canvas->Font()->SetColor(clBase);
    else
        canvas->Font()->SetColor(entry.empty() ? clLight : clText);
    canvas->TextOut(Rect.Left + 1, Rect.Top + 1, entry.empty() ? AnsiString("<no name>") : entry);
    Handled = true;
}

void TfrmLangNames::lbLanguagesMeasureItem(TWinControl*, Integer, Integer& Height) {
    Height = lbLanguages->Canvas()->TextHeight("H") + 4;
}
