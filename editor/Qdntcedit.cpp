/*
 * Runs the two-list chooser for a translation component's DoNotTranslate names. EditDoNotTranslate
 * registers the form and fills the right list from the caller's List. It fills the left list with
 * the owner's class name and the names of its components that are neither blank nor already
 * chosen, skipping translation components and dispatchers. It then shows the form modally and, on
 * OK, copies the right list back and has Lang rebuild from it. MoveSelection and MoveAll carry
 * entries between the lists, each ending with lbCompsClick, which sets the four buttons from the
 * lists' selections and counts.
 */
#include "editor/Qdntcedit.h"

#include "clx/FormData.h"
#include "runtime/QzxComp_Dispatcher.h"

#include "clx/Buttons.h"
#include "clx/StdCtrls.h"

// Form text of the chooser; AfterConstruction reads it before looking up any control by name.
std::string_view FormData_Qdntcedit();

namespace {

// Moves Name to position 0 of List when it stands lower; false when List
// lacks it.
bool MoveFirst(TStrings& List, const AnsiString& Name) {
    // IndexOf gives -1 for a missing name, 0 when the name is already first; both of those leave
    // the list untouched.
    Integer index = List.IndexOf(Name);
    if (index < 0)
        return false;
    if (index > 0)
        List.Move(index, 0);
    return true;
}

void DeleteBlankEntries(TStrings& List) {
    // Walks from the end so that deleting an entry never shifts one that is still to be checked;
    // an entry of only spaces counts as blank.
    for (Integer index = List.Count() - 1; index >= 0; --index)
        if (Trim(List.Get(index)).empty())
            List.Delete(index);
}

// Translation components and dispatchers are never offered as names to exclude.
bool IsOffered(TComponent* Component) {
    return !dynamic_cast<TzxCustomLang*>(Component) && !dynamic_cast<TzxLangDispatcher*>(Component);
}

} // namespace

void InitQdntcedit() {
    RegisterClxClasses();
    using F = TfrmNotTranslate;
    // Registration must precede ReadFormData so that the handler names in the form text resolve;
    // the guard makes a second call register nothing again.
    if (GetClass("TfrmNotTranslate"))
        return;
    RegisterClass(F::StaticClass());
    ZX_METHODS(F, FormShow, lbCompsClick, lbCompsDblClick, lbSelectedDblClick, sbAddClick,
               sbAddAllClick, sbRemoveClick, sbRemoveAllClick);
}

void TfrmNotTranslate::AfterConstruction() {
    ReadFormData(FormData_Qdntcedit(), this);
    lbComps = FormControl<TListBox>(this, "lbComps");
    lbSelected = FormControl<TListBox>(this, "lbSelected");
    sbAdd = FormControl<TSpeedButton>(this, "sbAdd");
    sbAddAll = FormControl<TSpeedButton>(this, "sbAddAll");
    sbRemove = FormControl<TSpeedButton>(this, "sbRemove");
    sbRemoveAll = FormControl<TSpeedButton>(this, "sbRemoveAll");
    TForm::AfterConstruction();
}

void TfrmNotTranslate::SetListsSorted(bool Value) {
    lbComps->SetSorted(Value);
    lbSelected->SetSorted(Value);
}

// The left list is tried first; the right list is searched only when the left one lacks the name.
void TfrmNotTranslate::OwnerClassNameFirst() {
    if (!MoveFirst(*lbComps->Items(), FOwnerClassName))
        MoveFirst(*lbSelected->Items(), FOwnerClassName);
}

// Serves as the refresh after every move: Add and Remove need a selection, Add All and Remove All
// need entries.
void TfrmNotTranslate::lbCompsClick(TObject*) {
    sbAdd->SetEnabled(lbComps->SelCount() > 0);
    sbRemove->SetEnabled(lbSelected->SelCount() > 0);
    sbAddAll->SetEnabled(lbComps->Items()->Count() > 0);
    sbRemoveAll->SetEnabled(lbSelected->Items()->Count() > 0);
}

void TfrmNotTranslate::FormShow(TObject* Sender) {
    lbCompsClick(Sender);
}

void TfrmNotTranslate::MoveSelection(TListBox* Source, TListBox* Dest) {
    Integer index = 0;
    // A deleted entry is replaced by its successor at the same index, so the index advances only
    // past unselected entries.
    while (index < Source->Items()->Count()) {
        if (Source->Selected(index)) {
            Dest->Items()->Add(Source->Items()->Get(index));
            Source->Items()->Delete(index);
        } else
            ++index;
    }
    lbCompsClick(this);
}

void TfrmNotTranslate::MoveAll(TStrings* Source, TStrings* Dest) {
    // While sorting is on, each Add lands in alphabetical place; sorting is switched off again so
    // the owner's class name can then be moved to the top out of that order.
    SetListsSorted(true);
    while (Source->Count() > 0) {
        Dest->Add(Source->Get(0));
        Source->Delete(0);
    }
    lbCompsClick(this);
    SetListsSorted(false);
    OwnerClassNameFirst();
}

void TfrmNotTranslate::lbCompsDblClick(TObject*) {
    MoveSelection(lbComps, lbSelected);
}

void TfrmNotTranslate::lbSelectedDblClick(TObject*) {
    MoveSelection(lbSelected, lbComps);
}

void TfrmNotTranslate::sbAddClick(TObject*) {
    MoveSelection(lbComps, lbSelected);
}

void TfrmNotTranslate::sbAddAllClick(TObject*) {
    MoveAll(lbComps->Items(), lbSelected->Items());
}

void TfrmNotTranslate::sbRemoveClick(TObject*) {
    MoveSelection(lbSelected, lbComps);
}

void TfrmNotTranslate::sbRemoveAllClick(TObject*) {
    MoveAll(lbSelected->Items(), lbComps->Items());
}

Integer EditDoNotTranslate(TComponent* Owner, TStrings* List, TzxCustomLang* Lang) {
    InitQdntcedit();
    std::unique_ptr<TfrmNotTranslate> form(NewForm<TfrmNotTranslate>(Application));
    // Sorting stays on while both lists are filled, so the assigned names and the offered ones
    // come out alphabetical.
    form->SetListsSorted(true);
    form->lbSelected->Items()->Assign(List);
    // Blank names and names already in the right list are not offered, so no name stands in both
    // lists.
    auto offer = [&](const AnsiString& Entry) {
        if (!Entry.empty() && form->lbSelected->Items()->IndexOf(Entry) < 0)
            form->lbComps->Items()->Add(Entry);
    };
    if (Owner) {
        offer(Owner->ClassName());
        for (Integer index = 0; index < Owner->ComponentCount(); ++index)
            if (TComponent* component = Owner->Components(index); IsOffered(component))
                offer(component->Name());
        // Set only when there is an owner; without one the stored class name stays as it was.
        form->SetOwnerClassName(Owner->ClassName());
    }
    form->SetListsSorted(false);
    form->OwnerClassNameFirst();
    // Blank entries taken over from List are dropped before the dialog shows, so they are gone
    // from List too after OK.
    DeleteBlankEntries(*form->lbSelected->Items());
    DeleteBlankEntries(*form->lbComps->Items());
    Integer result = form->ShowModal();
    // Lang is used only on OK, and then without a check, so it must be non-null whenever the
    // dialog can end with OK; on any other result List stays unchanged.
    if (result == mrOk) {
        List->Assign(form->lbSelected->Items());
        Lang->ReBuildDoNotList();
    }
    return result;
}
