// What packages register, filed under the module that registered it.
#include "designide/DesignRegistry.h"
#include "designide/DesignEditors.h"
#include "designide/ExptIntf.h"

#include <algorithm>
#include <tuple>

namespace {

// One component editor registration, stamped with the module that was registering when it was
// made.
struct TComponentEditorEntry {
    TClass ComponentClass;
    TComponentEditorClass Editor;
    // The registering module's value at registration time; UnRegisterModuleEditors removes entries
    // by comparing against it.
    const void* Module;
};

// A null ComponentClass matches any instance, and an empty PropertyName matches any property name.
struct TPropertyEditorEntry {
    PTypeInfo PropertyType;
    TClass ComponentClass;
    AnsiString PropertyName;
    TPropertyEditorClass Editor;
    const void* Module;
};

struct TExpertEntry {
    TIExpert* Expert;
    const void* Module;
};

// Every list records the registering module beside each entry, so that one module's registrations
// can be dropped together.
struct TDesignRegistry {
    // Set by SetRegisteringModule and copied into each entry added while it is set; it is null
    // between package loads.
    const void* Module = nullptr;
    std::vector<std::pair<TPaletteEntry, const void*>> Palette;
    std::vector<std::pair<TActionEntry, const void*>> Actions;
    std::vector<TComponentEditorEntry> ComponentEditors;
    std::vector<TPropertyEditorEntry> PropertyEditors;
    std::vector<TExpertEntry> Experts;
};

// A function-local static, built on first use, so registrations made before any other code touches
// the registry still find it constructed.
TDesignRegistry& Registry() {
    static TDesignRegistry registry;
    return registry;
}

// Counts the class itself and each ancestor: a class whose Parent is null has depth 1, and null
// has depth 0. Deeper means more derived.
Integer ClassDepth(TClass AClass) {
    Integer depth = 0;
    for (; AClass; AClass = AClass->Parent)
        ++depth;
    return depth;
}

bool IsStringKind(TTypeKind Kind) {
    return Kind == tkString || Kind == tkLString || Kind == tkWString;
}

// A registration for a class type matches that class and its descendants; any other type must
// agree in kind and in name (case-insensitively) unless it is the same type record.
bool TypeMatches(PTypeInfo Registered, PTypeInfo Property) {
    if (Registered == Property)
        return true;
    if (Registered->Kind == tkClass)
        return Property->Kind == tkClass &&
               ClassInheritsFrom(Property->ClassType, Registered->ClassType);
    // The 8-bit string type stands for every plain string property, wide
    // ones too; a string type of another name only for its own.
    if (Registered == TypeInfo<AnsiString>())
        return IsStringKind(Property->Kind);
    return Registered->Kind == Property->Kind && SameText(Registered->Name, Property->Name);
}

// The editor for the property's kind when no registration matches.
std::unique_ptr<TPropertyEditor> DefaultPropertyEditor(PPropInfo PropInfo,
                                                       const _di_IDesigner& Designer) {
    PTypeInfo type = PropInfo->PropType;
    switch (type->Kind) {
    case tkClass:
        // TComponent is tested before TStrings, so a class deriving from TComponent always gets
        // the component-reference editor.
        if (ClassInheritsFrom(type->ClassType, TComponent::StaticClass()))
            return std::make_unique<TComponentProperty>(Designer);
        if (ClassInheritsFrom(type->ClassType, TStrings::StaticClass()))
            return std::make_unique<TStringListProperty>(Designer);
        return std::make_unique<TClassProperty>(Designer);
    case tkEnumeration:
        return std::make_unique<TEnumProperty>(Designer);
    case tkInteger:
        // Colors and cursors are told apart from other integers only by their type names, compared
        // case-insensitively.
        if (SameText(type->Name, "TColor"))
            return std::make_unique<TColorProperty>(Designer);
        if (SameText(type->Name, "TCursor"))
            return std::make_unique<TCursorProperty>(Designer);
        return std::make_unique<TOrdinalProperty>(Designer);
    case tkChar:
    case tkWChar:
    case tkInt64:
        return std::make_unique<TOrdinalProperty>(Designer);
    case tkString:
    case tkLString:
    case tkWString:
        return std::make_unique<TStringProperty>(Designer);
    case tkMethod:
        return std::make_unique<TMethodProperty>(Designer);
    default:
        // Kinds not listed (sets, variants and the like) get the base editor.
        return std::make_unique<TPropertyEditor>(Designer);
    }
}

// Hands a property editor out as IProperty.
class TPropertyIntf : public TInterfacedObject, public IProperty {
public:
    explicit TPropertyIntf(std::unique_ptr<TPropertyEditor> Editor) : FEditor(std::move(Editor)) {}
    bool QueryInterface(const TGUID&, void** Obj) override {
        *Obj = nullptr;
        return false;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }
    void Activate() override { FEditor->Activate(); }
    bool AllEqual() override { return FEditor->AllEqual(); }
    void Edit() override { FEditor->Edit(); }
    TPropertyAttributes GetAttributes() override { return FEditor->GetAttributes(); }
    AnsiString GetName() override { return FEditor->GetName(); }
    AnsiString GetValue() override { return FEditor->GetValue(); }
    void SetValue(const AnsiString& Value) override { FEditor->SetValue(Value); }
    void GetValues(const TGetStrProc& Proc) override { FEditor->GetValues(Proc); }
    TPersistent* GetComponent(Integer Index) override { return FEditor->GetComponent(Index); }
    PPropInfo GetPropInfo() override { return FEditor->GetPropInfo(); }
    void GetProperties(const TGetPropProc& Proc) override { FEditor->GetProperties(Proc); }

private:
    // Owned by the wrapper and freed with it when the interface's last reference is released.
    std::unique_ptr<TPropertyEditor> FEditor;
};

} // namespace

