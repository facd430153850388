/*
 * Edits a list box of language names through helpers for adding, renaming, deleting and
 * reordering. Both this dialog and the expert options dialog use these helpers. ConfigureLanguages
 * shows the configure dialog on a copy of the caller's names and copies them back only on OK.
 * Inside the dialog the count edit and the list are kept in step. Typing a larger count appends
 * placeholder names, and adding or deleting a name rewrites the count. The helpers return true
 * only when they changed the list, and the dialog uses that to decide whether to refresh the
 * count.
 */
#include "ide/Q_langconfig.h"

#include "clx/Dialogs.h"
#include "clx/FormData.h"
#include "rtl/Filer.h"
#include "runtime/QzxComp.h"

std::string_view FormData_Q_langconfig();

namespace {

const char* const ConfigureCaption = "TzxLang Expert configure languages";
const char* const NewNamePrompt = "Enter new language name:";

// Gives the index of the first selected name, or -1 when none is selected; the list may allow
// several selected names.
Integer FirstSelected(const TListBox* List) {
    for (Integer index = 0; index < List->Items()->Count(); ++index)
        if (List->Selected(index))
            return index;
    return -1;
}

// The name at From changes places with the one at To, and is selected there.
void ExchangeNames(TListBox* List, Integer From, Integer To) {
    List->Items()->Exchange(From, To);
    List->SetSelected(From, false);
    List->SetSelected(To, true);
}

} // namespace

// ---------------------------------------------------------------------------
// Editing a list of language names

bool AddLangName(TListBox* List, const AnsiString& Caption) {
    // The limit is checked before the user is asked for a name.
    if (List->Items()->Count() >= MaxNumOfLanguages) {
        MessageDlg(
            Format("A translation component holds at most %d languages.", {MaxNumOfLanguages}),
            mtError, {mbOk}, 0);
        return false;
    }
    AnsiString name;
    // A cancelled prompt or an empty name adds nothing and returns false.
    if (!InputQuery(Caption, NewNamePrompt, name) || name.empty())
        return false;
    List->Items()->Add(name);
    return true;
}

bool RenameLangName(TListBox* List, const AnsiString& Caption) {
    // Only the first selected name is renamed.
    const Integer selected = FirstSelected(List);
    if (selected < 0)
        return false;
    // The prompt opens with the current name filled in.
    AnsiString name = List->Items()->Get(selected);
    if (!InputQuery(Caption, NewNamePrompt, name) || name.empty())
        return false;
    List->Items()->Put(selected, name);
    return true;
}

