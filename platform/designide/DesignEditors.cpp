/*
 * Implements design-time property editors and component editors. A property editor is bound by
 * Initialize to a list of components and one property. It reads the value from the first
 * component, writes to every listed one, and then reports the change to the designer through
 * Modified. Subclasses adjust attributes, value lists and text conversion for ordinals, enums,
 * named integers, strings, nested objects, component references, event handlers and string lists.
 * The string-list dialog is a process-wide callback installed with SetEditStringListProc.
 * TDefaultEditor walks a component's properties to pick an event handler to open.
 */
#include "designide/DesignEditors.h"

#include "clx/Forms.h"

namespace {

// Function-local static holds the string-list dialog callback. It stays empty until
// SetEditStringListProc is called, and TStringListProperty::Edit does nothing while it is empty.
TEditStringListProc& EditStringListProc() {
    static TEditStringListProc proc;
    return proc;
}

// How much double-clicking prefers the event: OnCreate, then OnChange,
// then OnClick; 0 for the others.
Integer EventPreference(const DelphiInterface<IProperty>& Prop) {
    // The rank counts down from 3 and indexes rank-1, so a match returns its position plus one.
    // For example, "OnChange" matches at rank 2 and "OnCreate" matches first at rank 3.
    const char* preferred[] = {"OnClick", "OnChange", "OnCreate"};
    for (Integer rank = 3; rank > 0; --rank)
        if (SameText(Prop->GetName(), preferred[rank - 1]))
            return rank;
    return 0;
}

} // namespace

void SetEditStringListProc(TEditStringListProc Proc) {
    EditStringListProc() = std::move(Proc);
}

void TPropertyEditor::Initialize(std::vector<TPersistent*> Components, PPropInfo PropInfo) {
    FComponents = std::move(Components);
    FPropInfo = PropInfo;
}

