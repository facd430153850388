// The exclusion editor's entry, its two trees, the three lists and the
// close question. The commands and the default list live in
// QExcludedEditor_Commands.cpp.
#include "editor/QExcludedEditor.h"

#include "clx/FormData.h"
#include "runtime/QRegistry.h"
#include "runtime/QzxComp_Dispatcher.h"
#include "runtime/QzxComp_Text.h"

#include "clx/ActnList.h"
#include "clx/ComCtrls.h"
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"

#include <algorithm>

std::string_view FormData_QExcludedEditor();

// Set by each constructor to the form it builds, and cleared by the destructor only while it still
// points at that form, so destroying an older form leaves a newer one in place.
TfrmExcludeFromTranslation* frmExcludeFromTranslation = nullptr;

namespace {

// Every setting is read from and written to this key; WriteSetting creates it when it is missing.
const char* const SettingsKey = "\\Software\\Talvenko\\TzxLang\\ExcludeEditor";
// Only MigrateDefaults reads this key, and it deletes the defaults value there once that value has
// been copied.
const char* const OlderSettingsKey = "\\Software\\Borland\\TzxLang";
const char* const DefaultsValue = "DefaultExclProps";

// Tree images: an excluded component shows its image plus ExcludedShift.
constexpr Integer RootImage = 0;
// Component tree images stay below ExcludedShift, so SetExcludedImage can tell an excluded node by
// an index of seven or more. For example, a windowed control at 3 shows 10 when excluded.
constexpr Integer ComponentImage = 1;
constexpr Integer GraphicControlImage = 2;
constexpr Integer WidgetControlImage = 3;
constexpr Integer CaptionedImage = 4;
// Property tree images share numbers with component images but are never shifted, because
// SetExcludedImage is only used on the component tree.
constexpr Integer StringPropertyImage = 1;
constexpr Integer ObjectPropertyImage = 6;
constexpr Integer ExcludedShift = 7;
// What a panel keeps of the window at the least, whatever the settings say.
constexpr Integer MinPanelSize = 30;

// The root always gets RootImage. A component that is not a control gets ComponentImage. The
// csSetCaption test comes before the windowed test, so a windowed control that sets its caption
// still gets CaptionedImage.
Integer ImageOf(TComponent* Component, bool IsRoot) {
    if (IsRoot)
        return RootImage;
    auto* control = dynamic_cast<TControl*>(Component);
    if (!control)
        return ComponentImage;
    // Controls whose caption follows their name: labels, edits, buttons...
    if (control->ControlStyle().Contains(csSetCaption))
        return CaptionedImage;
    return dynamic_cast<TWinControl*>(control) ? WidgetControlImage : GraphicControlImage;
}

bool IsStringKind(TTypeKind Kind) {
    // Only these three string kinds, together with class properties, reach the property tree in
    // AddPropertyNodes.
    return Kind == tkString || Kind == tkLString || Kind == tkWString;
}

// A panel size read from the settings: one no splitter could have left
// (below the least a panel needs) is no size at all, and the design size
// stands.
Integer StoredPanelSize(Integer Value, Integer DesignSize) {
    // For example, a stored 12 with a design size of 311 gives 311, while a stored 30 is kept as
    // 30.
    return Value >= MinPanelSize ? Value : DesignSize;
}

// A panel size kept between the least a panel needs and what Room leaves
// for the rest of the window.
Integer ClampedPanelSize(Integer Value, Integer Room) {
    // The upper bound is never below MinPanelSize, so std::clamp always gets lo <= hi. For
    // example, Value 500 with Room 400 gives 370, and any Room under 60 gives 30.
    return std::clamp(Value, MinPanelSize, std::max(Room - MinPanelSize, MinPanelSize));
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

bool DisplayExcludeDialog(TzxCustomLang* Lang, Integer PageIndex) {
    // Registration must come before NewForm so that the form text can resolve the class and its
    // handler names.
    InitQExcludedEditor();
    // The unique_ptr destroys the form when this function returns, whatever the modal result.
    std::unique_ptr<TfrmExcludeFromTranslation> form(
        NewForm<TfrmExcludeFromTranslation>(Application));
    // FLang must be set before FillComponentTree, which starts from FLang->Owner().
    form->FLang = Lang;
    form->FillComponentTree();
    // The lists are copied in as text. Edits stay in the list boxes and reach Lang only through
    // WriteBack.
    form->lbExclComponents->Items()->SetText(Lang->DoNotTranslate()->Text());
    form->lbExclProperties->Items()->SetText(Lang->ExcludedProperties()->Text());
    form->lbExclCompProps->Items()->SetText(Lang->SmartExcludeProps()->Text());
    // An out-of-range page is pulled to the nearest valid one, so 5 opens page 2 and -1 opens page
    // 0.
    form->pcExcluded->SetActivePageIndex(std::clamp(PageIndex, 0, 2));
    // The handler is called directly so that labExclude names the page chosen here before the
    // dialog shows.
    form->pcExcludedChange(form.get());
    // This runs after both the tree and the components list are filled, since it marks the tree
    // nodes whose names appear in that list.
    form->SyncExcluded();
    // This is true only for mrOk. FormCloseQuery turns mrOk into mrCancel when nothing was
    // modified, so an unchanged dialog returns false.
    return form->ShowModal() == mrOk;
}

void InitQExcludedEditor() {
    RegisterClxClasses();
    InitQzxComp();
    using F = TfrmExcludeFromTranslation;
    // RegisterClxClasses and InitQzxComp run on every call. Only the form class and its handlers
    // are skipped once the class is known.
    if (GetClass("TfrmExcludeFromTranslation"))
        return;
    RegisterClass(F::StaticClass());
    // These are the handler names the form text may bind to events. A handler that is not listed
    // here cannot be wired by the form text.
    ZX_METHODS(
        F, FormCreate, FormShow, FormCloseQuery, alExcludeUpdate, tvComponentsChange,
        tvComponentsCollapsing, tvComponentsDblClick, tvPropertiesDblClick, cbComponentsChange,
        pcExcludedChange, ListDblClick, lbExclComponentsDragOver, lbExclComponentsDragDrop,
        lbExclPropertiesDragOver, lbExclPropertiesDragDrop, lbExclPropertiesMeasureItem,
        lbExclPropertiesDrawItem, splLeftMoved, splPropertiesMoved, pmComponentsPopup,
        pmPropertiesPopup, pmListsPopup, pmDefaultsPopup, acAddComponentExecute,
        acAddAllByComponentExecute, acAddCompChildsExecute, acAddAllWithPropertyExecute,
        acAddPropertyExecute, acAddPropertyByTypeExecute, acAddPropertyAsSelectedTypeExecute,
        acAddPropertyByNameExecute, acDeleteFromListExecute, acClearListExecute, acClearAllExecute,
        acSortListExecute, acDefaultsExecute, acAddToDefaultsExecute, acClearDefaultsExecute,
        acInsertAllDefaultsExecute, acSaveDefaultsExecute, acAutoSaveDefaultsExecute);
}

// ---------------------------------------------------------------------------
// The form

TfrmExcludeFromTranslation::TfrmExcludeFromTranslation(TComponent* AOwner)
    : TForm(AOwner), FDefaults(std::make_unique<TStringList>()) {
    // The sorted list with dupIgnore keeps the defaults unique and in order. Adding a name that is
    // already present leaves the list unchanged, and SetCommaText yields a sorted, duplicate-free
    // list.
    FDefaults->SetSorted(true);
    FDefaults->SetDuplicates(dupIgnore);
    frmExcludeFromTranslation = this;
}

TfrmExcludeFromTranslation::~TfrmExcludeFromTranslation() {
    if (frmExcludeFromTranslation == this)
        frmExcludeFromTranslation = nullptr;
}

void TfrmExcludeFromTranslation::AfterConstruction() {
    // The form text creates the controls. Each one is then looked up by name, so a renamed control
    // in the form text leaves its field without a valid control.
    ReadFormData(FormData_QExcludedEditor(), this);
    pnlLeft = FormControl<TPanel>(this, "pnlLeft");
    pnlCombo = FormControl<TPanel>(this, "pnlCombo");
    pnlProperties = FormControl<TPanel>(this, "pnlProperties");
    cbComponents = FormControl<TComboBox>(this, "cbComponents");
    tvComponents = FormControl<TTreeView>(this, "tvComponents");
    tvProperties = FormControl<TTreeView>(this, "tvProperties");
    splLeft = FormControl<TSplitter>(this, "splLeft");
    splProperties = FormControl<TSplitter>(this, "splProperties");
    labExclude = FormControl<TLabel>(this, "labExclude");
    pcExcluded = FormControl<TPageControl>(this, "pcExcluded");
    lbExclComponents = FormControl<TListBox>(this, "lbExclComponents");
    lbExclProperties = FormControl<TListBox>(this, "lbExclProperties");
    lbExclCompProps = FormControl<TListBox>(this, "lbExclCompProps");
    alExclude = FormControl<TActionList>(this, "alExclude");
    pmComponents = FormControl<TPopupMenu>(this, "pmComponents");
    pmProperties = FormControl<TPopupMenu>(this, "pmProperties");
    pmLists = FormControl<TPopupMenu>(this, "pmLists");
    pmDefaults = FormControl<TPopupMenu>(this, "pmDefaults");
    miInsertDefaults = FormControl<TMenuItem>(this, "miInsertDefaults");
    miDeleteDefaults = FormControl<TMenuItem>(this, "miDeleteDefaults");
    miListsDefault = FormControl<TMenuItem>(this, "miListsDefault");
    // Action updates are bound after every field is looked up, and the base AfterConstruction runs
    // last so anything it triggers finds the fields set.
    BindActionUpdates();
    TForm::AfterConstruction();
}

TAction* TfrmExcludeFromTranslation::ActionNamed(const AnsiString& Name) {
    return FormControl<TAction>(this, Name);
}

void TfrmExcludeFromTranslation::FormCreate(TObject*) {
    pcExcluded->SetActivePageIndex(0);
    // The design sizes are captured before ReadSettings, so StoredPanelSize can fall back to them
    // when a stored value is too small.
    FLeftPanelWidth = pnlLeft->Width();
    FPropertiesPanelHeight = pnlProperties->Height();
    ReadSettings();
    // Reading settings does not count as a change. Only SetModified marks the lists as changed.
    FModified = false;
}

void TfrmExcludeFromTranslation::FormShow(TObject*) {
    // pnlCombo is sized first because PlacePanels subtracts its height from the room left for the
    // properties panel.
    pnlCombo->SetHeight(cbComponents->Height());
    PlacePanels();
    if (TTreeNode* root = RootNode())
        tvComponents->SetSelected(root);
    tvComponents->SetFocus();
}

// The stored sizes are the user's, but the file may say anything: each
// panel keeps to what the window has room for.
void TfrmExcludeFromTranslation::PlacePanels() {
    // For example, a client width of 600 with a 3-pixel splitter leaves room 597, so the width
    // must lie between 30 and 567.
    FLeftPanelWidth = ClampedPanelSize(FLeftPanelWidth, ClientWidth() - splLeft->Width());
    pnlLeft->SetWidth(FLeftPanelWidth);
    // The properties panel shares the left panel's height with the combo panel and the splitter.
    Integer room = pnlLeft->ClientHeight() - pnlCombo->Height() - splProperties->Height();
    FPropertiesPanelHeight = ClampedPanelSize(FPropertiesPanelHeight, room);
    pnlProperties->SetHeight(FPropertiesPanelHeight);
}

TListBox* TfrmExcludeFromTranslation::ActiveList() const {
    // Any page index other than 1 or 2 falls back to the components list.
    switch (pcExcluded->ActivePageIndex()) {
    case 1:
        return lbExclProperties;
    case 2:
        return lbExclCompProps;
    default:
        return lbExclComponents;
    }
}

// ---------------------------------------------------------------------------
// Settings

void TfrmExcludeFromTranslation::ReadSettings() {
    TRegistry settings(this);
    // Migration runs first, so a defaults value already stored under the current key replaces the
    // migrated list just below.
    MigrateDefaults(settings);
    settings.OpenKey(SettingsKey, false);
    if (settings.ValueExists(DefaultsValue))
        FDefaults->SetCommaText(settings.ReadString(DefaultsValue));
    if (settings.ValueExists("AutoSaveDefaults"))
        FAutoSaveDefaults = settings.ReadBool("AutoSaveDefaults");
    if (settings.ValueExists("LeftPanelWidth"))
        FLeftPanelWidth = StoredPanelSize(settings.ReadInteger("LeftPanelWidth"), FLeftPanelWidth);
    if (settings.ValueExists("PropertiesPanelHeight"))
        FPropertiesPanelHeight =
            StoredPanelSize(settings.ReadInteger("PropertiesPanelHeight"), FPropertiesPanelHeight);
}

// The older key's list moves to the current key before it is deleted, so
// that a dialog closed without saving the defaults does not lose it.
void TfrmExcludeFromTranslation::MigrateDefaults(TRegistry& Settings) {
    // The older list is written to the current key only when that key has no list of its own, so
    // an existing current list wins.
    Settings.OpenKey(OlderSettingsKey, false);
    if (Settings.ValueExists(DefaultsValue)) {
        AnsiString older = Settings.ReadString(DefaultsValue);
        FDefaults->SetCommaText(older);
        Settings.OpenKey(SettingsKey, true);
        if (!Settings.ValueExists(DefaultsValue))
            Settings.WriteString(DefaultsValue, FDefaults->CommaText());
        // The older key is reopened so that DeleteValue removes the value there and not under the
        // current key.
        Settings.OpenKey(OlderSettingsKey, false);
    }
    Settings.DeleteValue(DefaultsValue);
}

void TfrmExcludeFromTranslation::WriteSetting(
    const std::function<void(TRegistry& Settings)>& Write) {
    // Each write opens the current key afresh and creates it if needed, then hands the open
    // registry to the callback.
    TRegistry settings(this);
    settings.OpenKey(SettingsKey, true);
    Write(settings);
}

void TfrmExcludeFromTranslation::SaveDefaults() {
    WriteSetting([this](TRegistry& Settings) {
        Settings.WriteString(DefaultsValue, FDefaults->CommaText());
    });
}

void TfrmExcludeFromTranslation::splLeftMoved(TObject*) {
    // The new size is stored as soon as the splitter moves, so it persists even if the dialog is
    // cancelled.
    FLeftPanelWidth = pnlLeft->Width();
    WriteSetting(
        [this](TRegistry& Settings) { Settings.WriteInteger("LeftPanelWidth", FLeftPanelWidth); });
}

void TfrmExcludeFromTranslation::splPropertiesMoved(TObject*) {
    FPropertiesPanelHeight = pnlProperties->Height();
    WriteSetting([this](TRegistry& Settings) {
        Settings.WriteInteger("PropertiesPanelHeight", FPropertiesPanelHeight);
    });
}

// ---------------------------------------------------------------------------
// The component tree

void TfrmExcludeFromTranslation::FillComponentTree() {
    // The whole tree is built inside one update and sorted once at the end. AlphaSort(true) sorts
    // every level, not only the top one.
    tvComponents->Items()->BeginUpdate();
    // The Lang's owner becomes the root node, so the first node of the tree is always the root.
    AddComponent(nullptr, FLang->Owner());
    tvComponents->AlphaSort(true);
    tvComponents->Items()->EndUpdate();
    // The root is expanded one level only, and tvComponentsCollapsing keeps it from collapsing.
    if (TTreeNode* root = RootNode())
        root->Expand(false);
}

TTreeNode* TfrmExcludeFromTranslation::RootNode() const {
    return tvComponents->Items()->GetFirstNode();
}

void TfrmExcludeFromTranslation::AddComponent(TTreeNode* ParentNode, TComponent* Component) {
    // The edited Lang component and any dispatcher are left out of the tree, together with
    // everything below them.
    if (!Component || Component == FLang || dynamic_cast<TzxLangDispatcher*>(Component))
        return;
    TComponent* root = FLang->Owner();
    const bool isRoot = Component == root;
    // Only the root and components the root owns directly get a node, captioned with the class
    // name for the root and the component name otherwise. Children of any other component are
    // attached to the root node instead of a node of their own.
    TTreeNode* childrenNode = RootNode();
    if (isRoot || Component->Owner() == root) {
        AnsiString caption = isRoot ? Component->ClassName() : Component->Name();
        // The combo receives the same captions as the tree, in visiting order rather than sorted
        // order.
        cbComponents->Items()->Add(caption);
        childrenNode = tvComponents->Items()->AddChildObject(ParentNode, caption, Component);
        childrenNode->SetImageIndex(ImageOf(Component, isRoot));
        childrenNode->SetSelectedIndex(childrenNode->ImageIndex());
    }
    ChildrenOf(Component, [&](TComponent* Child) { AddComponent(childrenNode, Child); });
}

void TfrmExcludeFromTranslation::ChildrenOf(TComponent* Component,
                                            const std::function<void(TComponent*)>& Visit) const {
    // At the root, owned non-controls are always visited. An owned control is visited here only
    // when the root is its parent; a control inside a container is reached through that
    // container's Controls.
    if (Component == FLang->Owner()) {
        for (Integer index = 0; index < Component->ComponentCount(); ++index) {
            TComponent* owned = Component->Components(index);
            auto* control = dynamic_cast<TControl*>(owned);
            if (!control || control->Parent() == Component)
                Visit(owned);
        }
    } else if (auto* container = dynamic_cast<TWinControl*>(Component)) {
        for (Integer index = 0; index < container->ControlCount(); ++index)
            Visit(container->Controls(index));
    }
}

TTreeNode* TfrmExcludeFromTranslation::FindComponentNode(const AnsiString& Caption) const {
    // The search walks every level depth-first and returns the first case-insensitive match, or
    // nullptr if nothing matches.
    for (TTreeNode* node = RootNode(); node; node = node->GetNext())
        if (AnsiSameText(node->Text(), Caption))
            return node;
    return nullptr;
}

void TfrmExcludeFromTranslation::SetExcludedImage(TTreeNode* Node, bool Excluded) {
    // Repeated calls are harmless, because a node already in the requested state is left as it is.
    if ((Node->ImageIndex() >= ExcludedShift) == Excluded)
        return;
    Integer shift = Excluded ? ExcludedShift : -ExcludedShift;
    Node->SetImageIndex(Node->ImageIndex() + shift);
    Node->SetSelectedIndex(Node->SelectedIndex() + shift);
}

void TfrmExcludeFromTranslation::SyncExcluded() {
    TStrings* lines = lbExclComponents->Items();
    // List entries with no matching node, such as names of components that are gone, are skipped.
    for (Integer index = 0; index < lines->Count(); ++index)
        if (TTreeNode* node = FindComponentNode(lines->Get(index)))
            SetExcludedImage(node, true);
}

void TfrmExcludeFromTranslation::ExcludeSelectedComponent(TTreeNode* Node) {
    // The name is added only once, but the dialog is marked modified even when the name was
    // already listed.
    if (lbExclComponents->Items()->IndexOf(Node->Text()) < 0)
        lbExclComponents->Items()->Add(Node->Text());
    SetExcludedImage(Node, true);
    SetModified();
}

void TfrmExcludeFromTranslation::tvComponentsChange(TObject*, TTreeNode* Node) {
    // Node->Data is the component AddComponent stored with the node.
    if (Node)
        FillProperties(static_cast<TComponent*>(Node->Data()), Node->Text());
}

void TfrmExcludeFromTranslation::tvComponentsCollapsing(TObject*, TTreeNode* Node,
                                                        bool& AllowCollapse) {
    AllowCollapse = Node != RootNode();
}

void TfrmExcludeFromTranslation::cbComponentsChange(TObject*) {
    // The search ignores case, but the node is selected only when the typed text matches its
    // caption exactly. Typing "button1" for a node "Button1" selects nothing.
    if (TTreeNode* node = FindComponentNode(cbComponents->Text());
        node && node->Text() == cbComponents->Text())
        tvComponents->SetSelected(node);
}

// ---------------------------------------------------------------------------
// The property tree

bool TfrmExcludeFromTranslation::CanAddProperty(const AnsiString& PropertyName,
                                                const AnsiString& ComponentName) const {
    // Name is never offered, and neither is any property of a component excluded as a whole, a
    // name already in the properties list, or an already-listed "component.property" pair.
    return PropertyName != "Name" && lbExclComponents->Items()->IndexOf(ComponentName) < 0 &&
           lbExclProperties->Items()->IndexOf(PropertyName) < 0 &&
           lbExclCompProps->Items()->IndexOf(ComponentName + "." + PropertyName) < 0;
}

TPropertyData* TfrmExcludeFromTranslation::DataOf(TTreeNode* Node) const {
    return Node ? static_cast<TPropertyData*>(Node->Data()) : nullptr;
}

// FreeNodeData walks depth-first from Node and stops at the first node at Node's level or higher.
// For a node at level 0, it frees its level 1 and level 2 descendants and stops at the next level
// 0 sibling.
void TfrmExcludeFromTranslation::FreeNodeData(TTreeNode* Node) {
    const Integer level = Node->Level();
    for (TTreeNode* node = Node; node && (node == Node || node->Level() > level);
         node = node->GetNext()) {
        delete DataOf(node);
        node->SetData(nullptr);
    }
}

void TfrmExcludeFromTranslation::FillProperties(TComponent* Component,
                                                const AnsiString& ComponentName) {
    TTreeNodes* nodes = tvProperties->Items();
    nodes->BeginUpdate();
    // The data of every top-level node and its subtree is freed before Clear, so no TPropertyData
    // outlives its node.
    for (TTreeNode* node = nodes->GetFirstNode(); node; node = node->GetNextSibling())
        FreeNodeData(node);
    nodes->Clear();
    // This must be set before AddPropertyNodes, because CanAddProperty filters every level against
    // this name.
    FPropertiesComponentName = ComponentName;
    AddPropertyNodes(Component, nullptr);
    nodes->EndUpdate();
    if (TTreeNode* first = nodes->GetFirstNode())
        tvProperties->SetSelected(first);
    // The combo follows the tree. IndexOf returns -1 for an unknown name, which clears the combo's
    // selection.
    cbComponents->SetItemIndex(cbComponents->Items()->IndexOf(ComponentName));
}

void TfrmExcludeFromTranslation::RefillProperties() {
    // FillProperties rebuilds the tree so that entries just added to or removed from a list vanish
    // from or reappear in it.
    if (TTreeNode* node = tvComponents->Selected())
        FillProperties(static_cast<TComponent*>(node->Data()), node->Text());
}

TTreeNode* TfrmExcludeFromTranslation::AddPropertyNode(TTreeNode* ParentNode,
                                                       const AnsiString& Caption, TTypeKind Kind,
                                                       const AnsiString& TypeName,
                                                       TPropertyDescription Description) {
    // Each node's data is a component owned by the form, and FreeNodeData deletes it when its node
    // goes.
    auto* data = NewComponent<TPropertyData>(this);
    data->Kind = Kind;
    data->TypeName = TypeName;
    data->Description = Description;
    TTreeNode* node = tvProperties->Items()->AddChildObject(ParentNode, Caption, data);
    Integer image = Description == pdOrdinal ? StringPropertyImage : ObjectPropertyImage;
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    return node;
}

void TfrmExcludeFromTranslation::AddPropertyNodes(TObject* Object, TTreeNode* ParentNode) {
    if (!Object)
        return;
    for (PPropInfo info : GetPropList(Object, tkProperties)) {
        TTypeKind kind = info->PropType->Kind;
        // Nested properties are filtered by their own name only, so an excluded name is hidden at
        // every depth.
        if ((!IsStringKind(kind) && kind != tkClass) ||
            !CanAddProperty(info->Name, FPropertiesComponentName))
            continue;
        if (IsStringKind(kind))
            AddPropertyNode(ParentNode, info->Name, kind,
                            GetEnumName(TypeInfoOf(TTypeKind{}), kind).substr(2), pdOrdinal);
        else
            AddObjectPropertyNode(ParentNode, info->Name, zxGetObjectProp(Object, info));
    }
}

void TfrmExcludeFromTranslation::AddObjectPropertyNode(TTreeNode* ParentNode,
                                                       const AnsiString& Caption, TObject* Value) {
    // Properties that refer to components are skipped, so other components' properties never
    // appear nested here.
    if (!Value || dynamic_cast<TComponent*>(Value))
        return;
    auto* strings = dynamic_cast<TStrings*>(Value);
    auto* collection = dynamic_cast<TCollection*>(Value);
    TPropertyDescription description =
        strings ? pdTStrings : (collection ? pdCollection : pdPersistent);
    TTreeNode* node =
        AddPropertyNode(ParentNode, Caption, tkClass,
                        strings ? AnsiString("TStrings") : Value->ClassName(), description);
    AddPropertyNodes(Value, node);
    if (collection)
        for (Integer index = 0; index < collection->Count(); ++index) {
            TCollectionItem* item = collection->Items(index);
            AnsiString itemClass = collection->ItemClass()->Name;
            // Each collection item gets a node captioned by its index and item class. For example,
            // item 2 of class TMyItem reads "2 - TMyItem".
            TTreeNode* itemNode = AddPropertyNode(node, Format("%d - %s", {index, itemClass}),
                                                  tkClass, itemClass, pdCollectionItem);
            AddPropertyNodes(item, itemNode);
        }
    // An object node left with no children is removed, except for fonts and string lists. This
    // prunes persistent objects and collections that have nothing to translate.
    if (node->Count() == 0 && !dynamic_cast<TFont*>(Value) && description != pdTStrings) {
        FreeNodeData(node);
        node->Delete();
    }
}

TTreeNode* TfrmExcludeFromTranslation::SelectedPropertyNode() const {
    return tvProperties->Selected();
}

bool TfrmExcludeFromTranslation::IsCollectionItem(TTreeNode* Node) const {
    TPropertyData* data = DataOf(Node);
    return data && data->Description == pdCollectionItem;
}

AnsiString TfrmExcludeFromTranslation::PropertyEntry(TTreeNode* Node) const {
    // On page 2 the entry is prefixed with the selected component's caption, as in
    // "Button1.Caption". A nested node contributes only its own caption, not its path.
    if (pcExcluded->ActivePageIndex() == 2 && tvComponents->Selected())
        return tvComponents->Selected()->Text() + "." + Node->Text();
    return Node->Text();
}

// ---------------------------------------------------------------------------
// Adding properties

bool TfrmExcludeFromTranslation::WalkMatches(TAddbyProperty AddBy, TTreeNode* Node,
                                             const AnsiString& SelectedType,
                                             const AnsiString& Value) const {
    // A collection item is no property: it never goes into a list.
    if (IsCollectionItem(Node))
        return false;
    switch (AddBy) {
    case apByType:
        return DataOf(Node)->TypeName == SelectedType;
    case apByTypeName:
        // Only the type name or caption is upper-cased, so Value must already be upper case for
        // these two modes to match.
        return AnsiUpperCase(DataOf(Node)->TypeName).find(Value) != AnsiString::npos;
    case apByName:
        return AnsiUpperCase(Node->Text()).find(Value) != AnsiString::npos;
    default:
        return false;
    }
}

void TfrmExcludeFromTranslation::AddMatchingProperties(TAddbyProperty AddBy,
                                                       const AnsiString& SelectedType,
                                                       const AnsiString& Value) {
    TStrings* target = ActiveList()->Items();
    // The properties are read right after each selection, so this loop depends on every selection
    // change refilling tvProperties through tvComponentsChange. The user's selection is restored
    // at the end.
    TTreeNode* remembered = tvComponents->Selected();
    for (TTreeNode* component = RootNode(); component; component = component->GetNext()) {
        tvComponents->SetSelected(component);
        for (TTreeNode* node = tvProperties->Items()->GetFirstNode(); node; node = node->GetNext())
            if (WalkMatches(AddBy, node, SelectedType, Value) &&
                target->IndexOf(PropertyEntry(node)) < 0)
                target->Add(PropertyEntry(node));
    }
    tvComponents->SetSelected(remembered);
}

void TfrmExcludeFromTranslation::AddPropertyToList(TAddbyProperty AddBy, TPropertyData* Data,
                                                   const AnsiString& Value) {
    TTreeNode* selected = SelectedPropertyNode();
    // Nothing is added on the components page or when no property is selected.
    if (pcExcluded->ActivePageIndex() == 0 || !selected)
        return;
    if (AddBy == apSelected) {
        // apSelected adds without a duplicate check. The refill then hides the listed property
        // from the tree.
        ActiveList()->Items()->Add(PropertyEntry(selected));
        RefillProperties();
    } else {
        AnsiString selectedType = Data ? Data->TypeName : AnsiString();
        AddMatchingProperties(AddBy, selectedType, Value);
    }
    // The dialog is marked modified even when no property matched.
    SetModified();
}

// ---------------------------------------------------------------------------
// The lists

void TfrmExcludeFromTranslation::DeleteSelectedFromList() {
    TListBox* list = ActiveList();
    const bool components = list == lbExclComponents;
    // Tree images are cleared before the entries are deleted, because the names are needed to find
    // the nodes.
    if (components)
        for (Integer index = 0; index < list->Items()->Count(); ++index)
            if (list->Selected(index))
                if (TTreeNode* node = FindComponentNode(list->Items()->Get(index)))
                    SetExcludedImage(node, false);
    // The loop deletes from the end so that earlier indexes stay valid. With items 1 and 3 of 5
    // selected, removing 3 first leaves 1 where it was.
    for (Integer index = list->Items()->Count() - 1; index >= 0; --index)
        if (list->Selected(index))
            list->Items()->Delete(index);
    if (!components)
        RefillProperties();
    SetModified();
}

void TfrmExcludeFromTranslation::pcExcludedChange(TObject*) {
    // For example, a page captioned "Components" shows " Components to Exclude:".
    labExclude->SetCaption(Format(" %s to Exclude:", {pcExcluded->ActivePage()->Caption()}));
}

void TfrmExcludeFromTranslation::lbExclComponentsDragOver(TObject*, TObject* Source, Integer,
                                                          Integer, TDragState, bool& Accept) {
    TTreeNode* node = tvComponents->Selected();
    // Only the component tree can be dropped here, and only while its selected component is not
    // yet listed.
    Accept = Source == tvComponents && node && lbExclComponents->Items()->IndexOf(node->Text()) < 0;
}

void TfrmExcludeFromTranslation::lbExclComponentsDragDrop(TObject*, TObject*, Integer, Integer) {
    if (TTreeNode* node = tvComponents->Selected()) {
        ExcludeSelectedComponent(node);
        // The tree is refilled because an excluded component offers no properties at all.
        RefillProperties();
    }
}

void TfrmExcludeFromTranslation::lbExclPropertiesDragOver(TObject*, TObject* Source, Integer,
                                                          Integer, TDragState, bool& Accept) {
    TTreeNode* node = SelectedPropertyNode();
    Accept = Source == tvProperties && node && !IsCollectionItem(node);
}

void TfrmExcludeFromTranslation::lbExclPropertiesDragDrop(TObject*, TObject*, Integer, Integer) {
    TTreeNode* node = SelectedPropertyNode();
    if (!node || IsCollectionItem(node))
        return;
    // The drop always adds the bare property name, whatever page is active. The node and its
    // subtree are then freed and removed instead of refilling the whole tree.
    if (lbExclProperties->Items()->IndexOf(node->Text()) < 0)
        lbExclProperties->Items()->Add(node->Text());
    FreeNodeData(node);
    node->Delete();
    SetModified();
}

void TfrmExcludeFromTranslation::lbExclPropertiesMeasureItem(TWinControl*, Integer,
                                                             Integer& Height) {
    // The 4 extra pixels leave the 2-pixel margin that the draw handler uses above the text.
    Height = lbExclProperties->Canvas()->TextHeight("H") + 4;
}

void TfrmExcludeFromTranslation::lbExclPropertiesDrawItem(TObject*, Integer Index, TRect Rect,
                                                          TOwnerDrawState State, bool&) {
    TCanvas* canvas = lbExclProperties->Canvas();
    const AnsiString& entry = lbExclProperties->Items()->Get(Index);
    const bool selected = State.Contains(odSelected);
    canvas->Brush()->SetColor(selected ? clHighlight : clWindow);
    canvas->FillRect(Rect);
    canvas->Font()->SetColor(selected ? clHighlightText : clWindowText);
    canvas->Font()->SetStyle({});
    // AnsiIndexText ignores case, so "Caption" matches. These names are drawn bold, and red when
    // not selected.
    if (AnsiIndexText(entry, {"CAPTION", "HINT", "DISPLAYLABEL", "FONT", "CHARSET"}) >= 0) {
        canvas->Font()->SetStyle({fsBold});
        if (!selected)
            canvas->Font()->SetColor(clRed);
    }
    canvas->TextOut(Rect.Left + 2, Rect.Top + 2, entry);
}

// ---------------------------------------------------------------------------
// Closing

void TfrmExcludeFromTranslation::WriteBack() {
    // All three lists are copied back to Lang in a single step.
    FLang->SetDoNotList(lbExclComponents->Items());
    FLang->SetExProps(lbExclProperties->Items());
    FLang->SetSmartProps(lbExclCompProps->Items());
}

void TfrmExcludeFromTranslation::FormCloseQuery(TObject*, bool& CanClose) {
    // With nothing modified, OK is turned into Cancel, so DisplayExcludeDialog reports that
    // nothing was written back.
    if (!FModified) {
        if (ModalResult() == mrOk)
            SetModalResult(mrCancel);
        return;
    }
    // A modified dialog closed with OK writes back without asking.
    if (ModalResult() == mrOk) {
        WriteBack();
        return;
    }
    // Any other close of a modified dialog asks first. Yes writes back and sets mrOk, No closes
    // without writing, and Cancel or any other answer keeps the dialog open.
    switch (MessageDlg("Properties data was changed! Save changes?", mtConfirmation,
                       {mbYes, mbNo, mbCancel}, 0)) {
    case mrYes:
        WriteBack();
        SetModalResult(mrOk);
        break;
    case mrNo:
        break;
    default:
        CanClose = false;
    }
}
