// The exclusion editor's commands: the actions, when each is enabled, the
// context menus and the default list of property names.
#include "editor/QExcludedEditor.h"

#include "clx/FormData.h"
#include "runtime/QRegistry.h"
#include "runtime/QzxComp_Text.h"

#include "clx/ActnList.h"
#include "clx/ComCtrls.h"
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"
#include "rtl/Scopes.h"

namespace {

// The properties whose exclusion empties a whole list, and those lists.
const AnsiString ClearingProperties[] = {"CAPTION", "HINT", "DISPLAYLABEL", "FONT", "CHARSET"};
// Parallel to ClearingProperties by index: index 1, "HINT", names the list "Hints". This name goes
// into the confirmation message.
const AnsiString ClearedLists[] = {"Captions", "Hints", "DisplayLabels", "Font", "Charsets"};

// Case-insensitive lookup through AnsiIndexText, so "Caption" gives 0 and "FontName" gives -1,
// meaning no list is cleared.
Integer ClearingPropertyIndex(const AnsiString& Name) {
    return AnsiIndexText(Name, {ClearingProperties[0], ClearingProperties[1], ClearingProperties[2],
                                ClearingProperties[3], ClearingProperties[4]});
}

// Asked by AskAndAdd after a non-empty answer and before any walk over the components.
const char* const WalkQuestion = "This will iterate through all components and add properties "
                                 "that apply to specified criterion and might take some time! "
                                 "Continue?";

} // namespace

