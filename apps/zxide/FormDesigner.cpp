/*
 * Shows a design module's root for editing: a tree of its controls and other components on the
 * left, and on the right the root's form widget embedded in a holder. The holder also shows tiles
 * for components that have no control, and a frame around the selected control. An
 * application-wide event filter catches input aimed at the holder and its children, so the form's
 * controls never react; presses select, drop a component of the class handed over by
 * TakeDropClass, or open the component editor's verbs. A notifier registered with the module
 * reports saves, changes, renames and the root's destruction, and these are gathered into one
 * Refresh that rebuilds tree and tiles and reselects.
 */
#include "FormDesigner.h"

#include "IdeCommands.h"

#include "designide/DesignEditors.h"

#include "clx/Controls.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

// The marks around the selected control, drawn over the form; clicks go
// through it.
class TSelectionFrame : public QWidget {
public:
    // Mouse events pass through the frame to the widget below, so the event filter sees the
    // control that was clicked.
    explicit TSelectionFrame(QWidget* Parent) : QWidget(Parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashLine));
        // A dashed outline just inside the frame and a 5-pixel square at each corner, all in dark
        // blue.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
        const int size = 5;
        for (QPoint corner : {QPoint(0, 0), QPoint(width() - size, 0), QPoint(0, height() - size),
                              QPoint(width() - size, height() - size)})
            painter.fillRect(QRect(corner, QSize(size, size)), QColor(0, 0, 128));
    }
};

// Relays the module's notifications to the designer through member calls. After Forget, every
// notification is dropped.
class TFormDesigner::TNotifier : public TInterfacedObject, public IOTAFormNotifier {
public:
    explicit TNotifier(TFormDesigner* Designer) : FDesigner(Designer) {}
    // Answers no interface query: every GUID gets nullptr and false.
    bool QueryInterface(const TGUID&, void** Obj) override {
        *Obj = nullptr;
        return false;
    }
    Integer AddRef() override { return TInterfacedObject::AddRef(); }
    Integer Release() override { return TInterfacedObject::Release(); }
    void AfterSave() override { Tell(&TFormDesigner::FormModified); }
    void BeforeSave() override {}
    void Destroyed() override { Tell(&TFormDesigner::FormDestroyed); }
    void Modified() override { Tell(&TFormDesigner::FormModified); }
    void FormActivated() override {}
    void FormSaving() override {}
    void ComponentRenamed(TComponent* Component, const AnsiString& OldName,
                          const AnsiString& NewName) override {
        // A component whose non-empty name is cleared is treated as going away, so the designer
        // drops its pointers before the next refresh.
        if (FDesigner && NewName.empty() && !OldName.empty())
            FDesigner->ComponentGoing(Component);
        Tell(&TFormDesigner::FormModified);
    }
    void Forget() { FDesigner = nullptr; }

private:
    void Tell(void (TFormDesigner::*Call)()) {
        if (FDesigner)
            (FDesigner->*Call)();
    }
    TFormDesigner* FDesigner;
};

