// The component level of component streaming: TWriter and TReader over
// components, their properties and children; form files; the registries
// that let other layers name global components, event handlers and integer
// constants.
#include "rtl/Filer.h"
#include "rtl/FormText.h"
#include "rtl/Lists.h"
#include "rtl/Scopes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace {

// Every reader failure in this file goes out as EReadError through here. Being noreturn, callers
// such as FindComponentClass need no return path after the call.
[[noreturn]] void ReadError(const AnsiString& Message) {
    throw EReadError(Message);
}

// Raised when the stream holds a value kind that the property's type cannot take, e.g. a vaNil for
// a property that cannot hold a component, or an enum name the type does not list.
[[noreturn]] void InvalidPropertyValue() {
    ReadError("Invalid property value");
}

// Counts the writer's nesting so that a cycle of sub-objects ends in an
// error instead of exhausting the stack.
class TWriteDepth {
public:
    // The check comes before the increment, so a constructor that throws leaves Depth unchanged.
    // That matters because the destructor does not run for an object whose constructor threw. The
    // limit is the reader's MaxNesting, so the writer never produces deeper nesting than the
    // reader accepts.
    explicit TWriteDepth(Integer& Depth) : FDepth(Depth) {
        if (FDepth >= TReader::MaxNesting)
            throw EWriteError("Objects nested too deeply to be written");
        ++FDepth;
    }
    ~TWriteDepth() { --FDepth; }
    // Copying is deleted because each copy would decrement the shared counter again in its
    // destructor.
    TWriteDepth(const TWriteDepth&) = delete;
    TWriteDepth& operator=(const TWriteDepth&) = delete;

private:
    Integer& FDepth;
};

// The float formats of the stream, chosen by the property's type name.
enum class TStreamFloat { AsExtended, AsSingle, AsCurrency, AsDate };

// Reader and writer both choose a property's float format from its type name, compared
// case-insensitively. Any other name, e.g. "Double" or "Extended", falls to AsExtended. Date types
// share one format because TDate and TTime are matched alongside TDateTime.
TStreamFloat StreamFloatOf(PTypeInfo Type) {
    if (SameText(Type->Name, "Single"))
        return TStreamFloat::AsSingle;
    if (SameText(Type->Name, "Currency"))
        return TStreamFloat::AsCurrency;
    if (SameText(Type->Name, "TDateTime") || SameText(Type->Name, "TDate") ||
        SameText(Type->Name, "TTime"))
        return TStreamFloat::AsDate;
    return TStreamFloat::AsExtended;
}

// ReadCollection uses this to step over an optional integer written before an item's property
// list.
bool IsSmallIntegerTag(TValueType Value) {
    return Value == vaInt8 || Value == vaInt16 || Value == vaInt32;
}

// Properties that may hold components: the reader takes names for them.
bool IsReferenceProperty(PPropInfo PropInfo) {
    // Both directions count. A property typed as a TComponent descendant can hold a component, and
    // so can one typed as an ancestor of TComponent (for example TPersistent). So both kinds are
    // read and written as names rather than as sub-objects.
    TClass propertyClass = GetObjectPropClass(PropInfo);
    TClass component = TComponent::StaticClass();
    return ClassInheritsFrom(propertyClass, component) ||
           ClassInheritsFrom(component, propertyClass);
}

// Bit n of Value maps to the enum name of ordinal n, in ascending order. For example, Value 5
// (bits 0 and 2) gives the names of ordinals 0 and 2. Only 32 bits are scanned, matching
// ReadSetValue, which rejects ordinals above 31.
std::vector<AnsiString> SetElementNames(PTypeInfo SetType, Cardinal Value) {
    std::vector<AnsiString> names;
    for (Integer element = 0; element < 32; ++element)
        if (Value & (Cardinal(1) << element))
            names.push_back(GetEnumName(SetType->CompType, element));
    return names;
}

// TStrings keeps its lines in the defined property "Strings": a list of
// strings, left out when empty (or equal to the ancestor's lines).
void DefineStrings(TFiler& Filer, TStrings& Strings) {
    // With an ancestor, the lines are written when the ancestor is not a TStrings at all or its
    // lines differ. Without one, they are written only when there is at least one line.
    bool hasData;
    if (TPersistent* ancestor = Filer.Ancestor()) {
        auto* ancestorStrings = dynamic_cast<TStrings*>(ancestor);
        hasData = !ancestorStrings || !Strings.Equals(*ancestorStrings);
    } else {
        hasData = Strings.Count() > 0;
    }
    // Both lambdas capture Strings by reference. This is sound because TReader::DefineProperty and
    // TWriter::DefineProperty in this file call the chosen procedure before returning.
    Filer.DefineProperty(
        "Strings",
        [&Strings](TReader& Reader) {
            Reader.ReadListBegin();
            // The update scope spans the Clear and every Add, so the whole list is replaced as one
            // batch.
            TUpdateScope update(Strings);
            // The read replaces rather than appends, so a list that already holds lines (for
            // instance from an ancestor) ends with exactly the streamed lines.
            Strings.Clear();
            while (!Reader.EndOfList())
                Strings.Add(Reader.ReadString());
            Reader.ReadListEnd();
        },
        [&Strings](TWriter& Writer) {
            Writer.WriteListBegin();
            for (Integer index = 0; index < Strings.Count(); ++index)
                Writer.WriteString(Strings[index]);
            Writer.WriteListEnd();
        },
        hasData);
}

// Reader and writer share this, so both see the same defined properties in the same order: the
// instance's own first, then "Strings" for a TStrings.
void DefineAllProperties(TPersistent* Instance, TFiler& Filer) {
    Instance->DefineProperties(&Filer);
    if (auto* strings = dynamic_cast<TStrings*>(Instance))
        DefineStrings(Filer, *strings);
}

// The checks run in order: registered, a component class, then MinClass. A nullptr MinClass skips
// the last check. Each failure becomes an EReadError naming the class.
TClass FindComponentClass(const AnsiString& ClassName, TClass MinClass) {
    TClass found = GetClass(ClassName);
    if (!found)
        ReadError(Format("Class %s not found", {ClassName}));
    if (!ClassInheritsFrom(found, TComponent::StaticClass()))
        ReadError(Format("Class %s is not a component class", {ClassName}));
    if (MinClass && !ClassInheritsFrom(found, MinClass))
        ReadError(Format("Invalid class type: %s is not a %s", {ClassName, MinClass->Name}));
    return found;
}

// A root takes the name the stream gives it unless another global
// component has it already: then "Name_1", "Name_2"...
AnsiString UniqueRootName(TComponent* Root, const AnsiString& Name) {
    // An empty name stays empty. A component found under the name that is Root itself counts as
    // free, so rereading into the same root keeps its name. The suffix is always added to the
    // original Name: if "Form1" and "Form1_1" are taken, the result is "Form1_2", not "Form1_1_1".
    if (Name.empty())
        return Name;
    AnsiString candidate = Name;
    for (Integer suffix = 1;; ++suffix) {
        TComponent* found = FindGlobalComponent(candidate);
        if (!found || found == Root)
            return candidate;
        candidate = Format("%s_%d", {Name, suffix});
    }
}

// Inside a rethrowing handler: read errors go on as they are, the library's
// other exceptions as read errors with their message.
[[noreturn]] void RethrowAsReadError() {
    // This must be called from inside a catch block, since it rethrows the current exception.
    // Anything not derived from Exception propagates unchanged, because neither handler catches
    // it.
    try {
        throw;
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& error) {
        throw EReadError(error.Message());
    }
}

// ---------------------------------------------------------------------------
// References waiting for a root that is not there yet