TPersistent* TPropertyEditor::GetComponent(Integer Index) const {
    // Negative or too-large indexes throw EListError instead of reading past FComponents, so
    // reading a value with nothing selected throws.
    if (Index < 0 || Index >= PropCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FComponents[static_cast<std::size_t>(Index)];
}

bool TPropertyEditor::AllEqual() {
    if (PropCount() <= 1)
        return true;
    // Each later component is compared by temporarily narrowing FComponents to that one element,
    // because GetValue (possibly overridden) only reads component 0. With values "1", "1", "2",
    // the loop stops at the third component and returns false.
    AnsiString first = GetValue();
    std::vector<TPersistent*> all = FComponents;
    bool equal = true;
    for (std::size_t index = 1; index < all.size() && equal; ++index) {
        FComponents = {all[index]};
        equal = GetValue() == first;
    }
    // Restores the full selection that the comparison loop replaced.
    FComponents = std::move(all);
    return equal;
}

void TPropertyEditor::Edit() {}

TPropertyAttributes TPropertyEditor::GetAttributes() {
    return TPropertyAttributes{paRevertable};
}

AnsiString TPropertyEditor::GetName() {
    return FPropInfo->Name;
}

// Formats only the first component's value by type kind. A null object gives an empty string,
// another object gives "(ClassName)", and a method gives the handler's name.
AnsiString TPropertyEditor::GetValue() {
    TPersistent* instance = GetComponent(0);
    switch (FPropInfo->PropType->Kind) {
    case tkInteger:
    case tkInt64:
        return IntToStr(GetInt64Prop(instance, FPropInfo));
    case tkChar:
        return AnsiString(1, static_cast<char>(GetOrdProp(instance, FPropInfo)));
    case tkEnumeration:
        return GetEnumProp(instance, FPropInfo);
    case tkSet:
        return GetSetProp(instance, FPropInfo, true);
    case tkFloat:
        return FloatToStr(GetFloatProp(instance, FPropInfo));
    case tkString:
    case tkLString:
    case tkWString:
        return GetStrProp(instance, FPropInfo);
    case tkClass: {
        TObject* object = GetObjectProp(instance, FPropInfo);
        return object ? "(" + object->ClassName() + ")" : AnsiString();
    }
    case tkMethod:
        return GetMethodProp(instance, FPropInfo).Name;
    default:
        return AnsiString();
    }
}

// The text is parsed again for each component before that component is written. An unparsable
// value or an unsupported kind therefore throws on the first component, before anything changes
// and before Modified runs.
void TPropertyEditor::SetValue(const AnsiString& Value) {
    for (TPersistent* instance : FComponents) {
        switch (FPropInfo->PropType->Kind) {
        case tkInteger:
        case tkInt64:
            SetInt64Prop(instance, FPropInfo, StrToInt64(Value));
            break;
        case tkEnumeration:
            SetEnumProp(instance, FPropInfo, Value);
            break;
        case tkSet:
            SetSetProp(instance, FPropInfo, Value);
            break;
        case tkFloat:
            SetFloatProp(instance, FPropInfo, StrToFloat(Value));
            break;
        case tkString:
        case tkLString:
        case tkWString:
            SetStrProp(instance, FPropInfo, Value);
            break;
        default:
            throw EPropertyError("Property " + FPropInfo->Name + " cannot be set as text");
        }
    }
    // Runs even when FComponents is empty.
    Modified();
}

void TPropertyEditor::GetValues(const TGetStrProc&) {}

void TPropertyEditor::GetProperties(const TGetPropProc&) {}

void TPropertyEditor::Modified() {
    if (FDesigner)
        FDesigner->Modified();
}

// The typed getters read only component 0. The setters write to every component and then call
// Modified once.
Int64 TPropertyEditor::GetOrdValue() const {
    return GetInt64Prop(GetComponent(0), FPropInfo);
}

void TPropertyEditor::SetOrdValue(Int64 Value) {
    for (TPersistent* instance : FComponents)
        SetInt64Prop(instance, FPropInfo, Value);
    Modified();
}

AnsiString TPropertyEditor::GetStrValue() const {
    return GetStrProp(GetComponent(0), FPropInfo);
}

void TPropertyEditor::SetStrValue(const AnsiString& Value) {
    for (TPersistent* instance : FComponents)
        SetStrProp(instance, FPropInfo, Value);
    Modified();
}

TObject* TPropertyEditor::GetObjectValue() const {
    return GetObjectProp(GetComponent(0), FPropInfo);
}

void TPropertyEditor::SetObjectValue(TObject* Value) {
    for (TPersistent* instance : FComponents)
        SetObjectProp(instance, FPropInfo, Value);
    Modified();
}

TPropertyAttributes TOrdinalProperty::GetAttributes() {
    // Keeps the base paRevertable and adds multi-select for ordinal kinds.
    return TPropertyEditor::GetAttributes() + TPropertyAttributes{paMultiSelect};
}

TPropertyAttributes TEnumProperty::GetAttributes() {
    return TOrdinalProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

// Lists the enum names in the order the type info stores them; paSortList lets the list be sorted
// for display.
void TEnumProperty::GetValues(const TGetStrProc& Proc) {
    for (const AnsiString& name : GetPropInfo()->PropType->EnumNames)
        Proc(name);
}

TPropertyAttributes TNamedIntegerProperty::GetAttributes() {
    return TOrdinalProperty::GetAttributes() + TPropertyAttributes{paValueList};
}

AnsiString TNamedIntegerProperty::GetValue() {
    // FNaming maps between the integer and its name. The stored value is narrowed to Integer
    // before lookup.
    return FNaming.ToString(static_cast<Integer>(GetOrdValue()));
}

void TNamedIntegerProperty::GetValues(const TGetStrProc& Proc) {
    FNaming.GetNames(Proc);
}

void TNamedIntegerProperty::SetValue(const AnsiString& Value) {
    SetOrdValue(FNaming.FromString(Value));
}

// Supplies the color conversion functions and value list to the shared named-integer logic.
TColorProperty::TColorProperty(const _di_IDesigner& ADesigner)
    : TNamedIntegerProperty(ADesigner, {ColorToString, StringToColor, GetColorValues}) {}

TCursorProperty::TCursorProperty(const _di_IDesigner& ADesigner)
    : TNamedIntegerProperty(ADesigner, {CursorToString, StringToCursor, GetCursorValues}) {}

TPropertyAttributes TStringProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() + TPropertyAttributes{paMultiSelect};
}

TPropertyAttributes TClassProperty::GetAttributes() {
    // Replaces the base attributes rather than adding to them, so nested objects are read-only,
    // not revertable, and expand into sub-properties.
    return TPropertyAttributes{paSubProperties, paReadOnly};
}

void TClassProperty::GetProperties(const TGetPropProc& Proc) {
    // A null or non-TPersistent object yields no sub-properties.
    if (auto* object = dynamic_cast<TPersistent*>(GetObjectValue()))
        GetComponentProperties(object, Designer(), Proc);
}

TPropertyAttributes TComponentProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() +
           TPropertyAttributes{paMultiSelect, paValueList, paSortList};
}

AnsiString TComponentProperty::GetValue() {
    auto* component = dynamic_cast<TComponent*>(GetObjectValue());
    if (!component)
        return AnsiString();
    return Designer() ? Designer()->GetComponentName(component) : component->Name();
}

