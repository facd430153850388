/*
 * Builds a control tree on top of Qt widgets. TControl keeps bounds, text, font, colour, cursor,
 * hint, visibility and handlers as fields and copies them onto a QWidget that CreateHandle makes
 * on demand. TWinControl adds child lists, tab order, focus, key handling and edge alignment.
 * Widget events reach the control through TControlEventFilter, and each runs inside EventBoundary,
 * so exceptions go to Application->HandleException and widgets deleted meanwhile are deleted
 * later. Font and colour flow from parent to child through ParentFontChanged and
 * ParentColorChanged, and AlignControls lays children out again whenever an aligned child moves,
 * changes size, hides, joins or leaves.
 */
#include "clx/Controls.h"
#include "clx/DragSupport_p.h"
#include "clx/QtSupport_p.h"

#include "clx/ActnList.h"
#include "clx/Forms.h"
#include "clx/Menus.h"

#include "rtl/Filer.h"
#include "rtl/Scopes.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <array>

// Sees every event of a control's widget and hands it to the control.
class TControlEventFilter : public QObject {
public:
    // ConnectWidget passes the control's widget as Parent, so the filter is a Qt child of the
    // widget; DeleteWidget deletes it by hand before the widget goes.
    TControlEventFilter(TControl* Control, QObject* Parent) : QObject(Parent), FControl(Control) {}

    // Returning true stops Qt from delivering the event further. Only events of the control's own
    // widget go to WidgetEvent; any other watched object is tried as a scroll-area viewport.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // A control being torn down may have lost parts of its state, so its events pass through
        // untouched.
        if (FControl->ComponentState().Contains(csDestroying))
            return false;
        // ConnectWidget installs the same filter on a scroll area's viewport, so the other objects
        // seen here are viewports.
        if (Watched != FControl->FWidget.data())
            return ViewportEvent(Watched, Event);
        bool stop = false;
        // If the handler throws, EventBoundary reports it and stop stays false, so the widget
        // still gets the event.
        EventBoundary(FControl, [&] { stop = FControl->WidgetEvent(Event); });
        return stop;
    }

private:
    // The mouse on the viewport of a scrolling widget (item views) is the
    // mouse on the control, in the widget's coordinates.
    bool ViewportEvent(QObject* Watched, QEvent* Event) {
        // qobject_cast gives null when the widget is not a scroll area or has gone; the event is
        // then left alone.
        auto* area = qobject_cast<QAbstractScrollArea*>(FControl->FWidget.data());
        if (!area || Watched != area->viewport() || !IsMouseEvent(Event))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(Event);
        // mapTo adds the viewport's offset inside the area: with the viewport at (2,2), a click at
        // (10,5) in the viewport becomes (12,7).
        QPointF at = area->viewport()->mapTo(area, mouse->position().toPoint());
        // A new event carries the mapped position, so the original keeps its viewport coordinates
        // if the control lets it through.
        QMouseEvent mapped(mouse->type(), at, mouse->globalPosition(), mouse->button(),
                           mouse->buttons(), mouse->modifiers());
        bool stop = false;
        EventBoundary(FControl, [&] { stop = FControl->WidgetEvent(&mapped); });
        return stop;
    }
    // These are the four kinds TControl::WidgetEvent treats as mouse events; wheel and hover
    // events are not redirected.
    static bool IsMouseEvent(QEvent* Event) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }

    // Not owned. DeleteWidget removes the filter before the widget can outlive the control, and
    // eventFilter skips controls being destroyed.
    TControl* FControl;
};

namespace {

// How many event boundaries are running: a widget deleted inside one may be
// the sender whose signal is being delivered, so it is deleted later.
Integer BoundaryDepth = 0;

// The name table that CursorToIdent, IdentToCursor and GetCursorValues search and enumerate.
constexpr std::array<TIdentMapEntry, 22> CursorNames{{
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
}};

struct TCursorShape {
    TCursor Value;
    Qt::CursorShape Shape;
};

// Several values share one shape: crDefault and crArrow, crDrag and crMultiDrag, crNoDrop and
// crNo. So a Qt shape cannot be mapped back to one cursor.
constexpr std::array<TCursorShape, 22> CursorShapes{{
    {crDefault, Qt::ArrowCursor},
    {crNone, Qt::BlankCursor},
    {crArrow, Qt::ArrowCursor},
    {crCross, Qt::CrossCursor},
    {crIBeam, Qt::IBeamCursor},
    {crSizeNESW, Qt::SizeBDiagCursor},
    {crSizeNS, Qt::SizeVerCursor},
    {crSizeNWSE, Qt::SizeFDiagCursor},
    {crSizeWE, Qt::SizeHorCursor},
    {crUpArrow, Qt::UpArrowCursor},
    {crHourGlass, Qt::WaitCursor},
    {crDrag, Qt::DragCopyCursor},
    {crNoDrop, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},
    {crVSplit, Qt::SplitVCursor},
    {crMultiDrag, Qt::DragCopyCursor},
    {crSQLWait, Qt::BusyCursor},
    {crNo, Qt::ForbiddenCursor},
    {crAppStart, Qt::BusyCursor},
    {crHelp, Qt::WhatsThisCursor},
    {crHandPoint, Qt::PointingHandCursor},
    {crSizeAll, Qt::SizeAllCursor},
}};

} // namespace

