/*
 * Watches one form editor for renames on behalf of one row of the expert window. The constructor
 * registers with the module's first form editor and throws when the module has none, so a built
 * notifier is always registered. The stored index lets Unregister remove the notifier exactly
 * once. Destroyed, which comes from the editor as it goes away, drops the index and the references
 * without removing. Renames then update the row's caption and are passed on to the form's
 * translation components while still registered.
 */
#include "ide/QzxLangExp.h"

#include "clx/ComCtrls.h"
#include "runtime/QzxComp.h"

TzxModuleNotifier::TzxModuleNotifier(TListItem* Row, const _di_IOTAModule& Module)
    : FRow(Row), FModule(Module) {
    FFormEditor = TzxLangExpert::GetFormEditorFromModule(Module);
    if (!FFormEditor)
        throw Exception("");
    FNotifierIndex = FFormEditor->AddNotifier(this);
}

TzxModuleNotifier::~TzxModuleNotifier() {
    Unregister();
}

bool TzxModuleNotifier::QueryInterface(const TGUID& Id, void** Obj) {
    *Obj = nullptr;
    // Only the form notifier and IInterface are answered, and a reference is added on success.
    if (Id == IID_IOTAFormNotifier || Id == IID_IInterface)
        *Obj = static_cast<IOTAFormNotifier*>(this);
    if (!*Obj)
        return false;
    AddRef();
    return true;
}

void TzxModuleNotifier::Unregister() {
    if (FNotifierIndex != -1 && FFormEditor)
        FFormEditor->RemoveNotifier(std::exchange(FNotifierIndex, -1));
    FFormEditor.Reset();
    FModule.Reset();
}

void TzxModuleNotifier::Destroyed() {
    FNotifierIndex = -1;
    FFormEditor.Reset();
    FModule.Reset();
}

void TzxModuleNotifier::ComponentRenamed(TComponent* ComponentHandle, const AnsiString& OldName,
                                         const AnsiString& NewName) {
    if (OldName.empty() || NewName.empty())
        return;
    try {
        if (FRow && FRow->Caption() == OldName)
            FRow->SetCaption(NewName);
        // After Destroyed or Unregister the index is -1 and FFormEditor is reset, so the forward
        // that needs the editor is skipped.
        if (FNotifierIndex != -1)
            RenameInTranslationComponents(ComponentHandle, OldName, NewName);
    } catch (...) {
        TzxLangExpert::HandleExpertException();
    }
}

void TzxModuleNotifier::RenameInTranslationComponents(TComponent* ComponentHandle,
                                                      const AnsiString& OldName,
                                                      const AnsiString& NewName) {
    _di_IOTAComponent root = FFormEditor->GetRootComponent();
    TComponent* form = root ? root->GetComponentHandle() : nullptr;
    if (!form)
        return;
    for (Integer index = 0; index < form->ComponentCount(); ++index) {
        auto* lang = dynamic_cast<TzxCustomLang*>(form->Components(index));
        // The renamed component itself is skipped, as is any component already named NewName.
        // Names are passed UTF-8 decoded.
        if (lang && lang != ComponentHandle && lang->Name() != NewName)
            lang->ComponentRenamed(UTF8Decode(OldName), UTF8Decode(NewName));
    }
}
