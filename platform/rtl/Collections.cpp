/*
 * Keeps an ordered list of items of one class, each item pointing back to its collection and
 * holding an ID unique within it. In the code here, items join and leave through
 * TCollectionItem::SetCollection, which calls InsertItem and RemoveItem, so deleting an item is
 * enough to take it out. Changes reach Update only while no BeginUpdate is open: nullptr means the
 * whole collection, otherwise it is the item that changed. Notify hears of items added, about to
 * be deleted and extracted. Moves rotate the vector so the other items keep their order.
 */
#include "rtl/Collections.h"

#include "rtl/Scopes.h"

#include <algorithm>
#include <memory>

namespace {

const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SNoItemClass = "%s is not a collection item class";
const char* const SInvalidItem = "A %s cannot be an item of a collection of %s";

} // namespace

// ---------------------------------------------------------------------------
// TCollection

TCollection::TCollection(TClass AItemClass) : FItemClass(AItemClass) {
    if (!ClassInheritsFrom(AItemClass, TCollectionItem::StaticClass()) || !AItemClass->Construct)
        throw EInvalidOperation(Format(SNoItemClass, {AItemClass ? AItemClass->Name : "nil"}));
}

TCollection::~TCollection() {
    // Holding the count at 1 keeps Clear's EndUpdate from calling Update, because the count falls
    // back to 1, not 0.
    FUpdateCount = 1;
    Clear();
}

// The items go while the collection still has its full class, without
// reporting the changes of a collection that is going away.
void TCollection::BeforeDestruction() {
    TPersistent::BeforeDestruction();
    FUpdateCount = 1;
    Clear();
}

TCollectionItem* TCollection::Items(Integer Index) const {
    CheckIndex(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

void TCollection::SetItem(Integer Index, const TCollectionItem* Value) {
    Items(Index)->Assign(Value);
}

TCollectionItem* TCollection::Add() {
    return dynamic_cast<TCollectionItem*>(FItemClass->Construct(this));
}

TCollectionItem* TCollection::Insert(Integer Index) {
    // Index may equal Count to append; it is checked before Add, which makes Count one larger.
    if (Index != Count())
        CheckIndex(Index);
    TCollectionItem* item = Add();
    // The new item sits last, and SetIndex moves it to Index.
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(Integer Index) {
    TCollectionItem* item = Items(Index);
    // Deleting the item runs its destructor, which takes it out through SetCollection(nullptr), so
    // Notify then also hears cnExtracting.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    if (Index1 == Index2)
        return;
    std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
    Changed();
}

void TCollection::Clear() {
    if (FItems.empty())
        return;
    BeginUpdate();
    // Each delete removes the last item from FItems through the item's destructor, which ends the
    // loop; the one EndUpdate reports a single change for all.
    while (!FItems.empty())
        delete FItems.back();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
    auto found = std::find_if(FItems.begin(), FItems.end(),
                              [ID](const TCollectionItem* item) { return item->FID == ID; });
    return found == FItems.end() ? nullptr : *found;
}

void TCollection::Assign(const TPersistent* Source) {
    const auto* source = dynamic_cast<const TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this return, Clear would empty the source before it is copied.
    if (source == this)
        return;
    TUpdateScope update(*this);
    Clear();
    for (const TCollectionItem* item : source->FItems)
        Add()->Assign(item);
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    // Update runs only when the count returns to 0: after two BeginUpdate calls, the first
    // EndUpdate leaves 1 and reports nothing.
    --FUpdateCount;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::InsertItem(TCollectionItem* Item) {
    if (!Item->InheritsFrom(FItemClass))
        throw EInvalidOperation(Format(SInvalidItem, {Item->ClassName(), FItemClass->Name}));
    FItems.push_back(Item);
    Item->FCollection = this;
    // IDs only grow, so the ID of a removed item is never handed out again in this collection.
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    // Searching from the back finds the last item at once, and the last item is the one Clear
    // removes.
    auto found = std::find(FItems.rbegin(), FItems.rend(), Item);
    FItems.erase(std::next(found).base());
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::MoveItem(Integer CurIndex, Integer NewIndex) {
    CheckIndex(NewIndex);
    auto from = FItems.begin() + CurIndex;
    auto to = FItems.begin() + NewIndex;
    // With A B C D, moving 1 to 3 rotates B past C and D, giving A C D B; moving 3 to 1 puts D
    // before B, giving A D B C. Only NewIndex is checked; the caller here takes CurIndex from
    // Index().
    if (CurIndex < NewIndex)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

Integer TCollection::IndexOfItem(const TCollectionItem* Item) const {
    auto found = std::find(FItems.begin(), FItems.end(), Item);
    return found == FItems.end() ? -1 : static_cast<Integer>(found - FItems.begin());
}

void TCollection::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(Format(SListIndexError, {Index}));
}

// ---------------------------------------------------------------------------
// TCollectionItem

TCollectionItem::~TCollectionItem() {
    // After BeforeDestruction, FCollection is already nullptr, so this second call returns at
    // once.
    SetCollection(nullptr);
}

void TCollectionItem::BeforeDestruction() {
    TPersistent::BeforeDestruction();
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

Integer TCollectionItem::Index() const {
    return FCollection ? FCollection->IndexOfItem(this) : -1;
}

void TCollectionItem::SetIndex(Integer Value) {
    Integer current = Index();
    // An item outside a collection (Index -1) ignores the call; a real move is reported as a
    // change of all items.
    if (current >= 0 && current != Value) {
        FCollection->MoveItem(current, Value);
        Changed(true);
    }
}

AnsiString TCollectionItem::GetDisplayName() const {
    return ClassName();
}

void TCollectionItem::SetDisplayName(const AnsiString&) {
    Changed(false);
}

void TCollectionItem::Changed(bool AllItems) {
    // AllItems passes nullptr, which stands for the whole collection; nothing is reported while an
    // update is open.
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}