// Builds the set from Qt's flags; Ctrl held with the left button down gives {ssCtrl, ssLeft}. In
// Qt, buttons() on a press already includes the pressed button and on a release no longer includes
// the released one.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState shift;
    if (Modifiers & Qt::ShiftModifier)
        shift.Include(ssShift);
    if (Modifiers & Qt::AltModifier)
        shift.Include(ssAlt);
    if (Modifiers & Qt::ControlModifier)
        shift.Include(ssCtrl);
    if (Buttons & Qt::LeftButton)
        shift.Include(ssLeft);
    if (Buttons & Qt::RightButton)
        shift.Include(ssRight);
    if (Buttons & Qt::MiddleButton)
        shift.Include(ssMiddle);
    return shift;
}

// Qt key codes from QtFunctionKeys upward shift by one offset onto Key_Escape: QtFunctionKeys + 3
// becomes Key_Escape + 3. Lower codes, the character keys, pass unchanged.
Integer KeyFromQt(int QtKey) {
    constexpr int QtFunctionKeys = 0x01000000;
    if (QtKey >= QtFunctionKeys && QtKey <= QtFunctionKeys + 0xFFFFFF)
        return Key_Escape + (QtKey - QtFunctionKeys);
    return QtKey;
}

namespace {

// Result is written only when true is returned. Other buttons give false, and MouseEvent then
// drops the press or release.
bool MouseButtonOf(Qt::MouseButton Button, TMouseButton& Result) {
    switch (Button) {
    case Qt::LeftButton:
        Result = mbLeft;
        return true;
    case Qt::RightButton:
        Result = mbRight;
        return true;
    case Qt::MiddleButton:
        Result = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Deletes a widget now, or, inside an event boundary (where it may be the
// sender of the signal being delivered), hides it and deletes it once the
// event loop or ProcessMessages comes round. Either way its signals and its
// event filter are cut off first: the control may be gone before the widget.
void DeleteWidget(QWidget* Widget) {
    // Blocking signals first means no slot runs for this widget while the control behind it may
    // already be gone.
    Widget->blockSignals(true);
    // The child list is copied because deleting a child changes the widget's own list during the
    // loop.
    const QObjectList children = Widget->children();
    for (QObject* child : children)
        if (dynamic_cast<TControlEventFilter*>(child))
            delete child;
    // With no boundary running, no signal of this widget can be mid-delivery, so it goes at once.
    if (BoundaryDepth == 0) {
        delete Widget;
        return;
    }
    Widget->hide();
    // Unparenting takes it out of its parent's window at once and keeps a deletion of the parent
    // widget from taking it along before deleteLater runs.
    Widget->setParent(nullptr);
    Widget->deleteLater();
}

} // namespace

// ---------------------------------------------------------------------------
// Free routines

bool CursorToIdent(TCursor Cursor, AnsiString& Ident) {
    // Returns false and leaves Ident alone when the value has no name in CursorNames.
    return IntToIdent(Cursor, Ident, CursorNames);
}

bool IdentToCursor(const AnsiString& Ident, TCursor& Cursor) {
    return IdentToInt(Ident, Cursor, CursorNames);
}

// Unnamed values fall back to their decimal form, so the string always converts back through
// StringToCursor.
AnsiString CursorToString(TCursor Cursor) {
    AnsiString name;
    return CursorToIdent(Cursor, name) ? name : IntToStr(Cursor);
}

// Accepts a table name such as "crHelp" or a plain integer; whichever conversion succeeds writes
// cursor.
TCursor StringToCursor(const AnsiString& S) {
    TCursor cursor = crDefault;
    if (IdentToCursor(S, cursor) || TryStrToInt(S, cursor))
        return cursor;
    // Reached only when the text is neither a known name nor an integer.
    throw EConvertError(Format("'%s' is not a valid cursor", {S}));
}

void GetCursorValues(const std::function<void(const AnsiString&)>& Proc) {
    GetIdentNames(CursorNames, Proc);
}

// Linear search over the 22 entries; values outside the table get the arrow shape.
Qt::CursorShape CursorToQtShape(TCursor Cursor) {
    for (const TCursorShape& entry : CursorShapes)
        if (entry.Value == Cursor)
            return entry.Shape;
    return Qt::ArrowCursor;
}

// "Save|Saves the file" gives "Save"; a hint with no bar is returned whole.
AnsiString GetShortHint(const AnsiString& Hint) {
    std::size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}

// The same hint gives "Saves the file"; with no bar the short and long hints are the same whole
// string.
AnsiString GetLongHint(const AnsiString& Hint) {
    std::size_t bar = Hint.find('|');
    return bar == AnsiString::npos ? Hint : Hint.substr(bar + 1);
}

// Exceptions never leave: they are reported through Application->HandleException with Sender.
// BoundaryDepth counts nested boundaries so DeleteWidget can defer deletions.
void EventBoundary(TObject* Sender, const std::function<void()>& Action) noexcept {
    ++BoundaryDepth;
    try {
        Action();
    } catch (...) {
        Application->HandleException(Sender);
    }
    // Reached on both paths because the catch swallows the exception, so the depth always returns
    // to its earlier value.
    --BoundaryDepth;
}

// False when there is no application object, or only a QCoreApplication, which cannot host
// widgets.
bool WidgetsAvailable() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // Every change to the font object ends up in FontObjectChanged, including those made by Assign
    // from the parent; FTakingParentFont tells the two apart.
    FFont->OnChange = [this](TObject*) { FontObjectChanged(); };
}

// DestroyHandle comes first, so RemoveControl's own DestroyHandle call finds FWidget already null
// and does nothing.
TControl::~TControl() {
    DestroyHandle();
    if (FParent)
        FParent->RemoveControl(this);
}

// Leaving the parent realigns the siblings, whose handlers may raise: that
// is reported, since a control being destroyed cannot stop.
void TControl::BeforeDestruction() {
    TComponent::BeforeDestruction();
    DestroyHandle();
    try {
        // Leaving the parent can run AlignControls on the siblings and so their OnResize handlers.
        SetParent(nullptr);
    } catch (...) {
        // RemoveControl clears FParent before it realigns, so FParent is still set only if the
        // throw came earlier; the control is then taken out of the list so the parent keeps no
        // pointer to it.
        if (FParent)
            FParent->RemoveControl(this);
        Application->HandleException(this);
    }
}

// Registers each streamed property with its getter and setter. Default names the value the builder
// treats as default, and Stored decides per instance whether the value is written.
void TControl::PublishedProperties(TPropertyBuilder<TControl>& P) {
    P.Property("Left", &TControl::Left, &TControl::SetLeft);
    P.Property("Top", &TControl::Top, &TControl::SetTop);
    P.Property("Width", &TControl::Width, &TControl::SetWidth);
    P.Property("Height", &TControl::Height, &TControl::SetHeight);
    P.Property("Action", &TControl::Action, &TControl::SetAction);
    P.Property("Cursor", &TControl::Cursor, &TControl::SetCursor)
        .TypeName("TCursor")
        .Default(crDefault);
    P.Property("Hint", &TControl::Hint, &TControl::SetHint);
    P.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    P.Property("Color", &TControl::Color, &TControl::SetColor)
        .TypeName("TColor")
        .Default(clBtnFace)
        .Stored([](const TControl& Control) { return !Control.ParentColor(); });
    P.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    P.Property("Font", &TControl::Font, &TControl::SetFont).Stored([](const TControl& Control) {
        return !Control.ParentFont();
    });
    P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
    P.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    P.Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu).TypeName("TPopupMenu");
    P.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false);
    P.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    P.Property("OnClick", &TControl::OnClick);
    P.Property("OnDblClick", &TControl::OnDblClick);
    P.Property("OnMouseDown", &TControl::OnMouseDown);
    P.Property("OnMouseMove", &TControl::OnMouseMove);
    P.Property("OnMouseUp", &TControl::OnMouseUp);
    P.Property("OnResize", &TControl::OnResize);
}