struct TPendingFixup {
    // Taken from TGlobalFixups::FNextId. This lets an entry be recognised in a snapshot even after
    // other entries were removed.
    Int64 Id;
    // The component whose destruction drops this entry through the guard's free notification.
    TComponent* Holder;
    TPersistent* Instance;
    PPropInfo PropInfo;
    // The component that FindNestedComponent starts from when the name is retried.
    TComponent* LookupRoot;
    AnsiString Name;
};

class TGlobalFixups;

// Hears of the destruction of every component that waits for a reference,
// so that its waiting references go with it.
class TFixupGuard : public TComponent {
    ZX_CLASS(TFixupGuard, TComponent)
public:
    // The guard has no owner. It lives as a member of TGlobalFixups and exists only to receive
    // free notifications from holders.
    explicit TFixupGuard(TGlobalFixups& Fixups) : TComponent(nullptr), FFixups(Fixups) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TGlobalFixups& FFixups;
};

class TGlobalFixups {
public:
    // The guard receives a reference to this object while it is still being constructed. It only
    // stores that reference, which is not used until a notification arrives.
    TGlobalFixups() : FGuard(*this) {}

    // The free notification is requested on every Add; Take removes it only when the holder's last
    // entry goes. Ids only grow, so each entry has a distinct Id.
    void Add(TComponent* Holder, TPersistent* Instance, PPropInfo PropInfo, TComponent* LookupRoot,
             const AnsiString& Name) {
        std::lock_guard<std::mutex> guard(FLock);
        FList.push_back({FNextId++, Holder, Instance, PropInfo, LookupRoot, Name});
        Holder->FreeNotification(&FGuard);
    }

    // Returns a copy, so callers can walk the entries and run property setters without holding
    // FLock.
    std::vector<TPendingFixup> Snapshot() {
        std::lock_guard<std::mutex> guard(FLock);
        return FList;
    }

    // Lets GlobalFixupReferences skip entries removed since its snapshot was taken.
    bool Contains(Int64 Id) {
        std::lock_guard<std::mutex> guard(FLock);
        return std::any_of(FList.begin(), FList.end(),
                           [Id](const TPendingFixup& each) { return each.Id == Id; });
    }

    // Takes the entry out; false when it is gone already.
    bool Take(Int64 Id) {
        // The lookup and the erase happen under one lock. When two passes race for the same entry,
        // only one gets true and sets the property.
        std::lock_guard<std::mutex> guard(FLock);
        auto found = std::find_if(FList.begin(), FList.end(),
                                  [Id](const TPendingFixup& each) { return each.Id == Id; });
        if (found == FList.end())
            return false;
        TComponent* holder = found->Holder;
        FList.erase(found);
        if (std::none_of(FList.begin(), FList.end(),
                         [holder](const TPendingFixup& each) { return each.Holder == holder; }))
            holder->RemoveFreeNotification(&FGuard);
        return true;
    }

    // Returns the first name waiting for this instance and property, or an empty string when none
    // waits. The writer uses it to keep an unresolved reference in the file.
    AnsiString NameFor(const TPersistent* Instance, PPropInfo PropInfo) {
        std::lock_guard<std::mutex> guard(FLock);
        for (const TPendingFixup& each : FList)
            if (each.Instance == Instance && each.PropInfo == PropInfo)
                return each.Name;
        return AnsiString();
    }

    // Called from the guard while Holder is being destroyed. The entries are simply dropped, with
    // no RemoveFreeNotification on the dying component.
    void Forget(TComponent* Holder) {
        std::lock_guard<std::mutex> guard(FLock);
        std::erase_if(FList, [Holder](const TPendingFixup& each) { return each.Holder == Holder; });
    }

private:
    // Guards FList and FNextId.
    std::mutex FLock;
    std::vector<TPendingFixup> FList;
    Int64 FNextId = 0;
    // Declared last, so it is constructed after the list and lock and destroyed before them.
    TFixupGuard FGuard;
};

// The base class runs first; then every entry whose holder is being removed is forgotten.
void TFixupGuard::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
        FFixups.Forget(AComponent);
}

// A function-local static, so it is constructed on first use, and C++ makes that first
// initialisation thread-safe.
TGlobalFixups& GlobalFixups() {
    static TGlobalFixups fixups;
    return fixups;
}

// ---------------------------------------------------------------------------
// Registries

struct TGlobalComponentFinders {
    // Guards Procs; FindGlobalComponent copies Procs under it and calls them after releasing it.
    std::mutex Lock;
    std::vector<TFindGlobalComponent> Procs;
};

// Constructed on first use, like the other registries here.
TGlobalComponentFinders& GlobalComponentFinders() {
    static TGlobalComponentFinders finders;
    return finders;
}

// For each class, the binders of its registered methods, keyed by method name. MethodAddress walks
// a class's parents through this map.
struct TMethodTables {
    std::mutex Lock;
    std::map<TClass,
             std::unordered_map<AnsiString, TMethodBinder, TIdentifierHash, TIdentifierEqual>>
        Classes;
};

// Constructed on first use; all access goes through the Lock member.
TMethodTables& MethodTables() {
    static TMethodTables tables;
    return tables;
}

// Either function may be empty when a type was registered without it, or when no entry exists.
struct TIntegerConsts {
    TIdentToInt ToInt;
    TIntToIdent ToIdent;
};

struct TIntegerConstsRegistry {
    std::mutex Lock;
    std::unordered_map<AnsiString, TIntegerConsts, TIdentifierHash, TIdentifierEqual> Types;
};

// Constructed on first use; all access goes through the Lock member.
TIntegerConstsRegistry& IntegerConstsRegistry() {
    static TIntegerConstsRegistry registry;
    return registry;
}

// Returns a copy taken under the lock. For an unregistered type name, both functions are empty, so
// FindIdentToInt and FindIntToIdent then return empty callables.
TIntegerConsts IntegerConstsOf(const AnsiString& TypeName) {
    TIntegerConstsRegistry& registry = IntegerConstsRegistry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    auto found = registry.Types.find(TypeName);
    return found == registry.Types.end() ? TIntegerConsts{} : found->second;
}

// Adds the file, and for binary input the offset, to a read error.
template <typename Read>
TComponent* ReadFromFile(const AnsiString& FileName, TStream& File, bool Binary, Read ReadIt) {
    // A read error keeps its type and gets the file name appended, then the same object is
    // rethrown. For binary input, the offset is the file position at the time of the catch. Parser
    // errors become read errors. Any other exception passes through untouched.
    try {
        return ReadIt();
    } catch (EReadError& error) {
        if (Binary)
            error.SetMessage(Format("%s (file \"%s\", offset %d)",
                                    {error.Message(), FileName, File.Position()}));
        else
            error.SetMessage(Format("%s (file \"%s\")", {error.Message(), FileName}));
        throw;
    } catch (const EParserError& error) {
        throw EReadError(Format("%s (file \"%s\")", {error.Message(), FileName}));
    }
}

} // namespace

// ---------------------------------------------------------------------------
// TWriter: components

void TWriter::WriteRootComponent(TComponent* ARoot) {
    // A root without an ancestor: every stored property that differs from its default or zero
    // value is written.
    WriteDescendent(ARoot, nullptr);
}

// The root and its ancestor are set before the signature. This way WriteComponent finds FRoot
// already set and does not replace the lookup root.
void TWriter::WriteDescendent(TComponent* ARoot, TComponent* AAncestor) {
    FRootAncestor = AAncestor;
    FAncestor = AAncestor;
    SetRoot(ARoot);
    FLookupRoot = ARoot;
    WriteSignature();
    WriteComponent(ARoot);
}