namespace {

QVariant ComponentData(TComponent* Component) {
    // The component pointer itself is stored as an integer in the item. Items own nothing, and the
    // tree must be cleared before their component is gone.
    return QVariant::fromValue(reinterpret_cast<quintptr>(Component));
}

TComponent* ComponentOfItem(const QTreeWidgetItem* Item) {
    return Item ? reinterpret_cast<TComponent*>(Item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

QString Describe(TComponent* Component) {
    return QString::fromStdString(Component->Name() + ": " + Component->ClassName());
}

// Shown as a tile: a component that is no control and no part of another
// (menu items belong to their menu).
bool IsTileComponent(TComponent* Component) {
    return !dynamic_cast<TControl*>(Component) && !Component->HasParent();
}

} // namespace

TFormDesigner::TFormDesigner(_di_TDesignModule Module, QWidget* Parent)
    : QWidget(Parent), FModule(std::move(Module)), FDesigner(FModule->GetFormDesigner()),
      FRoot(FModule->GetRoot()), FTree(new QTreeWidget), FCaption(new QLabel),
      FHolder(new QWidget) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter);
    FTree->setHeaderHidden(true);
    splitter->addWidget(FTree);

    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(true);
    canvas->setPalette(QPalette(QColor(0x80, 0x80, 0x80)));
    auto* column = new QVBoxLayout(canvas);
    column->setSpacing(0);
    FCaption->setAutoFillBackground(true);
    FCaption->setPalette(QPalette(QColor(0x0a, 0x24, 0x6a)));
    FCaption->setStyleSheet(QStringLiteral("color: white; padding: 3px; font-weight: bold"));
    column->addWidget(FCaption);
    column->addWidget(FHolder);
    FHolder->setAutoFillBackground(true);
    FHolder->setPalette(QPalette(Qt::white));
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(true);
    splitter->addWidget(scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 700});

    EmbedForm();
    // Made after the form widget is embedded, so the frame starts above it among the holder's
    // children.
    FFrame = new TSelectionFrame(FHolder);
    // The arrow keys select as the mouse does.
    QObject::connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Item) {
        if (Item)
            Select(ComponentOfItem(Item));
    });
    QObject::connect(FTree, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* Item, int) { EditComponent(ComponentOfItem(Item)); });
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(FTree, &QTreeWidget::customContextMenuRequested, this,
                     [this](const QPoint& At) {
                         if (TComponent* component = ComponentOfItem(FTree->itemAt(At))) {
                             Select(component);
                             ShowComponentMenu(component, FTree->viewport()->mapToGlobal(At));
                         }
                     });
    // Filtering the whole application lets the designer see input for every widget inside the
    // form, not only for the holder.
    qApp->installEventFilter(this);
    FNotifier = DelphiInterface<TNotifier>(new TNotifier(this));
    // The index is kept for RemoveNotifier in the destructor.
    FNotifierIndex = FModule->AddNotifier(FNotifier.get());
    Refresh();
}

TFormDesigner::~TFormDesigner() {
    qApp->removeEventFilter(this);
    // Forget comes before removal, so any notification from here on does nothing. The module is
    // asked to remove the notifier only while it is still open.
    FNotifier->Forget();
    if (FModule->IsOpen())
        FModule->RemoveNotifier(FNotifierIndex);
    // The form's widget goes the platform's way, before its holder takes it.
    if (auto* form = dynamic_cast<TCustomForm*>(FRoot))
        form->DestroyHandle();
}

void TFormDesigner::EmbedForm() {
    auto* form = dynamic_cast<TCustomForm*>(FRoot);
    if (!form) {
        // A root that is no form gets an empty 320 by 200 surface for its tiles.
        FHolder->setFixedSize(320, 200);
        return;
    }
    QWidget* widget = form->Handle();
    widget->setParent(FHolder);
    widget->move(0, 0);
    widget->show();
    // The filter on the form widget keeps it at the holder's corner and keeps the holder at its
    // size.
    widget->installEventFilter(this);
    FFormWidget = widget;
    FHolder->setFixedSize(widget->size());
}

void TFormDesigner::Select(TComponent* Component) {
    // A null component selects the root.
    FSelection = Component ? Component : FRoot;
    PlaceFrame();
    for (QTreeWidgetItemIterator each(FTree); *each; ++each)
        if (ComponentOfItem(*each) == FSelection) {
            // Blocking the tree's signals keeps setCurrentItem from calling Select again through
            // currentItemChanged.
            QSignalBlocker quiet(FTree);
            FTree->setCurrentItem(*each);
        }
    for (auto& [tile, component] : FTileList)
        static_cast<QToolButton*>(tile)->setChecked(component == FSelection);
    // OnSelect is told of every call, even when the selection did not change.
    if (OnSelect)
        OnSelect(FSelection);
}

void TFormDesigner::PlaceFrame() {
    auto* control = dynamic_cast<TControl*>(FSelection);
    // The frame shows only for a control below the root that has a widget.
    if (!control || FSelection == FRoot || !control->HandleAllocated()) {
        FFrame->hide();
        return;
    }
    QWidget* widget = control->Handle();
    // The control's rectangle is mapped into holder coordinates and grown by 3 pixels on each
    // side; raise keeps it above the tiles and controls.
    FFrame->setGeometry(
        QRect(widget->mapTo(FHolder, QPoint(0, 0)), widget->size()).adjusted(-3, -3, 3, 3));
    FFrame->show();
    FFrame->raise();
}