// --- Tree

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent)
        return;
    // Walks up from the new parent; meeting this control means a cycle. If A holds B,
    // A->SetParent(B) finds A among B's ancestors and throws.
    for (TControl* ancestor = AParent; ancestor; ancestor = ancestor->FParent)
        if (ancestor == this)
            throw EInvalidOperation(Format(
                "Control '%s' cannot be its own parent or a child of its children", {Name()}));
    // Done here, not only in InsertControl, so that SetParent(nullptr) also detaches.
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

// The streaming system sees the visual parent as the parent component.
TComponent* TControl::GetParentComponent() const {
    return FParent;
}

// Values that are not TWinControl, including null, are ignored, so this route never unparents a
// control.
void TControl::SetParentComponent(TComponent* Value) {
    if (auto* parent = dynamic_cast<TWinControl*>(Value))
        SetParent(parent);
}

// --- Geometry

TPoint TControl::ClientToScreen(const TPoint& Point) const {
    // With a widget, Qt maps the point, which reflects where the window system placed the window.
    // Without one, Left and Top are summed up the chain: a control at (10,20) in a root at
    // (100,50) maps (1,1) to (111,71).
    if (HandleAllocated()) {
        const QPoint global = FWidget->mapToGlobal(QPoint(Point.X, Point.Y));
        return TPoint{global.x(), global.y()};
    }
    TPoint result{Point.X + FLeft, Point.Y + FTop};
    for (const TControl* parent = FParent; parent; parent = parent->FParent) {
        result.X += parent->FLeft;
        result.Y += parent->FTop;
    }
    return result;
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Negative sizes clamp to zero, and the no-change test runs after clamping, so a width of -5
    // on a zero-width control does nothing.
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    UpdateBounds(ALeft, ATop, AWidth, AHeight);
    // Only an aligned control makes the parent lay out again; an alNone control keeps the bounds
    // given.
    if (FParent && FAlign != alNone)
        FParent->ControlAlignChanged(this);
}

// Stores the bounds and updates the widget without telling the parent, which is why AlignGroups
// calls this rather than SetBounds, which would start alignment again from within it.
void TControl::UpdateBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateWidgetBounds();
    // A pure move fires no Resize and so no OnResize.
    if (resized)
        Resize();
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value)
        return;
    FAlign = Value;
    if (FParent)
        FParent->ControlAlignChanged(this);
}

// While loading, handlers would see properties not yet read from the stream, so OnResize is held
// back.
void TControl::Resize() {
    if (OnResize && !ComponentState().Contains(csLoading))
        OnResize(this);
}

void TControl::UpdateWidgetBounds() {
    QWidget* widget = FWidget.data();
    if (!widget)
        return;
    // For a top-level window Qt's move places the frame and resize sets the client size, whereas
    // setGeometry would place the client area.
    if (widget->isWindow()) {
        widget->move(FLeft, FTop);
        widget->resize(FWidth, FHeight);
    } else {
        widget->setGeometry(FLeft, FTop, FWidth, FHeight);
    }
}

// --- Text and look

