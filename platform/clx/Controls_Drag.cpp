// Dragging controls onto controls: one drag at a time, from BeginDrag to
// EndDrag, told to each target it passes through DragOver.
#include "clx/DragSupport_p.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

// How far the mouse moves with the button down before a drag starts.
constexpr int DragThreshold = 5;
// The property under which MarkControlWidget stores a control's address on its widget, for
// ControlOfWidget to read back.
const char* const ControlProperty = "zxControl";

// The one drag in progress; a default-constructed value means none. Target, X and Y are where
// DragTo last reported the drag, and Accepted whether that target took it.
struct TDragging {
    TControl* Source = nullptr;
    // Waiting for the mouse to move far enough (BeginDrag(false)).
    bool Pending = false;
    QPoint PressedAt;
    TControl* Target = nullptr;
    Integer X = 0;
    Integer Y = 0;
    bool Accepted = false;
};

// A function-local static, so every routine in this file shares the single drag.
TDragging& Drag() {
    static TDragging dragging;
    return dragging;
}

// Forgets a source or target that is being destroyed.
class TDragWatch : public TComponent {
public:
    TDragWatch() : TComponent(nullptr) {}

protected:
    // Only removals matter. Losing the source ends the drag without leave or drop; losing the
    // target clears it, so the next DragTo sends dsDragEnter.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove)
            return;
        if (AComponent == Drag().Source)
            Drag() = TDragging();
        else if (AComponent == Drag().Target) {
            Drag().Target = nullptr;
            Drag().Accepted = false;
        }
    }
};

// One watcher, registered through FreeNotification on every source and target the drag touches.
TDragWatch& Watch() {
    static TDragWatch watch;
    return watch;
}

// Walks up through parent widgets, so an unmarked child widget resolves to the control that owns
// it; null when no widget up the chain is marked.
TControl* ControlOfWidget(QWidget* Widget) {
    for (; Widget; Widget = Widget->parentWidget())
        if (QVariant control = Widget->property(ControlProperty); control.isValid())
            return reinterpret_cast<TControl*>(control.value<quintptr>());
    return nullptr;
}

} // namespace

// Any earlier drag ends first without a drop. With Immediate false the drag stays pending, and
// Dragging reports false until DragMouseEvent sees the mouse travel far enough.
void TControl::BeginDrag(bool Immediate) {
    EndDrag(false);
    Drag().Source = this;
    Drag().Pending = !Immediate;
    FreeNotification(&Watch());
}

bool TControl::Dragging() const {
    return Drag().Source == this && !Drag().Pending;
}

// Does nothing while no drag exists or it is still pending. Leaving a control sends it dsDragLeave
// at the last position; then the target gets dsDragEnter, or dsDragMove if unchanged. A null
// target refuses any drop.
void TControl::DragTo(TControl* Target, Integer X, Integer Y) {
    TDragging& drag = Drag();
    if (!drag.Source || drag.Pending)
        return;
    if (drag.Target && drag.Target != Target) {
        bool ignored = false;
        TControl* left = drag.Target;
        EventBoundary(left,
                      [&] { left->DragOver(drag.Source, drag.X, drag.Y, dsDragLeave, ignored); });
    }
    TDragState state = drag.Target == Target ? dsDragMove : dsDragEnter;
    drag.Target = Target;
    drag.X = X;
    drag.Y = Y;
    drag.Accepted = false;
    if (!Target)
        return;
    Target->FreeNotification(&Watch());
    bool accept = false;
    EventBoundary(Target, [&] { Target->DragOver(drag.Source, X, Y, state, accept); });
    // The handler may move, end or destroy the drag's target, so acceptance counts only if Target
    // is still the target.
    drag.Accepted = accept && drag.Target == Target;
}

// Copied and reset before DragDrop runs, so the handler sees the drag over and a drag it starts is
// not wiped. Dropping needs a started drag whose last target accepted.
void TControl::EndDrag(bool Drop) {
    TDragging drag = Drag();
    Drag() = TDragging();
    if (Drop && drag.Source && !drag.Pending && drag.Target && drag.Accepted)
        EventBoundary(drag.Target, [&] { drag.Target->DragDrop(drag.Source, drag.X, drag.Y); });
}

// Without OnDragOver nothing is accepted; with one, Accept starts true and the handler may clear
// it.
void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    Accept = false;
    if (!OnDragOver)
        return;
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void MarkControlWidget(QWidget* Widget, TControl* Control) {
    Widget->setProperty(ControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(Control)));
}

// Press starts a pending drag, moving far enough starts it, every move then
// goes over the control under the mouse, release drops.
bool DragMouseEvent(TControl& Control, QMouseEvent* Event) {
    TDragging& drag = Drag();
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        if (Control.DragMode() == dmAutomatic && Event->button() == Qt::LeftButton) {
            Control.BeginDrag(false);
            // Screen coordinates, so the threshold holds across widgets.
            drag.PressedAt = Event->globalPosition().toPoint();
        }
        return false;
    case QEvent::MouseMove: {
        if (drag.Source != &Control)
            return false;
        QPoint at = Event->globalPosition().toPoint();
        if (drag.Pending) {
            // Manhattan distance: a press at (100,100) then a move to (102,102) gives 4, still
            // pending, while (103,102) gives 5 and starts the drag.
            if (!(Event->buttons() & Qt::LeftButton) ||
                (at - drag.PressedAt).manhattanLength() < DragThreshold)
                return false;
            drag.Pending = false;
        }
        QWidget* under = QApplication::widgetAt(at);
        TControl* target = ControlOfWidget(under);
        QPoint local = target ? target->Handle()->mapFromGlobal(at) : QPoint();
        TControl::DragTo(target, local.x(), local.y());
        if (QWidget* widget = Control.Handle())
            widget->setCursor(drag.Accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        // Once the drag runs, every move is consumed.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (drag.Source != &Control)
            return false;
        // A release before the drag started returns false, leaving the press and release to act as
        // a click; a started drag consumes it.
        bool dragged = !drag.Pending;
        if (QWidget* widget = Control.Handle())
            widget->setCursor(CursorToQtShape(Control.Cursor()));
        TControl::EndDrag(true);
        return dragged;
    }
    default:
        return false;
    }
}
