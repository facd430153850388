// The tab control: its tabs in a QTabBar along the top of its widget and
// the client area below, where its controls' widgets live.
#include "clx/ComCtrls.h"
#include "clx/QtSupport_p.h"

#include <QtWidgets/QTabBar>

namespace {

// Tabs as tall as the control's TabHeight, whatever the style would make
// them: taller tabs would be cut off at the bar's lower edge.
class TTabHeightBar final : public QTabBar {
public:
    using QTabBar::QTabBar;
    // Skips unchanged heights; otherwise updateGeometry makes the bar ask for its size hints
    // again, so tabSizeHint and minimumTabSizeHint report the new height, and update repaints it.
    void SetTabHeight(int Height) {
        if (FTabHeight == Height)
            return;
        FTabHeight = Height;
        updateGeometry();
        update();
    }

protected:
    QSize tabSizeHint(int Index) const override { return Fitted(QTabBar::tabSizeHint(Index)); }
    QSize minimumTabSizeHint(int Index) const override {
        return Fitted(QTabBar::minimumTabSizeHint(Index));
    }

private:
    // Only the height is replaced and the style's width is kept. With FTabHeight at 0 or below the
    // style's size is returned unchanged.
    QSize Fitted(QSize Size) const {
        if (FTabHeight > 0)
            Size.setHeight(FTabHeight);
        return Size;
    }

    // 0 leaves the style's height in force until PlaceClientArea passes the control's TabHeight.
    int FTabHeight = 0;
};

} // namespace

TTabControl::TTabControl(TComponent* AOwner)
    : TWinControl(AOwner), FTabs(std::make_unique<TStringList>()) {
    // Every change to the tab list runs TabsChanged, which keeps the chosen index in range and
    // copies the texts to the bar.
    FTabs->OnChange = [this](TObject*) { TabsChanged(); };
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TTabControl::~TTabControl() = default;

void TTabControl::PublishedProperties(TPropertyBuilder<TTabControl>& P) {
    P.Property("TabHeight", &TTabControl::TabHeight, &TTabControl::SetTabHeight).Default(24);
    P.Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
    P.Property("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("OnChange", &TTabControl::OnChange);
    P.Property("OnChanging", &TTabControl::OnChanging);
}

// Outside loading, an index outside 0..Count-1 becomes -1; for example 3 with three tabs gives -1.
// While loading, Tabs may not be read yet, so the value is kept and Loaded checks it. OnChanging
// and OnChange are not raised here.
void TTabControl::SetTabIndex(Integer Value) {
    if (!ComponentState().Contains(csLoading) && (Value < 0 || Value >= FTabs->Count()))
        Value = -1;
    if (FTabIndex == Value)
        return;
    FTabIndex = Value;
    PushTabIndex();
}

void TTabControl::SetTabHeight(Integer Value) {
    // Negative heights are stored as 0.
    Value = std::max(Value, 0);
    if (FTabHeight == Value)
        return;
    FTabHeight = Value;
    // The bar and client area move first; Realign then lays the controls out again in the moved
    // client area.
    PlaceClientArea();
    Realign();
}

void TTabControl::Loaded() {
    TWinControl::Loaded();
    if (FTabIndex >= FTabs->Count())
        FTabIndex = -1;
    PushTabIndex();
}

// The chosen tab keeps its index while there is one.
void TTabControl::TabsChanged() {
    if (!ComponentState().Contains(csLoading) && FTabIndex >= FTabs->Count())
        FTabIndex = FTabs->Count() - 1;
    PushTabs();
}

bool TTabControl::CanChange() {
    // Starts as allowed; an OnChanging handler may clear it to refuse the switch.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    return allow;
}

void TTabControl::Change() {
    if (OnChange)
        OnChange(this);
}

// The bar and the client area are both children of the outer widget. Later code finds the bar
// through the "tabs" object name.
QWidget* TTabControl::CreateWidget(QWidget* ParentWidget) {
    auto* widget = new QWidget(ParentWidget);
    auto* bar = new TTabHeightBar(widget);
    bar->setObjectName("tabs");
    bar->setDrawBase(true);
    // Tabs keep their hinted width instead of stretching across the bar.
    bar->setExpanding(false);
    FClientWidget = new QWidget(widget);
    return widget;
}

QWidget* TTabControl::ClientWidget() {
    return FClientWidget.data();
}

void TTabControl::UpdateWidget() {
    TWinControl::UpdateWidget();
    PushTabs();
}

void TTabControl::UpdateWidgetBounds() {
    TWinControl::UpdateWidgetBounds();
    // After the base class sizes the outer widget, the bar and the client area are laid out inside
    // it.
    PlaceClientArea();
}

void TTabControl::PlaceClientArea() {
    QWidget* widget = HandleAllocated() ? Handle() : nullptr;
    if (!widget)
        return;
    // The bar named "tabs" is the TTabHeightBar made in CreateWidget, so the downcast holds.
    auto* bar = static_cast<TTabHeightBar*>(widget->findChild<QTabBar*>("tabs"));
    bar->SetTabHeight(FTabHeight);
    // With Width 289 and TabHeight 24, the bar covers 0,0 to 289x24 and the client area starts at
    // y 24.
    bar->setGeometry(0, 0, Width(), FTabHeight);
    FClientWidget->setGeometry(0, FTabHeight, Width(), ClientHeight());
}

void TTabControl::PushTabs() {
    QWidget* widget = HandleAllocated() ? Handle() : nullptr;
    if (!widget)
        return;
    auto* bar = widget->findChild<QTabBar*>("tabs");
    // Adding and removing tabs can emit currentChanged; FSyncing makes the connected handler
    // ignore those signals, so they are not read as the user's choice.
    FSyncing = true;
    // Existing tabs are reused. With five tabs on the bar and three strings, the last two are
    // removed and tabs 0..2 are retitled.
    while (bar->count() > FTabs->Count())
        bar->removeTab(bar->count() - 1);
    for (Integer index = 0; index < FTabs->Count(); ++index) {
        if (index < bar->count())
            bar->setTabText(index, ToQString(FTabs->Get(index)));
        else
            bar->addTab(ToQString(FTabs->Get(index)));
    }
    FSyncing = false;
    // Removing tabs can move the bar's current tab, so the stored index is pushed again.
    PushTabIndex();
}

void TTabControl::PushTabIndex() {
    QWidget* widget = HandleAllocated() ? Handle() : nullptr;
    if (!widget)
        return;
    FSyncing = true;
    widget->findChild<QTabBar*>("tabs")->setCurrentIndex(FTabIndex);
    FSyncing = false;
}

void TTabControl::ConnectWidget() {
    TWinControl::ConnectWidget();
    auto* bar = Handle()->findChild<QTabBar*>("tabs");
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int Index) {
        if (FSyncing)
            return;
        EventBoundary(this, [&] { TabChosen(Index); });
    });
}

// OnChanging may refuse the user's choice; the bar then shows the tab
// that stays chosen.
void TTabControl::TabChosen(Integer Index) {
    if (Index == FTabIndex)
        return;
    if (!CanChange()) {
        PushTabIndex();
        return;
    }
    // The index is stored before Change, so OnChange reads the new tab.
    FTabIndex = Index;
    Change();
}
