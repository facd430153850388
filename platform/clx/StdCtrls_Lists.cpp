// The list controls: the strings that report each change, the base of list
// boxes and combo boxes, and their Qt views over the items' model.
#include "clx/ItemModel_p.h"
#include "clx/QtSupport_p.h"
#include "clx/StdCtrls.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>

#include <algorithm>

// ---------------------------------------------------------------------------
// TControlStrings

TControlStrings::TControlStrings(std::function<void()> AChanged)
    : FObserver([Changed = std::move(AChanged)](const TStringsChange&, bool Done) {
          // The observer hears each change twice: Done false before it and true after. Only the
          // call after reaches AChanged, and an empty AChanged is skipped.
          if (Done && Changed)
              Changed();
      }) {}

void TControlStrings::Put(Integer Index, const AnsiString& S) {
    // Tagged sckPut at Index. A list control answers this kind by refreshing that one row, and
    // moves no item index.
    AsChange({sckPut, Index}, [&] { TStringList::Put(Index, S); });
}

void TControlStrings::Delete(Integer Index) {
    // Tagged sckDelete at Index. A list control shifts later indices down by one, and an index on
    // Index becomes -1.
    AsChange({sckDelete, Index}, [&] { TStringList::Delete(Index); });
}

void TControlStrings::InsertItem(Integer Index, const AnsiString& S, TObject* AObject) {
    // Tagged sckInsert at Index. A list control shifts indices at or after Index up by one.
    AsChange({sckInsert, Index}, [&] { TStringList::InsertItem(Index, S, AObject); });
}

// Outside a batch each change is told before and after; a batch is one
// reset, told as it begins (BeginUpdate's Changing) and ends.
void TControlStrings::Changing() {
    // The base's own notification runs first, then the observer. For a list control, the observer
    // opens the model's row change while the strings still hold their old rows.
    TStringList::Changing();
    if (FObserver && UpdateCount() == 0)
        FObserver(FChange, false);
}

void TControlStrings::Changed() {
    // Mirrors Changing. At this point the edit is in place, so the observer sees the new Count.
    TStringList::Changed();
    if (FObserver && UpdateCount() == 0)
        FObserver(FChange, true);
}

// ---------------------------------------------------------------------------
// Owner drawing

// Paints the items of an owner-drawn list through its control: Paint draws
// an item (false: the delegate draws it as usual), Measure gives its height
// (negative: the usual height). The control detaches it before it goes, as
// the widget may outlive the control for a moment.
class TItemDrawDelegate : public QStyledItemDelegate {
public:
    using TPaint = std::function<bool(QPainter* Painter, const TRect& Rect, Integer Index,
                                      TOwnerDrawState State)>;
    using TMeasure = std::function<Integer(Integer Index)>;

    TItemDrawDelegate(QObject* Parent, TPaint Paint, TMeasure Measure)
        : QStyledItemDelegate(Parent), FPaint(std::move(Paint)), FMeasure(std::move(Measure)) {}

    // Both functions are lambdas that call into the control. Once they are emptied, paint falls
    // back to the base delegate and sizeHint keeps the style's height.
    void Detach() {
        FPaint = nullptr;
        FMeasure = nullptr;
    }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override {
        const QRect& r = Option.rect;
        // The item's rectangle is in the view's coordinates. When FPaint returns true, the base
        // delegate draws nothing for the item, not even its selection background.
        if (FPaint && FPaint(Painter, Bounds(r.x(), r.y(), r.width(), r.height()), Index.row(),
                             StateOf(Option)))
            return;
        QStyledItemDelegate::paint(Painter, Option, Index);
    }

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        // Only the height is replaced; the style's width stays. A Measure of 30 gives height 30,
        // and 0 is accepted. The -1 returned when FMeasure is empty keeps the style's height.
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        Integer height = FMeasure ? FMeasure(Index.row()) : -1;
        if (height >= 0)
            size.setHeight(height);
        return size;
    }

private:
    static TOwnerDrawState StateOf(const QStyleOptionViewItem& Option) {
        TOwnerDrawState state;
        if (Option.state & QStyle::State_Selected)
            state.Include(odSelected);
        if (Option.state & QStyle::State_HasFocus)
            state.Include(odFocused);
        // Disabled is reported when Qt's State_Enabled flag is missing, not from a flag of its
        // own.
        if (!(Option.state & QStyle::State_Enabled))
            state.Include(odDisabled);
        return state;
    }

    TPaint FPaint;
    TMeasure FMeasure;
};