void TControl::SetText(const AnsiString& Value) {
    // Without a widget only the field changes; UpdateWidget pushes the text when the widget is
    // made.
    if (FText == Value)
        return;
    FText = Value;
    if (HandleAllocated())
        UpdateWidgetText();
}

void TControl::SetHint(const AnsiString& Value) {
    if (FHint == Value)
        return;
    FHint = Value;
    PushHint();
}

void TControl::SetShowHint(bool Value) {
    if (FShowHint == Value)
        return;
    FShowHint = Value;
    PushHint();
}

// The tooltip gets the short hint only while ShowHint is on; the status tip always gets the long
// part, and an empty string clears both.
void TControl::PushHint() {
    if (QWidget* widget = FWidget.data()) {
        widget->setToolTip(FShowHint ? ToQString(GetShortHint(FHint)) : QString());
        widget->setStatusTip(ToQString(GetLongHint(FHint)));
    }
}

// Turning ParentFont off keeps the current font; turning it on copies the parent's font at once.
void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    if (Value)
        ParentFontChanged();
}

// No-op when not following or unparented. Called from InsertControl, Loaded and the parent's
// FontChanged.
void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent)
        return;
    // Marks the Assign as coming from the parent, so FontObjectChanged leaves FParentFont set.
    FTakingParentFont = true;
    FFont->Assign(FParent->Font());
    FTakingParentFont = false;
}

// Any direct change to the font object stops following the parent: setting the font's size by hand
// makes ParentFont false.
void TControl::FontObjectChanged() {
    if (!FTakingParentFont)
        FParentFont = false;
    FontChanged();
}

void TControl::FontChanged() {
    UpdateWidgetColors();
}

void TControl::SetColor(TColor Value) {
    // Runs before the equality test, so setting Color to its current value still turns ParentColor
    // off unless ParentColorChanged is the caller.
    if (!FTakingParentColor)
        FParentColor = false;
    if (FColor == Value)
        return;
    FColor = Value;
    ColorChanged();
}

void TControl::ColorChanged() {
    UpdateWidgetColors();
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    if (Value)
        ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent)
        return;
    FTakingParentColor = true;
    // Goes through SetColor so that ColorChanged runs and a TWinControl passes the colour on to
    // its own children.
    SetColor(FParent->Color());
    FTakingParentColor = false;
}

// Font and palette are rebuilt in full on each call; the text colour comes from the font, the
// background from FColor.
void TControl::UpdateWidgetColors() {
    QWidget* widget = FWidget.data();
    if (!widget)
        return;
    widget->setFont(FontToQFont(*FFont));
    QPalette palette = widget->palette();
    QColor text = ColorToQColor(FFont->Color());
    // The disabled group keeps the style's greyed text, so that a disabled
    // control looks disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    palette.setColor(widget->backgroundRole(), ColorToQColor(FColor));
    widget->setPalette(palette);
    // Only a child whose colour differs from its parent's fills its background; on a parent of the
    // same colour it lets the parent's painting show through. A window never fills.
    widget->setAutoFillBackground(!widget->isWindow() && (!FParent || FParent->FColor != FColor));
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value)
        return;
    FCursor = Value;
    PushCursor();
}

// crDefault unsets the cursor so that Qt shows the parent widget's cursor instead.
void TControl::PushCursor() {
    QWidget* widget = FWidget.data();
    if (!widget)
        return;
    if (FCursor == crDefault)
        widget->unsetCursor();
    else
        widget->setCursor(CursorToQtShape(FCursor));
}

// --- State

void TControl::SetVisible(bool Value) {
    if (FVisible == Value)
        return;
    FVisible = Value;
    VisibleChanged();
}

// AlignGroups skips hidden controls, so a change of visibility makes the parent lay out again.
void TControl::VisibleChanged() {
    if (QWidget* widget = FWidget.data())
        widget->setVisible(FVisible);
    if (FParent && FAlign != alNone)
        FParent->ControlAlignChanged(this);
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    if (QWidget* widget = FWidget.data())
        widget->setEnabled(FEnabled);
}

void TControl::SetPopupMenu(TComponent* Value) {
    // Notification clears the stored reference again when the menu component is removed.
    ReplaceComponentReference(this, FPopupMenu, Value);
}

TBasicAction* TControl::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

// Null drops the link. Otherwise an existing link is reused for the new action, and one is made
// through CreateActionLink only when none exists.
void TControl::SetAction(TBasicAction* Value) {
    if (Value == Action())
        return;
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink)
        FActionLink = CreateActionLink();
    FActionLink->SetAction(Value);
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink() {
    return std::make_unique<TControlActionLink>(this);
}

// Keeps the client as a TControl so that the action's caption, hint, enabled and visible settings
// reach the control's setters.
TControlActionLink::TControlActionLink(TControl* AClient)
    : TBasicActionLink(AClient), FControl(AClient) {}

void TControlActionLink::SetCaption(const AnsiString& Value) {
    FControl->SetCaption(Value);
}