void TWriter::WriteComponent(TComponent* Component) {
    // Writing a component without a prior root makes that component the root and the lookup root.
    if (!FRoot) {
        SetRoot(Component);
        FLookupRoot = Component;
    }
    // Both values are restored when this call returns or throws. While an ancestor list is active,
    // the ancestor is the same-named child of the ancestor, or nullptr for a child the ancestor
    // does not have.
    TSavedValue<TPersistent*> ancestor(FAncestor);
    TSavedValue<TComponent*> rootAncestor(FRootAncestor);
    if (FHasAncestorList)
        FAncestor = FindAncestorChild(Component->Name());
    // csWriting is set for the whole write. The TFinally clears it even when writing throws.
    Component->SetComponentState(csWriting, true);
    TFinally endWriting([Component] { Component->SetComponentState(csWriting, false); });
    WriteData(Component);
}

// The name match is case-insensitive, and the first match wins.
TComponent* TWriter::FindAncestorChild(const AnsiString& Name) const {
    for (TComponent* candidate : FAncestorList)
        if (SameText(candidate->Name(), Name))
            return candidate;
    return nullptr;
}

void TWriter::WriteData(TComponent* Instance) {
    // Guards against unbounded nesting. The counter is released on return or on exception.
    TWriteDepth depth(FNesting);
    // Remembered so that an unchanged inherited child can be cut off again at the end.
    const Int64 recordStart = FStream.Position();
    TFilerFlags flags;
    // An inline component is marked inherited only if it has an ancestor, carries csAncestor and
    // an ancestor list is active; otherwise it is inline. A plain component with an ancestor is
    // marked inherited.
    if (Instance->ComponentState().Contains(csInline)) {
        if (FAncestor && Instance->ComponentState().Contains(csAncestor) && FHasAncestorList)
            flags.Include(ffInherited);
        else
            flags.Include(ffInline);
    } else if (FAncestor) {
        flags.Include(ffInherited);
    }
    // A child that is new, or out of the ancestor's order, records where it
    // stands among the ancestor's children.
    const bool withinAncestors = FHasAncestorList && FAncestorPos < FAncestorList.size();
    // Example: ancestor children [A, B], and the instance writes B first. FAncestorPos is 0 and
    // list[0] is A, not B, so B gets ffChildPos with FChildPos 0.
    if (withinAncestors && (!FAncestor || FAncestorList[FAncestorPos] != FAncestor))
        flags.Include(ffChildPos);
    WritePrefix(flags, FChildPos);
    WriteStr(Instance->ClassName());
    WriteStr(Instance->Name());
    // Everything after this point (properties, children, two list ends) is what the size check
    // below measures.
    const Int64 propertiesStart = FStream.Position();
    // FAncestorPos advances only for a child that matched an ancestor, while FChildPos counts
    // every child written within the ancestor list.
    if (withinAncestors) {
        if (FAncestor)
            ++FAncestorPos;
        ++FChildPos;
    }
    WriteProperties(Instance);
    WriteListEnd();
    WriteChildren(Instance);
    WriteListEnd();
    // An inherited child that differs in nothing from its ancestor is left
    // out (when it ends the stream, which it does unless the caller writes
    // into the middle of one).
    const Int64 end = FStream.Position();
    // propertiesStart + 2 means only the two list ends follow the name, i.e. no property and no
    // child was written. The record is dropped only for a non-root child flagged just ffInherited.
    if (Instance != FRoot && flags == TFilerFlags{ffInherited} && end == propertiesStart + 2 &&
        end == FStream.Size()) {
        // Truncating the stream and moving back to recordStart removes the whole record, prefix
        // included.
        FStream.SetSize(recordStart);
        FStream.SetPosition(recordStart);
    }
}

void TWriter::WriteChildren(TComponent* Instance) {
    // All of this state belongs to one parent's children. Saving it here restores the parent's
    // view on return, including the early return for FIgnoreChildren.
    TSavedValue<std::vector<TComponent*>> ancestorList(FAncestorList);
    TSavedValue<bool> hasAncestorList(FHasAncestorList);
    TSavedValue<std::size_t> ancestorPos(FAncestorPos);
    TSavedValue<Integer> childPos(FChildPos);
    TSavedValue<TComponent*> root(FRoot);
    TSavedValue<TComponent*> rootAncestor(FRootAncestor);
    // The children build their own ancestor list from scratch, so the parent's list must not leak
    // into them.
    FAncestorList.clear();
    FHasAncestorList = false;
    FAncestorPos = 0;
    FChildPos = 0;
    if (FIgnoreChildren)
        return;
    // The ancestor list is filled from the ancestor's own children, asked relative to
    // FRootAncestor. An inline ancestor becomes the root ancestor for its subtree.
    if (auto* ancestor = dynamic_cast<TComponent*>(FAncestor)) {
        if (ancestor->ComponentState().Contains(csInline))
            FRootAncestor = ancestor;
        FHasAncestorList = true;
        ancestor->GetChildren([this](TComponent* Child) { FAncestorList.push_back(Child); },
                              FRootAncestor);
    }
    // An inline frame writes the components it owns itself.
    if (Instance->ComponentState().Contains(csInline))
        FRoot = Instance;
    // Each child goes through WriteComponent, which finds its ancestor by name in the list just
    // built.
    Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
}

// ---------------------------------------------------------------------------
// TWriter: properties

void TWriter::WriteProperties(TPersistent* Instance) {
    // Only properties that IsStoredProp accepts are written. Defined properties follow them, so in
    // the stream published properties always precede defined ones.
    for (PPropInfo info : GetPropList(Instance, tkAny, false))
        if (IsStoredProp(Instance, info))
            WriteProperty(Instance, info);
    DefineAllProperties(Instance, *this);
}

void TWriter::WritePropName(const AnsiString& Name) {
    // The path prefix makes nested names qualified, e.g. with FPropPath "Font." the property Size
    // is written as "Font.Size". ReadProperty splits such names at the dots.
    WriteStr(FPropPath + Name);
}

// The ancestor is used only when it resolves this name to the very same PropInfo. Otherwise,
// comparisons fall back to the default or to an empty or zero value.
TPersistent* TWriter::AncestorWith(PPropInfo PropInfo) const {
    if (!FAncestor || GetPropInfo(FAncestor, PropInfo->Name) != PropInfo)
        return nullptr;
    return FAncestor;
}

// Read-only properties are skipped except class properties. Kinds not listed in the switch write
// nothing.
void TWriter::WriteProperty(TPersistent* Instance, PPropInfo PropInfo) {
    const TTypeKind kind = PropInfo->PropType->Kind;
    // Sub-objects are written through read-only properties too: the reader
    // fills the object the property holds.
    if (!PropInfo->SetProc && kind != tkClass)
        return;
    switch (kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
        WriteOrdinalProperty(Instance, PropInfo);
        break;
    case tkInt64:
        WriteInt64Property(Instance, PropInfo);
        break;
    case tkFloat:
        WriteFloatProperty(Instance, PropInfo);
        break;
    case tkString:
    case tkLString:
        WriteStringProperty(Instance, PropInfo);
        break;
    case tkWString:
        WriteWideStringProperty(Instance, PropInfo);
        break;
    case tkMethod:
        WriteMethodProperty(Instance, PropInfo);
        break;
    case tkClass:
        WriteObjectProperty(Instance, PropInfo);
        break;
    default:
        break;
    }
}