QWidget* TFormDesigner::WidgetOf(TComponent* Component) const {
    // A tile stands for its component first. Otherwise a control gives its widget if it has one,
    // and anything else gives nullptr.
    for (const auto& [tile, component] : FTileList)
        if (component == Component)
            return tile;
    auto* control = dynamic_cast<TControl*>(Component);
    return control && control->HandleAllocated() ? control->Handle() : nullptr;
}

void TFormDesigner::FormModified() {
    ScheduleRefresh();
}

void TFormDesigner::ComponentGoing(TComponent* Component) {
    // Nothing may point at it once it is gone.
    FTree->clear();
    // Its remembered drop place, its tile and any selection of it all go, and the rebuild follows
    // on a later event loop pass.
    FTilePlaces.erase(Component);
    for (auto& entry : FTileList)
        if (entry.second == Component) {
            entry.first->deleteLater();
            entry.second = nullptr;
        }
    std::erase_if(FTileList, [](const auto& E) { return E.second == nullptr; });
    if (FSelection == Component)
        Select(FRoot);
    ScheduleRefresh();
}

void TFormDesigner::FormDestroyed() {
    // With FRoot null, Refresh returns early and the event filter lets all input through; OnSelect
    // gets nullptr.
    FTree->clear();
    for (auto& entry : FTileList)
        entry.first->deleteLater();
    FTileList.clear();
    FTilePlaces.clear();
    FSelection = nullptr;
    FRoot = nullptr;
    FFrame->hide();
    if (OnSelect)
        OnSelect(nullptr);
}

void TFormDesigner::ScheduleRefresh() {
    // Several notifications before the event loop runs again give a single Refresh; for example, a
    // rename followed by a change in one handler refreshes once.
    if (FRefreshPending)
        return;
    FRefreshPending = true;
    QTimer::singleShot(0, this, [this] { Refresh(); });
}

void TFormDesigner::Refresh() {
    // Cleared first, so a change made during the refresh schedules a new one.
    FRefreshPending = false;
    if (!FRoot)
        return;
    auto* form = dynamic_cast<TCustomForm*>(FRoot);
    // A form shows its caption, and any other root its name.
    FCaption->setText(QString::fromStdString(form ? form->Caption() : FRoot->Name()));
    if (FFormWidget)
        FHolder->setFixedSize(FFormWidget->size());
    FCaption->setFixedWidth(FHolder->width());
    SilenceFormShortcuts();
    RebuildTree();
    RebuildTiles();
    // The selection survives only if it is the root or is still owned by the root.
    if (FSelection != FRoot && (!FSelection || FSelection->Owner() != FRoot))
        FSelection = FRoot;
    Select(FSelection);
    if (OnChange)
        OnChange();
}

// The form's own keys (a default button's Enter, a cancel button's Escape,
// its menu's shortcuts) belong to the running program: in the designer they
// would take what the user types into the inspector or the edit window.
void TFormDesigner::SilenceFormShortcuts() {
    if (!FFormWidget)
        return;
    // Run on every refresh, since new controls may bring new shortcuts.
    for (QShortcut* shortcut : FFormWidget->findChildren<QShortcut*>())
        shortcut->setEnabled(false);
    for (QAction* action : FFormWidget->findChildren<QAction*>())
        action->setShortcutContext(Qt::WidgetShortcut);
}

void TFormDesigner::RebuildTree() {
    FTree->clear();
    auto* top = new QTreeWidgetItem(FTree, {Describe(FRoot)});
    top->setData(0, Qt::UserRole, ComponentData(FRoot));
    // std::function lets the lambda call itself to walk nested containers.
    std::function<void(TWinControl*, QTreeWidgetItem*)> addChildren = [&](TWinControl* Parent,
                                                                          QTreeWidgetItem* Item) {
        for (Integer index = 0; index < Parent->ControlCount(); ++index) {
            TControl* control = Parent->Controls(index);
            auto* child = new QTreeWidgetItem(Item, {Describe(control)});
            child->setData(0, Qt::UserRole, ComponentData(control));
            if (auto* container = dynamic_cast<TWinControl*>(control))
                addChildren(container, child);
        }
    };
    if (auto* container = dynamic_cast<TWinControl*>(FRoot))
        addChildren(container, top);
    // Tile components hang directly under the root item, after the controls.
    for (Integer index = 0; index < FRoot->ComponentCount(); ++index)
        if (IsTileComponent(FRoot->Components(index))) {
            auto* item = new QTreeWidgetItem(top, {Describe(FRoot->Components(index))});
            item->setData(0, Qt::UserRole, ComponentData(FRoot->Components(index)));
        }
    FTree->expandAll();
}

