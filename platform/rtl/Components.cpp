/*
 * Keeps components in an ownership tree, with the class registry and exception reporting that go
 * with it. Each owner holds its children in a vector plus a name map, and keeps both in step on
 * insert, rename and remove. Destruction marks the whole subtree as destroying, tells
 * free-notification partners, deletes the owned children and then leaves the owner. A
 * mutex-guarded process-wide registry files class names into groups chosen by grouping rules, and
 * CreateComponent builds instances from it. Exceptions go to an optional application handler, or
 * else to stderr.
 */
#include "rtl/Components.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>

namespace {

const char* const SInvalidName = "Component name \"%s\" is not a valid identifier";
const char* const SDuplicateName = "A component named %s already exists";
const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SNoComponentClass = "Cannot create a component of class %s";
const char* const SClassNotFound = "Class %s not found";

bool IsIdentifierStart(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsIdentifierChar(char C) {
    return IsIdentifierStart(C) || (C >= '0' && C <= '9');
}

// A letter or underscore must come first and only letters, digits and underscores may follow, so
// "_a1" passes while "1a" and "" fail; SetName lets an empty name through before calling this.
bool IsValidIdent(const AnsiString& Ident) {
    return !Ident.empty() && IsIdentifierStart(Ident[0]) &&
           std::all_of(Ident.begin() + 1, Ident.end(), IsIdentifierChar);
}

} // namespace

// ---------------------------------------------------------------------------
// TComponent

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    // A child created under a designing owner starts in design state; owners gained later pass the
    // state on through SetDesigning in InsertComponent.
    if (AOwner && AOwner->FComponentState.Contains(csDesigning))
        FComponentState.Include(csDesigning);
}

TComponent::~TComponent() {
    RunRemovalProtocol();
}

void TComponent::BeforeDestruction() {
    TPersistent::BeforeDestruction();
    RunRemovalProtocol();
}