// Each class is also entered in the class registry, which lets the package loader find the classes
// a package added.
void RegisterComponents(const AnsiString& Page, std::initializer_list<TClass> ComponentClasses) {
    for (TClass each : ComponentClasses) {
        RegisterClass(each);
        Registry().Palette.emplace_back(TPaletteEntry{Page, each}, Registry().Module);
    }
}

void RegisterActions(const AnsiString& CategoryName, std::initializer_list<TClass> ActionClasses,
                     TComponent*) {
    for (TClass each : ActionClasses) {
        RegisterClass(each);
        Registry().Actions.emplace_back(TActionEntry{CategoryName, each}, Registry().Module);
    }
}

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorClass ComponentEditor) {
    Registry().ComponentEditors.push_back(
        TComponentEditorEntry{ComponentClass, std::move(ComponentEditor), Registry().Module});
}

void RegisterPropertyEditor(PTypeInfo PropertyType, TClass ComponentClass,
                            const AnsiString& PropertyName, TPropertyEditorClass EditorClass) {
    Registry().PropertyEditors.push_back(TPropertyEditorEntry{
        PropertyType, ComponentClass, PropertyName, std::move(EditorClass), Registry().Module});
}

// Only the entries are copied out; the module stamps stay inside.
std::vector<TPaletteEntry> GetPaletteEntries() {
    std::vector<TPaletteEntry> result;
    for (const auto& entry : Registry().Palette)
        result.push_back(entry.first);
    return result;
}