void TComponentProperty::SetValue(const AnsiString& Value) {
    TComponent* component = nullptr;
    // Empty text clears the reference. Other text must name a component the designer finds and
    // that inherits from the property's class, otherwise it throws. Without a designer, any
    // non-empty text throws.
    if (!Value.empty()) {
        component = Designer() ? Designer()->GetComponent(Value) : nullptr;
        if (!component || !component->InheritsFrom(GetPropInfo()->PropType->ClassType))
            throw EPropertyError("Invalid property value");
    }
    SetObjectValue(component);
}

void TComponentProperty::GetValues(const TGetStrProc& Proc) {
    if (Designer())
        Designer()->GetComponentNames(GetPropInfo()->PropType->ClassType, Proc);
}

TPropertyAttributes TMethodProperty::GetAttributes() {
    return TPropertyAttributes{paMultiSelect, paValueList, paSortList, paRevertable};
}

void TMethodProperty::SetValue(const AnsiString& Value) {
    TMethod method;
    // For empty text or no designer, the method keeps its default value with only Name set.
    if (!Value.empty() && Designer())
        method = Designer()->CreateMethod(Value, GetPropInfo()->PropType);
    method.Name = Value;
    for (Integer index = 0; index < PropCount(); ++index)
        SetMethodProp(GetComponent(index), GetPropInfo(), method);
    Modified();
}

void TMethodProperty::Edit() {
    AnsiString name = GetValue();
    // With no handler yet, a name is built from the owner and the event without "On". For example,
    // Button1.OnClick gives "Button1Click". On the designer's root it gives "FormClick", or
    // "DataModuleClick" for a data module. A property named exactly "On" keeps its name.
    if (name.empty()) {
        auto* component = dynamic_cast<TComponent*>(GetComponent(0));
        AnsiString event = GetName();
        if (event.size() > 2 && SameText(event.substr(0, 2), "On"))
            event = event.substr(2);
        AnsiString owner = component ? component->Name() : AnsiString();
        if (component && Designer() && component == Designer()->GetRoot())
            owner = component->InheritsFrom(TDataModule::StaticClass()) ? "DataModule" : "Form";
        name = owner + event;
        SetValue(name);
    }
    if (Designer())
        Designer()->ShowMethod(name);
}

TPropertyAttributes TStringListProperty::GetAttributes() {
    return TPropertyAttributes{paDialog, paRevertable};
}

void TStringListProperty::Edit() {
    auto* lines = dynamic_cast<TStrings*>(GetObjectValue());
    if (!lines || !EditStringListProc())
        return;
    // The dialog edits a copy, so a false result leaves the original lines untouched and skips
    // Modified.
    TStringList edited;
    edited.Assign(lines);
    if (EditStringListProc()(GetName(), edited)) {
        lines->Assign(&edited);
        Modified();
    }
}

void TComponentEditor::Edit() {
    // Runs the first verb, if there is one. The base class has no verbs, so this does nothing
    // unless a subclass overrides them.
    if (GetVerbCount() > 0)
        ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(Integer) {}

AnsiString TComponentEditor::GetVerb(Integer) {
    return AnsiString();
}

Integer TComponentEditor::GetVerbCount() {
    return 0;
}

void TDefaultEditor::Edit() {
    // Clears any choice left from an earlier call. goOn is passed by reference so EditProperty can
    // stop the walk and cancel the final Edit.
    FFirst.Reset();
    FBest.Reset();
    bool goOn = true;
    GetComponentProperties(Component(), Designer(), [&](const DelphiInterface<IProperty>& Prop) {
        if (goOn)
            EditProperty(Prop, goOn);
    });
    // A preferred event beats the first event seen. Both are reset afterwards so the editor keeps
    // no property references between calls.
    DelphiInterface<IProperty> chosen = FBest ? FBest : FFirst;
    FFirst.Reset();
    FBest.Reset();
    if (goOn && chosen)
        chosen->Edit();
}

void TDefaultEditor::EditProperty(const DelphiInterface<IProperty>& Prop, bool&) {
    // Only method-kind (event) properties take part.
    if (Prop->GetPropInfo()->PropType->Kind != tkMethod)
        return;
    if (!FFirst)
        FFirst = Prop;
    Integer preference = EventPreference(Prop);
    // Replaced only by a strictly higher preference, so among equal ranks the first one seen wins.
    // For example, OnClick (1) followed by OnCreate (3) chooses OnCreate.
    if (preference > 0 && (!FBest || preference > EventPreference(FBest)))
        FBest = Prop;
}