// Idempotent: the second run, from the destructor, finds nothing left to do.
void TComponent::RunRemovalProtocol() {
    // Marking the subtree csDestroying first makes any FreeNotification call made while partners
    // are being told return early, so no new links form mid-teardown.
    Destroying();
    NotifyFreeNotifies();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::PublishedProperties(TPropertyBuilder<TComponent>& P) {
    // Streams carry the name in the object header, not as a property.
    P.Property("Name", &TComponent::Name, &TComponent::SetName)
        .TypeName("TComponentName")
        .Stored(false);
    P.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

// An empty name is allowed and clears the name; for an unowned component the validation call
// checks nothing, since AComponent is null and there is no owner to walk up to.
void TComponent::SetName(const AnsiString& NewName) {
    if (FName == NewName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError(Format(SInvalidName, {NewName}));
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    ChangeName(NewName);
}

void TComponent::ChangeName(const AnsiString& NewName) {
    // An unlisted component is not in the owner's name map, so the map is left alone and only
    // FName changes.
    if (FOwner && FListed) {
        if (!FName.empty())
            FOwner->FNamed.erase(FName);
        if (!NewName.empty())
            FOwner->FNamed.emplace(NewName, this);
    }
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const AnsiString& CurName,
                                const AnsiString& NewName) {
    // A rename to a name TIdentifierEqual counts as equal to the current one skips the lookup,
    // which would otherwise find the component itself and throw.
    if (AComponent && !TIdentifierEqual()(CurName, NewName) && AComponent->FOwner == this &&
        FindComponent(NewName))
        throw EComponentError(Format(SDuplicateName, {NewName}));
    // At ancestors above the direct owner the duplicate test cannot fire, because
    // AComponent->FOwner is not them.
    if (FComponentState.Contains(csDesigning) && FOwner)
        FOwner->ValidateRename(AComponent, CurName, NewName);
}

TComponent* TComponent::Components(Integer Index) const {
    // Both Components(-1) and Components(ComponentCount()) throw EListError.
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(Format(SListIndexError, {Index}));
    return FComponents[static_cast<std::size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
    // A fresh component has FOwner from its constructor but FListed false until InsertComponent,
    // so it reports -1.
    if (!FOwner || !FListed)
        return -1;
    const std::vector<TComponent*>& siblings = FOwner->FComponents;
    return static_cast<Integer>(std::find(siblings.begin(), siblings.end(), this) -
                                siblings.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const {
    // Empty names are never stored in FNamed, so "" returns null without a lookup.
    if (AName.empty())
        return nullptr;
    auto found = FNamed.find(AName);
    return found == FNamed.end() ? nullptr : found->second;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    // Moving a listed component first removes it from its current owner, which sends opRemove
    // there; this also covers re-inserting into this owner.
    if (AComponent->FOwner && AComponent->FListed)
        AComponent->FOwner->RemoveComponent(AComponent);
    if (FindComponent(AComponent->FName)) {
        // A fresh component may still hold its constructor's owner here; clearing it stops
        // RemoveComponent and the destructor from treating that owner as holding it.
        AComponent->FOwner = nullptr;
        throw EComponentError(Format(SDuplicateName, {AComponent->FName}));
    }
    // An empty current name makes the equality test fail, so the duplicate check runs for any
    // nonempty name.
    ValidateRename(AComponent, AnsiString(), AComponent->FName);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning))
        AComponent->SetDesigning(true);
    // Notification reaches this owner's handler and then every child, recursively.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    // A component this owner does not hold is ignored, so a second RemoveComponent call does
    // nothing.
    if (AComponent->FOwner != this)
        return;
    // A component that was never listed heard no opInsert, so it gets no opRemove.
    if (AComponent->FListed)
        Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    if (!AComponent->FName.empty())
        FNamed.emplace(AComponent->FName, AComponent);
    AComponent->FOwner = this;
    AComponent->FListed = true;
}

void TComponent::Remove(TComponent* AComponent) {
    if (AComponent->FListed) {
        // Searching from the back stops at once for DestroyComponents, which always removes the
        // last child; std::next(found).base() turns the reverse iterator into a forward one to the
        // same element.
        auto found = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
        FComponents.erase(std::next(found).base());
        if (!AComponent->FName.empty())
            FNamed.erase(AComponent->FName);
    }
    AComponent->FOwner = nullptr;
    AComponent->FListed = false;
}

void TComponent::DestroyComponents() {
    // The loop rereads back() each pass, since notifications and deletions may change the vector.
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        // A child with csFreeNotification goes through RemoveComponent so opRemove reaches the
        // owner and siblings and drops partner links; other children are unlinked without notice.
        if (instance->FComponentState.Contains(csFreeNotification))
            RemoveComponent(instance);
        else
            Remove(instance);
        // The child's destructor then runs its own removal protocol with FOwner already null, so
        // it does not call back into this owner.
        delete instance;
    }
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying))
        return;
    // This flag both stops re-entry and is what FreeNotification checks before adding links.
    FComponentState.Include(csDestroying);
    for (TComponent* component : FComponents)
        component->Destroying();
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    SetComponentState(csDesigning, Value);
    if (SetChildren)
        for (TComponent* component : FComponents)
            component->SetDesigning(Value);
}

void TComponent::SetComponentState(TComponentStateItem Item, bool Value) {
    if (Value)
        FComponentState.Include(Item);
    else
        FComponentState.Exclude(Item);
}

void TComponent::Loaded() {
    SetComponentState(csLoading, false);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    for (Integer index = ComponentCount() - 1; index >= 0; --index) {
        FComponents[static_cast<std::size_t>(index)]->Notification(AComponent, Operation);
        // A child's handler may remove siblings: with index 4 and only 2 children left, min gives
        // 2, and the decrement resumes at 1, a valid slot.
        index = std::min(index, ComponentCount());
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (FComponentState.Contains(csDestroying) ||
        AComponent->FComponentState.Contains(csDestroying))
        return;
    // Siblings under one owner already hear of each other through the owner's Notification
    // broadcast, so only components with different owners, or no owner, are linked.
    if (!FOwner || AComponent->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) ==
            FFreeNotifies.end()) {
            FFreeNotifies.push_back(AComponent);
            // The partner's call finds no entry for this, adds one and calls back here; this now
            // holds the partner, so the round trip ends with both lists linked once.
            AComponent->FreeNotification(this);
        }
    }
    // Set even for siblings, so DestroyComponents removes this component with a notification.
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
    std::erase(FFreeNotifies, AComponent);
}