void TControlActionLink::SetHint(const AnsiString& Value) {
    FControl->SetHint(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
    FControl->SetEnabled(Value);
}

void TControlActionLink::SetVisible(bool Value) {
    FControl->SetVisible(Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

// With csSetCaption the text follows the name while the two are equal: "Button1" renamed "OK" also
// gets text "OK", but text changed to "Go" stays.
void TControl::SetName(const AnsiString& NewName) {
    auto loading = [](const TComponent* Component) {
        return Component && Component->ComponentState().Contains(csLoading);
    };
    // The test uses the old name, so it must run before TComponent::SetName changes it.
    bool renameCaption = FControlStyle.Contains(csSetCaption) && !loading(this) &&
                         !loading(Owner()) && Name() == FText;
    TComponent::SetName(NewName);
    if (renameCaption)
        SetText(NewName);
}

// Properties may be read before the parent is set or before the parent's own font and colour are
// read, so both are pulled from the parent again once loading ends.
void TControl::Loaded() {
    TComponent::Loaded();
    ParentFontChanged();
    ParentColorChanged();
}

// --- Events

// A handler of the control's own wins over its action.
void TControl::Click() {
    // In design mode an action is not run; a handler of the control's own still is.
    if (OnClick)
        OnClick(this);
    else if (FActionLink && !ComponentState().Contains(csDesigning))
        FActionLink->Execute(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

// --- The mirror

QWidget* TControl::Handle() {
    // Makes the widget on demand, so this can throw whatever CreateHandle throws.
    HandleNeeded();
    return FWidget.data();
}

void TControl::HandleNeeded() {
    if (!HandleAllocated())
        CreateHandle();
}

void TControl::CreateHandle() {
    if (HandleAllocated())
        return;
    // Widgets cannot exist without a QApplication, so this fails early with the control's name in
    // the message.
    if (!WidgetsAvailable())
        throw EInvalidOperation(
            Format("Control '%s' cannot have a widget before the QApplication exists", {Name()}));
    QWidget* parentWidget = nullptr;
    if (FParent) {
        // Making the parent's widget makes this one too.
        FParent->HandleNeeded();
        // The parent's CreateHandle makes widgets for all of its controls, this one included, so
        // the test is repeated to avoid a second widget.
        if (HandleAllocated())
            return;
        parentWidget = FParent->ClientWidget();
    } else if (!IsWindow()) {
        throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
    }
    // The filter is installed only after UpdateWidget, so any events raised while the stored state
    // is pushed are not fed back into the control.
    FWidget = CreateWidget(parentWidget);
    UpdateWidget();
    ConnectWidget();
    // Visibility comes last, so the widget first appears with bounds, colours, hint and cursor
    // already set.
    FWidget->setVisible(FVisible);
}

// A null ParentWidget makes the QWidget a top-level window.
QWidget* TControl::CreateWidget(QWidget* ParentWidget) {
    return new QWidget(ParentWidget);
}

// Needs FWidget set; it pushes every stored property, so a recreated widget looks like the one it
// replaces.
void TControl::UpdateWidget() {
    QWidget* widget = FWidget.data();
    UpdateWidgetBounds();
    widget->setEnabled(FEnabled);
    widget->setUpdatesEnabled(FUpdatesEnabled);
    UpdateWidgetColors();
    PushHint();
    PushCursor();
    UpdateWidgetText();
}

void TControl::ConnectWidget() {
    // A single filter serves both the widget and, for scroll areas, the viewport.
    auto* filter = new TControlEventFilter(this, FWidget.data());
    FWidget->installEventFilter(filter);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(FWidget.data()))
        area->viewport()->installEventFilter(filter);
    MarkControlWidget(FWidget.data(), this);
}

void TControl::DestroyHandle() {
    if (FWidget.isNull())
        return;
    QWidget* widget = FWidget.data();
    // FWidget is cleared before the widget is deleted, so anything reached during the deletion
    // sees the control without a handle.
    FWidget = nullptr;
    DeleteWidget(widget);
}

// A scroll area's viewport and scroll bars may cover it whole: its
// contents are repainted through the viewport.
void TControl::Invalidate() {
    // update only schedules painting; Repaint below paints at once.
    if (QWidget* widget = FWidget.data())
        widget->update();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(FWidget.data()))
        area->viewport()->update();
}

void TControl::Repaint() {
    if (QWidget* widget = FWidget.data())
        widget->repaint();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(FWidget.data()))
        area->viewport()->repaint();
}

void TControl::SetUpdatesEnabled(bool Value) {
    if (FUpdatesEnabled == Value)
        return;
    FUpdatesEnabled = Value;
    if (QWidget* widget = FWidget.data())
        widget->setUpdatesEnabled(Value);
}

// The last entry of FControls is the front. That order also breaks ties in alignment and sets the
// order in which child widgets are made.
void TControl::BringToFront() {
    if (FParent) {
        std::vector<TControl*>& siblings = FParent->FControls;
        // The control is always in its parent's FControls, so find never gives end() here.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        siblings.push_back(this);
    }
    if (QWidget* widget = FWidget.data())
        widget->raise();
}

void TControl::SendToBack() {
    if (FParent) {
        std::vector<TControl*>& siblings = FParent->FControls;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        siblings.insert(siblings.begin(), this);
    }
    if (QWidget* widget = FWidget.data())
        widget->lower();
}

bool TControl::WidgetEvent(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // When DragMouseEvent takes the event it is swallowed and no mouse handler of the control
        // runs.
        if (DragMouseEvent(*this, static_cast<QMouseEvent*>(Event)))
            return true;
        MouseEvent(Event);
        break;
    case QEvent::ContextMenu:
        // Returns whether a menu was shown; if none was, the widget still gets the event.
        return ShowPopupMenu(static_cast<QContextMenuEvent*>(Event)->globalPos());
    case QEvent::Resize:
    case QEvent::Move:
        // Only windows are moved and sized by someone else (the user, the
        // window manager); children's geometry comes from the component.
        if (FWidget->isWindow()) {
            QPoint position = FWidget->pos();
            QSize size = FWidget->size();
            // Comparing first means a window reported where it already is changes nothing;
            // UpdateBounds then fires Resize only on a size change.
            if (position.x() != FLeft || position.y() != FTop || size.width() != FWidth ||
                size.height() != FHeight)
                UpdateBounds(position.x(), position.y(), size.width(), size.height());
        }
        break;
    default:
        break;
    }
    return false;
}

// The control's popup menu, or its parent's when it has none, as the user
// asked for a context menu over it.
bool TControl::ShowPopupMenu(const QPoint& ScreenPosition) {
    // Walks up the parents; the first control with a popup menu decides. If that menu has
    // AutoPopup off, the search stops without trying the parents.
    for (TControl* control = this; control; control = control->FParent) {
        auto* menu = dynamic_cast<TPopupMenu*>(control->FPopupMenu);
        if (!menu)
            continue;
        if (!menu->AutoPopup())
            return false;
        // The menu learns which control it was opened for, which may be an ancestor of this one.
        menu->SetPopupComponent(control);
        menu->Popup(ScreenPosition.x(), ScreenPosition.y());
        return true;
    }
    return false;
}

void TControl::MouseEvent(QEvent* Event) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
    QPoint at = mouse->position().toPoint();
    // A click on the client area reaches a window widget in the window's
    // coordinates; the control reports client coordinates.
    if (auto* container = dynamic_cast<TWinControl*>(this); container && container->ClientWidget())
        at -= container->ClientWidget()->mapTo(FWidget.data(), QPoint(0, 0));
    if (Event->type() == QEvent::MouseMove) {
        MouseMove(shift, at.x(), at.y());
        return;
    }
    TMouseButton button = mbLeft;
    if (!MouseButtonOf(mouse->button(), button))
        return;
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        // FPressed records a left press that began on this control; a press of another button
        // clears it.
        FPressed = button == mbLeft;
        MouseDown(button, shift, at.x(), at.y());
        break;
    case QEvent::MouseButtonDblClick:
        // DblClick needs csDoubleClicks, but MouseDown is always reported for the second press,
        // with ssDouble added.
        if (FControlStyle.Contains(csDoubleClicks))
            DblClick();
        MouseDown(button, shift + TShiftState{ssDouble}, at.x(), at.y());
        break;
    default: {
        // A click needs a left press and release, with the release inside the client rect. A
        // double click gives one Click only: the first release clicks and clears FPressed, and the
        // double-click press does not set it again.
        bool clicked = FPressed && button == mbLeft && PtInRect(ClientRect(), {at.x(), at.y()});
        FPressed = false;
        MouseUp(button, shift, at.x(), at.y());
        if (clicked && FControlStyle.Contains(csClickEvents))
            Click();
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    // Only a TWinControl accepts children by style.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
}

TWinControl::~TWinControl() {
    DestroyChildControls();
}

// The removal protocol is idempotent: TControl's part runs it again and
// finds nothing left to do.
void TWinControl::BeforeDestruction() {
    // Children go before the control's own handle and parent link.
    TComponent::BeforeDestruction();
    DestroyChildControls();
    TControl::BeforeDestruction();
}

void TWinControl::PublishedProperties(TPropertyBuilder<TWinControl>& P) {
    P.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .TypeName("TTabOrder")
        .Default(-1);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    P.Property("OnEnter", &TWinControl::OnEnter);
    P.Property("OnExit", &TWinControl::OnExit);
    P.Property("OnKeyDown", &TWinControl::OnKeyDown);
    P.Property("OnKeyPress", &TWinControl::OnKeyPress);
    P.Property("OnKeyUp", &TWinControl::OnKeyUp);
}

// Controls still parented here go with their parent, whoever owns them.
void TWinControl::DestroyChildControls() {
    // Taken from the back; RemoveControl runs first, so the child's destructor finds no parent to
    // leave.
    while (!FControls.empty()) {
        TControl* control = FControls.back();
        RemoveControl(control);
        delete control;
    }
}

TControl* TWinControl::Controls(Integer Index) const {
    // Rejects negative or too-large indexes with EListError instead of reading past the list.
    if (Index < 0 || Index >= ControlCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FControls[static_cast<std::size_t>(Index)];
}

// True when Control lies anywhere below this one; the control itself gives false.
bool TWinControl::ContainsControl(const TControl* Control) const {
    for (; Control; Control = Control->Parent())
        if (Control->Parent() == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* AControl) {
    if (AControl->FParent == this)
        return;
    if (AControl->FParent)
        AControl->FParent->RemoveControl(AControl);
    AControl->FParent = this;
    FControls.push_back(AControl);
    // Only windowed children join the tab list, in the order they were inserted.
    if (auto* windowed = dynamic_cast<TWinControl*>(AControl))
        FTabList.push_back(windowed);
    // A new child that follows its parent takes the font and colour at once.
    AControl->ParentFontChanged();
    AControl->ParentColorChanged();
    // Once the parent has a widget, the child's widget is made again under the parent's client
    // widget, even if it was a window before.
    if (HandleAllocated() && !ComponentState().Contains(csDestroying)) {
        // A window taken into a parent becomes a child widget.
        AControl->DestroyHandle();
        AControl->HandleNeeded();
        ApplyTabOrder();
    }
    if (AControl->FAlign != alNone)
        AlignControls();
}

// A control that is not a child is ignored, so removing twice is harmless.
void TWinControl::RemoveControl(TControl* AControl) {
    auto found = std::find(FControls.begin(), FControls.end(), AControl);
    if (found == FControls.end())
        return;
    FControls.erase(found);
    std::erase(FTabList, AControl);
    AControl->FParent = nullptr;
    // The child's widget is deleted; it is made again only when the child joins a parent or its
    // widget is asked for.
    AControl->DestroyHandle();
    if (AControl->FAlign != alNone)
        AlignControls();
}

// --- Focus and tab order

Integer TWinControl::TabOrder() const {
    // The position in the parent's tab list; an unparented control gives -1.
    if (!Parent())
        return -1;
    const std::vector<TWinControl*>& list = Parent()->FTabList;
    return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(Integer Value) {
    // While loading, siblings may not be there yet, so the value waits for Loaded.
    if (ComponentState().Contains(csLoading)) {
        FLoadedTabOrder = Value;
        return;
    }
    if (!Parent())
        return;
    std::vector<TWinControl*>& list = Parent()->FTabList;
    Integer current = TabOrder();
    Integer last = static_cast<Integer>(list.size()) - 1;
    // Out-of-range values, -1 among them, mean last: with three siblings, 7 becomes 2.
    if (Value < 0 || Value > last)
        Value = last;
    if (Value == current)
        return;
    // Erasing, then inserting at Value, moves A in [A,B,C] to 2 and gives [B,C,A].
    list.erase(list.begin() + current);
    list.insert(list.begin() + Value, this);
    Parent()->ApplyTabOrder();
}

// Chains Qt's focus order in tab-list order, skipping controls that have no widget.
void TWinControl::ApplyTabOrder() {
    QWidget* previous = nullptr;
    for (TWinControl* control : FTabList) {
        QWidget* widget = control->WidgetAs<QWidget>();
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value)
        return;
    FTabStop = Value;
    if (QWidget* widget = WidgetAs<QWidget>()) {
        int policy = widget->focusPolicy();
        // Only the TabFocus bit changes; ClickFocus and the rest of the policy stay.
        policy = Value ? policy | Qt::TabFocus : policy & ~Qt::TabFocus;
        widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
    }
}

// Every ancestor must also be visible and enabled: a visible button on a hidden panel cannot take
// focus.
bool TWinControl::CanFocus() const {
    for (const TControl* control = this; control; control = control->Parent())
        if (!control->Visible() || !control->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const {
    QWidget* widget = WidgetAs<QWidget>();
    return widget && widget->hasFocus();
}

void TWinControl::SetFocus() {
    if (QWidget* widget = WidgetAs<QWidget>())
        widget->setFocus(Qt::OtherFocusReason);
}

// --- Alignment

void TWinControl::EnableAlign() {
    // Extra calls at level zero are ignored, and reaching zero lays the children out again.
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        AlignControls();
}

void TWinControl::Realign() {
    AlignControls();
}

void TWinControl::ControlAlignChanged(TControl*) {
    AlignControls();
}

// Children are laid out to the new size before the control's own OnResize runs.
void TWinControl::Resize() {
    AlignControls();
    TControl::Resize();
}

namespace {

// The order in which the controls of one alignment are stacked from their
// edge inwards: by their current position, ties by Controls order.
Integer AlignOrderKey(const TControl* Control) {
    switch (Control->Align()) {
    case alTop:
        return Control->Top();
    case alBottom:
        return -(Control->Top() + Control->Height());
    case alLeft:
        return Control->Left();
    case alRight:
        return -(Control->Left() + Control->Width());
    default:
        return 0;
    }
}

} // namespace

void TWinControl::AlignControls() {
    // Skipped while disabled, while already aligning, while loading (Loaded aligns at the end) and
    // while destroying.
    if (FAlignLevel > 0 || FAligning || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    // FAligning holds for the whole pass, so OnResize handlers that trigger alignment do not start
    // a second, nested pass.
    TSavedValue aligning(FAligning, true);
    AlignGroups();
}

// Each group takes a strip from the remaining rect, in the order top, bottom, left, right, client.
// With a ClientRect of (0,0,200,100), a top of height 20 gets (0,0,200,20), a left of width 50
// gets (0,20,50,80), and the client control gets x 50, y 20, 150 by 80.
void TWinControl::AlignGroups() {
    TRect rest = ClientRect();
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> group;
        for (TControl* control : FControls)
            if (control->FAlign == align && control->FVisible)
                group.push_back(control);
        std::stable_sort(group.begin(), group.end(), [](const TControl* A, const TControl* B) {
            return AlignOrderKey(A) < AlignOrderKey(B);
        });
        for (TControl* control : group) {
            // Once the edge controls use up the space, width and height clamp to zero rather than
            // go negative.
            Integer width = std::max(rest.Width(), 0);
            Integer height = std::max(rest.Height(), 0);
            switch (align) {
            case alTop:
                // Top and bottom controls keep their height and take the full width; left and
                // right keep their width and take the full height.
                control->UpdateBounds(rest.Left, rest.Top, width, control->FHeight);
                rest.Top += control->FHeight;
                break;
            case alBottom:
                control->UpdateBounds(rest.Left, rest.Bottom - control->FHeight, width,
                                      control->FHeight);
                rest.Bottom -= control->FHeight;
                break;
            case alLeft:
                control->UpdateBounds(rest.Left, rest.Top, control->FWidth, height);
                rest.Left += control->FWidth;
                break;
            case alRight:
                control->UpdateBounds(rest.Right - control->FWidth, rest.Top, control->FWidth,
                                      height);
                rest.Right -= control->FWidth;
                break;
            default:
                // Several alClient controls all get the same remaining rect and overlap.
                control->UpdateBounds(rest.Left, rest.Top, width, height);
                break;
            }
        }
    }
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* control : FControls)
        control->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* control : FControls)
        control->ParentColorChanged();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Applied after all siblings are loaded, so the stored position can be reached.
    if (FLoadedTabOrder >= 0) {
        SetTabOrder(FLoadedTabOrder);
        FLoadedTabOrder = -1;
    }
    AlignControls();
}

// Only children owned by Root are listed from here; the base class then adds what it lists itself.
void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TControl* control : FControls)
        if (control->Owner() == Root)
            Proc(control);
    TComponent::GetChildren(Proc, Root);
}

// --- The mirror

void TWinControl::CreateHandle() {
    // The base makes this widget; the children's widgets follow, since their parent widget now
    // exists.
    TControl::CreateHandle();
    if (QWidget* widget = WidgetAs<QWidget>()) {
        // TabStop may have been set before the widget existed, so it is applied now.
        if (FTabStop)
            widget->setFocusPolicy(
                static_cast<Qt::FocusPolicy>(widget->focusPolicy() | Qt::TabFocus));
    }
    for (TControl* control : FControls)
        control->HandleNeeded();
    // Runs once every child has its widget, and is passed down the tree.
    ControlWidgetsMade();
    ApplyTabOrder();
}

void TWinControl::ControlWidgetsMade() {
    for (TControl* control : FControls)
        control->ControlWidgetsMade();
}

QWidget* TWinControl::ClientWidget() {
    return WidgetAs<QWidget>();
}

void TWinControl::DestroyHandle() {
    // Each child deletes its own widget and clears its FWidget and filter, rather than having the
    // widget die along with the parent's.
    for (TControl* control : FControls)
        control->DestroyHandle();
    TControl::DestroyHandle();
}

namespace {

// A popup of the control's own (a combo box's list, a menu) takes the
// keyboard for a while and gives it back: the focus has not left the
// control.
bool FocusWithPopup(const QFocusEvent& Event) {
    if (Event.reason() == Qt::PopupFocusReason)
        return true;
    const QWidget* focus = QApplication::focusWidget();
    // Focus moving into a popup window also counts as the control's own popup.
    return focus && focus->window()->windowType() == Qt::Popup;
}

} // namespace

bool TWinControl::WidgetEvent(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The control's widget is the receiver of any key event KeyEvent sends in place of the
        // original.
        return KeyEvent(Event, WidgetAs<QWidget>());
    case QEvent::FocusIn:
        if (!FocusWithPopup(*static_cast<QFocusEvent*>(Event)))
            DoEnter();
        return false;
    case QEvent::FocusOut:
        if (!FocusWithPopup(*static_cast<QFocusEvent*>(Event)))
            DoExit();
        return false;
    default:
        return TControl::WidgetEvent(Event);
    }
}

namespace {

// The window a control lies in, other than the control itself.
TWinControl* WindowOf(TControl* Control) {
    // The topmost ancestor; an unparented control gives null, and a control placed directly in a
    // window gives that window.
    for (TWinControl* parent = Control->Parent(); parent; parent = parent->Parent())
        if (!parent->Parent())
            return parent;
    return nullptr;
}

} // namespace

// The window previews each key before the control's handlers. A handler that sets Key or the
// character to zero swallows the event.
bool TWinControl::KeyEvent(QEvent* Event, QWidget* Receiver) {
    auto* keyEvent = static_cast<QKeyEvent*>(Event);
    const Integer pressed = KeyFromQt(keyEvent->key());
    Integer key = pressed;
    TShiftState shift = ShiftStateOf(keyEvent->modifiers(), Qt::NoButton);
    TWinControl* window = WindowOf(this);
    if (Event->type() == QEvent::KeyRelease) {
        if (window)
            window->PreviewKeyUp(key, shift);
        if (key != 0)
            KeyUp(key, shift);
        // A release is swallowed only when a handler zeroed a key that was not zero to start with.
        return key == 0 && pressed != 0;
    }
    // The substitute event sent below comes back through this filter; it goes to the widget
    // without running the handlers again.
    if (FSendingKey)
        return false;
    if (window)
        window->PreviewKeyDown(key, shift);
    if (key != 0)
        KeyDown(key, shift);
    if (key == 0 && pressed != 0)
        return true;
    QString text = keyEvent->text();
    // Only text of exactly one UTF-16 unit makes a KeyPress. A modifier alone (no text) or longer
    // text skips it.
    if (text.size() != 1)
        return false;
    WideChar typed = text.at(0).unicode();
    WideChar replaced = typed;
    if (window)
        window->PreviewKeyPress(replaced);
    if (replaced != 0)
        KeyPress(replaced);
    // An unchanged character lets Qt deliver the original event.
    if (replaced == typed)
        return false;
    // A changed character is sent to the same receiver as a new key press and the original is
    // swallowed; a handler turning 'a' into 'A' makes the widget type 'A'. Zero swallows the key
    // outright.
    if (replaced != 0) {
        QKeyEvent substitute(QEvent::KeyPress, keyEvent->key(), keyEvent->modifiers(),
                             QString(QChar(replaced)));
        FSendingKey = true;
        QCoreApplication::sendEvent(Receiver, &substitute);
        FSendingKey = false;
    }
    return true;
}

void TWinControl::KeyDown(Integer& Key, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Integer& Key, TShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(WideChar& Key) {
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}