// The components that show no control lie on the form as tiles: where
// they were dropped, the others in rows from the top left corner.
void TFormDesigner::RebuildTiles() {
    // A tile may be the receiver of the click being handled.
    for (auto& entry : FTileList) {
        entry.first->hide();
        entry.first->deleteLater();
    }
    FTileList.clear();
    constexpr int Gap = 8;
    QPoint next(Gap, Gap);
    int rowHeight = 0;
    for (Integer index = 0; index < FRoot->ComponentCount(); ++index) {
        TComponent* component = FRoot->Components(index);
        if (!IsTileComponent(component))
            continue;
        auto* tile = new QToolButton(FHolder);
        tile->setText(QString::fromStdString(component->Name() + "\n" + component->ClassName()));
        tile->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tile->setCheckable(true);
        tile->adjustSize();
        // A tile with a recorded drop place goes there and does not advance the row.
        if (auto place = FTilePlaces.find(component); place != FTilePlaces.end()) {
            tile->move(place->second);
        } else {
            // A tile wraps to a new row when it would pass the holder's right edge, unless it is
            // first in its row. In a holder 320 wide, 100-wide tiles sit at x 8 and 116. The third
            // would end at 324, so it starts the next row at x 8, one row height plus 8 lower.
            if (next.x() > Gap && next.x() + tile->width() > FHolder->width()) {
                next = QPoint(Gap, next.y() + rowHeight + Gap);
                rowHeight = 0;
            }
            tile->move(next);
            next.rx() += tile->width() + Gap;
            rowHeight = std::max(rowHeight, tile->height());
        }
        tile->show();
        tile->raise();
        FTileList.emplace_back(tile, component);
    }
}

bool TFormDesigner::InDesignSurface(QWidget* Widget) const {
    // The holder's descendants are the form widget with its controls, the tiles and the frame.
    return Widget == FHolder || FHolder->isAncestorOf(Widget);
}

TComponent* TFormDesigner::ComponentAt(QWidget* Widget) const {
    // Walks up from the clicked widget towards the holder. At each level, a tile, and then a
    // control owned by the root whose widget this is, ends the walk, so a click on an inner part
    // of a control finds the control. The holder itself, or no match at all, gives the root.
    for (QWidget* each = Widget; each && each != FHolder; each = each->parentWidget()) {
        for (const auto& [tile, component] : FTileList)
            if (tile == each)
                return component;
        for (Integer index = 0; index < FRoot->ComponentCount(); ++index) {
            auto* control = dynamic_cast<TControl*>(FRoot->Components(index));
            if (control && control->HandleAllocated() && control->Handle() == each)
                return control;
        }
    }
    return FRoot;
}

bool TFormDesigner::eventFilter(QObject* Watched, QEvent* Event) {
    // The form stays at the holder's corner, wherever its Left and Top put
    // it on the screen; the holder takes its size.
    if (Watched == FFormWidget.data() && Event->type() == QEvent::Move) {
        // Returning false lets the form widget still handle its own move and resize.
        if (FFormWidget->pos() != QPoint(0, 0))
            FFormWidget->move(0, 0);
        return false;
    }
    if (Watched == FFormWidget.data() && Event->type() == QEvent::Resize) {
        FHolder->setFixedSize(FFormWidget->size());
        return false;
    }
    // Only input events are considered, and all others pass unchanged.
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Input outside the design surface, or when there is no root, goes on as usual.
    if (!widget || !FRoot || !InDesignSurface(widget))
        return false;
    if (auto* mouse = dynamic_cast<QMouseEvent*>(Event))
        return MouseEvent(widget, mouse);
    // Keys, wheel turns and context menu requests on the surface are swallowed, so the form's
    // controls never see them.
    return true;
}

