/*
 * Supplies runtime class records and the design roots that tell a module about changes to its
 * form. DesignClass returns one record per name and parent pair, held in a deque under a mutex so
 * that earlier pointers survive later additions. TDesignRoot wraps a form or data module base and
 * forwards renames and deletions to its module, but only while Watching holds.
 */
#include "designide/DesignRoots.h"

#include "designide/HostModule.h"

#include <deque>
#include <mutex>

TClass DesignClass(const AnsiString& ClassName, TClass Parent) {
    struct TEntry {
        AnsiString Name;
        TClassInfo Info;
    };
    static std::mutex lock;
    // Growing a deque at its end never moves existing elements, so the returned &Info and
    // Name.c_str() stay valid.
    static std::deque<TEntry> classes;
    std::lock_guard<std::mutex> guard(lock);
    for (const TEntry& entry : classes)
        if (entry.Name == ClassName && entry.Info.Parent == Parent)
            return &entry.Info;
    TEntry& entry = classes.emplace_back();
    entry.Name = ClassName;
    entry.Info.Name = entry.Name.c_str();
    entry.Info.Parent = Parent;
    return &entry.Info;
}

// The module hears of changes once the form is its root: a read that fails
// frees what it made before the module has a form to change.
template <typename TBase> bool TDesignRoot<TBase>::Watching() const {
    TComponentState state = this->ComponentState();
    return FModule && FModule->GetRoot() == this && !state.Contains(csLoading) &&
           !state.Contains(csDestroying);
}

template <typename TBase> void TDesignRoot<TBase>::SetName(const AnsiString& NewName) {
    // Captured before the base renames; an empty old name is a first naming and is not reported.
    const AnsiString oldName = this->Name();
    TBase::SetName(NewName);
    if (Watching() && !oldName.empty() && oldName != NewName)
        FModule->ComponentRenamed(this, oldName, NewName);
}

template <typename TBase>
void TDesignRoot<TBase>::ValidateRename(TComponent* AComponent, const AnsiString& CurName,
                                        const AnsiString& NewName) {
    TBase::ValidateRename(AComponent, CurName, NewName);
    // A component made by the designer gets its first name there.
    if (Watching() && AComponent && !CurName.empty() && CurName != NewName)
        FModule->ComponentRenamed(AComponent, CurName, NewName);
}

template <typename TBase>
void TDesignRoot<TBase>::Notification(TComponent* AComponent, TOperation Operation) {
    // Only named components owned by the root are reported, before the base handles the removal.
    if (Operation == opRemove && Watching() && AComponent->Owner() == this &&
        !AComponent->Name().empty())
        FModule->ComponentDeleting(AComponent);
    TBase::Notification(AComponent, Operation);
}

template class TDesignRoot<TForm>;
template class TDesignRoot<TDataModule>;
