/*
 * Implements the panel, radio group, image, splitter and bevel controls on top of Qt widgets. Each
 * control keeps its properties in its own fields. A setter stores a changed value and calls a Push
 * method that copies the state onto the widget. Every Push method returns early while no widget
 * exists, and UpdateWidget calls it again once the widget is made. The radio group rebuilds its
 * buttons whenever its items or columns change and sends clicks back through SetItemIndex; the
 * splitter resizes a neighbour while the left button is held, and the bevel paints itself.
 */
#include "clx/ExtCtrls.h"
#include "clx/QtSupport_p.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace {} // namespace

// ---------------------------------------------------------------------------
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csSetCaption, csClickEvents, csDoubleClicks});
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
    if (FBevelInner == Value)
        return;
    FBevelInner = Value;
    PushFrame();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    if (FBevelOuter == Value)
        return;
    FBevelOuter = Value;
    PushFrame();
}

// Widths below 1 are ignored, so each bevel keeps at least one pixel.
void TCustomPanel::SetBevelWidth(Integer Value) {
    if (Value < 1 || FBevelWidth == Value)
        return;
    FBevelWidth = Value;
    PushFrame();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    PushFrame();
}

// A panel is shown as a label in plain-text mode, so a caption containing markup appears exactly
// as typed; PushFrame draws the bevels as the label's own frame.
QWidget* TCustomPanel::CreateWidget(QWidget* ParentWidget) {
    auto* label = new QLabel(ParentWidget);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void TCustomPanel::UpdateWidget() {
    TWinControl::UpdateWidget();
    // The widget may be new, so alignment and frame are applied to it again after the base class's
    // update.
    PushFrame();
}

void TCustomPanel::UpdateWidgetText() {
    WidgetAs<QLabel>()->setText(ToQString(Caption()));
}

// Qt's label frame has a single shadow, so the two bevels are drawn as one Panel frame whose line
// width is BevelWidth times the number of bevels in use.
void TCustomPanel::PushFrame() {
    auto* label = WidgetAs<QLabel>();
    if (!label)
        return;
    Qt::Alignment horizontal = FAlignment == taLeftJustify    ? Qt::AlignLeft
                               : FAlignment == taRightJustify ? Qt::AlignRight
                                                              : Qt::AlignHCenter;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    Integer bevels = (FBevelOuter != bvNone ? 1 : 0) + (FBevelInner != bvNone ? 1 : 0);
    if (bevels == 0) {
        label->setFrameStyle(QFrame::NoFrame);
        return;
    }
    // The outer bevel decides the shadow when it is set. For example, BevelOuter bvRaised,
    // BevelInner bvLowered and BevelWidth 2 give a raised frame with line width 4.
    TBevelCut shadow = FBevelOuter != bvNone ? FBevelOuter : FBevelInner;
    label->setFrameStyle(QFrame::Panel | (shadow == bvRaised ? QFrame::Raised : QFrame::Sunken));
    label->setLineWidth(FBevelWidth * bevels);
}

void TPanel::PublishedProperties(TPropertyBuilder<TPanel>& P) {
    P.Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment)
        .Default(taCenter);
    P.Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner)
        .Default(bvNone);
    P.Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter)
        .Default(bvRaised);
    P.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
}

// ---------------------------------------------------------------------------
// TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner),
      FItems(std::make_unique<TControlStrings>([this] { ItemsChanged(); })) {}

TCustomRadioGroup::~TCustomRadioGroup() = default;

void TCustomRadioGroup::SetItemIndex(Integer Value) {
    // While loading, the value is stored unchecked, because the items may not be read yet; Loaded
    // checks it against the items once loading ends.
    if (ComponentState().Contains(csLoading)) {
        FItemIndex = Value;
        return;
    }
    // Any out-of-range index means no selection: with 3 items, both 5 and -7 become -1.
    if (Value < 0 || Value >= FItems->Count())
        Value = -1;
    if (FItemIndex == Value)
        return;
    FItemIndex = Value;
    PushItemIndex();
    // Click fires only on a real change, and it fires the same way for a change from code and for
    // a button click.
    Click();
}