namespace {

// Sets the control's canvas up for item Index (its font and colour, or the
// selection colours) and has the control draw it; false when nothing drew.
// A handler's exception is reported, and the item then counts as drawn.
bool PaintOwnerDrawnItem(TCustomListControl& List, QPainter* Painter, const TRect& Rect,
                         Integer Index, TOwnerDrawState State) {
    TCanvas& canvas = *List.Canvas();
    bool drawn = true;
    // The save and restore bracket the handler's drawing. Pens, brushes and clips it sets on the
    // painter therefore do not carry over to the next item.
    Painter->save();
    canvas.SetHandle(Painter);
    canvas.SetFont(List.Font());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(List.Color());
    // The selection colours are set before the handler runs, so a handler can still replace them.
    if (State.Contains(odSelected)) {
        canvas.Brush()->SetColor(clHighlight);
        canvas.Font()->SetColor(clHighlightText);
    }
    EventBoundary(&List, [&] { drawn = List.DrawItem(Index, Rect, State); });
    // The painter lives only for this paint call, so the canvas must not keep it afterwards.
    canvas.SetHandle(nullptr);
    Painter->restore();
    return drawn;
}

// An item index that is outside Items becomes -1 (none).
Integer ItemIndexWithin(Integer Value, const TStrings& Items) {
    // With 3 items, 2 stays 2, while 3 and -5 both become -1.
    return Value >= 0 && Value < Items.Count() ? Value : -1;
}

// Where an index of the items goes when one item is inserted or deleted:
// it follows its item, and is -1 when its item goes.
Integer IndexAfter(Integer Value, const TStringsChange& Change) {
    // Indices before the change, and -1, never move. Deleting at 2 maps 1 to 1, 2 to -1 and 4 to
    // 3. Inserting at 2 maps 2 to 3.
    if (Value < 0 || Value < Change.Index)
        return Value;
    if (Change.Kind == sckInsert)
        return Value + 1;
    if (Change.Kind == sckDelete)
        return Value == Change.Index ? -1 : Value - 1;
    // sckPut moves nothing. sckReset is not handled here; ItemsDone clips the index with
    // ItemIndexWithin instead.
    return Value;
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomListControl

// The model's view of a list control: one column of rows, the items.
class TListControlSource : public TItemSource {
public:
    // The control owns this source through FSource, and the model holds the source by reference.
    explicit TListControlSource(TCustomListControl& Control) : FControl(Control) {}

    Integer ItemCount(void* Parent) const override {
        // A non-null Parent means a row's children, and the list is flat, so only the top level
        // has rows.
        return Parent ? 0 : FControl.Items()->Count();
    }
    QVariant ItemData(const QModelIndex& Index, int Role) const override {
        // A row at or past Count gives an empty QVariant and never reaches the control with a bad
        // index.
        if (Index.row() >= FControl.Items()->Count())
            return {};
        return FControl.ItemData(Index.row(), Role);
    }
    bool SetItemData(const QModelIndex& Index, const QVariant& Value, int Role) override {
        if (Index.row() >= FControl.Items()->Count())
            return false;
        bool taken = false;
        // If the control's handler throws, EventBoundary stops the exception and taken stays
        // false, so the model is told the edit was refused.
        EventBoundary(&FControl, [&] { taken = FControl.SetItemData(Index.row(), Value, Role); });
        return taken;
    }
    Qt::ItemFlags ItemFlags(const QModelIndex& Index) const override {
        return Qt::ItemFlags(FControl.ItemFlags(Index.row()));
    }

private:
    TCustomListControl& FControl;
};

// The factory builds the strings and wires their observer to ItemsObserved. Every edit of Items
// therefore reaches this control, whichever strings class the factory makes.
TCustomListControl::TCustomListControl(TComponent* AOwner, const TItemsFactory& AItems)
    : TWinControl(AOwner),
      FItems(
          AItems([this](const TStringsChange& Change, bool Done) { ItemsObserved(Change, Done); })),
      FCanvas(std::make_unique<TCanvas>()), FSource(std::make_unique<TListControlSource>(*this)) {
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

// The delegate and the model call into this control through lambdas and FSource. Detaching them
// stops those calls before the control is gone; either may be absent if no widget was made.
TCustomListControl::~TCustomListControl() {
    if (FDelegate)
        FDelegate->Detach();
    if (FModel)
        FModel->Detach();
}

void TCustomListControl::DestroyHandle() {
    if (FDelegate)
        FDelegate->Detach();
    if (FModel)
        FModel->Detach();
    // The detaching happens before the base tears down the widget, so nothing the widget does
    // during teardown reaches the control.
    TWinControl::DestroyHandle();
}

TItemModel* TCustomListControl::ItemModel() const {
    return FModel.data();
}

TItemModel* TCustomListControl::NewItemModel(QObject* Parent) {
    // The widget passes itself as Parent, so Qt deletes the model along with the widget.
    FModel = new TItemModel(*FSource, Parent);
    return FModel.data();
}

void TCustomListControl::ItemsObserved(const TStringsChange& Change, bool Done) {
    // Done is false before the strings change and true after.
    if (Done)
        ItemsDone(Change);
    else
        ItemsChanging(Change);
}

void TCustomListControl::ItemsChanging(const TStringsChange& Change) {
    TItemModel* model = ItemModel();
    // Without a model there is no widget yet, and nothing to tell.
    if (!model)
        return;
    // Qt item models need the Begin call before the rows change and the matching End call after.
    // sckPut needs no Begin because no rows move.
    switch (Change.Kind) {
    case sckInsert:
        model->BeginInsert(nullptr, Change.Index);
        break;
    case sckDelete:
        model->BeginRemove(nullptr, Change.Index);
        break;
    case sckReset:
        model->BeginReset();
        break;
    case sckPut:
        break;
    }
}

void TCustomListControl::ItemsDone(const TStringsChange& Change) {
    bool loading = ComponentState().Contains(csLoading);
    // While loading, the index is kept as read, because the items may still be arriving. Loaded
    // clips it afterwards.
    if (!loading)
        FItemIndex = Change.Kind == sckReset ? ItemIndexWithin(FItemIndex, *FItems)
                                             : IndexAfter(FItemIndex, Change);
    // The order matters. FItemIndex is moved first, then ItemsChanged lets the subclass update its
    // own state, then the model closes the change. ItemsFollowed syncs the view last, once the
    // view has its new rows.
    ItemsChanged(Change);
    if (TItemModel* model = ItemModel()) {
        switch (Change.Kind) {
        case sckInsert:
            model->EndInsert();
            break;
        case sckDelete:
            model->EndRemove();
            break;
        case sckReset:
            model->EndReset();
            break;
        case sckPut:
            model->ItemChanged(nullptr, Change.Index);
            break;
        }
        ItemsFollowed(Change);
    }
}

void TCustomListControl::ItemsChanged(const TStringsChange&) {}

void TCustomListControl::ItemsFollowed(const TStringsChange&) {
    // The view gets the item index again after its rows have moved.
    PushItemIndex();
}

void TCustomListControl::Loaded() {
    TWinControl::Loaded();
    // Clips the index stored as read during loading: an ItemIndex of 5 read before 3 items were
    // loaded becomes -1.
    FItemIndex = ItemIndexWithin(FItemIndex, *FItems);
    if (HandleAllocated())
        PushItemIndex();
}

void TCustomListControl::SetItemIndex(Integer Value) {
    if (ComponentState().Contains(csLoading)) {
        // Stored unclipped, because the items may not be loaded yet.
        FItemIndex = Value;
        return;
    }
    // A value outside the items becomes -1, so setting 10 on 3 items clears the choice.
    Value = ItemIndexWithin(Value, *FItems);
    if (FItemIndex == Value)
        return;
    FItemIndex = Value;
    if (HandleAllocated())
        PushItemIndex();
}

void TCustomListControl::SetItemHeight(Integer Value) {
    // Zero or negative heights are ignored.
    if (Value <= 0 || FItemHeight == Value)
        return;
    FItemHeight = Value;
    if (HandleAllocated())
        ItemHeightChanged();
}

bool TCustomListControl::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    if (!OnDrawItem)
        return false;
    // Starts true, so a handler that leaves it alone counts as having drawn. With no handler the
    // result is false, and the delegate draws the item as usual.
    bool handled = true;
    OnDrawItem(this, Index, Rect, State, handled);
    return handled;
}

void TCustomListControl::MeasureItem(TWinControl* Control, Integer Index, Integer& Height) {
    if (OnMeasureItem)
        OnMeasureItem(Control, Index, Height);
}

Integer TCustomListControl::ItemHeightOf(Integer Index) {
    // The handler starts from FItemHeight and may change it. A handler that throws leaves whatever
    // height it had set.
    Integer height = FItemHeight;
    if (HasVariableItemHeights())
        EventBoundary(this, [&] { MeasureItem(this, Index, height); });
    return height;
}

QVariant TCustomListControl::ItemData(Integer Index, int Role) const {
    // Only the display and edit roles give text; every other role is empty, so the view uses its
    // own defaults.
    if (Role == Qt::DisplayRole || Role == Qt::EditRole)
        return ToQString(FItems->Get(Index));
    return {};
}

bool TCustomListControl::SetItemData(Integer, const QVariant&, int) {
    // The base refuses every edit from the view.
    return false;
}

Integer TCustomListControl::ItemFlags(Integer) const {
    // Rows can be selected but not edited or dragged, and have no children.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// The delegate asks for the style at every item, so a list that stops being
// owner-drawn draws as usual again.
void TCustomListControl::PushOwnerDraw() {
    QAbstractItemView* view = ItemView();
    // There is at most one delegate per view. A list that becomes owner-drawn later gets its
    // delegate on a later call, from PushStyle or ItemHeightChanged.
    if (!view || !IsOwnerDrawn() || FDelegate)
        return;
    FDelegate = new TItemDrawDelegate(
        view,
        [this](QPainter* Painter, const TRect& Rect, Integer Index, TOwnerDrawState State) {
            return IsOwnerDrawn() && PaintOwnerDrawnItem(*this, Painter, Rect, Index, State);
        },
        [this](Integer Index) { return IsOwnerDrawn() ? ItemHeightOf(Index) : -1; });
    view->setItemDelegate(FDelegate);
}

// ---------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomListControl(AOwner, [](TControlStrings::TItemObserver Observer) {
          return std::make_unique<TControlStrings>(std::move(Observer));
      }) {
    SetBounds(0, 0, 145, 25);
}

// A combo box that picks from the list shows its item's text.
void TCustomComboBox::ItemsChanged(const TStringsChange&) {
    if (!ComponentState().Contains(csLoading) && !IsEditable())
        TWinControl::SetText(ItemIndex() >= 0 ? Items()->Get(ItemIndex()) : AnsiString());
}

void TCustomComboBox::SetItemIndex(Integer Value) {
    Integer before = ItemIndex();
    TCustomListControl::SetItemIndex(Value);
    // The text changes only when the index really moved. While loading, the text is left for
    // Loaded.
    if (!ComponentState().Contains(csLoading) && ItemIndex() != before)
        TWinControl::SetText(ItemIndex() >= 0 ? Items()->Get(ItemIndex()) : AnsiString());
}

// A text set from code selects the item that has it (none when none has);
// the styles that pick from the list take no other text.
void TCustomComboBox::SetText(const AnsiString& Value) {
    if (ComponentState().Contains(csLoading)) {
        TWinControl::SetText(Value);
        return;
    }
    // IndexOf finds the first matching item. With items "a" and "b", "b" gives index 1 and text
    // "b". "c" gives index -1, and empty text unless the box is editable.
    Integer index = Items()->IndexOf(Value);
    StoreItemIndex(index);
    TWinControl::SetText(index >= 0 || IsEditable() ? Value : AnsiString());
    if (HandleAllocated())
        PushItemIndex();
}

void TCustomComboBox::Clear() {
    // The items are cleared first, so the index falls to -1 before the text is emptied.
    Items()->Clear();
    SetText(AnsiString());
}

void TCustomComboBox::Loaded() {
    TCustomListControl::Loaded();
    // After loading, a box that picks from the list shows its item's text. An editable box takes
    // the item's text only when no text was loaded.
    if (ItemIndex() >= 0 && (!IsEditable() || Text().empty()))
        TWinControl::SetText(Items()->Get(ItemIndex()));
    if (HandleAllocated())
        PushItemIndex();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    // Without a widget, PushStyle does nothing; UpdateWidget applies the style later.
    PushStyle();
}

void TCustomComboBox::SetDropDownCount(Integer Value) {
    if (FDropDownCount == Value)
        return;
    FDropDownCount = Value;
    if (auto* combo = WidgetAs<QComboBox>())
        combo->setMaxVisibleItems(std::max(Value, 1));
}

void TCustomComboBox::SetMaxLength(Integer Value) {
    if (FMaxLength == Value)
        return;
    FMaxLength = Value;
    PushStyle();
}

void TCustomComboBox::Change() {
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
}

namespace {

// Return and Enter in the open list take an item, which Qt does as the key
// is offered as a shortcut, without claiming it: the window's default
// button would fire on it too. The list claims it first.
class TDropDownKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::ShortcutOverride) {
            // ShortcutOverride is sent for these keys before they are used as a shortcut;
            // accepting it keeps them from being one.
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                Event->accept();
        }
        // Returns false, so the key still goes on to the list's own handling and picks the item.
        return false;
    }
};

} // namespace