// With a matching ancestor, the value is written only when it differs from the ancestor's. Without
// one, it is written unless it equals the declared default, and always written when there is no
// default.
void TWriter::WriteOrdinalProperty(TPersistent* Instance, PPropInfo PropInfo) {
    const Integer value = GetOrdProp(Instance, PropInfo);
    if (TPersistent* ancestor = AncestorWith(PropInfo)) {
        if (value == GetOrdProp(ancestor, PropInfo))
            return;
    } else if (PropInfo->Default && value == *PropInfo->Default) {
        return;
    }
    PTypeInfo type = PropInfo->PropType;
    AnsiString ident;
    // An enum value without a name throws before the property name is written, so the stream never
    // holds a name without a value.
    if (type->Kind == tkEnumeration) {
        ident = GetEnumName(type, value);
        if (ident.empty())
            throw EWriteError(Format("Invalid value %d of property %s", {value, PropInfo->Name}));
    }
    WritePropName(PropInfo->Name);
    switch (type->Kind) {
    case tkInteger:
        // A type with registered integer constants writes a known value as its identifier. Other
        // values, or types without a mapping, go out as numbers.
        if (TIntToIdent toIdent = FindIntToIdent(type->Name); toIdent && toIdent(value, ident))
            WriteIdent(ident);
        else
            WriteInteger(value);
        break;
    case tkChar:
        WriteChar(static_cast<char>(value));
        break;
    case tkWChar:
        WriteWideChar(static_cast<WideChar>(value));
        break;
    case tkEnumeration:
        WriteIdent(ident);
        break;
    default:
        // The remaining kind here is tkSet, written as the names of its members.
        WriteSet(SetElementNames(type, static_cast<Cardinal>(value)));
        break;
    }
}

void TWriter::WriteInt64Property(TPersistent* Instance, PPropInfo PropInfo) {
    const Int64 value = GetInt64Prop(Instance, PropInfo);
    if (TPersistent* ancestor = AncestorWith(PropInfo)) {
        if (value == GetInt64Prop(ancestor, PropInfo))
            return;
    } else if (PropInfo->Default && value == *PropInfo->Default) {
        return;
    }
    WritePropName(PropInfo->Name);
    WriteInteger(value);
}

// Float properties use no declared default: without an ancestor, the value is compared with zero,
// so 0.0 is never written. A NaN compares unequal to everything and so is always written.
void TWriter::WriteFloatProperty(TPersistent* Instance, PPropInfo PropInfo) {
    TPersistent* ancestor = AncestorWith(PropInfo);
    const TStreamFloat format = StreamFloatOf(PropInfo->PropType);
    if (format == TStreamFloat::AsCurrency) {
        // Currency goes by its scaled integer, never through a float.
        const Currency value = GetCurrencyProp(Instance, PropInfo);
        // The comparison uses Currency values, so no rounding through a float decides whether the
        // value is written.
        if (value == (ancestor ? GetCurrencyProp(ancestor, PropInfo) : Currency{}))
            return;
        WritePropName(PropInfo->Name);
        WriteCurrency(value);
        return;
    }
    const Extended value = GetFloatProp(Instance, PropInfo);
    if (value == (ancestor ? GetFloatProp(ancestor, PropInfo) : 0))
        return;
    WritePropName(PropInfo->Name);
    if (format == TStreamFloat::AsSingle)
        WriteSingle(static_cast<float>(value));
    else if (format == TStreamFloat::AsDate)
        WriteDate(static_cast<TDateTime>(value));
    else
        WriteFloat(value);
}

// Without an ancestor, an empty string is not written.
void TWriter::WriteStringProperty(TPersistent* Instance, PPropInfo PropInfo) {
    const AnsiString value = GetStrProp(Instance, PropInfo);
    TPersistent* ancestor = AncestorWith(PropInfo);
    if (value == (ancestor ? GetStrProp(ancestor, PropInfo) : AnsiString()))
        return;
    WritePropName(PropInfo->Name);
    WriteString(value);
}

void TWriter::WriteWideStringProperty(TPersistent* Instance, PPropInfo PropInfo) {
    const WideString value = GetWideStrProp(Instance, PropInfo);
    TPersistent* ancestor = AncestorWith(PropInfo);
    if (value == (ancestor ? GetWideStrProp(ancestor, PropInfo) : WideString()))
        return;
    WritePropName(PropInfo->Name);
    WriteWideString(value);
}

// Events travel as the names of their handlers. A handler without a name
// cannot be written; a descendant that drops its ancestor's handler writes nil.
void TWriter::WriteMethodProperty(TPersistent* Instance, PPropInfo PropInfo) {
    // Handler names compare case-insensitively. Without an ancestor, the name is compared with "",
    // so a nameless handler returns here. The branch below is therefore reached only when the
    // ancestor has a named handler: no code at all writes vaNil, while code without a name writes
    // nothing.
    const TMethod value = GetMethodProp(Instance, PropInfo);
    TPersistent* ancestor = AncestorWith(PropInfo);
    const AnsiString ancestorName = ancestor ? GetMethodProp(ancestor, PropInfo).Name : "";
    if (SameText(value.Name, ancestorName))
        return;
    if (value.Name.empty()) {
        if (!value.Code.has_value()) {
            WritePropName(PropInfo->Name);
            WriteValue(vaNil);
        }
        return;
    }
    WritePropName(PropInfo->Name);
    WriteIdent(value.Name);
}

// A component is written by name, and only through a settable property. A null reference property
// may still carry a pending name. A null that drops the ancestor's reference writes vaNil. Any
// other persistent object is written as a sub-object.
void TWriter::WriteObjectProperty(TPersistent* Instance, PPropInfo PropInfo) {
    TObject* value = GetObjectProp(Instance, PropInfo);
    TPersistent* ancestor = AncestorWith(PropInfo);
    if (auto* component = dynamic_cast<TComponent*>(value)) {
        if (PropInfo->SetProc)
            WriteReference(PropInfo, component);
        return;
    }
    // A reference still waiting for its root keeps its name in the file.
    if (!value && PropInfo->SetProc && IsReferenceProperty(PropInfo)) {
        const AnsiString pending = PendingReferenceName(Instance, PropInfo);
        if (!pending.empty()) {
            WritePropName(PropInfo->Name);
            WriteIdent(pending);
            return;
        }
    }
    if (!value) {
        // Only references can be cleared by a stream.
        if (ancestor && PropInfo->SetProc && IsReferenceProperty(PropInfo) &&
            GetObjectProp(ancestor, PropInfo)) {
            WritePropName(PropInfo->Name);
            WriteValue(vaNil);
        }
        return;
    }
    if (auto* persistent = dynamic_cast<TPersistent*>(value))
        WriteSubObject(PropInfo, persistent);
}

// The sub-object's properties are written with the property name prepended to their names and the
// ancestor's corresponding sub-object as the ancestor. The path is restored before a collection is
// written, so the collection's name is relative to the outer object.
void TWriter::WriteSubObject(PPropInfo PropInfo, TPersistent* Value) {
    TWriteDepth depth(FNesting);
    TPersistent* ancestor = AncestorWith(PropInfo);
    TPersistent* ancestorValue =
        ancestor ? dynamic_cast<TPersistent*>(GetObjectProp(ancestor, PropInfo)) : nullptr;
    {
        TSavedValue<TPersistent*> savedAncestor(FAncestor);
        TSavedValue<AnsiString> savedPath(FPropPath);
        FPropPath += PropInfo->Name + ".";
        FAncestor = ancestorValue;
        WriteProperties(Value);
    }
    auto* collection = dynamic_cast<TCollection*>(Value);
    if (!collection)
        return;
    // A collection is compared byte for byte with the ancestor's. Each side is written relative to
    // its own root, so references to same-named components count as equal.
    if (ancestor) {
        auto* ancestorCollection = dynamic_cast<TCollection*>(ancestorValue);
        if (ancestorCollection && CollectionImage(collection, FRoot) ==
                                      CollectionImage(ancestorCollection, FRootAncestor))
            return;
    }
    WritePropName(PropInfo->Name);
    WriteCollection(collection);
}

// The image is written into a separate memory stream, without a signature, with ARoot as root and
// lookup root, so reference names are computed relative to that root.
AnsiString TWriter::CollectionImage(TCollection* Value, TComponent* ARoot) {
    TMemoryStream image;
    TWriter writer(image);
    writer.FRoot = ARoot;
    writer.FLookupRoot = ARoot;
    writer.WriteCollection(Value);
    return AnsiString(reinterpret_cast<const char*>(image.Memory()),
                      static_cast<std::size_t>(image.Size()));
}