// True only when the user picks Yes. Every other way of closing the dialog counts as No.
bool TfrmExcludeFromTranslation::Confirm(const AnsiString& Question) const {
    return MessageDlg(Question, mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
}

// ---------------------------------------------------------------------------
// When each action is enabled

void TfrmExcludeFromTranslation::alExcludeUpdate(TBasicAction* Action, bool& Handled) {
    // Actions with no bound update are left unhandled, and Handled is set only for bound ones.
    // Until BindActionUpdates has run, the map is empty and no action is handled here.
    auto update = FActionUpdates.find(Action);
    if (update == FActionUpdates.end())
        return;
    update->second();
    Handled = true;
}

void TfrmExcludeFromTranslation::BindActionUpdates() {
    // Each entry captures its action and its update rule, so alExcludeUpdate needs only the action
    // pointer as the key.
    auto bind = [this](const AnsiString& Name, std::function<void(TAction&)> Update) {
        TAction* action = ActionNamed(Name);
        FActionUpdates[action] = [action, Update] { Update(*action); };
    };
    // True on every page but the first.
    auto propertiesPage = [this] { return pcExcluded->ActivePageIndex() != 0; };
    bind("acAddComponent", [this](TAction& A) {
        TTreeNode* node = tvComponents->Selected();
        A.SetEnabled(node && node->ImageIndex() < 7);
    });
    bind("acAddAllByComponent", [this](TAction& A) {
        TTreeNode* node = tvComponents->Selected();
        A.SetEnabled(node != nullptr);
        // Takes the node's Data as a TComponent, so the caption names its class, for example "All
        // TButton Components".
        A.SetCaption(node ? Format("All %s Components",
                                   {static_cast<TComponent*>(node->Data())->ClassName()})
                          : AnsiString("All <> Components"));
    });
    bind("acAddCompChilds", [this](TAction& A) {
        TTreeNode* node = tvComponents->Selected();
        A.SetEnabled(node && node->HasChildren());
    });
    bind("acAddAllWithProperty", [this](TAction& A) {
        // Checks the property count before asking for a selected node.
        bool selected = tvProperties->Items()->Count() > 0 && SelectedPropertyNode();
        A.SetEnabled(selected);
        A.SetCaption(Format("All having <%s>", {selected ? SelectedPropertyName() : ""}));
    });
    bind("acAddProperty", [this, propertiesPage](TAction& A) {
        // Also runs the same checks the Execute handler makes, so the action is disabled whenever
        // executing it would do nothing.
        A.SetEnabled(propertiesPage() && CanAddSelectedProperty());
    });
    bind("acAddPropertyByType", [propertiesPage](TAction& A) { A.SetEnabled(propertiesPage()); });
    bind("acAddPropertyAsSelectedType", [this, propertiesPage](TAction& A) {
        TTreeNode* node = SelectedPropertyNode();
        A.SetEnabled(propertiesPage() && node && !IsCollectionItem(node));
        A.SetCaption(Format("Add all <%s> properties", {node ? DataOf(node)->TypeName : ""}));
    });
    bind("acAddPropertyByName", [propertiesPage](TAction& A) { A.SetEnabled(propertiesPage()); });
    // These act on ActiveList, which follows the current page, so their state changes with the
    // page.
    bind("acDeleteFromList", [this](TAction& A) { A.SetEnabled(ActiveList()->SelCount() > 0); });
    bind("acClearList", [this](TAction& A) { A.SetEnabled(ActiveList()->Items()->Count() > 0); });
    bind("acClearAll", [this](TAction& A) {
        A.SetEnabled(lbExclComponents->Items()->Count() > 0 ||
                     lbExclProperties->Items()->Count() > 0 ||
                     lbExclCompProps->Items()->Count() > 0);
    });
    // The check mark mirrors the active list's Sorted flag and is re-read after each page change.
    bind("acSortList", [this](TAction& A) { A.SetChecked(ActiveList()->Sorted()); });
    // The defaults menu is offered only on page index 1.
    bind("acDefaults", [this](TAction& A) { A.SetEnabled(pcExcluded->ActivePageIndex() == 1); });
    bind("acAddToDefaults", [this](TAction& A) { A.SetEnabled(ActiveList()->SelCount() > 0); });
    bind("acClearDefaults", [this](TAction& A) { A.SetEnabled(FDefaults->Count() > 0); });
    bind("acInsertAllDefaults", [this](TAction& A) { A.SetEnabled(FDefaults->Count() > 0); });
    bind("acAutoSaveDefaults", [this](TAction& A) { A.SetChecked(FAutoSaveDefaults); });
}

// A collection item is no property, and "Add Property" never offers one.
bool TfrmExcludeFromTranslation::CanAddSelectedProperty() const {
    TTreeNode* node = SelectedPropertyNode();
    TTreeNode* component = tvComponents->Selected();
    // The component's text and the property's text both go to CanAddProperty for the final say.
    return node && component && !IsCollectionItem(node) &&
           CanAddProperty(node->Text(), component->Text());
}

AnsiString TfrmExcludeFromTranslation::SelectedPropertyName() const {
    TTreeNode* node = SelectedPropertyNode();
    if (!node)
        return "";
    // A collection item gives its parent's text, the name of the property that holds the
    // collection.
    if (IsCollectionItem(node) && node->Parent())
        return node->Parent()->Text();
    return node->Text();
}

// ---------------------------------------------------------------------------
// Components

void TfrmExcludeFromTranslation::ExcludeNodes(const std::function<bool(TTreeNode*)>& Matches) {
    // Walks the whole tree in GetNext order from the root and excludes each matching node. The
    // properties are refilled once at the end rather than after each node.
    for (TTreeNode* node = RootNode(); node; node = node->GetNext())
        if (Matches(node))
            ExcludeSelectedComponent(node);
    RefillProperties();
}

void TfrmExcludeFromTranslation::acAddComponentExecute(TObject*) {
    TTreeNode* selected = tvComponents->Selected();
    // Matches by pointer. With nothing selected, no node matches, but the properties are still
    // refilled.
    ExcludeNodes([selected](TTreeNode* Node) { return Node == selected; });
}

void TfrmExcludeFromTranslation::acAddAllByComponentExecute(TObject*) {
    TTreeNode* selected = tvComponents->Selected();
    if (!selected)
        return;
    // Compares exact classes, so components of subclasses of the selected one are not matched.
    TClass kind = static_cast<TComponent*>(selected->Data())->ClassType();
    ExcludeNodes([kind](TTreeNode* Node) {
        return static_cast<TComponent*>(Node->Data())->ClassType() == kind;
    });
}

void TfrmExcludeFromTranslation::acAddCompChildsExecute(TObject*) {
    TTreeNode* selected = tvComponents->Selected();
    if (!selected)
        return;
    // In GetNext order a node's descendants follow it with a greater Level. For a selected node at
    // level 1, children at levels 2 and 3 are excluded, and the next node at level 1 or above ends
    // the loop. The selected node itself is not excluded.
    for (TTreeNode* node = selected->GetNext(); node && node->Level() > selected->Level();
         node = node->GetNext())
        ExcludeSelectedComponent(node);
    RefillProperties();
}

bool TfrmExcludeFromTranslation::CompHasProperty(TComponent* Component,
                                                 const AnsiString& PropertyName) const {
    // True when GetPropInfo finds a published property of that name on the component.
    return GetPropInfo(Component, PropertyName) != nullptr;
}

void TfrmExcludeFromTranslation::acAddAllWithPropertyExecute(TObject*) {
    AnsiString name = SelectedPropertyName();
    if (name.empty())
        return;
    // name is captured by reference; it outlives the call because ExcludeNodes runs synchronously.
    ExcludeNodes([this, &name](TTreeNode* Node) {
        return CompHasProperty(static_cast<TComponent*>(Node->Data()), name);
    });
}

// ---------------------------------------------------------------------------
// Properties

void TfrmExcludeFromTranslation::WhileScreenOff(const std::function<void()>& Walk) {
    // TFinally turns updates back on and repaints even when Walk throws, so the form is never left
    // frozen.
    SetUpdatesEnabled(false);
    TFinally screenOn([this] {
        SetUpdatesEnabled(true);
        Repaint();
    });
    Walk();
}

void TfrmExcludeFromTranslation::acAddPropertyExecute(TObject*) {
    if (!CanAddSelectedProperty())
        return;
    TTreeNode* node = SelectedPropertyNode();
    Integer clearing = ClearingPropertyIndex(node->Text());
    // On page 1 only, adding a clearing property asks first. For example, "Hint" gives index 1,
    // and the message names "Hints".
    if (pcExcluded->ActivePageIndex() == 1 && clearing >= 0 &&
        !Confirm(Format("Adding this property will clear \"%s\" property! Continue?",
                        {ClearedLists[clearing]})))
        return;
    // apSelected adds just this property's data, so no filter text is needed.
    AddPropertyToList(apSelected, DataOf(node), "");
}

void TfrmExcludeFromTranslation::AskAndAdd(TAddbyProperty AddBy, const AnsiString& Title,
                                           const AnsiString& Prompt) {
    AnsiString answer = InputBox(Title, Prompt, "");
    // InputBox returns its empty default on Cancel, so cancelling and an empty answer both stop
    // here, before the confirmation.
    if (answer.empty() || !Confirm(WalkQuestion))
        return;
    // The filter is passed upper-cased, and the long walk runs with screen updates off.
    WhileScreenOff([&] { AddPropertyToList(AddBy, nullptr, AnsiUpperCase(answer)); });
}

void TfrmExcludeFromTranslation::acAddPropertyByTypeExecute(TObject*) {
    AskAndAdd(apByTypeName, "Exclude properties by type name",
              "Type the full or partial property type name to exclude:");
}

void TfrmExcludeFromTranslation::acAddPropertyByNameExecute(TObject*) {
    AskAndAdd(apByName, "Exclude properties by name",
              "Type the full or partial property name to exclude:");
}

void TfrmExcludeFromTranslation::acAddPropertyAsSelectedTypeExecute(TObject*) {
    TTreeNode* node = SelectedPropertyNode();
    // A collection item has no property type, so it is refused, as the action's enabled state also
    // requires.
    if (!node || IsCollectionItem(node) ||
        !Confirm("This will iterate through all components and add properties with type equal "
                 "as selected and might take some time! Continue?"))
        return;
    TPropertyData* data = DataOf(node);
    // data is captured by reference and used before this method returns.
    WhileScreenOff([&] { AddPropertyToList(apByType, data, ""); });
}

// ---------------------------------------------------------------------------
// The lists

void TfrmExcludeFromTranslation::acDeleteFromListExecute(TObject*) {
    if (Confirm("Delete selected item(s) from list?"))
        DeleteSelectedFromList();
}

void TfrmExcludeFromTranslation::SelectAllAndDelete() {
    ActiveList()->SelectAll();
    // DeleteSelectedFromList works on the selection, so selecting everything first empties the
    // list.
    DeleteSelectedFromList();
}

void TfrmExcludeFromTranslation::acClearListExecute(TObject*) {
    if (Confirm("Delete all items from list?"))
        SelectAllAndDelete();
}

void TfrmExcludeFromTranslation::acClearAllExecute(TObject*) {
    if (!Confirm("Delete all items from all lists?"))
        return;
    // ActiveList follows the active page, so each page is made active in turn to clear its list.
    // The user's page is then restored.
    Integer active = pcExcluded->ActivePageIndex();
    for (Integer page = 0; page < pcExcluded->PageCount(); ++page) {
        pcExcluded->SetActivePageIndex(page);
        SelectAllAndDelete();
    }
    pcExcluded->SetActivePageIndex(active);
    // Called directly so the handling for a page change runs again for the restored page.
    pcExcludedChange(pcExcluded);
}

void TfrmExcludeFromTranslation::acSortListExecute(TObject*) {
    // Toggles the active list's own sort flag, which counts as a change to the exclusions.
    ActiveList()->SetSorted(!ActiveList()->Sorted());
    SetModified();
}

void TfrmExcludeFromTranslation::ListDblClick(TObject*) {
    // Double-clicks run the same action as the menus, including its confirmation prompt.
    ActionNamed("acDeleteFromList")->Execute();
}

void TfrmExcludeFromTranslation::tvComponentsDblClick(TObject*) {
    ActionNamed("acAddComponent")->Execute();
}

void TfrmExcludeFromTranslation::tvPropertiesDblClick(TObject*) {
    ActionNamed("acAddProperty")->Execute();
}

// ---------------------------------------------------------------------------
// The default list

void TfrmExcludeFromTranslation::DefaultsChanged() {
    // Without auto-save, the list changes in memory only until acSaveDefaults runs.
    if (FAutoSaveDefaults)
        SaveDefaults();
}

void TfrmExcludeFromTranslation::acDefaultsExecute(TObject*) {
    // Pops up at the right edge of the left panel, level with the top of the form.
    pmDefaults->Popup(Left() + pnlLeft->Width(), Top());
}

void TfrmExcludeFromTranslation::acAddToDefaultsExecute(TObject*) {
    TListBox* list = ActiveList();
    // Only the selected names of the active list are added to the defaults.
    for (Integer index = 0; index < list->Items()->Count(); ++index)
        if (list->Selected(index))
            FDefaults->Add(list->Items()->Get(index));
    DefaultsChanged();
}

void TfrmExcludeFromTranslation::acClearDefaultsExecute(TObject*) {
    if (!Confirm("This will clear default list of properties! Continue?"))
        return;
    FDefaults->Clear();
    DefaultsChanged();
}

void TfrmExcludeFromTranslation::InsertDefault(const AnsiString& Name) {
    TStrings* list = ActiveList()->Items();
    // Skips a name already present, so inserting defaults twice adds nothing and does not mark the
    // form modified.
    if (list->IndexOf(Name) >= 0)
        return;
    list->Add(Name);
    SetModified();
}

void TfrmExcludeFromTranslation::acInsertAllDefaultsExecute(TObject*) {
    for (Integer index = 0; index < FDefaults->Count(); ++index)
        InsertDefault(FDefaults->Get(index));
    // The properties are refilled once after all names are inserted.
    RefillProperties();
}

void TfrmExcludeFromTranslation::InsertDefaultClick(TObject* Sender) {
    // The entry's caption is the default name itself, as RebuildNameEntries sets it.
    InsertDefault(static_cast<TMenuItem*>(Sender)->Caption());
    RefillProperties();
}

void TfrmExcludeFromTranslation::DeleteDefaultClick(TObject* Sender) {
    // Looks the name up by the caption; a name no longer in FDefaults is ignored.
    Integer index = FDefaults->IndexOf(static_cast<TMenuItem*>(Sender)->Caption());
    if (index < 0)
        return;
    FDefaults->Delete(index);
    DefaultsChanged();
}

void TfrmExcludeFromTranslation::acSaveDefaultsExecute(TObject*) {
    SaveDefaults();
}

void TfrmExcludeFromTranslation::acAutoSaveDefaultsExecute(TObject*) {
    // The new state is stored in the settings at once. Turning auto-save on also saves right away,
    // so the stored list catches up with edits made while it was off.
    FAutoSaveDefaults = !FAutoSaveDefaults;
    WriteSetting(
        [this](TRegistry& Settings) { Settings.WriteBool("AutoSaveDefaults", FAutoSaveDefaults); });
    if (FAutoSaveDefaults)
        SaveDefaults();
}

// ---------------------------------------------------------------------------
// Context menus

// Keeps the submenu's first two entries (its command and a separator) and
// adds one entry per default name, captioned with the name itself.
void TfrmExcludeFromTranslation::RebuildNameEntries(TMenuItem* Submenu, const TNotifyEvent& Click) {
    // Deletes from the end, so the first two entries stay at indexes 0 and 1.
    while (Submenu->Count() > 2)
        delete Submenu->Items(Submenu->Count() - 1);
    for (Integer index = 0; index < FDefaults->Count(); ++index) {
        // The form owns each entry; entries are deleted on the next rebuild.
        auto* entry = new TMenuItem(this);
        entry->SetCaption(FDefaults->Get(index));
        entry->OnClick = Click;
        Submenu->Add(entry);
    }
}

void TfrmExcludeFromTranslation::pmDefaultsPopup(TObject*) {
    // Rebuilt on every popup so the entries follow the current FDefaults.
    RebuildNameEntries(miInsertDefaults, [this](TObject* Sender) { InsertDefaultClick(Sender); });
    RebuildNameEntries(miDeleteDefaults, [this](TObject* Sender) { DeleteDefaultClick(Sender); });
}

void TfrmExcludeFromTranslation::CopyMenu(TMenuItem* From, TMenuItem* To) {
    for (Integer index = 0; index < From->Count(); ++index) {
        TMenuItem* source = From->Items(index);
        auto* copy = new TMenuItem(this);
        // An item linked to an action shares that action and so its caption, enabled state and
        // handler. Other items copy their caption and click handler. The recursion copies submenus
        // to any depth.
        if (source->Action())
            copy->SetAction(source->Action());
        else {
            copy->SetCaption(source->Caption());
            copy->OnClick = source->OnClick;
        }
        To->Add(copy);
        CopyMenu(source, copy);
    }
}

void TfrmExcludeFromTranslation::pmListsPopup(TObject*) {
    // UpdateActions runs first so the copied items show current enabled states.
    UpdateActions();
    // pmDefaults is not popping up itself here, so its name entries are rebuilt directly before
    // being copied.
    pmDefaultsPopup(pmDefaults);
    miListsDefault->Clear();
    CopyMenu(pmDefaults->Items(), miListsDefault);
    // The copied submenu is enabled only when acDefaults is.
    miListsDefault->SetEnabled(ActionNamed("acDefaults")->Enabled());
}

void TfrmExcludeFromTranslation::pmComponentsPopup(TObject*) {
    UpdateActions();
    TMenuItem* items = pmComponents->Items();
    // Starts at index 1, leaving the first item as it is. Separators are skipped, and an action
    // caption such as "All TButton Components" becomes "Add All TButton Components".
    for (Integer index = 1; index < items->Count(); ++index) {
        TMenuItem* item = items->Items(index);
        if (auto* action = dynamic_cast<TAction*>(item->Action()); action && !item->IsLine())
            item->SetCaption("Add " + action->Caption());
    }
}

void TfrmExcludeFromTranslation::pmPropertiesPopup(TObject*) {
    // The add-property item is shown only when the menu was opened from the properties tree.
    FormControl<TMenuItem>(this, "miPropAddProperty")
        ->SetVisible(pmProperties->PopupComponent() == tvProperties);
}
