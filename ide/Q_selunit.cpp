/*
 * A dialog for picking a unit from a list box and a form name from a combo box. Typing in the edit
 * selects the first unit whose name begins with the typed text, ignoring case, and clicking a unit
 * copies its name into the edit. Each change rechecks whether OK may be enabled. Closing with OK
 * copies both choices into UnitName and FormName.
 */
#include "ide/Q_selunit.h"

#include "clx/FormData.h"
#include "rtl/Filer.h"
#include "rtl/SysUtils.h"

std::string_view FormData_Q_selunit();

void TfrmTranslUnits::AfterConstruction() {
    RegisterClxClasses();
    if (!GetClass("TfrmTranslUnits")) {
        RegisterClass(TfrmTranslUnits::StaticClass());
        ZX_METHODS(TfrmTranslUnits, edUnitNameChange, lbUnitsClick, cbFormNamesChange, FormClose);
    }
    ReadFormData(FormData_Q_selunit(), this);
    lbUnits = FormControl<TListBox>(this, "lbUnits");
    edUnitName = FormControl<TEdit>(this, "edUnitName");
    cbFormNames = FormControl<TComboBox>(this, "cbFormNames");
    btOK = FormControl<TButton>(this, "btOK");
    TForm::AfterConstruction();
}

// The list box's own search: the first unit the typed text begins.
void TfrmTranslUnits::edUnitNameChange(TObject*) {
    const AnsiString typed = AnsiUpperCase(edUnitName->Text());
    Integer found = -1;
    // The loop stops at the first match. An empty text skips it entirely, so found stays -1 and
    // the list selection is cleared.
    for (Integer index = 0; !typed.empty() && index < lbUnits->Items()->Count() && found < 0;
         ++index)
        if (AnsiUpperCase(lbUnits->Items()->Get(index)).rfind(typed, 0) == 0)
            found = index;
    lbUnits->SetItemIndex(found);
    UpdateOK();
}

void TfrmTranslUnits::lbUnitsClick(TObject*) {
    if (lbUnits->ItemIndex() >= 0)
        edUnitName->SetText(lbUnits->Items()->Get(lbUnits->ItemIndex()));
    UpdateOK();
}

void TfrmTranslUnits::cbFormNamesChange(TObject*) {
    UpdateOK();
}

// OK needs a unit, and a form name only while the combo box is shown.
void TfrmTranslUnits::UpdateOK() {
    btOK->SetEnabled(lbUnits->ItemIndex() >= 0 &&
                     (!cbFormNames->Visible() || cbFormNames->ItemIndex() >= 0));
}

void TfrmTranslUnits::FormClose(TObject*, TCloseAction&) {
    if (ModalResult() != mrOk || lbUnits->ItemIndex() < 0 || cbFormNames->ItemIndex() < 0)
        return;
    UnitName = lbUnits->Items()->Get(lbUnits->ItemIndex());
    FormName = cbFormNames->Items()->Get(cbFormNames->ItemIndex());
}