void TCustomRadioGroup::SetColumns(Integer Value) {
    // Columns stay between 1 and 16: 0 becomes 1 and 20 becomes 16.
    Value = std::clamp(Value, 1, 16);
    if (FColumns == Value)
        return;
    FColumns = Value;
    PushButtons();
}

void TCustomRadioGroup::ItemsChanged() {
    // Runs on every change to the item list. An index past the new end is cleared, except during
    // loading, when Loaded checks it instead.
    if (!ComponentState().Contains(csLoading) && FItemIndex >= FItems->Count())
        FItemIndex = -1;
    PushButtons();
}

void TCustomRadioGroup::Loaded() {
    TCustomGroupBox::Loaded();
    // Repairs an index stored unchecked during loading. -1 stays; anything below -1 or past the
    // last item becomes -1. The buttons then show the result.
    if (FItemIndex < -1 || FItemIndex >= FItems->Count())
        FItemIndex = -1;
    PushItemIndex();
}

void TCustomRadioGroup::UpdateWidget() {
    TCustomGroupBox::UpdateWidget();
    PushButtons();
}

// The buttons are the group box's own widgets, made anew for every change
// of the items or columns.
void TCustomRadioGroup::PushButtons() {
    auto* box = WidgetAs<QGroupBox>();
    if (!box)
        return;
    // The old layout, button group and radio buttons are deleted before new ones are made. Only
    // direct children of the box are removed.
    delete box->layout();
    qDeleteAll(box->findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly));
    auto* layout = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    Integer count = FItems->Count();
    // Buttons fill each column from top to bottom. rows is count divided by columns, rounded up: 5
    // items in 2 columns give 3 rows, and item 4 lands at row 1, column 1.
    Integer rows = (count + FColumns - 1) / FColumns;
    for (Integer index = 0; index < count; ++index) {
        auto* button = new QRadioButton(ToQString(FItems->Get(index)), box);
        // Each button's id is its item index; the click handler and PushItemIndex both depend on
        // this.
        group->addButton(button, index);
        layout->addWidget(button, index % std::max(rows, 1), index / std::max(rows, 1));
    }
    // A click goes through SetItemIndex, so it updates FItemIndex and fires Click just as a change
    // from code does.
    QObject::connect(group, &QButtonGroup::idClicked, box,
                     [this](int Index) { EventBoundary(this, [&] { SetItemIndex(Index); }); });
    // New buttons start unchecked, so the current index is shown again.
    PushItemIndex();
}

void TCustomRadioGroup::PushItemIndex() {
    auto* box = WidgetAs<QGroupBox>();
    if (!box)
        return;
    // PushButtons leaves exactly one group among the box's direct children, so the first one found
    // is the group in use.
    auto* group = box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    if (!group)
        return;
    // An exclusive group cannot show no button checked.
    group->setExclusive(false);
    // An index of -1 matches no id, so in that case every button ends up unchecked.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == FItemIndex);
    group->setExclusive(true);
}

void TRadioGroup::PublishedProperties(TPropertyBuilder<TRadioGroup>& P) {
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1);
    P.Property("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems);
    P.Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex)
        .Default(-1);
}

// ---------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    // Every change to the picture goes through PictureChanged, which resizes the control when
    // AutoSize is on and updates the label.
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() = default;

void TImage::PublishedProperties(TPropertyBuilder<TImage>& P) {
    P.Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    P.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    P.Property("Picture", &TImage::Picture, &TImage::SetPicture);
    P.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
}

void TImage::SetStretch(bool Value) {
    if (FStretch == Value)
        return;
    FStretch = Value;
    PushPicture();
}

void TImage::SetCenter(bool Value) {
    if (FCenter == Value)
        return;
    FCenter = Value;
    PushPicture();
}

void TImage::SetAutoSize(bool Value) {
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    // Turning AutoSize on adopts the picture's size immediately.
    PictureChanged();
}