// Each partner is unlinked before it hears of it, so a partner that frees
// others, or this component's other partners, leaves the list consistent.
void TComponent::NotifyFreeNotifies() {
    while (!FFreeNotifies.empty()) {
        TComponent* partner = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        partner->RemoveNotification(this);
        partner->Notification(this, opRemove);
    }
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only the root itself enumerates, and children whose HasParent returns true are skipped.
    if (Root != this)
        return;
    for (Integer index = 0; index < ComponentCount(); ++index) {
        TComponent* component = FComponents[static_cast<std::size_t>(index)];
        if (!component->HasParent())
            Proc(component);
    }
}

// ---------------------------------------------------------------------------
// Creation by class

TComponent* CreateComponent(TComponentClass ComponentClass, TComponent* AOwner) {
    // A null class, a class not derived from TComponent or one without Construct throws, naming
    // "nil" for a null class.
    if (!ComponentClass || !ClassInheritsFrom(ComponentClass, TComponent::StaticClass()) ||
        !ComponentClass->Construct)
        throw EComponentError(
            Format(SNoComponentClass, {ComponentClass ? ComponentClass->Name : "nil"}));
    return dynamic_cast<TComponent*>(ComponentClass->Construct(AOwner));
}

TComponent* CreateComponent(const AnsiString& AClassName, TComponent* AOwner) {
    // FindClass throws EClassNotFound for an unknown name, so this overload never passes null.
    return CreateComponent(FindClass(AClassName), AOwner);
}

// ---------------------------------------------------------------------------
// Class registry

namespace {

// Classes live in groups, so that two libraries may each register a class
// of one name (a run-time and a design-time family). Group 0, rooted at
// TPersistent, holds every class no grouping names; a lookup searches the
// active group, then group 0.
struct TClassGroup {
    // The class whose StartClassGroup created the group; group 0 uses TPersistent.
    TClass Root;
    std::unordered_map<AnsiString, TClass, TIdentifierHash, TIdentifierEqual> Classes;
};

struct TGroupingRule {
    // This class and all its descendants go to Group unless a nearer ancestor or a later rule
    // decides otherwise.
    TClass Descendants;
    std::size_t Group;
};

struct TClassRegistry {
    std::mutex Lock;
    std::vector<TClassGroup> Groups{TClassGroup{TPersistent::StaticClass(), {}}};
    std::vector<TGroupingRule> Rules;
    std::size_t Active = 0;

    // The group of the nearest ancestor that a rule names.
    std::size_t GroupOf(TClass AClass) const {
        // Walking up from the class itself makes the nearest named ancestor win; scanning rules in
        // reverse makes the latest rule win for one class.
        for (TClass each = AClass; each; each = each->Parent)
            for (auto rule = Rules.rbegin(); rule != Rules.rend(); ++rule)
                if (rule->Descendants == each)
                    return rule->Group;
        return 0;
    }
    TClass Find(const AnsiString& Name) const {
        // With Active at 0, group 0 is searched twice, with the same result.
        for (std::size_t group : {Active, std::size_t{0}}) {
            auto found = Groups[group].Classes.find(Name);
            if (found != Groups[group].Classes.end())
                return found->second;
        }
        return nullptr;
    }
};

TClassRegistry& Registry() {
    // A function-local static is initialised once, on first use, even under concurrent calls.
    static TClassRegistry registry;
    return registry;
}

} // namespace

