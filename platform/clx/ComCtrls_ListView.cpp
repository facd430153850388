// The list view: columns, items and their view, a table shown as a list
// over a model whose rows are the items in order (row i is Items[i]).
//
// "Items.Data", version 1: the version (1), the item count, then per item
// its image index, a flags byte (bit 0: checked, bit 1: a state index
// follows), the state index when flagged, its caption, the count of its
// sub-items and the sub-items.
#include "clx/ComCtrls_Items.h"
#include "clx/ImgList.h"
#include "clx/ItemModel_p.h"
#include "clx/QtSupport_p.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include <algorithm>

namespace {

constexpr Integer ListDataVersion = 1;
// Bits of the per-item flags byte. ReadData refuses a byte with any other bit set, so 3 (checked,
// with a state index) passes while 4 or 5 stop the read.
constexpr Byte CheckedFlag = 1;
constexpr Byte StateIndexFlag = 2;
// Image index, flags, caption length, sub-item count.
constexpr Integer MinItemRecordSize = 4 + 1 + 4 + 4;
// The least size of one sub-item record, an empty text's length field. It is given to ReadCount
// for sub-item counts, as MinItemRecordSize is for item counts.
constexpr Integer MinTextSize = 4;

// One item as ReadData decodes it, kept apart from the real items until the whole stream has been
// read. A StateIndex of -1 stands for no state index, the same value for which WriteData leaves
// the flag bit clear.
struct TListItemImage {
    AnsiString Caption;
    Integer ImageIndex = 0;
    Integer StateIndex = -1;
    bool Checked = false;
    std::vector<AnsiString> SubItems;
};

// Maps a column alignment to Qt flags, always vertically centred. taRightJustify gives AlignRight
// and taCenter gives AlignHCenter; taLeftJustify and any other value fall to AlignLeft.
Qt::Alignment QtAlignment(TAlignment Alignment) {
    Qt::Alignment horizontal = Alignment == taRightJustify ? Qt::AlignRight
                               : Alignment == taCenter     ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

} // namespace

// ---------------------------------------------------------------------------
// TListColumn

void TListColumn::PublishedProperties(TPropertyBuilder<TListColumn>& P) {
    P.Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment)
        .Default(taLeftJustify);
    P.Property("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize).Default(false);
    P.Property("Caption", &TListColumn::Caption, &TListColumn::SetCaption).TypeName("TCaption");
    P.Property("Width", &TListColumn::Width, &TListColumn::SetWidth).Default(50);
}

// Copies only the four published fields and then sends a single Changed(false). A source that is
// not a column goes to the base Assign.
void TListColumn::Assign(const TPersistent* Source) {
    const auto* column = dynamic_cast<const TListColumn*>(Source);
    if (!column) {
        TCollectionItem::Assign(Source);
        return;
    }
    FCaption = column->FCaption;
    FWidth = column->FWidth;
    FAlignment = column->FAlignment;
    FAutoSize = column->FAutoSize;
    Changed(false);
}

// Each column setter returns early on an equal value, so assigning an unchanged value sends no
// change notice.
void TListColumn::SetCaption(const AnsiString& Value) {
    if (FCaption == Value)
        return;
    FCaption = Value;
    Changed(false);
}

void TListColumn::SetWidth(Integer Value) {
    if (FWidth == Value)
        return;
    FWidth = Value;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value) {
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Changed(false);
}

void TListColumn::SetAutoSize(bool Value) {
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    Changed(false);
}

// Falls back to the base display name when the caption is empty.
AnsiString TListColumn::GetDisplayName() const {
    return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption;
}

TListColumns::TListColumns(TListView* AListView)
    : TOwnedCollection(AListView, TListColumn::StaticClass()), FListView(AListView) {}

// The item argument is ignored, so a change to one column and a change to the whole collection are
// handled alike. Either way the model is reset and the style and selection are pushed again.
void TListColumns::Update(TCollectionItem*) {
    FListView->ColumnsChanged();
}

// ---------------------------------------------------------------------------
// TListItem

TListItem::TListItem(TListItems* AOwner)
    : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
    // Any change to the sub-item list is reported as a text change of this item. FSubItems belongs
    // to the item, so the captured pointer cannot outlive it.
    FSubItems->OnChange = [this](TObject*) { Changed(ctText); };
}