QWidget* TCustomComboBox::CreateWidget(QWidget* ParentWidget) {
    auto* combo = new QComboBox(ParentWidget);
    // NoInsert stops the widget from adding typed text as an item. Items come only from Items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setModel(NewItemModel(combo));
    // view() makes the list's window with Qt's own key handling; this
    // filter, installed after it, sees the keys first.
    combo->view()->installEventFilter(new TDropDownKeys(combo));
    return combo;
}

QAbstractItemView* TCustomComboBox::ItemView() const {
    auto* combo = WidgetAs<QComboBox>();
    return combo ? combo->view() : nullptr;
}

void TCustomComboBox::UpdateWidget() {
    TCustomListControl::UpdateWidget();
    // Applies the properties that were stored while there was no widget.
    WidgetAs<QComboBox>()->setMaxVisibleItems(std::max(FDropDownCount, 1));
    PushStyle();
}

void TCustomComboBox::ItemHeightChanged() {
    PushStyle();
}

void TCustomComboBox::PushStyle() {
    auto* combo = WidgetAs<QComboBox>();
    if (!combo)
        return;
    {
        // The widget's signals are held only while its style changes. PushItemIndex below blocks
        // them again itself.
        QSignalBlocker blocker(combo);
        combo->setEditable(IsEditable());
        if (QLineEdit* edit = combo->lineEdit()) {
            // A limit of zero or below means 32767, which is QLineEdit's own default.
            edit->setMaxLength(FMaxLength > 0 ? FMaxLength : 32767);
            // Turning editable may create a new line edit, so each push offers it for connecting.
            ConnectLineEdit(edit);
        }
    }
    PushOwnerDraw();
    PushItemIndex();
}