void RegisterClass(TClass AClass) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    // The class and each ancestor up to and including TPersistent are registered, never TObject,
    // and each lands in the group GroupOf picks for it; try_emplace keeps an existing entry, so
    // the first class of a name in a group stays.
    for (TClass each = AClass; each && each != TObject::StaticClass(); each = each->Parent) {
        registry.Groups[registry.GroupOf(each)].Classes.try_emplace(each->Name, each);
        if (each == TPersistent::StaticClass())
            break;
    }
}

void RegisterClasses(std::initializer_list<TClass> AClasses) {
    for (TClass each : AClasses)
        RegisterClass(each);
}

void UnRegisterClass(TClass AClass) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    for (TClassGroup& group : registry.Groups) {
        auto found = group.Classes.find(AClass->Name);
        // Only an entry pointing at this exact class is removed, so a same-named class in another
        // group survives.
        if (found != group.Classes.end() && found->second == AClass)
            group.Classes.erase(found);
    }
}

std::vector<TClass> GetRegisteredClasses() {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    std::vector<TClass> result;
    for (const TClassGroup& group : registry.Groups)
        for (const auto& entry : group.Classes)
            result.push_back(entry.second);
    return result;
}

TClass GetClass(const AnsiString& AClassName) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    return registry.Find(AClassName);
}

void StartClassGroup(TClass AClass) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    std::size_t existing = registry.GroupOf(AClass);
    // Starting a group for a class that already roots one does nothing; otherwise classes
    // registered afterwards land in the new group, while those registered earlier stay where they
    // are.
    if (existing != 0 && registry.Groups[existing].Root == AClass)
        return;
    registry.Groups.push_back(TClassGroup{AClass, {}});
    registry.Rules.push_back(TGroupingRule{AClass, registry.Groups.size() - 1});
}

void GroupDescendentsWith(TClass AClass, TClass AClassGroup) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    // The rule records the group AClassGroup resolves to now; later rules for AClassGroup do not
    // move it.
    registry.Rules.push_back(TGroupingRule{AClass, registry.GroupOf(AClassGroup)});
}

TClass ClassGroupOf(TClass AClass) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    return registry.Groups[registry.GroupOf(AClass)].Root;
}

TClass ActivateClassGroup(TClass AClass) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    // The previous root is returned so a caller can restore it by passing it back.
    TClass previous = registry.Groups[registry.Active].Root;
    registry.Active = registry.GroupOf(AClass);
    return previous;
}

TClass FindClass(const AnsiString& AClassName) {
    TClass found = GetClass(AClassName);
    if (!found)
        throw EClassNotFound(Format(SClassNotFound, {AClassName}));
    return found;
}

// ---------------------------------------------------------------------------
// The application's report of an exception

TApplicationHandleException ApplicationHandleException;

namespace {

// The message of the exception being handled; empty for EAbort, which is
// never reported.
AnsiString CurrentExceptionMessage() {
    try {
        // Rethrowing with no active exception would call std::terminate, so callers must be inside
        // a handler; HandleApplicationException checks this first.
        throw;
    } catch (const EAbort&) {
        return AnsiString();
    } catch (const Exception& E) {
        return E.Message();
    } catch (const std::exception& E) {
        return E.what();
    } catch (...) {
        return "Unknown exception";
    }
}

} // namespace

void HandleApplicationException(TObject* Sender) noexcept {
    if (!std::current_exception())
        return;
    // The function is noexcept, so anything escaping would terminate; a handler that returns ends
    // the report, one that throws falls through.
    try {
        if (ApplicationHandleException) {
            ApplicationHandleException(Sender);
            return;
        }
    } catch (...) {
        // A report that fails itself falls back to the error stream below.
    }
    const AnsiString message = CurrentExceptionMessage();
    // EAbort, or an exception with an empty message, prints nothing.
    if (!message.empty())
        std::fprintf(stderr, "%s\n", message.c_str());
}

void RunReported(TObject* Sender, const std::function<void()>& Action) noexcept {
    try {
        Action();
    } catch (...) {
        // Called inside the catch, so std::current_exception is set and the handler can rethrow
        // it; no exception from Action reaches the caller.
        HandleApplicationException(Sender);
    }
}