// Unlinks the item from its owner's vector, which also tells the list view and its model.
// ~TListItems clears FOwner first, so that no erase happens while it iterates the vector.
TListItem::~TListItem() {
    if (FOwner)
        FOwner->RemoveItem(this);
}

// Caption, indices, check state, FData and sub-items are copied. Selection is not copied, so the
// target keeps its own selection.
void TListItem::Assign(const TPersistent* Source) {
    const auto* item = dynamic_cast<const TListItem*>(Source);
    if (!item) {
        TPersistent::Assign(Source);
        return;
    }
    FCaption = item->FCaption;
    FImageIndex = item->FImageIndex;
    FStateIndex = item->FStateIndex;
    FChecked = item->FChecked;
    FData = item->FData;
    FSubItems->Assign(item->FSubItems.get());
    Changed(ctText);
}

TListView* TListItem::ListView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

// FIndexHint caches the last known position and is checked before the vector is searched. For
// example, once the item at index 0 is removed, an item hinted at 3 sits at 2; items[3] is then no
// longer this item, so IndexOf finds 2 and stores it as the new hint.
Integer TListItem::Index() const {
    if (!FOwner)
        return -1;
    const std::vector<TListItem*>& items = FOwner->FItems;
    if (FIndexHint < static_cast<Integer>(items.size()) &&
        items[static_cast<std::size_t>(FIndexHint)] == this)
        return FIndexHint;
    FIndexHint = FOwner->IndexOf(this);
    return FIndexHint;
}

// The destructor removes the item from its owner and its row from the model. The pointer must not
// be used after this call.
void TListItem::Delete() {
    delete this;
}

void TListItem::SetCaption(const AnsiString& Value) {
    if (FCaption == Value)
        return;
    FCaption = Value;
    // Column 0 is passed because the caption is shown only in the first cell.
    Changed(ctText, 0);
}

void TListItem::SetImageIndex(Integer Value) {
    if (FImageIndex == Value)
        return;
    FImageIndex = Value;
    // Images are drawn only in column 0, so only that cell is reported as changed.
    Changed(ctImage, 0);
}

// A value of -1 means no state index, and WriteData then omits the field.
void TListItem::SetStateIndex(Integer Value) {
    if (FStateIndex == Value)
        return;
    FStateIndex = Value;
    Changed(ctImage, 0);
}

bool TListItem::Focused() const {
    TListView* listView = ListView();
    return listView && listView->ItemFocused() == this;
}

// Clearing the focus has effect only when this item holds it; otherwise the focus stays with
// another item.
void TListItem::SetFocused(bool Value) {
    TListView* listView = ListView();
    if (!listView)
        return;
    if (Value)
        listView->SetItemFocused(this);
    else if (listView->ItemFocused() == this)
        listView->SetItemFocused(nullptr);
}

void TListItem::SetChecked(bool Value) {
    if (FChecked == Value)
        return;
    FChecked = Value;
    Changed(ctState);
}

// In single-select mode, every other item is deselected before this one, each firing its own
// notices. OnSelectItem therefore reports the old item's deselection before this item's selection.
// The flag is pushed to the widget before OnChange runs, and OnSelectItem is skipped while the
// list view is loading. An item with no list view only stores the flag.
void TListItem::SetSelected(bool Value) {
    if (FSelected == Value)
        return;
    TListView* listView = ListView();
    if (Value && listView && !listView->MultiSelect())
        for (TListItem* other : FOwner->FItems)
            if (other != this)
                other->SetSelected(false);
    FSelected = Value;
    if (listView)
        listView->PushItemSelection(this);
    Changed(ctState);
    if (listView && !listView->ComponentState().Contains(csLoading))
        listView->SelectItem(this, Value);
}

// Items of a collection that has no list view send no notices.
void TListItem::Changed(TItemChange Change, Integer Column) {
    if (TListView* listView = ListView())
        listView->ItemChanged(this, Change, Column);
}