// Items have no ancestor and a path of their own. Clearing both makes every stored item property
// be written relative to the item. A null Value writes an empty collection.
void TWriter::WriteCollection(TCollection* Value) {
    TSavedValue<TPersistent*> savedAncestor(FAncestor);
    TSavedValue<AnsiString> savedPath(FPropPath);
    FAncestor = nullptr;
    FPropPath.clear();
    WriteValue(vaCollection);
    if (Value) {
        TWriteDepth depth(FNesting);
        for (Integer index = 0; index < Value->Count(); ++index) {
            WriteListBegin();
            WriteProperties(Value->Items(index));
            WriteListEnd();
        }
    }
    WriteListEnd();
}

// Two references match when they are the same object or both roots, or when they are same-named
// components (case-insensitive) owned by the respective roots.
bool TWriter::SameReference(TComponent* Value, TComponent* AncestorValue) const {
    if (Value == AncestorValue)
        return true;
    if (!Value || !AncestorValue)
        return false;
    if (Value == FRoot && AncestorValue == FRootAncestor)
        return true;
    return AncestorValue->Owner() == FRootAncestor && Value->Owner() == FRoot &&
           SameText(AncestorValue->Name(), Value->Name());
}

// Examples: owned by the lookup root gives "Button1"; the lookup root itself gives "Owner"; owned
// by a named "Form2" gives "Form2.Button1"; named with an unnamed or missing owner gives
// "Button1.Owner". An unnamed component gives "" and WriteReference writes nothing.
AnsiString TWriter::ReferenceName(TComponent* Component) const {
    if (Component->Owner() == FLookupRoot)
        return Component->Name();
    if (Component == FLookupRoot)
        return "Owner";
    TComponent* owner = Component->Owner();
    if (owner && !owner->Name().empty() && !Component->Name().empty())
        return owner->Name() + "." + Component->Name();
    if (!Component->Name().empty())
        return Component->Name() + ".Owner";
    return "";
}

void TWriter::WriteReference(PPropInfo PropInfo, TComponent* Value) {
    if (TPersistent* ancestor = AncestorWith(PropInfo)) {
        auto* ancestorValue = dynamic_cast<TComponent*>(GetObjectProp(ancestor, PropInfo));
        if (SameReference(Value, ancestorValue))
            return;
    }
    const AnsiString name = ReferenceName(Value);
    if (name.empty())
        return;
    WritePropName(PropInfo->Name);
    WriteIdent(name);
}

// The read procedure is ignored. The writer emits the name and then lets WriteData write the value
// directly after it.
void TWriter::DefineProperty(const AnsiString& Name, const TReaderProc&,
                             const TWriterProc& WriteData, bool HasData) {
    if (!HasData || !WriteData)
        return;
    WritePropName(Name);
    WriteData(*this);
}

// The data is first written into memory in full, so its size is known. The size is checked against
// the Integer length that WriteBinary takes.
void TWriter::DefineBinaryProperty(const AnsiString& Name, const TStreamProc&,
                                   const TStreamProc& WriteData, bool HasData) {
    if (!HasData || !WriteData)
        return;
    TMemoryStream data;
    WriteData(data);
    if (data.Size() > std::numeric_limits<Integer>::max())
        throw EWriteError("Value too large for a component stream");
    WritePropName(Name);
    WriteBinary(data.Memory(), static_cast<Integer>(data.Size()));
}

// ---------------------------------------------------------------------------
// TReader: components

TComponent* TReader::ReadRootComponent(TComponent* ARoot, TComponent* AOwner, TClass MinClass) {
    // The lists are cleared so a reused reader starts empty. The header is read, then the root is
    // created from the stream's class or its class is checked against MinClass. Any failure frees
    // what was created and surfaces as EReadError. After success, waiting references across roots
    // are retried.
    FLoaded.clear();
    FCreated.clear();
    FFixups.clear();
    TComponent* result = ARoot;
    try {
        ReadSignature();
        TFilerFlags flags;
        Integer position;
        ReadPrefix(flags, position);
        const AnsiString className = ReadStr();
        const AnsiString name = ReadStr();
        if (!result) {
            result = CreateComponent(FindComponentClass(className, MinClass), AOwner);
            FCreated.push_back(result);
        } else if (MinClass) {
            FindComponentClass(className, MinClass);
        }
        StartLoading(result);
        // The name is made unique before the root is set, so FindGlobalComponent still sees other
        // globals, not this root, under the name.
        result->SetName(UniqueRootName(result, name));
        SetRoot(result);
        FLookupRoot = result;
        FOwner = result;
        FParent = result;
        ReadData(result);
        // csReading is cleared on the root before references resolve and Loaded runs, while
        // csLoading stays until Loaded.
        result->SetComponentState(csReading, false);
        FixupReferences();
        CallLoaded();
    } catch (...) {
        AbandonRead(ARoot);
        RethrowAsReadError();
    }
    FLoaded.clear();
    FCreated.clear();
    GlobalFixupReferences();
    return result;
}

// The child position in the prefix is read but not used here. An inherited child is found by name
// in FOwner and keeps its name; a new child is created by class name and then named.
TComponent* TReader::ReadComponent(TComponent* Component) {
    TFilerFlags flags;
    Integer position;
    ReadPrefix(flags, position);
    const AnsiString className = ReadStr();
    const AnsiString name = ReadStr();
    TComponent* result = Component;
    if (!result)
        result = flags.Contains(ffInherited) ? FindInheritedChild(name) : CreateChild(className);
    if (flags.Contains(ffInline))
        result->SetComponentState(csInline, true);
    StartLoading(result);
    if (!flags.Contains(ffInherited))
        result->SetName(name);
    if (result->HasParent() && FParent)
        result->SetParentComponent(FParent);
    ReadData(result);
    result->SetComponentState(csReading, false);
    return result;
}

// The child is owned by the current owner and recorded in FCreated, so AbandonRead frees it if the
// read fails.
TComponent* TReader::CreateChild(const AnsiString& ClassName) {
    TComponent* child = CreateComponent(FindComponentClass(ClassName, nullptr), FOwner);
    FCreated.push_back(child);
    return child;
}

// The search uses only components owned by FOwner. A missing owner or name raises a read error.
TComponent* TReader::FindInheritedChild(const AnsiString& Name) {
    TComponent* found = FOwner ? FOwner->FindComponent(Name) : nullptr;
    if (!found)
        ReadError(Format("Ancestor for '%s' not found", {Name}));
    return found;
}

// FLoaded holds each component once, in the order it started loading, root first. So CallLoaded
// runs Loaded once per component in that order.
void TReader::StartLoading(TComponent* Component) {
    Component->SetComponentState(csLoading, true);
    Component->SetComponentState(csReading, true);
    if (std::find(FLoaded.begin(), FLoaded.end(), Component) == FLoaded.end())
        FLoaded.push_back(Component);
}

// Properties are read with FComponent set to this instance; pending references record it as their
// holder. Children are then read with this instance as parent, and an inline frame as owner. A
// standalone reader accepts no children.
void TReader::ReadData(TComponent* Instance) {
    TNesting nesting(*this);
    {
        TSavedValue<TComponent*> component(FComponent);
        FComponent = Instance;
        while (!EndOfList())
            ReadProperty(Instance);
        ReadListEnd();
    }
    TSavedValue<TComponent*> owner(FOwner);
    TSavedValue<TComponent*> parent(FParent);
    FParent = Instance;
    // An inline frame owns the components written inside it.
    if (Instance != FRoot && Instance->ComponentState().Contains(csInline))
        FOwner = Instance;
    if (FStandalone && !EndOfList())
        ReadError("Invalid stream format");
    while (!EndOfList())
        ReadComponent(nullptr);
    ReadListEnd();
}