void TCustomComboBox::PushItemIndex() {
    auto* combo = WidgetAs<QComboBox>();
    if (!combo)
        return;
    QSignalBlocker blocker(combo);
    // An index of -1 leaves the widget with no current item. On an editable box, changing the
    // index also rewrites the edit text, so UpdateWidgetText puts the control's Text back.
    combo->setCurrentIndex(ItemIndex());
    UpdateWidgetText();
    combo->update();
}

void TCustomComboBox::UpdateWidgetText() {
    auto* combo = WidgetAs<QComboBox>();
    QString text = ToQString(Text());
    // Only an editable box has text of its own, and it is set only when it differs from Text.
    if (combo->isEditable() && combo->currentText() != text) {
        QSignalBlocker blocker(combo);
        combo->setEditText(text);
    }
}

void TCustomComboBox::ConnectWidget() {
    TCustomListControl::ConnectWidget();
    auto* combo = WidgetAs<QComboBox>();
    // activated fires only when the user picks an item, not for setCurrentIndex. Choices made from
    // code therefore never reach UserSelected.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [this](int Index) { EventBoundary(this, [&] { UserSelected(Index); }); });
}

// The combo box makes its line edit when it becomes editable; each one is
// connected once.
void TCustomComboBox::ConnectLineEdit(QLineEdit* Edit) {
    const char* connected = "zxConnected";
    // A dynamic property on the line edit marks it as connected. A line edit the combo box makes
    // later starts unmarked.
    if (Edit->property(connected).toBool())
        return;
    Edit->setProperty(connected, true);
    // textEdited fires only for the user's typing, not for setEditText.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [this](const QString& Value) {
        EventBoundary(this, [&] { UserTyped(FromQString(Value)); });
    });
}