bool TFormDesigner::MouseEvent(QWidget* Widget, QMouseEvent* Event) {
    TComponent* under = ComponentAt(Widget);
    const QPoint global = Event->globalPosition().toPoint();
    if (Event->type() == QEvent::MouseButtonPress && Event->button() == Qt::LeftButton) {
        // A class from TakeDropClass means a drop at the press point; otherwise the press selects.
        TClass dropped = TakeDropClass ? TakeDropClass() : nullptr;
        if (dropped)
            DropAt(dropped, under, global);
        else
            Select(under);
    } else if (Event->type() == QEvent::MouseButtonPress && Event->button() == Qt::RightButton) {
        Select(under);
        ShowComponentMenu(under, global);
    } else if (Event->type() == QEvent::MouseButtonDblClick && Event->button() == Qt::LeftButton) {
        EditComponent(under);
    }
    // Every mouse event on the surface is swallowed, releases and moves included.
    return true;
}

void TFormDesigner::DropAt(TClass ComponentClass, TComponent* Under, const QPoint& Global) {
    // A tile, or the holder, counts as a drop onto the root.
    if (!dynamic_cast<TControl*>(Under))
        Under = FRoot;
    TWinControl* parent = nullptr;
    // The parent is the first container up the parent chain that accepts controls, or the root
    // form itself.
    for (auto* control = dynamic_cast<TControl*>(Under); control && !parent;
         control = control->Parent())
        if (auto* container = dynamic_cast<TWinControl*>(control);
            container &&
            (container->ControlStyle().Contains(csAcceptsControls) || control == FRoot))
            parent = container;
    // With no such container, as for a root that is no form, the component is made at 0,0 with no
    // parent.
    QPoint at(0, 0);
    if (parent) {
        QWidget* widget = parent->Handle();
        // For example, for a form widget 300 high with ClientHeight 280, a click 50 pixels below
        // the widget's top gives Top 30.
        at = widget->mapFromGlobal(Global);
        // A form's client area lies below its menu bar.
        if (parent == FRoot)
            at.ry() -= widget->height() - parent->ClientHeight();
    }
    TComponent* dropped = Drop(ComponentClass, parent, at.x(), at.y());
    if (dropped && IsTileComponent(dropped)) {
        // A component that shows no control lies where it was dropped.
        FTilePlaces[dropped] = FHolder->mapFromGlobal(Global);
        // Drop rebuilt the tiles before the place was recorded, so they are rebuilt again to put
        // the new tile at its place.
        RebuildTiles();
        Select(dropped);
    }
}

TComponent* TFormDesigner::Drop(TClass ComponentClass, TWinControl* Parent, Integer Left,
                                Integer Top) {
    TComponent* dropped = nullptr;
    Guarded([&] { dropped = FDesigner->CreateComponent(ComponentClass, Parent, Left, Top, 0, 0); });
    // Without a new component, nothing is refreshed or selected.
    if (!dropped)
        return nullptr;
    // Refreshed at once rather than scheduled, so the tree and tiles hold the new component when
    // it is selected.
    Refresh();
    Select(dropped);
    return dropped;
}

void TFormDesigner::ShowComponentMenu(TComponent* Component, const QPoint& Position) {
    // The previous menu is deleted before a new one is made; deleting a null pointer does nothing.
    delete FMenu.data();
    FMenu = new QMenu(this);
    std::shared_ptr<TComponentEditor> editor;
    Guarded([&] { editor = GetComponentEditor(Component, FDesigner); });
    Integer count = 0;
    Guarded([&] { count = editor ? editor->GetVerbCount() : 0; });
    for (Integer index = 0; index < count; ++index) {
        AnsiString verb;
        Guarded([&] { verb = editor->GetVerb(index); });
        // The IDE's convention: a verb "-" is a separator line.
        if (verb == "-") {
            FMenu->addSeparator();
            continue;
        }
        QAction* action = FMenu->addAction(QString::fromStdString(verb));
        // The lambda holds the editor by shared_ptr, which keeps it alive as long as the
        // connection does.
        QObject::connect(action, &QAction::triggered, this, [this, editor, index] {
            Guarded([&] { editor->ExecuteVerb(index); });
            ScheduleRefresh();
        });
    }
    if (count == 0)
        FMenu->addAction(QString::fromStdString("No commands for " + Component->ClassName()))
            ->setEnabled(false);
    // popup returns at once, and the menu stays until the next call replaces it.
    FMenu->popup(Position);
}

void TFormDesigner::EditComponent(TComponent* Component) {
    if (!Component)
        return;
    Select(Component);
    // Selected before the editor opens, so the selection matches the component being edited.
    Guarded([&] { GetComponentEditor(Component, FDesigner)->Edit(); });
    ScheduleRefresh();
}