void TImage::PictureChanged() {
    // A picture with zero width or height leaves the bounds unchanged, so AutoSize does not shrink
    // the control to nothing.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    PushPicture();
}

QWidget* TImage::CreateWidget(QWidget* ParentWidget) {
    return new QLabel(ParentWidget);
}

void TImage::UpdateWidget() {
    TControl::UpdateWidget();
    PushPicture();
}

void TImage::PushPicture() {
    auto* label = WidgetAs<QLabel>();
    if (!label)
        return;
    // Only a TBitmap graphic is shown. Any other graphic type, or an empty bitmap, clears the
    // label's pixmap.
    const auto* bitmap = dynamic_cast<const TBitmap*>(FPicture->Graphic());
    label->setPixmap(bitmap && !bitmap->Empty() ? QPixmap::fromImage(bitmap->Image()) : QPixmap());
    // With Stretch on, the pixmap is scaled to the label's size; otherwise Center chooses between
    // centred and top-left placement.
    label->setScaledContents(FStretch);
    label->setAlignment(FCenter ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

// ---------------------------------------------------------------------------
// TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TControl(AOwner) {
    SetControlStyle(TControlStyle{});
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
}

void TSplitter::PublishedProperties(TPropertyBuilder<TSplitter>& P) {
    P.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alLeft);
    P.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
    P.Property("OnMoved", &TSplitter::OnMoved);
}

// Finds the control the splitter resizes: a visible sibling with the same alignment whose edge
// touches the splitter's near side. For alLeft, a control with Left 0 and Width 120 is found by a
// splitter at Left 120. Other alignments find nothing.
TControl* TSplitter::FindControl() const {
    TWinControl* parent = Parent();
    if (!parent)
        return nullptr;
    for (Integer index = 0; index < parent->ControlCount(); ++index) {
        TControl* control = parent->Controls(index);
        if (control == this || !control->Visible() || control->Align() != Align())
            continue;
        bool touches = false;
        switch (Align()) {
        case alLeft:
            touches = control->Left() + control->Width() == Left();
            break;
        case alRight:
            touches = control->Left() == Left() + Width();
            break;
        case alTop:
            touches = control->Top() + control->Height() == Top();
            break;
        case alBottom:
            touches = control->Top() == Top() + Height();
            break;
        default:
            break;
        }
        if (touches)
            return control;
    }
    return nullptr;
}

// When Horizontal() is true, the heights of visible top- and bottom-aligned controls are
// subtracted from the client height; otherwise the widths of left- and right-aligned controls are
// subtracted from the client width. The splitter counts too. For example, width 400 with a left
// control of 120, this splitter of 3 and a right control of 100 leaves 177.
Integer TSplitter::FreeSpace() const {
    TWinControl* parent = Parent();
    Integer space = Horizontal() ? parent->ClientHeight() : parent->ClientWidth();
    for (Integer index = 0; index < parent->ControlCount(); ++index) {
        TControl* control = parent->Controls(index);
        if (!control->Visible())
            continue;
        if (Horizontal() && (control->Align() == alTop || control->Align() == alBottom))
            space -= control->Height();
        else if (!Horizontal() && (control->Align() == alLeft || control->Align() == alRight))
            space -= control->Width();
    }
    return space;
}

QWidget* TSplitter::CreateWidget(QWidget* ParentWidget) {
    return new QWidget(ParentWidget);
}