// ---------------------------------------------------------------------------
// TListItems

TListItems::~TListItems() {
    // Clears FOwner first so that ~TListItem skips RemoveItem, which would erase from FItems while
    // this loop walks it.
    for (TListItem* item : FItems) {
        item->FOwner = nullptr;
        delete item;
    }
}

TPersistent* TListItems::GetOwner() const {
    return FOwner;
}

// Assigning the collection to itself returns early, because Clear would first empty the source.
// The copy runs inside one TItemsUpdate scope.
void TListItems::Assign(const TPersistent* Source) {
    const auto* items = dynamic_cast<const TListItems*>(Source);
    if (!items) {
        TPersistent::Assign(Source);
        return;
    }
    if (items == this)
        return;
    TItemsUpdate update(*this);
    Clear();
    for (const TListItem* item : items->FItems)
        Add()->Assign(item);
}

void TListItems::DefineProperties(TFiler* Filer) {
    DefineItemDataProperty(Filer, *this);
}

// Accepts only 0 to Count()-1. With 3 items, an index of 3 or -1 throws EListError.
void TListItems::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
}

TListItem* TListItems::Item(Integer Index) const {
    CheckIndex(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

// An index equal to Count() is allowed and appends, which is how Add works. ItemInserting runs
// before the vector changes and ItemInserted after it, so the model's insert brackets the actual
// change. Hints of later items go stale, and Index() recovers them.
TListItem* TListItems::Insert(Integer Index) {
    if (Index != Count())
        CheckIndex(Index);
    auto* item = new TListItem(this);
    item->FIndexHint = Index;
    if (FOwner)
        FOwner->ItemInserting(Index);
    FItems.insert(FItems.begin() + Index, item);
    if (FOwner)
        FOwner->ItemInserted();
    return item;
}

void TListItems::Delete(Integer Index) {
    TListItem* item = Item(Index);
    // Setting the hint lets RemoveItem, called from the destructor, find the index without a
    // search.
    item->FIndexHint = Index;
    delete item;
}

// An empty list returns before opening an update scope, so it sends no reset. Deleting from the
// back means each RemoveItem erases the last element. The loop ends because every destructor
// shrinks FItems.
void TListItems::Clear() {
    if (FItems.empty())
        return;
    TItemsUpdate update(*this);
    while (!FItems.empty())
        delete FItems.back();
}

Integer TListItems::IndexOf(const TListItem* Value) const {
    auto found = std::find(FItems.begin(), FItems.end(), Value);
    return found == FItems.end() ? -1 : static_cast<Integer>(found - FItems.begin());
}

// Calls nest and must be paired. Only the outermost BeginUpdate and the matching EndUpdate notify
// the list view.
void TListItems::BeginUpdate() {
    if (FUpdateCount++ == 0 && FOwner)
        FOwner->ItemsUpdating();
}

void TListItems::EndUpdate() {
    if (--FUpdateCount == 0 && FOwner)
        FOwner->ItemsUpdated();
}

// Called from ~TListItem. ItemRemoving runs while the item is still in the vector, so the model
// removes the row at its old index.
void TListItems::RemoveItem(TListItem* Item) {
    Integer index = Item->Index();
    if (FOwner)
        FOwner->ItemRemoving(Item, index);
    FItems.erase(FItems.begin() + index);
    if (FOwner)
        FOwner->ItemRemoved();
}

// Writes the layout described at the top of the file. For example, a checked item with state index
// 2 writes the flags byte 3 and then the integer 2. Selection and FData are not stored.
void TListItems::WriteData(TStream& Stream) const {
    TItemDataWriter writer(Stream);
    writer.WriteInteger(ListDataVersion);
    writer.WriteInteger(Count());
    for (const TListItem* item : FItems) {
        writer.WriteInteger(item->FImageIndex);
        Byte flags =
            (item->FChecked ? CheckedFlag : 0) | (item->FStateIndex != -1 ? StateIndexFlag : 0);
        writer.WriteByte(flags);
        if (flags & StateIndexFlag)
            writer.WriteInteger(item->FStateIndex);
        writer.WriteText(item->FCaption);
        writer.WriteInteger(item->FSubItems->Count());
        for (Integer index = 0; index < item->FSubItems->Count(); ++index)
            writer.WriteText((*item->FSubItems)[index]);
    }
}

// The whole value is read before the items change, so that bad data leaves
// them as they were.
void TListItems::ReadData(TStream& Stream) {
    // Any version other than 1 stops the read through reader.Error before anything else is read.
    TItemDataReader reader(Stream, "list item");
    if (reader.ReadInteger() != ListDataVersion)
        reader.Error();
    std::vector<TListItemImage> images(
        static_cast<std::size_t>(reader.ReadCount(MinItemRecordSize)));
    for (TListItemImage& image : images) {
        image.ImageIndex = reader.ReadInteger();
        Byte flags = reader.ReadByte();
        // Unknown flag bits are refused rather than ignored.
        if (flags & ~(CheckedFlag | StateIndexFlag))
            reader.Error();
        image.Checked = flags & CheckedFlag;
        if (flags & StateIndexFlag)
            image.StateIndex = reader.ReadInteger();
        image.Caption = reader.ReadText();
        image.SubItems.resize(static_cast<std::size_t>(reader.ReadCount(MinTextSize)));
        for (AnsiString& subItem : image.SubItems)
            subItem = reader.ReadText();
    }
    // Checked before the items are touched, so trailing bytes also leave the current items as they
    // were.
    reader.CheckEnd();
    // Fields are set directly rather than through the setters, so loading sends no per-item change
    // notices. Sub-items are added inside BeginUpdate and EndUpdate. Every loaded item starts
    // unselected.
    TItemsUpdate update(*this);
    Clear();
    for (const TListItemImage& image : images) {
        TListItem* item = Add();
        item->FCaption = image.Caption;
        item->FImageIndex = image.ImageIndex;
        item->FStateIndex = image.StateIndex;
        item->FChecked = image.Checked;
        item->FSubItems->BeginUpdate();
        for (const AnsiString& subItem : image.SubItems)
            item->FSubItems->Add(subItem);
        item->FSubItems->EndUpdate();
    }
}

// ---------------------------------------------------------------------------
// The model's view of a list view: a row per item, a column per list column
// in the report style (one column in the others).

class TListViewSource : public TItemSource {
public:
    explicit TListViewSource(TListView& ListView) : FListView(ListView) {}

    // A flat list: only the root, with a null parent, has rows.
    Integer ItemCount(void* Parent) const override {
        return Parent ? 0 : FListView.Items()->Count();
    }
    Integer ColumnCount() const override {
        // The report style keeps at least one column, so captions still show when no list columns
        // are defined.
        return FListView.ViewStyle() == vsReport ? std::max(FListView.Columns()->Count(), 1) : 1;
    }
    // Rows past the item count return no data. Column 0 shows the caption and column n shows
    // sub-item n-1; for example, column 2 reads SubItems[1] and is blank when the item has only
    // one sub-item.
    QVariant ItemData(const QModelIndex& Index, int Role) const override {
        if (Index.row() >= FListView.Items()->Count())
            return {};
        TListItem* item = FListView.Items()->Item(Index.row());
        Integer column = Index.column();
        switch (Role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (column == 0)
                return ToQString(item->Caption());
            if (column - 1 < item->SubItems()->Count())
                return ToQString((*item->SubItems())[column - 1]);
            return {};
        case Qt::DecorationRole:
            if (column != 0)
                return {};
            return ItemImage(FListView.SmallImages(), item->ImageIndex(), FListView.StateImages(),
                             item->StateIndex());
        case Qt::CheckStateRole:
            if (column != 0 || !FListView.Checkboxes())
                return {};
            return item->Checked() ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            // Alignment comes from the list column with the same index, even outside the report
            // style, where the single column takes Columns[0]'s alignment if there is one.
            if (column < FListView.Columns()->Count())
                return int(QtAlignment(FListView.Columns()->Items(column)->Alignment()));
            return {};
        default:
            return {};
        }
    }
    // The user edited a caption or clicked a check box.
    bool SetItemData(const QModelIndex& Index, const QVariant& Value, int Role) override {
        // Only caption cells of existing rows accept data. Changes run inside EventBoundary, and
        // the true result covers only the edit and check roles. A partially checked value counts
        // as unchecked.
        if (Index.column() != 0 || Index.row() >= FListView.Items()->Count())
            return false;
        TListItem* item = FListView.Items()->Item(Index.row());
        EventBoundary(&FListView, [&] {
            if (Role == Qt::EditRole)
                item->SetCaption(FromQString(Value.toString()));
            else if (Role == Qt::CheckStateRole)
                item->SetChecked(Value.toInt() == Qt::Checked);
        });
        return Role == Qt::EditRole || Role == Qt::CheckStateRole;
    }
    // Only the first cell can be edited or checked, and only when ReadOnly is off or Checkboxes is
    // on respectively.
    Qt::ItemFlags ItemFlags(const QModelIndex& Index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (Index.column() == 0 && !FListView.ReadOnly())
            flags |= Qt::ItemIsEditable;
        if (Index.column() == 0 && FListView.Checkboxes())
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }
    // There is no header text outside the report style, nor for the fallback column shown when no
    // list columns exist.
    QVariant HeaderData(Integer Section, int Role) const override {
        if (FListView.ViewStyle() != vsReport || Section >= FListView.Columns()->Count())
            return {};
        TListColumn* column = FListView.Columns()->Items(Section);
        if (Role == Qt::DisplayRole)
            return ToQString(column->Caption());
        if (Role == Qt::TextAlignmentRole)
            return int(QtAlignment(column->Alignment()));
        return {};
    }

private:
    // The source is owned by the list view, and the model reads through this reference.
    TListView& FListView;
};

// ---------------------------------------------------------------------------
// TListView

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner), FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)),
      FSource(std::make_unique<TListViewSource>(*this)) {
    // The widget reports clicks on its rows itself.
    SetControlStyle(TControlStyle{csDoubleClicks});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    // Default size of a new list view, 250 by 150.
    SetBounds(0, 0, 250, 150);
}