void TCustomComboBox::UserSelected(Integer Index) {
    if (Index < 0 || Index >= Items()->Count())
        return;
    // The index and text are stored before the events, so OnChange and OnSelect handlers read the
    // new values.
    StoreItemIndex(Index);
    TWinControl::SetText(Items()->Get(Index));
    Change();
    Select();
}

void TCustomComboBox::UserTyped(const AnsiString& Value) {
    // Typing leaves the items: the index is -1 even when the typed text matches an item, and
    // OnSelect does not fire.
    StoreItemIndex(-1);
    TWinControl::SetText(Value);
    Change();
}

bool TCustomComboBox::WidgetEvent(QEvent* Event) {
    if (Event->type() == QEvent::Paint && IsOwnerDrawn()) {
        PaintClosedBox();
        // Returning true keeps Qt from painting the box over what PaintClosedBox drew.
        return true;
    }
    return TCustomListControl::WidgetEvent(Event);
}

// The closed owner-drawn box: the style's frame and arrow, with the
// selected item drawn into the edit field.
void TCustomComboBox::PaintClosedBox() {
    auto* combo = WidgetAs<QComboBox>();
    QStylePainter painter(combo);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Drawn as a non-editable frame, so the style leaves an empty field for the item.
    option.editable = false;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (ItemIndex() < 0)
        return;
    QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                 QStyle::SC_ComboBoxEditField, combo);
    TRect rect = Bounds(field.x(), field.y(), field.width(), field.height());
    TOwnerDrawState state{odComboBoxEdit};
    // A focused box draws its item as selected and focused.
    if (combo->hasFocus())
        state = state + TOwnerDrawState{odSelected, odFocused};
    // With no handler, or one that declines, the plain text goes into the field in the control's
    // font and colour.
    if (!PaintOwnerDrawnItem(*this, &painter, rect, ItemIndex(), state)) {
        painter.setPen(ColorToQColor(Font()->Color()));
        painter.setFont(FontToQFont(*Font()));
        painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, ToQString(Text()));
    }
}