// The list is moved out first and cleared, leaving FFixups empty for later reads. Example:
// "Button1" not found leaves the property as it is, while "Form2.Button1" with Form2 not yet
// loaded waits globally for GlobalFixupReferences.
void TReader::FixupReferences() {
    std::vector<TFixup> fixups = std::move(FFixups);
    FFixups.clear();
    for (const TFixup& fixup : fixups) {
        if (TComponent* target = FindNestedComponent(fixup.LookupRoot, fixup.Name))
            SetObjectProp(fixup.Instance, fixup.PropInfo, target);
        else if (fixup.Name.find('.') != AnsiString::npos)
            GlobalFixups().Add(fixup.Holder, fixup.Instance, fixup.PropInfo, fixup.LookupRoot,
                               fixup.Name);
    }
}

// Iterates a copy, so any change to FLoaded during a Loaded call does not disturb the loop.
void TReader::CallLoaded() {
    const std::vector<TComponent*> loaded = FLoaded;
    for (TComponent* component : loaded)
        component->Loaded();
}

// Frees what the read created, children before their owners, and takes the
// loading state off the components it did not create.
void TReader::AbandonRead(TComponent* PassedRoot) {
    // Components the read did not create lose csLoading and csReading. Created ones are freed in
    // reverse creation order, so children go before the owners created ahead of them. A root the
    // caller passed in is never freed.
    FFixups.clear();
    for (TComponent* component : FLoaded)
        if (std::find(FCreated.begin(), FCreated.end(), component) == FCreated.end()) {
            component->SetComponentState(csLoading, false);
            component->SetComponentState(csReading, false);
        }
    for (auto created = FCreated.rbegin(); created != FCreated.rend(); ++created)
        if (*created != PassedRoot)
            delete *created;
    FLoaded.clear();
    FCreated.clear();
}

// ---------------------------------------------------------------------------
// TReader: properties

namespace {

// Falls back to the class name for unnamed components and non-components, so error messages always
// name something.
AnsiString InstanceName(TPersistent* Instance) {
    auto* component = dynamic_cast<TComponent*>(Instance);
    AnsiString name = component ? component->Name() : AnsiString();
    return name.empty() ? Instance->ClassName() : name;
}

} // namespace

// Example: "Font.Style" resolves "Font" as a class property of the instance, then reads "Style" on
// the font object. When a step is missing, instance becomes null and unknown names that step. When
// the last name is not published, defined properties get a chance. Errors are wrapped with the
// instance and path; UnknownProperty runs outside the try, so its own error is not wrapped again.
void TReader::ReadProperty(TPersistent* AInstance) {
    const AnsiString path = ReadStr();
    AnsiString unknown;
    try {
        TPersistent* instance = AInstance;
        std::size_t start = 0;
        for (std::size_t dot = path.find('.'); dot != AnsiString::npos && instance;
             start = dot + 1, dot = path.find('.', start)) {
            FPropName = path.substr(start, dot - start);
            PPropInfo info = GetPropInfo(instance, FPropName, TTypeKinds{tkClass});
            // An empty step ("a..b") names no object either.
            instance = info ? dynamic_cast<TPersistent*>(GetObjectProp(instance, info)) : nullptr;
            // Overwritten at each step, so when the loop stops on a null instance, unknown holds
            // the step that failed.
            unknown = FPropName;
        }
        if (instance) {
            FPropName = path.substr(start);
            if (PPropInfo info = GetPropInfo(instance, FPropName)) {
                ReadPropValue(instance, info);
                return;
            }
            // A defined property that takes the name clears it.
            unknown = FPropName;
            DefineAllProperties(instance, *this);
            // A defined property that consumed the value clears FPropName (see DefineProperty),
            // which is how a handled name is told apart.
            if (!unknown.empty() && FPropName.empty())
                return;
        }
    } catch (const Exception& error) {
        throw EReadError(
            Format("Error reading %s.%s: %s", {InstanceName(AInstance), path, error.Message()}));
    }
    UnknownProperty(AInstance, path, unknown);
}

// The value of a property nobody knows is still all in the stream, so a
// handler that takes the error lets the reader step over it.
void TReader::UnknownProperty(TPersistent* Instance, const AnsiString& Path,
                              const AnsiString& Name) {
    // A handler may set handled to true. Then SkipValue steps over the value, and reading
    // continues with the next property.
    const AnsiString message = Format("Error reading %s.%s: Property %s does not exist",
                                      {InstanceName(Instance), Path, Name});
    bool handled = false;
    if (OnError)
        OnError(*this, message, handled);
    if (!handled)
        throw EReadError(message);
    SkipValue();
}

// A char goes through Byte, so characters above 127 become ordinals 128 to 255 rather than
// negative numbers. Kinds not listed raise InvalidPropertyValue.
void TReader::ReadPropValue(TPersistent* Instance, PPropInfo PropInfo) {
    switch (PropInfo->PropType->Kind) {
    case tkInteger:
        ReadIntegerValue(Instance, PropInfo);
        break;
    case tkChar:
        SetOrdProp(Instance, PropInfo, static_cast<Byte>(ReadChar()));
        break;
    case tkWChar:
        SetOrdProp(Instance, PropInfo, ReadWideChar());
        break;
    case tkEnumeration:
        ReadEnumValue(Instance, PropInfo);
        break;
    case tkSet:
        ReadSetValue(Instance, PropInfo);
        break;
    case tkInt64:
        SetInt64Prop(Instance, PropInfo, ReadInt64());
        break;
    case tkFloat:
        ReadFloatValue(Instance, PropInfo);
        break;
    case tkString:
    case tkLString:
        SetStrProp(Instance, PropInfo, ReadString());
        break;
    case tkWString:
        SetWideStrProp(Instance, PropInfo, ReadWideString());
        break;
    case tkClass:
        ReadObjectValue(Instance, PropInfo);
        break;
    case tkMethod:
        ReadMethodValue(Instance, PropInfo);
        break;
    default:
        InvalidPropertyValue();
    }
}

// An identifier is accepted only through the IdentToInt registered for the property's type name.
// Without a mapping, or for a name it does not know, the value is invalid.
void TReader::ReadIntegerValue(TPersistent* Instance, PPropInfo PropInfo) {
    if (NextValue() != vaIdent) {
        SetOrdProp(Instance, PropInfo, ReadInteger());
        return;
    }
    const AnsiString ident = ReadIdent();
    TIdentToInt toInt = FindIdentToInt(PropInfo->PropType->Name);
    Integer value;
    if (!toInt || !toInt(ident, value))
        InvalidPropertyValue();
    SetOrdProp(Instance, PropInfo, value);
}

// GetEnumValue gives a negative value for a name the type does not list, which is rejected here.
void TReader::ReadEnumValue(TPersistent* Instance, PPropInfo PropInfo) {
    const Integer value = GetEnumValue(PropInfo->PropType, ReadIdent());
    if (value < 0)
        InvalidPropertyValue();
    SetOrdProp(Instance, PropInfo, value);
}

// Example: names of ordinals 0 and 2 give bits 5. Ordinals beyond 31 do not fit the 32-bit value,
// matching the writer's SetElementNames range.
void TReader::ReadSetValue(TPersistent* Instance, PPropInfo PropInfo) {
    Cardinal bits = 0;
    for (const AnsiString& name : ReadSet()) {
        const Integer element = GetEnumValue(PropInfo->PropType->CompType, name);
        if (element < 0 || element > 31)
            InvalidPropertyValue();
        bits |= Cardinal(1) << element;
    }
    SetOrdProp(Instance, PropInfo, static_cast<Integer>(bits));
}

