/*
 * Implements forms, data modules and frames, plus the process-wide screen and application objects,
 * on top of Qt. A form mirrors its state onto a QFrame that holds an optional menu bar and a
 * client widget. The form's Height is the client height, and the window adds the bar's height to
 * it. TScreen keeps the lists of forms and data modules and tracks the active form, calling
 * Deactivate and then Activate when it changes. TApplication owns the QApplication, runs its event
 * loop with an idle pass each time the loop is about to wait, reports exceptions, and deletes
 * released forms later through a queued call.
 */
#include "clx/Forms.h"
#include "clx/QtSupport_p.h"

#include "clx/ActnList.h"
#include "clx/ComCtrls.h"
#include "clx/Dialogs.h"
#include "clx/Menus.h"
#include "rtl/Scopes.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QScreen>
#include <QtGui/QStatusTipEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Runs a form's or data module's own event; its exceptions are reported
// through the application, as the platform does for OnCreate and OnDestroy.
void FireReported(TObject* Sender, const TNotifyEvent& Event) {
    if (!Event)
        return;
    try {
        Event(Sender);
    } catch (...) {
        // Every exception type is caught, so a failing OnCreate or OnDestroy handler does not
        // throw out of construction or destruction.
        Application->HandleException(Sender);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    // The canvas starts with the form's font, and FontChanged keeps the two in step.
    FCanvas->Font()->Assign(Font());
    SetControlStyle(ControlStyle() + TControlStyle{csSetCaption});
    // A form starts hidden. It appears through Show, ShowModal or ShowWithoutActivation, or
    // through a Visible value that AfterConstruction acts on.
    SetVisible(false);
    SetParentFont(false);
    SetParentColor(false);
    SetBounds(0, 0, 320, 240);
    // Each form is on the screen's list from construction onward; LeaveScreen takes it off.
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // LeaveScreen also runs from BeforeDestruction. A second call finds nothing to remove in
    // either list and has no effect.
    LeaveScreen();
}

void TCustomForm::BeforeDestruction() {
    // OnDestroy runs while the form and its children are still whole, before the form leaves the
    // screen.
    FireReported(this, OnDestroy);
    LeaveScreen();
    TWinControl::BeforeDestruction();
}

// Another form becomes active, and its handlers may raise: that is reported,
// since a form being destroyed cannot stop.
void TCustomForm::LeaveScreen() noexcept {
    // The form is dropped from the release queue and, if it is the main form, from that role, so
    // FreeReleasedForms never deletes it again and the application holds no pointer to it.
    Application->ForgetForm(this);
    try {
        Screen->RemoveForm(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCustomForm::PublishedProperties(TPropertyBuilder<TCustomForm>& P) {
    // The size of a form is that of its client area; form files keep it as
    // ClientWidth and ClientHeight.
    P.Property("Width", &TControl::Width, &TControl::SetWidth).Stored(false);
    P.Property("Height", &TControl::Height, &TControl::SetHeight).Stored(false);
    P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    P.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(false);
    P.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(false);
    P.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
        .TypeName("TWinControl");
    P.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .TypeName("TBorderIcons")
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    P.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
        .Default(fbsSizeable);
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight);
    P.Property("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
    P.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    P.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    P.Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    P.Property("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder)
        .Default(false);
    P.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    P.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
        .Default(wsNormal);
    P.Property("OnActivate", &TCustomForm::OnActivate);
    P.Property("OnClose", &TCustomForm::OnClose);
    P.Property("OnCloseQuery", &TCustomForm::OnCloseQuery);
    P.Property("OnCreate", &TCustomForm::OnCreate);
    P.Property("OnDeactivate", &TCustomForm::OnDeactivate);
    P.Property("OnDestroy", &TCustomForm::OnDestroy);
    P.Property("OnHide", &TCustomForm::OnHide);
    P.Property("OnShow", &TCustomForm::OnShow);
}

// Runs once: fsCreating is cleared first, so a later call returns at once. A form whose Visible
// became true while it was being created is shown only now, because VisibleChanged ignores it
// while fsCreating is set.
void TCustomForm::AfterConstruction() {
    if (!FFormState.Contains(fsCreating))
        return;
    FFormState.Exclude(fsCreating);
    FireReported(this, OnCreate);
    if (Visible())
        VisibleChanged();
}

bool TCustomForm::Active() const {
    return Screen->ActiveForm() == this;
}

// --- Window attributes

void TCustomForm::SetWindowState(TWindowState Value) {
    if (FWindowState == Value)
        return;
    FWindowState = Value;
    PushWindowState();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    ApplyWindowFlags();
}

// The value is always stored, so CreateWidget can apply it to a widget made later; it reaches an
// existing widget only if that widget is a QFrame.
void TCustomForm::SetFrameStyle(Integer Value) {
    FFrameStyle = Value;
    if (auto* frame = qobject_cast<QFrame*>(WidgetAs<QWidget>()))
        frame->setFrameStyle(Value);
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (FBorderIcons == Value)
        return;
    FBorderIcons = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value)
        return;
    FFormStyle = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetPopupParent(TCustomForm* Value) {
    // A form cannot be its own popup parent.
    if (FPopupParent == Value || Value == this)
        return;
    // The free notification moves to the new popup parent, so that form's destruction reaches
    // Notification, which takes the window off it.
    if (FPopupParent)
        FPopupParent->RemoveFreeNotification(this);
    FPopupParent = Value;
    if (Value)
        Value->FreeNotification(this);
    ApplyWindowFlags();
}

// Before the window exists, or for a form embedded in a parent, this is the form's bounds with the
// menu bar's height added. A top-level window reports its frame geometry from Qt, which includes
// the window decorations.
TRect TCustomForm::FrameRect() const {
    const QWidget* widget = WidgetAs<QWidget>();
    if (!widget || !widget->isWindow())
        return Bounds(Left(), Top(), Width(), Height() + MenuBarHeight(Width()));
    const QRect frame = widget->frameGeometry();
    return Bounds(frame.x(), frame.y(), frame.width(), frame.height());
}

bool TCustomForm::Sizeable() const {
    return FBorderStyle == fbsSizeable || FBorderStyle == fbsSizeToolWin;
}

// Translates border style, border icons, form style and popup parent into Qt window flags. The
// widget is reparented only when the flags or the parent window actually differ, because setParent
// hides a widget; afterwards the widget is shown again if it was visible.
void TCustomForm::ApplyWindowFlags() {
    QWidget* widget = WidgetAs<QWidget>();
    if (!widget || !widget->isWindow())
        return;
    Qt::WindowFlags flags = Qt::Window;
    switch (FBorderStyle) {
    case fbsDialog:
        flags = Qt::Dialog;
        break;
    case fbsToolWindow:
    case fbsSizeToolWin:
        flags = Qt::Tool;
        break;
    default:
        break;
    }
    if (FBorderStyle == fbsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (FBorderIcons.Contains(biSystemMenu))
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Minimize and maximize buttons are offered only for fbsSingle and fbsSizeable; dialogs
        // and tool windows get neither, even when those icons are set.
        bool hasMinMax = FBorderStyle == fbsSingle || FBorderStyle == fbsSizeable;
        if (hasMinMax && FBorderIcons.Contains(biMinimize))
            flags |= Qt::WindowMinimizeButtonHint;
        if (hasMinMax && FBorderIcons.Contains(biMaximize))
            flags |= Qt::WindowMaximizeButtonHint;
        if (FBorderIcons.Contains(biHelp))
            flags |= Qt::WindowContextHelpButtonHint;
    }
    if (FFormStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // A window with a parent window is that window's transient: the window
    // manager keeps it above its parent.
    QWidget* parentWindow =
        FPopupParent && FPopupParent->HandleAllocated() ? FPopupParent->Handle() : nullptr;
    // Nothing to change, so only the bounds are pushed again and the reparent is skipped.
    if (widget->windowFlags() == flags && widget->parentWidget() == parentWindow) {
        UpdateWidgetBounds();
        return;
    }
    bool shown = widget->isVisible();
    widget->setParent(parentWindow, flags);
    // Bounds are pushed after setParent so the fixed size, size limits and position match the new
    // flags.
    UpdateWidgetBounds();
    if (shown)
        widget->show();
}

void TCustomForm::PushWindowState() {
    QWidget* widget = WidgetAs<QWidget>();
    if (!widget || !widget->isWindow())
        return;
    // Only the minimized and maximized bits are replaced; all other state bits of the window are
    // kept.
    Qt::WindowStates state = widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (FWindowState == wsMinimized)
        state |= Qt::WindowMinimized;
    else if (FWindowState == wsMaximized)
        state |= Qt::WindowMaximized;
    widget->setWindowState(state);
}

// Centres the form over the main form, over its owner form, or on the primary screen.
// poOwnerFormCenter falls back to the main form when the owner is not a form. Any other Position
// leaves the bounds alone. For example, a 1920x1080 screen and a 320x240 form give Left 800 and
// Top 420.
void TCustomForm::ApplyPosition() {
    const TControl* over = nullptr;
    switch (FPosition) {
    case poMainFormCenter:
        over = Application->MainForm();
        break;
    case poOwnerFormCenter:
        over = dynamic_cast<const TCustomForm*>(Owner());
        if (!over)
            over = Application->MainForm();
        break;
    case poScreenCenter:
    case poDesktopCenter:
        break;
    default:
        return;
    }
    // The screen is used instead when there is no target form, when it is hidden, or when it is
    // this form.
    TRect area = over && over != this && over->Visible()
                     ? over->BoundsRect()
                     : Rect(0, 0, Screen->Width(), Screen->Height());
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
              Width(), Height());
}

// --- The mirror

QWidget* TCustomForm::CreateWidget(QWidget* ParentWidget) {
    // Given a parent widget, the form becomes a plain child frame; without one it is a top-level
    // window.
    auto* window = new QFrame(ParentWidget, ParentWidget ? Qt::Widget : Qt::Window);
    window->setFrameStyle(FFrameStyle);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The form decides the window's size; the layout only places the bar
    // and the client area in it.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Child controls go into the client widget, which ClientWidget returns; the layout places it
    // together with any attached menu bar.
    FClientWidget = new QWidget(window);
    layout->addWidget(FClientWidget.data());
    return window;
}

QWidget* TCustomForm::ClientWidget() {
    return FClientWidget.data();
}

void TCustomForm::UpdateWidget() {
    // Window flags are applied before the base class's update and the window state after it. An
    // existing menu bar is attached to the new widget, and the bounds are pushed again to fit it.
    ApplyWindowFlags();
    TWinControl::UpdateWidget();
    PushWindowState();
    if (FMenu) {
        FMenu->AttachTo(WidgetAs<QWidget>());
        UpdateWidgetBounds();
    }
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (FMenu == Value)
        return;
    if (FMenu) {
        // The old bar is detached from the window, and its free notification dropped, before the
        // new bar takes its place.
        FMenu->AttachTo(nullptr);
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = Value;
    if (Value) {
        Value->FreeNotification(this);
        // Without a widget yet, the bar is attached later by UpdateWidget.
        if (HandleAllocated())
            Value->AttachTo(WidgetAs<QWidget>());
    }
    // The window's height changes with the bar while the client height stays the same.
    UpdateWidgetBounds();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // Clears each pointer that refers to a destroyed component; FActiveControl, FPopupParent and
    // FMenu are watched through FreeNotification.
    if (Operation == opRemove && AComponent == FActiveControl)
        FActiveControl = nullptr;
    if (Operation == opRemove && AComponent == FPopupParent) {
        // The window leaves the parent's before Qt would delete it with it.
        FPopupParent = nullptr;
        ApplyWindowFlags();
    }
    if (Operation == opRemove && AComponent == FMenu) {
        // The bar goes now, so that the client area takes its space back.
        FMenu->AttachTo(nullptr);
        FMenu = nullptr;
        UpdateWidgetBounds();
    }
}

void TCustomForm::UpdateActions() {
    UpdateFormActions(this);
}

void TCustomForm::UpdateWidgetText() {
    WidgetAs<QWidget>()->setWindowTitle(ToQString(Caption()));
}

// The height the layout gives the menu bar in a window that wide (0 without
// a bar); a bar too narrow for its items wraps them onto more rows.
Integer TCustomForm::MenuBarHeight(Integer WindowWidth) const {
    QMenuBar* bar = FMenu ? FMenu->QtMenuBar() : nullptr;
    if (!bar || bar->isHidden())
        return 0;
    // Takes the larger of the wrapped height for this width and the bar's minimum size hint.
    return std::max(bar->heightForWidth(WindowWidth), bar->minimumSizeHint().height());
}

// The window is the client area plus the menu bar; one the user may not
// size is held at its size.
void TCustomForm::UpdateWidgetBounds() {
    QWidget* widget = WidgetAs<QWidget>();
    if (!widget)
        return;
    QSize size(Width(), Height() + MenuBarHeight(Width()));
    // Only a top-level window that the user may not resize gets a fixed size; in every other case
    // the limits are reset to their full range, which undoes any earlier fixed size.
    if (widget->isWindow() && !Sizeable()) {
        widget->setFixedSize(size);
    } else {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (widget->isWindow()) {
        widget->move(Left(), Top());
        widget->resize(size);
    } else {
        // A window is moved and resized in two calls, while a child frame takes its whole geometry
        // at once.
        widget->setGeometry(Left(), Top(), size.width(), size.height());
    }
    // Places the bar and the client area now, shown or not.
    widget->layout()->invalidate();
    widget->layout()->activate();
}

// The user or the window manager moved or sized the window: the form keeps
// the client area's size.
void TCustomForm::WindowBoundsChanged() {
    QWidget* widget = WidgetAs<QWidget>();
    QPoint position = widget->pos();
    // The client height is the window height minus the bar's height at the window's width, and
    // never below 0; a 300-pixel window with a 25-pixel bar gives 275.
    Integer clientHeight = std::max(0, widget->height() - MenuBarHeight(widget->width()));
    // UpdateBounds is called only when something differs, so bounds that the form itself pushed,
    // which come back as Move and Resize events, are not applied a second time.
    if (position.x() != Left() || position.y() != Top() || widget->width() != Width() ||
        clientHeight != Height())
        UpdateBounds(position.x(), position.y(), widget->width(), clientHeight);
}

bool TCustomForm::WidgetEvent(QEvent* Event) {
    QWidget* widget = WidgetAs<QWidget>();
    switch (Event->type()) {
    case QEvent::Close:
        // A close event on a child frame takes the default path.
        if (!widget->isWindow())
            break;
        // The close protocol decides; the window only follows Visible.
        Event->ignore();
        Close();
        return true;
    case QEvent::WindowActivate:
        // When the user or the window manager activates the window, it becomes the screen's active
        // form, which fires Activate.
        Screen->SetActiveForm(this);
        break;
    case QEvent::StatusTip:
        // Qt passes the status tip of what the mouse enters (or "" as it
        // leaves) up to the window.
        Application->SetHint(FromQString(static_cast<QStatusTipEvent*>(Event)->tip()));
        return true;
    case QEvent::Resize:
    case QEvent::Move:
        if (!widget->isWindow())
            break;
        WindowBoundsChanged();
        return false;
    case QEvent::WindowStateChange: {
        Qt::WindowStates state = widget->windowState();
        // Keeps FWindowState in step with the window without pushing it back; when both bits are
        // set, minimized wins.
        FWindowState = state & Qt::WindowMinimized   ? wsMinimized
                       : state & Qt::WindowMaximized ? wsMaximized
                                                     : wsNormal;
        break;
    }
    default:
        break;
    }
    return TWinControl::WidgetEvent(Event);
}

// --- Showing and hiding

void TCustomForm::VisibleChanged() {
    // Ignored while the form is being created or loaded; AfterConstruction calls this again for a
    // form that is visible by then.
    if (FFormState.Contains(fsCreating) || ComponentState().Contains(csLoading))
        return;
    if (Visible()) {
        // OnShow fires before the window is positioned, made or shown.
        DoShow();
        if (WidgetsAvailable() && !Parent()) {
            // Only a top-level form is positioned and given its window here, and only when widgets
            // can be made.
            ApplyPosition();
            HandleNeeded();
        }
        TWinControl::VisibleChanged();
        // FShowingInactive is set by ShowWithoutActivation; in that case the form is shown but
        // neither activated nor given focus.
        if (FShowingInactive)
            return;
        Screen->SetActiveForm(this);
        if (FActiveControl && HandleAllocated() && FActiveControl->CanFocus())
            FActiveControl->SetFocus();
    } else {
        // Whether the window has the keyboard has to be read before the base class hides it.
        const bool hadKeys = HandleAllocated() && WidgetAs<QWidget>()->isActiveWindow();
        TWinControl::VisibleChanged();
        DoHide();
        // A hidden active form passes activity to the most recently created visible form other
        // than itself, or to none.
        if (Active())
            Screen->SetActiveForm(Screen->NextActiveForm(this));
        if (hadKeys)
            GiveKeysToActiveForm();
    }
}

// A window that goes while it has the keys hands them to the form that is
// active now: without a window manager nobody else does, and the keys
// (access keys too) would reach no window until the user clicks one.
void TCustomForm::GiveKeysToActiveForm() const {
    TCustomForm* next = Screen->ActiveForm();
    if (next && next != this && next->HandleAllocated() && next->Handle()->isVisible())
        next->Handle()->activateWindow();
}

// Once the form is visible, its window is raised and activated, and the screen's active form is
// set even when there is no widget.
void TCustomForm::Show() {
    SetVisible(true);
    if (QWidget* widget = WidgetAs<QWidget>()) {
        widget->raise();
        widget->activateWindow();
    }
    Screen->SetActiveForm(this);
}

// WA_ShowWithoutActivating has to be on the widget before it is shown, so the handle is made
// first. FShowingInactive, which VisibleChanged reads, is held true around the SetVisible call.
void TCustomForm::ShowWithoutActivation() {
    if (WidgetsAvailable() && !Parent()) {
        HandleNeeded();
        WidgetAs<QWidget>()->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    TSavedValue showingInactive(FShowingInactive, true);
    SetVisible(true);
}

void TCustomForm::DoShow() {
    if (OnShow)
        OnShow(this);
}

namespace {

// Searches depth-first in child order and returns the first windowed descendant that has focus.
TWinControl* FocusedWithin(TWinControl* Control) {
    for (Integer index = 0; index < Control->ControlCount(); ++index)
        if (auto* child = dynamic_cast<TWinControl*>(Control->Controls(index))) {
            if (child->Focused())
                return child;
            if (TWinControl* found = FocusedWithin(child))
                return found;
        }
    return nullptr;
}

} // namespace

// While the widget exists, the control that actually has focus takes precedence over the stored
// one, so the result follows focus the user has moved.
TWinControl* TCustomForm::ActiveControl() const {
    if (HandleAllocated())
        if (TWinControl* focused = FocusedWithin(const_cast<TCustomForm*>(this)))
            return focused;
    return FActiveControl;
}

// The free notification moves from the old control to the new one. Setting the same control again
// still moves focus to it.
void TCustomForm::SetActiveControl(TWinControl* Value) {
    if (FActiveControl)
        FActiveControl->RemoveFreeNotification(this);
    FActiveControl = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    // Focus moves only when the form has a visible window; otherwise VisibleChanged focuses the
    // control when the form is shown.
    if (HandleAllocated() && Visible() && Value->CanFocus())
        Value->SetFocus();
}

void TCustomForm::FontChanged() {
    TWinControl::FontChanged();
    FCanvas->Font()->Assign(Font());
}

// With KeyPreview on, the form's own key handlers see each key first. Key is passed by reference,
// so a handler can change it.
void TCustomForm::PreviewKeyDown(Integer& Key, TShiftState Shift) {
    if (FKeyPreview)
        KeyDown(Key, Shift);
}

void TCustomForm::PreviewKeyUp(Integer& Key, TShiftState Shift) {
    if (FKeyPreview)
        KeyUp(Key, Shift);
}

void TCustomForm::PreviewKeyPress(WideChar& Key) {
    if (FKeyPreview)
        KeyPress(Key);
}

void TCustomForm::DoHide() {
    if (OnHide)
        OnHide(this);
}

void TCustomForm::Activate() {
    // fsActivated is set between Activate and Deactivate, which the screen calls as the active
    // form changes.
    FFormState.Include(fsActivated);
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate() {
    FFormState.Exclude(fsActivated);
    if (OnDeactivate)
        OnDeactivate(this);
}

// --- Closing

bool TCustomForm::CloseQuery() {
    // Closing is allowed unless OnCloseQuery sets the flag to false.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::Close() {
    // A modal form only records mrCancel as its modal result here; the modal session decides what
    // happens next.
    if (FFormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // The close action starts as caHide, and OnClose may change it. Any action other than caNone
    // closes the main form by terminating the application.
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

// Freeing is deferred: the form is queued and deleted later by FreeReleasedForms, so handlers
// still running on it can return first.
void TCustomForm::Release() {
    Application->AddReleased(this);
}

// --- Modal sessions

TModalResult TCustomForm::ShowModal() {
    // Refuses a form that is already visible, disabled or already modal.
    if (Visible() || !Enabled() || FFormState.Contains(fsModal))
        throw EInvalidOperation("Cannot make a visible window modal");
    return DialogService().ShowModal(*this);
}

// Marks the session, counts it at the application, makes a top-level window application-modal and
// shows it; EndModal undoes each of these steps.
void TCustomForm::BeginModal() {
    FFormState.Include(fsModal);
    FModalResult = mrNone;
    Application->ModalStarted();
    TRollback endModal([this] { EndModal(); });
    if (WidgetsAvailable() && !Parent())
        Handle()->setWindowModality(Qt::ApplicationModal);
    Show();
}

// A refused CloseQuery, or an OnClose that sets caNone, clears the modal result and returns false;
// caFree also queues the form for release.
bool TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) {
        FModalResult = mrNone;
        return false;
    }
    if (action == caFree)
        Release();
    return true;
}

void TCustomForm::EndModal() {
    // Runs only once per session, so ModalFinished stays balanced with ModalStarted and
    // FModalLevel does not drift.
    if (!FFormState.Contains(fsModal))
        return;
    FFormState.Exclude(fsModal);
    Application->ModalFinished();
    Hide();
    if (QWidget* widget = WidgetAs<QWidget>())
        widget->setWindowModality(Qt::NonModal);
}

// Follows Parent up to the topmost control. The result is null when Control is null or the topmost
// control is not a form.
TCustomForm* GetParentForm(const TControl* Control) {
    while (Control && Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

// ---------------------------------------------------------------------------
// TDataModule

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
    Screen->FDataModules.push_back(this);
}

TDataModule::~TDataModule() {
    // Erasing again after BeforeDestruction removes nothing the second time.
    std::erase(Screen->FDataModules, this);
}

void TDataModule::BeforeDestruction() {
    FireReported(this, OnDestroy);
    std::erase(Screen->FDataModules, this);
    TComponent::BeforeDestruction();
}

void TDataModule::PublishedProperties(TPropertyBuilder<TDataModule>& P) {
    P.Property("OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder)
        .Default(false);
    P.Property("OnCreate", &TDataModule::OnCreate);
    P.Property("OnDestroy", &TDataModule::OnDestroy);
}

void TDataModule::AfterConstruction() {
    FireReported(this, OnCreate);
}

// ---------------------------------------------------------------------------
// TFrame

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 320, 240);
}

// ---------------------------------------------------------------------------
// TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() {
    // The override is restored only if this screen pushed one and the GUI application still
    // exists.
    if (FCursorOverridden && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

// Qt keeps override cursors on a stack. FCursorOverridden limits this screen to one entry, which
// is changed in place rather than pushed again and popped when the cursor returns to crDefault.
void TScreen::SetCursor(TCursor Value) {
    FCursor = Value;
    if (!qGuiApp)
        return;
    if (Value == crDefault) {
        if (FCursorOverridden)
            QGuiApplication::restoreOverrideCursor();
        FCursorOverridden = false;
    } else if (FCursorOverridden) {
        QGuiApplication::changeOverrideCursor(QCursor(CursorToQtShape(Value)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(CursorToQtShape(Value)));
        FCursorOverridden = true;
    }
}

TStrings* TScreen::Fonts() {
    // Built once, on first use. Initialize makes sure a QApplication exists before the font
    // database is read, and the sorted list with dupIgnore merges families that differ only by
    // foundry.
    if (!FFonts) {
        Application->Initialize();
        FFonts = std::make_unique<TStringList>();
        FFonts->SetSorted(true);
        FFonts->SetDuplicates(dupIgnore);
        // Qt tells a family offered by several foundries apart by the
        // foundry ("C059 [UKWN]"); a font is chosen by its family name.
        for (QString family : QFontDatabase::families()) {
            // The name is cut only when it ends in a bracket and " [" occurs after position 0, so
            // a name that starts with the bracket is kept whole.
            if (family.endsWith(u']'))
                if (const qsizetype open = family.lastIndexOf(QStringLiteral(" [")); open > 0)
                    family.truncate(open);
            FFonts->Add(FromQString(family));
        }
    }
    return FFonts.get();
}

TCustomForm* TScreen::Forms(Integer Index) const {
    // Throws EListError for any index outside 0 to FormCount() - 1.
    if (Index < 0 || Index >= FormCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FForms[static_cast<std::size_t>(Index)];
}

TDataModule* TScreen::DataModules(Integer Index) const {
    if (Index < 0 || Index >= DataModuleCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FDataModules[static_cast<std::size_t>(Index)];
}

Integer TScreen::Width() const {
    // Reads the primary screen, making the QApplication first if needed; the result is 0 when Qt
    // reports no screen.
    Application->Initialize();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

Integer TScreen::Height() const {
    Application->Initialize();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void TScreen::AddForm(TCustomForm* Form) {
    FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    auto found = std::find(FForms.begin(), FForms.end(), Form);
    if (found == FForms.end())
        return;
    FForms.erase(found);
    // Removing the active form activates the most recently created visible form that remains, or
    // none.
    if (FActiveForm == Form)
        SetActiveForm(NextActiveForm(Form));
}

// Setting the same form does nothing. Otherwise the previous form is deactivated before the new
// one is activated, and OnActiveFormChange fires after both.
void TScreen::SetActiveForm(TCustomForm* Form) {
    if (FActiveForm == Form)
        return;
    TCustomForm* previous = FActiveForm;
    FActiveForm = Form;
    if (previous)
        previous->Deactivate();
    if (Form)
        Form->Activate();
    if (OnActiveFormChange)
        OnActiveFormChange(this);
}

// Searches from the newest form to the oldest, so the most recently created visible form other
// than Except is returned.
TCustomForm* TScreen::NextActiveForm(const TCustomForm* Except) const {
    for (auto form = FForms.rbegin(); form != FForms.rend(); ++form)
        if (*form != Except && (*form)->Visible())
            return *form;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TApplication

// The run-time library reports the exceptions of the code below the
// component library through the application.
TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    // Installs the handler the run-time library calls to report exceptions; the destructor clears
    // it again.
    ApplicationHandleException = [this](TObject* Sender) { HandleException(Sender); };
}

// The forms go while the QApplication their widgets need still exists.
TApplication::~TApplication() {
    ApplicationHandleException = nullptr;
    DestroyComponents();
}

AnsiString TApplication::Title() const {
    if (!FTitle.empty())
        return FTitle;
    // Without a title set, the program file's name without its extension is used, for example
    // "editor" for "editor.exe".
    return ChangeFileExt(ExtractFileName(ExeName()), "");
}

void TApplication::Initialize() {
    // Does nothing once any Qt application object exists, including one the program made itself.
    if (QCoreApplication::instance())
        return;
    // QApplication keeps argc and argv for its whole life.
    static int argc = 1;
    static std::string programName;
    // argv ends with a null entry, as the arguments to main do.
    static char* argv[] = {nullptr, nullptr};
    // The name is copied into static storage, so argv[0] stays valid for as long as the
    // QApplication lives.
    programName = ExeName();
    argv[0] = programName.data();
    FQtApplication = std::make_unique<QApplication>(argc, argv);
    // Closing the last window does not end the loop; that is left to Terminate.
    QApplication::setQuitOnLastWindowClosed(false);
}

QApplication* TApplication::Handle() const {
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

TComponent* TApplication::CreateForm(TComponentClass InstanceClass) {
    TComponent* instance = CreateComponent(InstanceClass, this);
    // The first form created becomes the main form, and AfterConstruction runs here on each new
    // form or data module.
    if (auto* form = dynamic_cast<TCustomForm*>(instance)) {
        form->AfterConstruction();
        if (!FMainForm)
            FMainForm = form;
    } else if (auto* module = dynamic_cast<TDataModule*>(instance)) {
        module->AfterConstruction();
    }
    return instance;
}

void TApplication::Run() {
    Initialize();
    if (FMainForm)
        FMainForm->Show();
    // The idle connection lasts only as long as idleContext, so it ends when Run returns.
    QObject idleContext;
    // Idle runs each time the event dispatcher is about to wait for new events.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &idleContext, [this] { EventBoundary(this, [this] { Idle(); }); });
    // A Terminate that comes before the loop starts, for example from the main form's OnCreate
    // handler, skips the loop entirely.
    if (!FTerminated)
        QCoreApplication::exec();
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
        // Deferred deletes are sent explicitly, because processEvents alone leaves objects
        // scheduled with deleteLater undeleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FreeReleasedForms();
}

// Each pass updates the actions of every visible form and frees released forms. If OnIdle sets
// done to false, another pass is queued on a zero timer, so it runs even when no event arrives.
void TApplication::Idle() {
    bool done = true;
    if (OnIdle)
        OnIdle(this, done);
    for (Integer index = 0; index < Screen->FormCount(); ++index)
        if (Screen->Forms(index)->Visible())
            Screen->Forms(index)->UpdateActions();
    FreeReleasedForms();
    if (!done && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [this] { EventBoundary(this, [this] { Idle(); }); });
}

// Ends the loop whatever windows are open: Qt's quit() would first ask
// each window to close, and a form that leaves that to its own close
// protocol (see WidgetEvent) would keep the program running.
void TApplication::Terminate() {
    FTerminated = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void TApplication::HandleException(TObject* Sender) noexcept {
    // Only useful inside a catch handler; with no current exception it returns at once.
    std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const EAbort&) {
        // The silent exception: it ends an operation and is never reported.
    } catch (const Exception& E) {
        ReportException(Sender, E);
    } catch (const std::exception& E) {
        // Standard exceptions are wrapped with their what() text as the message; anything else is
        // reported as an unknown exception.
        ReportException(Sender, Exception(E.what()));
    } catch (...) {
        ReportException(Sender, Exception("Unknown exception"));
    }
}

// The last resort, when reporting fails too, is the standard error stream:
// an error is never lost.
void TApplication::ReportException(TObject* Sender, const Exception& E) noexcept {
    try {
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E);
    } catch (const std::exception& Failure) {
        std::fprintf(stderr, "%s\n(while reporting it: %s)\n", E.Message().c_str(), Failure.what());
    } catch (...) {
        std::fprintf(stderr, "%s\n", E.Message().c_str());
    }
}

void TApplication::ShowException(const Exception& E) {
    AnsiString message = E.Message();
    // A period is added when the last character sorts above '.', so "File not found" gets one
    // while "Done." and "Stopped!" stay as they are; an empty message is left empty.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    TMessageBoxRequest request = MessageDlgRequest(Title(), message, mtError, {mbOk});
    request.Caption = Title();
    DialogService().MessageBox(request);
}

void TApplication::SetHint(const AnsiString& Value) {
    FHint = Value;
    // When OnHint is set it replaces the default. Otherwise every status bar with AutoHint that a
    // form owns directly shows the hint.
    if (OnHint) {
        OnHint(this);
        return;
    }
    for (Integer form = 0; form < Screen->FormCount(); ++form) {
        TCustomForm* owner = Screen->Forms(form);
        for (Integer index = 0; index < owner->ComponentCount(); ++index)
            if (auto* statusBar = dynamic_cast<TStatusBar*>(owner->Components(index)))
                if (statusBar->AutoHint())
                    statusBar->ShowApplicationHint(Value);
    }
}

void TApplication::ModalStarted() {
    ++FModalLevel;
    if (OnModalBegin)
        OnModalBegin(this);
}

void TApplication::ModalFinished() {
    --FModalLevel;
    if (OnModalEnd)
        OnModalEnd(this);
}

void TApplication::AddReleased(TCustomForm* Form) {
    // A form queued twice is deleted only once. Without a Qt application no call is queued, and
    // the form waits for ProcessMessages, Idle or DoneApplication.
    if (std::find(FReleased.begin(), FReleased.end(), Form) != FReleased.end())
        return;
    FReleased.push_back(Form);
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] { EventBoundary(this, [this] { FreeReleasedForms(); }); }, Qt::QueuedConnection);
}

void TApplication::ForgetForm(TCustomForm* Form) {
    std::erase(FReleased, Form);
    if (FMainForm == Form)
        FMainForm = nullptr;
}

void TApplication::FreeReleasedForms() {
    std::vector<TCustomForm*> released;
    // The list is swapped out before the loop, so a destructor that releases another form adds it
    // to a fresh list rather than the one being walked.
    released.swap(FReleased);
    for (TCustomForm* form : released)
        delete form;
}

// ---------------------------------------------------------------------------
// The process-wide objects

TApplication* TApplicationAccess::operator->() const {
    // Created on first use; every later call returns the same object.
    static TApplication* const instance = new TApplication(nullptr);
    return instance;
}

TScreen* TScreenAccess::operator->() const {
    static TScreen* const instance = new TScreen(nullptr);
    return instance;
}

// Frees released and owned forms, resets the main form and the terminated flag, and restores the
// cursor. The QApplication is destroyed last, after the forms, and a later Initialize can create a
// new one.
void DoneApplication() {
    TApplication* application = Application;
    application->FreeReleasedForms();
    application->DestroyComponents();
    application->FMainForm = nullptr;
    application->FTerminated = false;
    Screen->SetCursor(crDefault);
    application->FQtApplication.reset();
}