std::vector<TActionEntry> GetRegisteredActions() {
    std::vector<TActionEntry> result;
    for (const auto& entry : Registry().Actions)
        result.push_back(entry.first);
    return result;
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component,
                                                     const _di_IDesigner& Designer) {
    // Picks the most derived matching class. Because the test is ">=", a later registration
    // replaces an earlier one of equal depth. For a TButton instance with editors registered for
    // TComponent and TButton, the deeper TButton entry wins.
    const TComponentEditorEntry* best = nullptr;
    for (const TComponentEditorEntry& entry : Registry().ComponentEditors)
        if (Component->InheritsFrom(entry.ComponentClass) &&
            (!best || ClassDepth(entry.ComponentClass) >= ClassDepth(best->ComponentClass)))
            best = &entry;
    if (!best)
        return std::make_unique<TDefaultEditor>(Component, Designer);
    // The registered editor class is called as a factory, and the returned object is owned by the
    // result.
    return std::unique_ptr<TComponentEditor>(best->Editor(Component, Designer));
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(TPersistent* Instance, PPropInfo PropInfo,
                                                   const _di_IDesigner& Designer) {
    const TPropertyEditorEntry* best = nullptr;
    // Left default-constructed; it is compared only once best is set.
    std::tuple<bool, Integer, Integer> bestRank;
    for (const TPropertyEditorEntry& entry : Registry().PropertyEditors) {
        // All three filters must pass: the type matches, the instance is of the class (when one is
        // given), and the name matches case-insensitively (when one is given).
        if (!TypeMatches(entry.PropertyType, PropInfo->PropType))
            continue;
        if (entry.ComponentClass && !Instance->InheritsFrom(entry.ComponentClass))
            continue;
        if (!entry.PropertyName.empty() && !SameText(entry.PropertyName, PropInfo->Name))
            continue;
        // A named registration before one for every name, then the nearer
        // component class, then the nearer property type; the latest of equals.
        std::tuple<bool, Integer, Integer> rank{
            !entry.PropertyName.empty(),
            entry.ComponentClass ? ClassDepth(entry.ComponentClass) : 0,
            entry.PropertyType->Kind == tkClass ? ClassDepth(entry.PropertyType->ClassType) : 0};
        // Tuples compare element by element, so a named entry (true,0,0) outranks an unnamed
        // (false,5,3), whatever its depths.
        if (!best || rank >= bestRank) {
            best = &entry;
            bestRank = rank;
        }
    }
    std::unique_ptr<TPropertyEditor> editor =
        best ? std::unique_ptr<TPropertyEditor>(best->Editor(Designer))
             : DefaultPropertyEditor(PropInfo, Designer);
    // The editor is bound to this one instance only.
    editor->Initialize({Instance}, PropInfo);
    return editor;
}

void GetComponentProperties(TPersistent* Instance, const _di_IDesigner& Designer,
                            const TGetPropProc& Proc) {
    // tkAny lists every published property. Each property is given its own editor, and only the
    // wrapper's interface reaches Proc.
    for (PPropInfo info : GetPropList(Instance, tkAny))
        Proc(DelphiInterface<IProperty>(
            new TPropertyIntf(GetPropertyEditor(Instance, info, Designer))));
}

void SetRegisteringModule(const void* Module) {
    Registry().Module = Module;
}

const void* RegisteringModule() {
    return Registry().Module;
}

// Experts are not touched here; ReleaseModuleExperts handles them separately.
void UnRegisterModuleEditors(const void* Module) {
    TDesignRegistry& registry = Registry();
    std::erase_if(registry.Palette, [Module](const auto& E) { return E.second == Module; });
    std::erase_if(registry.Actions, [Module](const auto& E) { return E.second == Module; });
    std::erase_if(registry.ComponentEditors,
                  [Module](const auto& E) { return E.Module == Module; });
    std::erase_if(registry.PropertyEditors, [Module](const auto& E) { return E.Module == Module; });
}

// Duplicates are detected by ID string. A rejected expert's reference is released at once, while
// an accepted one is kept until ReleaseModuleExperts.
bool RegisterLibraryExpert(TIExpert* Expert) {
    for (const TExpertEntry& entry : Registry().Experts)
        if (entry.Expert->GetIDString() == Expert->GetIDString()) {
            Expert->Release();
            return false;
        }
    Registry().Experts.push_back(TExpertEntry{Expert, Registry().Module});
    return true;
}

// The raw pointers are returned with no reference added, so they stay valid only while the experts
// remain registered.
std::vector<TIExpert*> GetLibraryExperts() {
    std::vector<TIExpert*> result;
    for (const TExpertEntry& entry : Registry().Experts)
        result.push_back(entry.Expert);
    return result;
}

void ReleaseModuleExperts(const void* Module) {
    std::vector<TExpertEntry>& experts = Registry().Experts;
    // The latest first, as they were made; each is gone from the list
    // before its destructor runs, so it may look at the others.
    for (std::size_t index = experts.size(); index-- > 0;) {
        // An expert's Release may remove other entries, so the index is checked against the
        // current size before each use.
        if (index >= experts.size() || experts[index].Module != Module)
            continue;
        TIExpert* expert = experts[index].Expert;
        // Erased before Release, so a destructor that looks at the list no longer sees itself.
        experts.erase(experts.begin() + static_cast<std::ptrdiff_t>(index));
        expert->Release();
    }
}