bool DeleteLangNames(TListBox* List) {
    if (List->SelCount() == 0 ||
        MessageDlg("Delete selected language name(s)?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return false;
    // Deleting from the bottom up keeps the indexes still to visit valid. With rows 1 and 2
    // selected, deleting 1 first would shift row 2 into 1, and that row would be skipped.
    for (Integer index = List->Items()->Count() - 1; index >= 0; --index)
        if (List->Selected(index))
            List->Items()->Delete(index);
    return true;
}

bool MoveLangNameUp(TListBox* List) {
    if (List->Items()->Count() < 2)
        return false;
    // Starting at 1 means the top row never moves up. Only the first selected row below it moves:
    // with rows 1 and 3 selected, row 1 swaps with 0 and row 3 stays.
    for (Integer index = 1; index < List->Items()->Count(); ++index)
        if (List->Selected(index)) {
            ExchangeNames(List, index, index - 1);
            return true;
        }
    return false;
}

bool MoveLangNameDown(TListBox* List) {
    const Integer count = List->Items()->Count();
    if (count < 2)
        return false;
    // Starting at count - 2 means the last row never moves down. The lowest selected row above it
    // moves: with four rows and rows 0 and 2 selected, row 2 swaps with 3.
    for (Integer index = count - 2; index >= 0; --index)
        if (List->Selected(index)) {
            ExchangeNames(List, index, index + 1);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------
// The dialog

Integer ConfigureLanguages(TStrings* Names) {
    RegisterClxClasses();
    std::unique_ptr<TfrmLangConfig> dialog(NewForm<TfrmLangConfig>(Application));
    // The dialog works on a copy; the caller's names change only when the result is mrOk.
    dialog->lbLangNames->Items()->Assign(Names);
    dialog->edLangCount->SetText(IntToStr(Names->Count()));
    const Integer result = dialog->ShowModal();
    if (result == mrOk)
        Names->Assign(dialog->lbLangNames->Items());
    return result;
}

void TfrmLangConfig::AfterConstruction() {
    if (!GetClass("TfrmLangConfig")) {
        RegisterClass(TfrmLangConfig::StaticClass());
        ZX_METHODS(TfrmLangConfig, edLangCountChange, edLangCountKeyPress, sbUpDownClick,
                   btnAddClick, btnRenameClick, btnDeleteClick, btnMoveUpClick, btnMoveDownClick);
    }
    ReadFormData(FormData_Q_langconfig(), this);
    edLangCount = FormControl<TEdit>(this, "edLangCount");
    lbLangNames = FormControl<TListBox>(this, "lbLangNames");
    btnOK = FormControl<TButton>(this, "btnOK");
    TForm::AfterConstruction();
}

// A number above the runtime's bound is brought down to it, so the list
// never grows past what a translation component holds.
void TfrmLangConfig::edLangCountChange(TObject*) {
    Integer count = 0;
    // A text that is not a number, such as an empty edit while typing, changes nothing.
    if (!TryStrToInt(edLangCount->Text(), count))
        return;
    if (count > MaxNumOfLanguages) {
        edLangCount->SetText(IntToStr(MaxNumOfLanguages));
        return;
    }
    // OK stays disabled while the count is 0.
    btnOK->SetEnabled(count > 0);
    TStrings* names = lbLangNames->Items();
    // The list only grows here; a smaller count removes no names. With two names and count 4,
    // "Language N3" and "Language N4" are added.
    while (names->Count() < count)
        names->Add("Language N" + IntToStr(names->Count() + 1));
}

void TfrmLangConfig::edLangCountKeyPress(TObject*, WideChar& Key) {
    // Characters below space, such as backspace, pass through; every other non-digit is dropped by
    // zeroing the key.
    if (Key >= u' ' && (Key < u'0' || Key > u'9'))
        Key = 0;
}

void TfrmLangConfig::sbUpDownClick(TObject* Sender) {
    Integer count = 0;
    if (!TryStrToInt(edLangCount->Text(), count))
        return;
    // The button's Tag is added as the step, and a result outside 1..MaxNumOfLanguages is ignored.
    const Integer stepped = count + static_cast<TComponent*>(Sender)->Tag();
    if (stepped >= 1 && stepped <= MaxNumOfLanguages)
        edLangCount->SetText(IntToStr(stepped));
}

void TfrmLangConfig::ShowNameCount() {
    // Writing the count text keeps the edit in step after the list changes size.
    edLangCount->SetText(IntToStr(lbLangNames->Items()->Count()));
}

void TfrmLangConfig::btnAddClick(TObject*) {
    if (AddLangName(lbLangNames, ConfigureCaption))
        ShowNameCount();
}

void TfrmLangConfig::btnRenameClick(TObject*) {
    // Renaming and moving keep the count, so no refresh is needed.
    RenameLangName(lbLangNames, ConfigureCaption);
}

void TfrmLangConfig::btnDeleteClick(TObject*) {
    if (DeleteLangNames(lbLangNames))
        ShowNameCount();
}

void TfrmLangConfig::btnMoveUpClick(TObject*) {
    MoveLangNameUp(lbLangNames);
}

void TfrmLangConfig::btnMoveDownClick(TObject*) {
    MoveLangNameDown(lbLangNames);
}