void TComboBox::PublishedProperties(TPropertyBuilder<TComboBox>& P) {
    PublishComboProperties(P);
}

// ---------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomListBox(AOwner, [](TControlStrings::TItemObserver Observer) {
          return std::make_unique<TControlStrings>(std::move(Observer));
      }) {}

TCustomListBox::TCustomListBox(TComponent* AOwner, const TItemsFactory& AItems)
    : TCustomListControl(AOwner, AItems) {
    SetBounds(0, 0, 121, 97);
}

// Selections follow their items through insertions and deletions, and stay
// by position when the list is reset.
// What the view does to its selection meanwhile is no choice of the user's.
void TCustomListBox::ItemsChanging(const TStringsChange& Change) {
    // FSyncing is cleared again in ItemsFollowed, once the view has been synced.
    FSyncing = HandleAllocated();
    TCustomListControl::ItemsChanging(Change);
}

void TCustomListBox::ItemsChanged(const TStringsChange& Change) {
    if (Change.Kind == sckInsert || Change.Kind == sckDelete) {
        // FSelected holds one flag per item. Deleting at 1 turns [1,0,1] into [1,1], and inserting
        // at 0 then gives [0,1,1]. Index is clipped to the size, so an insert past the end
        // appends.
        auto at =
            FSelected.begin() +
            std::min<std::ptrdiff_t>(Change.Index, static_cast<std::ptrdiff_t>(FSelected.size()));
        if (Change.Kind == sckInsert)
            FSelected.insert(at, 0);
        else if (at != FSelected.end())
            FSelected.erase(at);
    }
    // The resize covers a reset: [1,0,1] reset to two items keeps [1,0], and new items come in
    // unselected.
    FSelected.resize(static_cast<std::size_t>(Items()->Count()));
}

// The view shifted its selection with the rows as the items did; after a
// reset it takes the whole selection again.
void TCustomListBox::ItemsFollowed(const TStringsChange& Change) {
    if (Change.Kind == sckReset) {
        // After a reset, every row's height and the whole selection are pushed again.
        PushRowHeights();
        PushSelection();
    } else {
        // A deleted row has no height to ask for; an inserted or changed row does.
        if (Change.Kind != sckDelete)
            PushRowHeight(Change.Index);
        PushItemIndex();
    }
    FSyncing = false;
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value)
        return;
    FMultiSelect = Value;
    // Switching modes drops every flag, since single mode takes its selection from ItemIndex
    // alone.
    std::fill(FSelected.begin(), FSelected.end(), 0);
    PushSelection();
}