// Any float format, or an integer, fits any float property; a currency
// value reaches the property as its scaled integer.
void TReader::ReadFloatValue(TPersistent* Instance, PPropInfo PropInfo) {
    Extended value;
    switch (NextValue()) {
    case vaSingle:
        value = ReadSingle();
        break;
    case vaCurrency:
        SetCurrencyProp(Instance, PropInfo, ReadCurrency());
        return;
    case vaDate:
        value = ReadDate();
        break;
    default:
        value = ReadFloat();
        break;
    }
    // A currency property takes only what its scaled integer holds, so it
    // writes out again.
    if (StreamFloatOf(PropInfo->PropType) == TStreamFloat::AsCurrency)
        SetCurrencyProp(Instance, PropInfo, ZxCurrencyOf(TPropValue{value}));
    else
        SetFloatProp(Instance, PropInfo, value);
}

// vaNil and identifiers are accepted only for reference properties. A standalone reader consumes
// them without touching the instance. A collection is read into the object the property already
// holds. A named reference is queued with the current component as holder and resolved after the
// whole root is read.
void TReader::ReadObjectValue(TPersistent* Instance, PPropInfo PropInfo) {
    switch (NextValue()) {
    case vaNil:
        if (!IsReferenceProperty(PropInfo))
            InvalidPropertyValue();
        ReadValue();
        if (!FStandalone)
            SetObjectProp(Instance, PropInfo, nullptr);
        break;
    case vaCollection: {
        ReadValue();
        auto* collection = dynamic_cast<TCollection*>(GetObjectProp(Instance, PropInfo));
        if (!collection)
            InvalidPropertyValue();
        ReadCollection(collection);
        break;
    }
    case vaIdent:
        if (!IsReferenceProperty(PropInfo))
            InvalidPropertyValue();
        if (!PropInfo->SetProc)
            ReadError(Format("Property %s is read-only", {PropInfo->Name}));
        if (FStandalone)
            ReadIdent();
        else
            FFixups.push_back({FComponent, Instance, PropInfo, FLookupRoot, ReadIdent()});
        break;
    default:
        InvalidPropertyValue();
    }
}

// A standalone reader only checks that the value is nil or a name, then skips it. Otherwise nil
// clears the handler, and a name is resolved on the root; the TMethod keeps the name, so the
// writer can write it back.
void TReader::ReadMethodValue(TPersistent* Instance, PPropInfo PropInfo) {
    if (FStandalone) {
        if (NextValue() != vaNil && NextValue() != vaIdent)
            InvalidPropertyValue();
        SkipValue();
        return;
    }
    switch (NextValue()) {
    case vaNil:
        ReadValue();
        SetMethodProp(Instance, PropInfo, TMethod{});
        break;
    case vaIdent: {
        const AnsiString name = ReadIdent();
        SetMethodProp(Instance, PropInfo, TMethod{FindMethod(name), name});
        break;
    }
    default:
        InvalidPropertyValue();
    }
}

// The lookup starts on the root. OnFindMethod may supply an address or clear the error, e.g. for a
// name no class registered. An error still set afterwards raises "Method %s not found".
std::any TReader::FindMethod(const AnsiString& MethodName) {
    std::any address = MethodAddress(FRoot, MethodName);
    bool error = !address.has_value();
    if (OnFindMethod)
        OnFindMethod(*this, MethodName, address, error);
    if (error)
        ReadError(Format("Method %s not found", {MethodName}));
    return address;
}

// A non-empty list replaces all items, while an empty one leaves them untouched. An integer before
// an item is read and discarded. Each item is added first and then receives its properties by
// name, the same way a component does.
void TReader::ReadCollection(TCollection* Collection) {
    TNesting nesting(*this);
    TUpdateScope update(*Collection);
    // An empty list leaves the items as they are.
    if (!EndOfList())
        Collection->Clear();
    while (!EndOfList()) {
        if (IsSmallIntegerTag(NextValue()))
            ReadInteger();
        TCollectionItem* item = Collection->Add();
        ReadListBegin();
        while (!EndOfList())
            ReadProperty(item);
        ReadListEnd();
    }
    ReadListEnd();
}

// Only the definition matching FPropName (case-insensitive) reads. Clearing FPropName tells
// ReadProperty the value was consumed and stops any later definition of the same name from reading
// again.
void TReader::DefineProperty(const AnsiString& Name, const TReaderProc& ReadData,
                             const TWriterProc&, bool) {
    if (!ReadData || FPropName.empty() || !SameText(Name, FPropName))
        return;
    ReadData(*this);
    FPropName.clear();
}

void TReader::DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData,
                                   const TStreamProc&, bool) {
    if (!ReadData || FPropName.empty() || !SameText(Name, FPropName))
        return;
    // The bytes are copied into a memory stream and rewound, so the procedure reads its data from
    // position 0.
    const std::vector<Byte> bytes = ReadBinary();
    TMemoryStream data;
    data.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    data.SetPosition(0);
    ReadData(data);
    FPropName.clear();
}

// ---------------------------------------------------------------------------
// Streams and form files

void WriteComponent(TStream& Stream, TComponent* Instance) {
    WriteDescendent(Stream, Instance, nullptr);
}

// Each call uses a fresh TWriter, so no ancestor or path state carries over between streams.
void WriteDescendent(TStream& Stream, TComponent* Instance, TComponent* Ancestor) {
    TWriter writer(Stream);
    writer.WriteDescendent(Instance, Ancestor);
}

TComponent* ReadComponent(TStream& Stream, TComponent* Instance, TComponent* Owner,
                          TClass MinClass) {
    // A fresh reader, so the loaded, created and pending-reference lists start empty.
    TReader reader(Stream);
    return reader.ReadRootComponent(Instance, Owner, MinClass);
}

void WriteComponentRes(TStream& Stream, const AnsiString& ResName, TComponent* Instance) {
    WriteDescendentRes(Stream, ResName, Instance, nullptr);
}

void WriteDescendentRes(TStream& Stream, const AnsiString& ResName, TComponent* Instance,
                        TComponent* Ancestor) {
    // WriteResourceHeader fills fixupInfo, and FixupResourceHeader uses it after the component
    // data is in the stream.
    Int64 fixupInfo;
    WriteResourceHeader(Stream, ResName, fixupInfo);
    WriteDescendent(Stream, Instance, Ancestor);
    FixupResourceHeader(Stream, fixupInfo);
}

TComponent* ReadComponentRes(TStream& Stream, TComponent* Instance) {
    // The resource header is consumed first, leaving the stream at the component data.
    ReadResourceHeader(Stream);
    return ReadComponent(Stream, Instance);
}

void WriteComponentResFile(const AnsiString& FileName, TComponent* Instance) {
    // The resource is named after the instance's class name.
    ReplaceFileAtomically(FileName, [Instance](TStream& Stream) {
        WriteComponentRes(Stream, Instance->ClassName(), Instance);
    });
}

TComponent* ReadComponentResFile(const AnsiString& FileName, TComponent* Instance) {
    // Other writers are denied while the file is read; read errors carry the file name and offset.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    return ReadFromFile(FileName, file, true, [&] { return ReadComponentRes(file, Instance); });
}

void SaveComponentToTextFile(const AnsiString& FileName, TComponent* Instance) {
    // The binary form is produced completely in memory and rewound before the text conversion
    // writes the file.
    TMemoryStream binary;
    WriteComponent(binary, Instance);
    binary.SetPosition(0);
    ReplaceFileAtomically(FileName,
                          [&binary](TStream& Stream) { ObjectBinaryToText(binary, Stream); });
}

