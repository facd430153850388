/*
 * Asks, in a modal radio-group dialog, how a property of a component is to be left out of
 * translation, and returns the answer as a TExclActionResult. Dialog picks one of two sets of
 * three wordings, depending on whether the owning editor form shows extended translations. It
 * sizes the window to the longest wording through FitToItems, preselects Mode and maps the chosen
 * index back to a result. AfterConstruction registers the class the first time and reads the form
 * text.
 */
#include "editor/QzxExclAction.h"

#include "clx/FormData.h"

#include "rtl/Filer.h"

#include <algorithm>

std::string_view FormData_QzxExclAction();

namespace {

// Beside the widest item: its radio button and the group's frame.
constexpr Integer ItemMargin = 48;

} // namespace

TExclActionForm::TExclActionForm(TComponent* AOwner)
    : TForm(AOwner), EditorForm(dynamic_cast<TzxTransEditFrm*>(AOwner)) {}

void TExclActionForm::AfterConstruction() {
    if (!GetClass("TExclActionForm")) {
        RegisterClxClasses();
        RegisterClass(TExclActionForm::StaticClass());
    }
    ReadFormData(FormData_QzxExclAction(), this);
    btnOK = FormControl<TButton>(this, "btnOK");
    btnCancel = FormControl<TButton>(this, "btnCancel");
    rgAction = FormControl<TRadioGroup>(this, "rgAction");
    TForm::AfterConstruction();
}

TExclActionResult TExclActionForm::Dialog(const AnsiString& PropName, const AnsiString& CompName,
                                          Integer Mode) {
    const bool extended = EditorForm && EditorForm->ExtendedShown();
    if (EditorForm)
        SetCaption(EditorForm->Caption());
    TStrings* items = rgAction->Items();
    items->Clear();
    if (extended) {
        items->Add("Remove selected row");
        items->Add(Format("Remove all properties of %s", {CompName}));
        items->Add(Format("Remove \"%s\" property for all components", {PropName}));
    } else {
        items->Add(Format("Exclude \"%s\" property for %s", {PropName, CompName}));
        items->Add(Format("Do not translate all properties of %s", {CompName}));
        items->Add(Format("Exclude \"%s\" property for all Components", {PropName}));
    }
    FitToItems();
    // Mode is clamped to a valid index: with three items, -1 becomes 0 and 7 becomes 2.
    rgAction->SetItemIndex(std::clamp(Mode, 0, items->Count() - 1));
    if (ShowModal() != mrOk)
        return eaUndefined;
    switch (rgAction->ItemIndex()) {
    case 0:
        return eaOnlyProperty;
    case 1:
        return eaNotTranslate;
    case 2:
        return eaAll;
    // Reached when no radio button is chosen (index -1).
    default:
        return eaUndefined;
    }
}

// The window is as wide as its widest item needs, the buttons in its middle.
void TExclActionForm::FitToItems() {
    TStrings* items = rgAction->Items();
    Integer widest = 0;
    for (Integer index = 0; index < items->Count(); ++index)
        widest = std::max(widest, Canvas()->TextWidth(items->Get(index)));
    // The widest wording plus one "W" and ItemMargin, but never narrower than the group already
    // is: widest 200 and "W" 10 give 258, so a group of 300 stays at 300.
    const Integer groupWidth =
        std::max(widest + Canvas()->TextWidth("W") + ItemMargin, rgAction->Width());
    rgAction->SetWidth(groupWidth);
    // The group's left offset is repeated on the right: a left of 8 and a group of 300 give a
    // client width of 316.
    SetClientWidth(rgAction->Left() * 2 + groupWidth);
    // The gap between the buttons is measured before they move, so it is kept: OK at 100 and
    // Cancel at 185, both 75 wide, give a gap of 10 and 160 in all, so OK goes to (316-160)/2 = 78
    // and Cancel to 163.
    const Integer gap = btnCancel->Left() - btnOK->Left() - btnOK->Width();
    const Integer buttons = btnOK->Width() + gap + btnCancel->Width();
    btnOK->SetLeft((ClientWidth() - buttons) / 2);
    btnCancel->SetLeft(btnOK->Left() + btnOK->Width() + gap);
}
