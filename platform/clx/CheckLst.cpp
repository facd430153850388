/*
 * Check list box whose items carry one check state each. TCheckListStrings keeps a state vector
 * parallel to the strings and adjusts it in each override around the call to the base list, so
 * indexes line up. TCheckListBox reads that vector for Qt's check role and cycles it on a user's
 * click. It pushes each change to the item model as a single item update. The box's State and
 * SetState validate the index; the strings' own accessors assume a valid one.
 */
#include "clx/CheckLst.h"

#include "clx/ItemModel_p.h"
#include "rtl/Scopes.h"

namespace {

const char* const SListIndexError = "List index out of bounds (%d)";

// cbGrayed shows as Qt's partial state; any value other than cbChecked or cbGrayed shows
// unchecked.
Qt::CheckState QtCheckState(TCheckBoxState State) {
    return State == cbChecked  ? Qt::Checked
           : State == cbGrayed ? Qt::PartiallyChecked
                               : Qt::Unchecked;
}

} // namespace

// The items of a check list box with their states alongside. Each change
// of one item keeps the states in step before the box hears of it; Move,
// which the platform makes a deletion and an insertion, is one batch.
class TCheckListStrings : public TControlStrings {
public:
    using TControlStrings::TControlStrings;

    // No bounds check here; TCheckListBox::State and SetState check before calling.
    TCheckBoxState State(Integer Index) const { return FStates[Index]; }
    void SetState(Integer Index, TCheckBoxState Value) { FStates[Index] = Value; }

    void Clear() override;
    void Delete(Integer Index) override;
    void Move(Integer CurIndex, Integer NewIndex) override;

protected:
    void InsertItem(Integer Index, const AnsiString& S, TObject* AObject) override;
    void ExchangeItems(Integer Index1, Integer Index2) override;

private:
    void CheckIndex(Integer Index) const;

    std::vector<TCheckBoxState> FStates;
};

void TCheckListStrings::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count())
        Error(SListIndexError, Index);
}

void TCheckListStrings::Clear() {
    FStates.clear();
    TControlStrings::Clear();
}

void TCheckListStrings::Delete(Integer Index) {
    // Checked first because the erase below has no bounds check of its own.
    CheckIndex(Index);
    FStates.erase(FStates.begin() + Index);
    TControlStrings::Delete(Index);
}

void TCheckListStrings::Move(Integer CurIndex, Integer NewIndex) {
    // Moving an item to its own place does nothing, and skips the index check too.
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    // The base Move deletes and reinserts the item, and the reinsertion gives it a fresh
    // cbUnchecked state. The old state is therefore saved here and written back at NewIndex:
    // moving a checked item from 0 to 2 among three leaves FStates[2] checked again.
    TCheckBoxState moved = FStates[CurIndex];
    // Batches the deletion and the insertion into one update of the box.
    TUpdateScope update(*this);
    TControlStrings::Move(CurIndex, NewIndex);
    FStates[NewIndex] = moved;
}

void TCheckListStrings::InsertItem(Integer Index, const AnsiString& S, TObject* AObject) {
    // A new item starts unchecked; the rollback takes the state out again if the base insertion
    // does not complete, so no state is left without an item.
    FStates.insert(FStates.begin() + Index, cbUnchecked);
    TRollback removeState([this, Index] { FStates.erase(FStates.begin() + Index); });
    TControlStrings::InsertItem(Index, S, AObject);
}

void TCheckListStrings::ExchangeItems(Integer Index1, Integer Index2) {
    // States swap only after the base exchange has succeeded.
    TControlStrings::ExchangeItems(Index1, Index2);
    std::swap(FStates[Index1], FStates[Index2]);
}

TCheckListBox::TCheckListBox(TComponent* AOwner)
    : TCustomListBox(AOwner, [](TControlStrings::TItemObserver Observer) {
          return std::make_unique<TCheckListStrings>(std::move(Observer));
      }) {}

TCheckListStrings* TCheckListBox::CheckItems() const {
    return static_cast<TCheckListStrings*>(Items());
}

void TCheckListBox::PublishedProperties(TPropertyBuilder<TCheckListBox>& P) {
    P.Property("AllowGrayed", &TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed)
        .Default(false);
    PublishListProperties(P);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("OnClickCheck", &TCheckListBox::OnClickCheck);
}

void TCheckListBox::CheckIndex(Integer Index) const {
    // Same message as the strings' own check, but thrown directly as EListError.
    if (Index < 0 || Index >= Items()->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

TCheckBoxState TCheckListBox::State(Integer Index) const {
    CheckIndex(Index);
    return CheckItems()->State(Index);
}

void TCheckListBox::SetState(Integer Index, TCheckBoxState Value) {
    CheckIndex(Index);
    // An unchanged state sends no model update, and a state set in code never fires OnClickCheck.
    if (CheckItems()->State(Index) == Value)
        return;
    CheckItems()->SetState(Index, Value);
    PushState(Index);
}

void TCheckListBox::SetAllowGrayed(bool Value) {
    if (FAllowGrayed == Value)
        return;
    // Switching AllowGrayed off leaves existing grayed items grayed; only later clicks stop
    // producing cbGrayed.
    FAllowGrayed = Value;
}

void TCheckListBox::ClickCheck() {
    if (OnClickCheck)
        OnClickCheck(this);
}

QVariant TCheckListBox::ItemData(Integer Index, int Role) const {
    if (Role == Qt::CheckStateRole)
        return QtCheckState(CheckItems()->State(Index));
    return TCustomListBox::ItemData(Index, Role);
}

Integer TCheckListBox::ItemFlags(Integer Index) const {
    return TCustomListBox::ItemFlags(Index) | Qt::ItemIsUserCheckable;
}

// A click on an item's box: the list's own cycle differs from the
// platform's, so the component decides the next state whatever Qt offers.
bool TCheckListBox::SetItemData(Integer Index, const QVariant&, int Role) {
    if (Role != Qt::CheckStateRole)
        return false;
    TCheckBoxState current = CheckItems()->State(Index);
    // The cycle: unchecked goes to checked, and checked goes to grayed only when AllowGrayed is
    // on. Anything else, grayed included, goes to unchecked, so with AllowGrayed off a checked
    // item returns straight to unchecked.
    TCheckBoxState next = current == cbUnchecked                 ? cbChecked
                          : current == cbChecked && FAllowGrayed ? cbGrayed
                                                                 : cbUnchecked;
    CheckItems()->SetState(Index, next);
    PushState(Index);
    // The handler runs after the state is stored and pushed, so it reads the new state.
    ClickCheck();
    return true;
}

void TCheckListBox::PushState(Integer Index) {
    // Without an item model there is nothing to refresh yet.
    if (TItemModel* model = ItemModel())
        model->ItemChanged(nullptr, Index);
}