void TSplitter::UpdateWidget() {
    TControl::UpdateWidget();
    // A cursor set on the splitter is kept; only the default is replaced with the split cursor
    // that matches the splitter's axis.
    if (Cursor() == crDefault)
        WidgetAs<QWidget>()->setCursor(Horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // A drag starts only when a neighbour is found. A non-null FDragged is what MouseMove and
    // MouseUp treat as a drag in progress.
    FDragged = FindControl();
    if (!FDragged)
        return;
    // The press point is recorded relative to the parent, so the offset stays correct while the
    // splitter moves with the neighbour it resizes.
    FDownAt = ParentPosition(X, Y);
    FStartSize = Horizontal() ? FDragged->Height() : FDragged->Width();
    // The neighbour may grow into all the free space except MinSize of it. With width 120, free
    // space 177 and MinSize 30, the limit is 267.
    FMaxSize = FStartSize + FreeSpace() - FMinSize;
}

void TSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TControl::MouseMove(Shift, X, Y);
    if (!FDragged)
        return;
    Integer delta = ParentPosition(X, Y) - FDownAt;
    // A right or bottom neighbour lies beyond the splitter, so moving toward it shrinks it and the
    // offset is negated.
    if (Align() == alRight || Align() == alBottom)
        delta = -delta;
    // The size is clamped to the range from FMinSize to FMaxSize. Starting at 120 with a limit of
    // 267, an offset of +200 gives 267 and an offset of -150 gives 30.
    Integer size = std::max(std::min(FStartSize + delta, FMaxSize), FMinSize);
    if (Horizontal())
        FDragged->SetHeight(size);
    else
        FDragged->SetWidth(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TControl::MouseUp(Button, Shift, X, Y);
    // Only a left-button release ends a drag, and OnMoved fires once per finished drag, not on
    // each move.
    if (!FDragged || Button != mbLeft)
        return;
    FDragged = nullptr;
    if (OnMoved)
        OnMoved(this);
}

// ---------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner) {
    SetControlStyle(TControlStyle{});
    SetBounds(0, 0, 50, 50);
}

void TBevel::PublishedProperties(TPropertyBuilder<TBevel>& P) {
    P.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    P.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

void TBevel::SetShape(TBevelShape Value) {
    if (FShape == Value)
        return;
    FShape = Value;
    // Invalidate schedules a repaint, and Paint reads the new shape when it runs.
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Invalidate();
}

QWidget* TBevel::CreateWidget(QWidget* ParentWidget) {
    return new QWidget(ParentWidget);
}

// Paint events are drawn here and reported as handled instead of going to the base class.
bool TBevel::WidgetEvent(QEvent* Event) {
    if (Event->type() == QEvent::Paint) {
        Paint();
        return true;
    }
    return TControl::WidgetEvent(Event);
}

// Draws lines in the widget's own coordinates. A lowered bevel uses the shadow colour on top and
// left and the highlight on bottom and right; a raised bevel swaps them. right and bottom are the
// last pixel column and row, for example 49 for a 50-pixel bevel.
void TBevel::Paint() {
    QPainter painter(WidgetAs<QWidget>());
    QColor first = ColorToQColor(FStyle == bsLowered ? clBtnShadow : clBtnHighlight);
    QColor second = ColorToQColor(FStyle == bsLowered ? clBtnHighlight : clBtnShadow);
    int right = Width() - 1;
    int bottom = Height() - 1;
    auto line = [&painter](const QColor& Color, int X1, int Y1, int X2, int Y2) {
        painter.setPen(Color);
        painter.drawLine(X1, Y1, X2, Y2);
    };
    switch (FShape) {
    case bsBox:
        line(first, 0, 0, right, 0);
        line(first, 0, 0, 0, bottom);
        line(second, 0, bottom, right, bottom);
        line(second, right, 0, right, bottom);
        break;
    case bsFrame:
        painter.setPen(first);
        // Two rectangles offset by one pixel, each in the opposite colour, form the frame.
        painter.drawRect(0, 0, right - 1, bottom - 1);
        painter.setPen(second);
        painter.drawRect(1, 1, right - 1, bottom - 1);
        break;
    case bsTopLine:
        line(first, 0, 0, right, 0);
        line(second, 0, 1, right, 1);
        break;
    case bsBottomLine:
        line(first, 0, bottom - 1, right, bottom - 1);
        line(second, 0, bottom, right, bottom);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, bottom);
        line(second, 1, 0, 1, bottom);
        break;
    case bsRightLine:
        line(first, right - 1, 0, right - 1, bottom);
        line(second, right, 0, right, bottom);
        break;
    // A spacer only takes up space and draws nothing.
    case bsSpacer:
        break;
    }
}