// The model is a child of the widget, not of this object, and it holds a reference to FSource, so
// it is detached before FSource is destroyed.
TListView::~TListView() {
    if (FModel)
        FModel->Detach();
}

void TListView::DestroyHandle() {
    if (FModel)
        FModel->Detach();
    TWinControl::DestroyHandle();
}

void TListView::PublishedProperties(TPropertyBuilder<TListView>& P) {
    P.Property("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes).Default(false);
    P.Property("Color", &TControl::Color, &TControl::SetColor).TypeName("TColor").Default(clWindow);
    P.Property("ColumnClick", &TListView::ColumnClick, &TListView::SetColumnClick).Default(true);
    P.Property("Columns", &TListView::Columns, &TListView::SetColumns);
    P.Property("Items", &TListView::Items, &TListView::SetItems);
    P.Property("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect).Default(false);
    P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    P.Property("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly).Default(false);
    P.Property("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect).Default(false);
    P.Property("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages);
    P.Property("StateImages", &TListView::StateImages, &TListView::SetStateImages);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle).Default(vsIcon);
    P.Property("OnChange", &TListView::OnChange);
    P.Property("OnColumnClick", &TListView::OnColumnClick);
    P.Property("OnSelectItem", &TListView::OnSelectItem);
}

// The view style decides the column count and header, so the model is reset through
// ColumnsChanged.
void TListView::SetViewStyle(TViewStyle Value) {
    if (FViewStyle == Value)
        return;
    FViewStyle = Value;
    ColumnsChanged();
}

void TListView::SetReadOnly(bool Value) {
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    PushStyle();
}

void TListView::SetRowSelect(bool Value) {
    if (FRowSelect == Value)
        return;
    FRowSelect = Value;
    PushStyle();
}

void TListView::SetColumnClick(bool Value) {
    if (FColumnClick == Value)
        return;
    FColumnClick = Value;
    PushStyle();
}

void TListView::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value)
        return;
    FMultiSelect = Value;
    PushStyle();
}

// Check boxes change both the item flags and the check-state data, so the model is reset.
void TListView::SetCheckboxes(bool Value) {
    if (FCheckboxes == Value)
        return;
    FCheckboxes = Value;
    ImagesChanged();
}

// ReplaceComponentReference returns true only when the reference changed, and only then is the
// model reset.
void TListView::SetSmallImages(TCustomImageList* Value) {
    if (ReplaceComponentReference<TCustomImageList>(this, FSmallImages, Value))
        ImagesChanged();
}

void TListView::SetStateImages(TCustomImageList* Value) {
    if (ReplaceComponentReference<TCustomImageList>(this, FStateImages, Value))
        ImagesChanged();
}

void TListView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // When a referenced image list is being destroyed, its field is cleared and the rows are
    // redrawn.
    if (Operation == opRemove && ForgetImageLists(AComponent, {&FSmallImages, &FStateImages}))
        ImagesChanged();
}

// A model reset clears the widget's selection, so it is rebuilt from the items' flags.
void TListView::ImagesChanged() {
    if (FModel)
        FModel->Reset();
    PushSelection();
}

// Returns the first selected item in list order, or null if none is selected.
TListItem* TListView::Selected() const {
    for (TListItem* item : FItems->FItems)
        if (item->FSelected)
            return item;
    return nullptr;
}

// An item of another list throws EInvalidOperation. Passing null deselects everything. Other items
// are deselected before Value is selected, and each change fires its own events.
void TListView::SetSelected(TListItem* Value) {
    if (Value && Value->FOwner != FItems.get())
        throw EInvalidOperation(Format("The item is not an item of %s", {Name()}));
    for (TListItem* item : FItems->FItems)
        if (item != Value)
            item->SetSelected(false);
    if (Value)
        Value->SetSelected(true);
}

Integer TListView::SelCount() const {
    return static_cast<Integer>(
        std::count_if(FItems->FItems.begin(), FItems->FItems.end(),
                      [](const TListItem* item) { return item->FSelected; }));
}

// The current index is set with NoUpdate, so the selection stays as it was. FSyncing makes the
// currentRowChanged handler ignore this change.
void TListView::SetItemFocused(TListItem* Value) {
    if (Value && Value->FOwner != FItems.get())
        throw EInvalidOperation(Format("The item is not an item of %s", {Name()}));
    FItemFocused = Value;
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return;
    FSyncing = true;
    view->selectionModel()->setCurrentIndex(FModel->RowIndex(Value ? Value->Index() : -1),
                                            QItemSelectionModel::NoUpdate);
    FSyncing = false;
}

// Does nothing in single-select mode. Each item fires its own notices, whether or not it was
// already selected.
void TListView::SelectAll() {
    if (!FMultiSelect)
        return;
    for (TListItem* item : FItems->FItems)
        item->SetSelected(true);
}

void TListView::InvertSelection() {
    if (!FMultiSelect)
        return;
    for (TListItem* item : FItems->FItems)
        item->SetSelected(!item->FSelected);
}

// Compares captions with AnsiCompareText. The data argument is unused.
void TListView::AlphaSort() {
    SortBy([](TListItem* Item1, TListItem* Item2,
              Integer) { return AnsiCompareText(Item1->Caption(), Item2->Caption()); },
           0);
}

void TListView::CustomSort(const TLVCompare& Compare, Integer Data) {
    SortBy(Compare, Data);
}

// A stable sort keeps equal items in their order. A negative Compare result puts Item1 first. The
// sort runs inside an update scope, so the model is reset once instead of moving rows, and item
// hints go stale until Index() repairs them.
void TListView::SortBy(const TLVCompare& Compare, Integer Data) {
    TItemsUpdate update(*FItems);
    std::stable_sort(
        FItems->FItems.begin(), FItems->FItems.end(),
        [&](TListItem* Item1, TListItem* Item2) { return Compare(Item1, Item2, Data) < 0; });
}

TListItem* TListView::GetItemAt(Integer X, Integer Y) const {
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return nullptr;
    // X and Y are taken in the view's coordinates and mapped into the viewport before the hit
    // test.
    QModelIndex index = view->indexAt(view->viewport()->mapFrom(view, QPoint(X, Y)));
    return index.isValid() && index.row() < FItems->Count() ? FItems->Item(index.row()) : nullptr;
}

void TListView::Change(TListItem* Item, TItemChange Change) {
    if (OnChange)
        OnChange(this, Item, Change);
}

void TListView::SelectItem(TListItem* Item, bool Selected) {
    if (OnSelectItem)
        OnSelectItem(this, Item, Selected);
}

void TListView::ColClick(TListColumn* Column) {
    if (OnColumnClick)
        OnColumnClick(this, Column);
}

// While the items are updating, cell refreshes are skipped, since the reset at the end covers
// them. OnChange is not fired during loading.
void TListView::ItemChanged(TListItem* Item, TItemChange Change, Integer Column) {
    if (FModel && !FItems->Updating())
        FModel->ItemChanged(nullptr, Item->Index(), Column);
    if (!ComponentState().Contains(csLoading))
        this->Change(Item, Change);
}

void TListView::ItemInserting(Integer Index) {
    // FSyncing stays set from here until ItemInserted, so selection signals caused by rows
    // shifting are not read back into the items.
    FSyncing = true;
    if (FModel)
        FModel->BeginInsert(nullptr, Index);
}

void TListView::ItemInserted() {
    if (FModel)
        FModel->EndInsert();
    FSyncing = false;
}

void TListView::ItemRemoving(TListItem* Item, Integer Index) {
    // Focus is dropped before the item goes, so FItemFocused never points at a freed item.
    if (FItemFocused == Item)
        FItemFocused = nullptr;
    FSyncing = true;
    if (FModel)
        FModel->BeginRemove(nullptr, Index);
}

void TListView::ItemRemoved() {
    if (FModel)
        FModel->EndRemove();
    FSyncing = false;
}

void TListView::ItemsUpdating() {
    if (FModel)
        FModel->BeginReset();
}

// Called when the outermost update ends. The selection is pushed after the reset, which would
// otherwise leave the widget with none.
void TListView::ItemsUpdated() {
    if (FModel)
        FModel->EndReset();
    PushSelection();
}

void TListView::ColumnsChanged() {
    if (FModel)
        FModel->Reset();
    PushStyle();
    PushSelection();
}

QWidget* TListView::CreateWidget(QWidget* ParentWidget) {
    QTableView* view = NewListView(ParentWidget, false);
    // The model's parent is the view, so it is deleted with the widget. FModel is only a borrowed
    // pointer to it.
    view->setModel(new TItemModel(*FSource, view));
    FModel = static_cast<TItemModel*>(view->model());
    return view;
}

void TListView::UpdateWidget() {
    TWinControl::UpdateWidget();
    PushStyle();
    PushSelection();
}

// The report style has a header and a column per list column; the others
// one column of captions. The view always selects whole rows.
void TListView::PushStyle() {
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return;
    bool report = FViewStyle == vsReport;
    QHeaderView* header = view->horizontalHeader();
    header->setVisible(report);
    header->setSectionsClickable(FColumnClick);
    QFontMetrics metrics(view->font());
    // Row height is the font height plus 4; for example, a 16-pixel font gives 20-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    if (report)
        for (Integer index = 0; index < FColumns->Count(); ++index) {
            TListColumn* column = FColumns->Items(index);
            // AutoSize columns fit their contents; the others take their stored Width.
            if (column->AutoSize())
                view->resizeColumnToContents(index);
            else
                view->setColumnWidth(index, column->Width());
        }
    view->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    // Editing starts when a selected item is clicked again or on the platform edit key, and never
    // when the list is ReadOnly.
    view->setEditTriggers(FReadOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::SelectedClicked |
                                          QAbstractItemView::EditKeyPressed);
}

void TListView::PushItemSelection(TListItem* Item) {
    auto* view = WidgetAs<QTableView>();
    // Skipped during an update, since ItemsUpdated pushes the whole selection at the end. The Rows
    // flag selects every column of the row.
    if (!view || FItems->Updating())
        return;
    FSyncing = true;
    view->selectionModel()->select(
        FModel->RowIndex(Item->Index()),
        (Item->FSelected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
            QItemSelectionModel::Rows);
    FSyncing = false;
}

// The whole selection, as ranges of selected rows.
void TListView::PushSelection() {
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return;
    FSyncing = true;
    QItemSelection ranges;
    const std::vector<TListItem*>& items = FItems->FItems;
    Integer last = FModel->columnCount(QModelIndex()) - 1;
    // Merges runs of selected items into ranges. For example, the flags F,T,T,F,T give two ranges,
    // rows 1 to 2 and row 4, each spanning every column.
    for (std::size_t first = 0; first < items.size(); ++first) {
        if (!items[first]->FSelected)
            continue;
        std::size_t end = first;
        while (end + 1 < items.size() && items[end + 1]->FSelected)
            ++end;
        ranges.select(FModel->RowIndex(static_cast<Integer>(first)),
                      FModel->RowIndex(static_cast<Integer>(end), last));
        first = end;
    }
    // ClearAndSelect replaces the widget's selection entirely. The current row is then restored
    // without changing the selection.
    view->selectionModel()->select(ranges, QItemSelectionModel::ClearAndSelect);
    if (FItemFocused)
        view->selectionModel()->setCurrentIndex(FModel->RowIndex(FItemFocused->Index()),
                                                QItemSelectionModel::NoUpdate);
    FSyncing = false;
}

void TListView::ConnectWidget() {
    TWinControl::ConnectWidget();
    auto* view = WidgetAs<QTableView>();
    QItemSelectionModel* selection = view->selectionModel();
    // Both handlers ignore signals while FSyncing is set, which is during pushes from the items to
    // the widget. Otherwise rows from both the selected and deselected ranges are passed on.
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, view,
                     [this](const QItemSelection& Selected, const QItemSelection& Deselected) {
                         if (FSyncing)
                             return;
                         std::vector<Integer> rows;
                         for (const QItemSelectionRange& range : Selected + Deselected)
                             for (Integer row = range.top(); row <= range.bottom(); ++row)
                                 rows.push_back(row);
                         EventBoundary(this, [&] { WidgetSelectionChanged(rows); });
                     });
    QObject::connect(selection, &QItemSelectionModel::currentRowChanged, view,
                     [this](const QModelIndex& Current) {
                         if (FSyncing)
                             return;
                         // Rows past the item count, or an invalid index, leave no focused item.
                         FItemFocused = Current.isValid() && Current.row() < FItems->Count()
                                            ? FItems->Item(Current.row())
                                            : nullptr;
                     });
    QObject::connect(view, &QTableView::clicked, view,
                     [this] { EventBoundary(this, [this] { Click(); }); });
    // Header clicks reach OnColumnClick only when ColumnClick is on and the section has a list
    // column.
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, view,
                     [this](int Index) {
                         EventBoundary(this, [&] {
                             if (FColumnClick && Index < FColumns->Count())
                                 ColClick(FColumns->Items(Index));
                         });
                     });
}

// Each item whose row changed its selection takes the row's state.
void TListView::WidgetSelectionChanged(const std::vector<Integer>& Rows) {
    // Reads each row's state from the selection model rather than from the signal's ranges. Rows
    // past the item count are skipped, and unchanged items send nothing. FSelected is set directly
    // rather than through SetSelected, so nothing is pushed back to the widget, which already
    // keeps its own single-select rule.
    QItemSelectionModel* selection = WidgetAs<QTableView>()->selectionModel();
    for (Integer row : Rows) {
        if (row >= FItems->Count())
            continue;
        TListItem* item = FItems->Item(row);
        bool selected = selection->isRowSelected(row, QModelIndex());
        if (selected == item->FSelected)
            continue;
        item->FSelected = selected;
        Change(item, ctState);
        SelectItem(item, selected);
    }
}