TComponent* LoadComponentFromFile(const AnsiString& FileName, TComponent* Instance) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    switch (TestStreamFormat(file)) {
    case sofText:
        // Text is converted into a memory stream and read from there. No offset is added, because
        // the file position says nothing about where in the binary form the error arose.
        return ReadFromFile(FileName, file, false, [&] {
            TMemoryStream binary;
            ObjectTextToBinary(file, binary);
            binary.SetPosition(0);
            return ReadComponent(binary, Instance);
        });
    case sofBinary:
        return ReadFromFile(FileName, file, true, [&] {
            // The first byte tells the two binary forms apart: the filer signature starts a plain
            // component stream, anything else is read as a resource. The position is reset so
            // either reader sees the whole file.
            Byte first = 0;
            file.ReadBuffer(&first, 1);
            file.SetPosition(0);
            return first == FilerSignature[0] ? ReadComponent(file, Instance)
                                              : ReadComponentRes(file, Instance);
        });
    default:
        throw EReadError(Format("Invalid stream format (file \"%s\")", {FileName}));
    }
}

// ---------------------------------------------------------------------------
// Global components

void RegisterFindGlobalComponentProc(TFindGlobalComponent AFindGlobalComponent) {
    // A procedure is added only once, and Procs keep registration order, which is also lookup
    // order.
    TGlobalComponentFinders& finders = GlobalComponentFinders();
    std::lock_guard<std::mutex> guard(finders.Lock);
    if (std::find(finders.Procs.begin(), finders.Procs.end(), AFindGlobalComponent) ==
        finders.Procs.end())
        finders.Procs.push_back(AFindGlobalComponent);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent AFindGlobalComponent) {
    TGlobalComponentFinders& finders = GlobalComponentFinders();
    std::lock_guard<std::mutex> guard(finders.Lock);
    // Removes every occurrence; an unregistered procedure leaves the list as it is.
    std::erase(finders.Procs, AFindGlobalComponent);
}

TComponent* FindGlobalComponent(const AnsiString& Name) {
    // The procedures are called outside the lock. Since std::mutex is not recursive, a finder that
    // registers or unregisters would otherwise deadlock. The first non-null result wins.
    std::vector<TFindGlobalComponent> procs;
    {
        TGlobalComponentFinders& finders = GlobalComponentFinders();
        std::lock_guard<std::mutex> guard(finders.Lock);
        procs = finders.Procs;
    }
    for (TFindGlobalComponent find : procs)
        if (TComponent* found = find(Name))
            return found;
    return nullptr;
}

// Example: with Root Form1, "Form2.Button1" looks for Form2 among Form1's components, then as
// "Owner" or Form1's own name, then among global components. Button1 is then looked for among
// Form2's components. "Button1.Owner" resolves to Button1 itself, matching what ReferenceName
// writes. An empty segment, as in "a..b" or a trailing dot, gives nullptr.
TComponent* FindNestedComponent(TComponent* Root, const AnsiString& NamePath) {
    if (NamePath.empty())
        return nullptr;
    TComponent* current = nullptr;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = NamePath.find('.', start);
        // With npos as the length, substr takes the rest of the path for the last segment.
        const AnsiString name = NamePath.substr(start, dot == AnsiString::npos ? dot : dot - start);
        if (name.empty())
            return nullptr;
        TComponent* found;
        if (!current) {
            found = Root ? Root->FindComponent(name) : nullptr;
            if (!found && Root && (SameText(name, "Owner") || SameText(name, Root->Name())))
                found = Root;
            if (!found)
                found = FindGlobalComponent(name);
        } else {
            found = current->FindComponent(name);
            if (!found && SameText(name, "Owner"))
                found = current;
        }
        if (!found)
            return nullptr;
        current = found;
        if (dot == AnsiString::npos)
            return current;
        start = dot + 1;
    }
}

// Holder must stay valid until the entry is taken or forgotten. Its free notification drops the
// entry when it is destroyed.
void AddPendingReference(TComponent* Holder, TPersistent* Instance, PPropInfo PropInfo,
                         TComponent* LookupRoot, const AnsiString& Name) {
    GlobalFixups().Add(Holder, Instance, PropInfo, LookupRoot, Name);
}

AnsiString PendingReferenceName(const TPersistent* Instance, PPropInfo PropInfo) {
    return GlobalFixups().NameFor(Instance, PropInfo);
}

// Entries are tried against a snapshot, without holding the lock during lookup or setting. Take
// runs before the setter, so each entry is set at most once even when passes overlap. Entries
// still unresolved stay waiting.
void GlobalFixupReferences() {
    TGlobalFixups& fixups = GlobalFixups();
    for (const TPendingFixup& fixup : fixups.Snapshot()) {
        // An earlier fix-up's setter may have freed this one's component.
        if (!fixups.Contains(fixup.Id))
            continue;
        TComponent* target = FindNestedComponent(fixup.LookupRoot, fixup.Name);
        if (target && fixups.Take(fixup.Id))
            SetObjectProp(fixup.Instance, fixup.PropInfo, target);
    }
}

// ---------------------------------------------------------------------------
// Published methods

void RegisterMethod(TClass AClass, const AnsiString& Name, TMethodBinder Bind) {
    TMethodTables& tables = MethodTables();
    std::lock_guard<std::mutex> guard(tables.Lock);
    tables.Classes[AClass].insert_or_assign(Name, std::move(Bind));
}

// The walk starts at the instance's class and goes up through Parent, so the nearest class
// registering the name wins. The binder is called outside the lock, with the instance, and its
// result is the address. An empty name or instance gives an empty std::any.
std::any MethodAddress(TObject* Instance, const AnsiString& Name) {
    if (!Instance || Name.empty())
        return {};
    TMethodBinder bind;
    {
        TMethodTables& tables = MethodTables();
        std::lock_guard<std::mutex> guard(tables.Lock);
        for (TClass each = Instance->ClassType(); each && !bind; each = each->Parent) {
            auto table = tables.Classes.find(each);
            if (table == tables.Classes.end())
                continue;
            if (auto found = table->second.find(Name); found != table->second.end())
                bind = found->second;
        }
    }
    return bind ? bind(Instance) : std::any();
}

// ---------------------------------------------------------------------------
// Integer constants

bool IdentToInt(const AnsiString& Ident, Integer& Int, std::span<const TIdentMapEntry> Map) {
    // The first entry whose name matches case-insensitively decides the value.
    for (const TIdentMapEntry& entry : Map)
        if (SameText(entry.Name, Ident)) {
            Int = entry.Value;
            return true;
        }
    return false;
}

// The first entry with the value decides the name, so among several names for one value the
// earliest is used.
bool IntToIdent(Integer Int, AnsiString& Ident, std::span<const TIdentMapEntry> Map) {
    for (const TIdentMapEntry& entry : Map)
        if (entry.Value == Int) {
            Ident = entry.Name;
            return true;
        }
    return false;
}

// A name is reported only if IntToIdent maps its value back to it. With entries ("A", 1) and ("B",
// 1), only "A" is passed to Proc.
void GetIdentNames(std::span<const TIdentMapEntry> Map,
                   const std::function<void(const AnsiString&)>& Proc) {
    for (const TIdentMapEntry& entry : Map) {
        AnsiString name;
        IntToIdent(entry.Value, name, Map);
        if (name == entry.Name)
            Proc(name);
    }
}

// A later registration for the same type name replaces both functions.
void RegisterIntegerConsts(const AnsiString& TypeName, TIdentToInt AIdentToInt,
                           TIntToIdent AIntToIdent) {
    TIntegerConstsRegistry& registry = IntegerConstsRegistry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    registry.Types.insert_or_assign(TypeName, TIntegerConsts{AIdentToInt, AIntToIdent});
}

// Empty for a type name with no registered constants.
TIdentToInt FindIdentToInt(const AnsiString& TypeName) {
    return IntegerConstsOf(TypeName).ToInt;
}

// Empty for a type name with no registered constants; callers test the result before calling it.
TIntToIdent FindIntToIdent(const AnsiString& TypeName) {
    return IntegerConstsOf(TypeName).ToIdent;
}