bool TCustomListBox::Selected(Integer Index) const {
    if (Index < 0 || Index >= Items()->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    // In single mode, the one selected item is ItemIndex.
    return FMultiSelect ? FSelected[Index] != 0 : Index == ItemIndex();
}

void TCustomListBox::SetSelected(Integer Index, bool Value) {
    // Selected throws for a bad index before anything changes. In single mode, deselecting an item
    // that is not current is no change, and this returns here.
    if (Selected(Index) == Value)
        return;
    if (!FMultiSelect) {
        SetItemIndex(Value ? Index : -1);
        return;
    }
    FSelected[Index] = Value;
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return;
    // FSyncing stays set while the view selects, so its signal is not taken as a click.
    FSyncing = true;
    view->selectionModel()->select(ItemModel()->RowIndex(Index),
                                   Value ? QItemSelectionModel::Select
                                         : QItemSelectionModel::Deselect);
    FSyncing = false;
}

Integer TCustomListBox::SelCount() const {
    if (!FMultiSelect)
        return ItemIndex() >= 0 ? 1 : 0;
    // Counts flags equal to 1. This file only ever stores 0 or 1 in FSelected.
    return static_cast<Integer>(std::count(FSelected.begin(), FSelected.end(), 1));
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect)
        return;
    std::fill(FSelected.begin(), FSelected.end(), 1);
    PushSelection();
}

void TCustomListBox::InvertSelection() {
    if (!FMultiSelect)
        return;
    for (Byte& selected : FSelected)
        selected = !selected;
    PushSelection();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    if (HandleAllocated())
        ItemHeightChanged();
}

Integer TCustomListBox::TopIndex() const {
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return FTopIndex;
    Integer row = view->rowAt(0);
    // rowAt gives -1 when no row is at the top, for example with no items; that case reads as 0.
    return row < 0 ? 0 : row;
}

void TCustomListBox::SetTopIndex(Integer Value) {
    // Clipped to the last item, or to 0 when there are none. The row's offset from the viewport
    // top is added to the scroll bar's current value, to bring that row to the top.
    FTopIndex = std::clamp(Value, 0, std::max(Items()->Count() - 1, 0));
    if (auto* view = WidgetAs<QTableView>())
        view->verticalScrollBar()->setValue(view->rowViewportPosition(FTopIndex) +
                                            view->verticalScrollBar()->value());
}

// Without a widget the items lie from TopIndex down, each as high as
// ItemHeightOf says.
Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
    Integer count = Items()->Count();
    Integer index = -1;
    if (auto* view = WidgetAs<QTableView>()) {
        // Pos is in the widget's coordinates. The viewport excludes the frame, so points on the
        // frame find no row.
        QPoint at = view->viewport()->mapFrom(view, QPoint(Pos.X, Pos.Y));
        if (view->viewport()->rect().contains(at))
            index = view->rowAt(at.y());
    } else if (Pos.Y >= 0 && Pos.X >= 0 && Pos.X < Width()) {
        // ItemHeightOf may call the handler and is not const.
        auto& self = const_cast<TCustomListBox&>(*this);
        Integer top = 0;
        // Items of height 16 from TopIndex 0 end at 16, 32 and 48, so Y 40 falls on row 2.
        for (Integer row = TopIndex(); row < count; ++row) {
            top += self.ItemHeightOf(row);
            if (Pos.Y < top) {
                index = row;
                break;
            }
        }
    }
    if (index >= 0 && index < count)
        return index;
    // A point on no item gives -1 when Existing is true, and otherwise Count, one past the last
    // item.
    return Existing ? -1 : count;
}

TRect TCustomListBox::ItemRect(Integer Index) const {
    if (auto* view = WidgetAs<QTableView>()) {
        // visualRect is in the viewport's coordinates and is mapped to the widget's, matching what
        // ItemAtPos takes.
        QRect rect = view->visualRect(ItemModel()->RowIndex(Index));
        QPoint corner = view->viewport()->mapTo(view, rect.topLeft());
        return Bounds(corner.x(), corner.y(), rect.width(), rect.height());
    }
    auto& self = const_cast<TCustomListBox&>(*this);
    Integer top = 0;
    for (Integer row = TopIndex(); row < Index; ++row)
        top += self.ItemHeightOf(row);
    return Bounds(0, top, ClientWidth(), self.ItemHeightOf(Index));
}

QWidget* TCustomListBox::CreateWidget(QWidget* ParentWidget) {
    QTableView* view = NewListView(ParentWidget, false);
    view->setModel(NewItemModel(view));
    return view;
}

QAbstractItemView* TCustomListBox::ItemView() const {
    return WidgetAs<QTableView>();
}

void TCustomListBox::UpdateWidget() {
    TCustomListControl::UpdateWidget();
    // Heights and the delegate first, then the selection, which also sets the selection mode.
    ItemHeightChanged();
    PushSelection();
}

// Fixed heights are the rows' default; variable heights are asked for each
// row once, and again when its item changes.
void TCustomListBox::ItemHeightChanged() {
    auto* view = WidgetAs<QTableView>();
    PushOwnerDraw();
    QHeaderView* rows = view->verticalHeader();
    // Owner-drawn rows use ItemHeight. Other rows use the font height plus 2, so a 13-pixel font
    // gives 15.
    Integer fixed = IsOwnerDrawn() ? ItemHeight() : QFontMetrics(view->font()).height() + 2;
    rows->setDefaultSectionSize(fixed);
    PushRowHeights();
}

void TCustomListBox::PushRowHeights() {
    // Fixed heights come from the default section size alone.
    if (!HasVariableItemHeights())
        return;
    for (Integer index = 0; index < Items()->Count(); ++index)
        PushRowHeight(index);
}

void TCustomListBox::PushRowHeight(Integer Index) {
    if (HasVariableItemHeights())
        WidgetAs<QTableView>()->verticalHeader()->resizeSection(Index, ItemHeightOf(Index));
}

void TCustomListBox::PushItemIndex() {
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return;
    FSyncing = true;
    QItemSelectionModel* selection = view->selectionModel();
    QModelIndex current = ItemModel()->RowIndex(ItemIndex());
    // Multi-select moves only the current row (NoUpdate) and keeps the selection. Single select
    // makes the current row the whole selection. An index of -1 gives an invalid QModelIndex and
    // clears the selection.
    if (FMultiSelect) {
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    } else if (current.isValid()) {
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clear();
    }
    FSyncing = false;
}

// The whole selection, as ranges of selected rows.
void TCustomListBox::PushSelection() {
    auto* view = WidgetAs<QTableView>();
    if (!view)
        return;
    // Extended mode gives the usual Shift and Ctrl ranges; single mode allows one row.
    view->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    if (!FMultiSelect) {
        PushItemIndex();
        return;
    }
    FSyncing = true;
    QItemSelection ranges;
    TItemModel* model = ItemModel();
    // Each run of set flags becomes one range: [1,1,0,1] gives rows 0–1 and row 3. Setting first
    // to last lets the loop step past the run.
    for (Integer first = 0; first < Items()->Count(); ++first) {
        if (!FSelected[first])
            continue;
        Integer last = first;
        while (last + 1 < Items()->Count() && FSelected[last + 1])
            ++last;
        ranges.select(model->RowIndex(first), model->RowIndex(last));
        first = last;
    }
    // ClearAndSelect replaces whatever the view had selected.
    view->selectionModel()->select(ranges, QItemSelectionModel::ClearAndSelect);
    view->selectionModel()->setCurrentIndex(model->RowIndex(ItemIndex()),
                                            QItemSelectionModel::NoUpdate);
    FSyncing = false;
}

// The user's choice: the current row and the rows whose selection changed
// are taken, and OnClick fires.
void TCustomListBox::WidgetSelectionChanged() {
    auto* view = WidgetAs<QTableView>();
    Integer current = view->selectionModel()->currentIndex().row();
    // A row of -1 (none), or one past the items, is stored as -1.
    StoreItemIndex(current < Items()->Count() ? current : -1);
    Click();
}

void TCustomListBox::ConnectWidget() {
    TCustomListControl::ConnectWidget();
    auto* view = WidgetAs<QTableView>();
    QItemSelectionModel* selection = view->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, view,
                     [this](const QItemSelection& Selected, const QItemSelection& Deselected) {
                         // Changes made while FSyncing is set come from this code, not from the
                         // user.
                         if (FSyncing)
                             return;
                         EventBoundary(this, [&] {
                             // The row checks keep FSelected from being indexed past its end.
                             for (const QModelIndex& index : Selected.indexes())
                                 if (index.row() < static_cast<int>(FSelected.size()))
                                     FSelected[index.row()] = 1;
                             for (const QModelIndex& index : Deselected.indexes())
                                 if (index.row() < static_cast<int>(FSelected.size()))
                                     FSelected[index.row()] = 0;
                             WidgetSelectionChanged();
                         });
                     });
}

void TListBox::PublishedProperties(TPropertyBuilder<TListBox>& P) {
    PublishListProperties(P);
    P.Property("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
    P.Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
    // The default matches the list control's constructor, which sets TabStop to true.
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("OnDragDrop", &TControl::OnDragDrop);
    P.Property("OnDragOver", &TControl::OnDragOver);
    P.Property("OnDrawItem", &TCustomListControl::OnDrawItem);
    P.Property("OnMeasureItem", &TCustomListControl::OnMeasureItem);
}
