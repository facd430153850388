// Page control, status bar, header control, progress bar and tool bar. The
// list view and the tree view have their own files.
#include "clx/ComCtrls.h"
#include "clx/ImgList.h"
#include "clx/ItemModel_p.h"
#include "clx/Menus.h"
#include "clx/QtSupport_p.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <limits>

namespace {

// Any alignment other than right or centre is left-aligned, and text is always centred vertically.
Qt::Alignment QtAlignment(TAlignment Alignment) {
    Qt::Alignment horizontal = Alignment == taRightJustify ? Qt::AlignRight
                               : Alignment == taCenter     ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

[[noreturn]] void IndexError(Integer Index) {
    throw EListError(Format("List index out of bounds (%d)", {Index}));
}

// The margins of the page inside a page control: the tabs above it.
constexpr Integer PageMargin = 4;
// The page's top edge, leaving room for the tab row above it.
constexpr Integer TabsHeight = 24;
// Used both when placing separators and when sharing the bar's width among captioned buttons.
constexpr Integer SeparatorWidth = 8;
// Room around a tool button's caption.
constexpr Integer CaptionMargin = 12;

// A caption as shown: "&&" is an ampersand, a single one marks the hot key.
QString ShownCaption(const AnsiString& Caption) {
    // For example "Save && &Close" becomes "Save & Close": each '&' is skipped and the character
    // after it is kept, and a lone trailing '&' is dropped.
    QString shown;
    for (std::size_t at = 0; at < Caption.size(); ++at) {
        if (Caption[at] == '&' && ++at == Caption.size())
            break;
        shown += QChar::fromLatin1(Caption[at]);
    }
    return shown;
}

} // namespace

// ---------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // A sheet accepts child controls; 200 by 150 is only its size until a page control aligns it.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetBounds(0, 0, 200, 150);
}

TTabSheet::~TTabSheet() {
    // A sheet destroyed before its control leaves the page list, so the control never keeps a
    // dangling page.
    if (FPageControl)
        FPageControl->RemovePage(this);
}

void TTabSheet::PublishedProperties(TPropertyBuilder<TTabSheet>& P) {
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
    P.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
    // Membership follows the parent; see SetParent.
    SetParent(Value);
}

Integer TTabSheet::PageIndex() const {
    // -1 means the sheet is on no page control; otherwise the index is found by a linear search of
    // the page list.
    if (!FPageControl)
        return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(Integer Value) {
    // Without a page control the index is ignored.
    if (FPageControl)
        FPageControl->MovePage(this, Value);
}

void TTabSheet::SetTabVisible(bool Value) {
    if (FTabVisible == Value)
        return;
    FTabVisible = Value;
    // Hiding the active page's tab can move the active page; see PageTabVisibleChanged.
    if (FPageControl)
        FPageControl->PageTabVisibleChanged(this);
}

// The parent decides whether the sheet is a page: the page control's list
// follows every change of parent, form files' included.
void TTabSheet::SetParent(TWinControl* AParent) {
    // The base parent change happens first; a sheet re-parented to the same control is not removed
    // and re-added, so it keeps its index.
    TWinControl::SetParent(AParent);
    auto* pageControl = dynamic_cast<TPageControl*>(AParent);
    if (pageControl == FPageControl)
        return;
    // Removal from the old control comes before insertion, and a new page is appended at the end.
    if (FPageControl)
        FPageControl->RemovePage(this);
    FPageControl = pageControl;
    if (pageControl)
        pageControl->InsertPage(this);
}

void TTabSheet::SetText(const AnsiString& Value) {
    // An unchanged caption sends no tab update.
    if (Value == Text())
        return;
    TWinControl::SetText(Value);
    if (FPageControl)
        FPageControl->PageCaptionChanged(this);
}

void TTabSheet::DestroyHandle() {
    // Destroying the page's widget takes its tab out of the tab widget, which would emit
    // currentChanged and reach TabChosen; the blocker silences that.
    QSignalBlocker silence(FPageControl ? FPageControl->WidgetAs<QTabWidget>() : nullptr);
    TWinControl::DestroyHandle();
}

void TTabSheet::CreateHandle() {
    // SyncTabs skips pages without a handle, so a page whose widget appears later must ask for a
    // rebuild.
    TWinControl::CreateHandle();
    if (FPageControl && FPageControl == Parent())
        FPageControl->SyncTabs();
}

void TTabSheet::UpdateWidgetBounds() {
    // A page's geometry is left to the tab widget; only a sheet outside a page control pushes its
    // own bounds.
    if (!FPageControl)
        TWinControl::UpdateWidgetBounds();
}

// ---------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    // These defaults match a page's DisplayRect example of 4, 24, 285, 189.
    SetBounds(0, 0, 289, 193);
}

// The pages may outlive this part of the page control (destroyed with the
// controls it parents); they must not come back to it.
TPageControl::~TPageControl() {
    // Sheets may outlive this control; clearing their back pointer keeps their later SetParent or
    // destructor from calling RemovePage on it.
    for (TTabSheet* page : FPages)
        page->FPageControl = nullptr;
    FPages.clear();
}

void TPageControl::PublishedProperties(TPropertyBuilder<TPageControl>& P) {
    P.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    P.Property("OnChange", &TPageControl::OnChange);
}

TTabSheet* TPageControl::Pages(Integer Index) const {
    // Out-of-range indexes raise EListError rather than reading outside the vector.
    if (Index < 0 || Index >= PageCount())
        IndexError(Index);
    return FPages[static_cast<std::size_t>(Index)];
}

void TPageControl::SetActivePage(TTabSheet* Value) {
    // A sheet from another page control is rejected, nullptr is allowed, and OnChange fires only
    // for a user's choice in TabChosen.
    if (Value && Value->FPageControl != this)
        throw EInvalidOperation(Format("%s is not a page of %s", {Value->Name(), Name()}));
    if (FActivePage == Value)
        return;
    FActivePage = Value;
    SyncTabs();
}

Integer TPageControl::ActivePageIndex() const {
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(Integer Value) {
    // -1 clears the active page; any other out-of-range index raises through Pages.
    SetActivePage(Value == -1 ? nullptr : Pages(Value));
}

void TPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Pages are written first, in page order; since PageIndex is not stored and InsertPage
    // appends, loading rebuilds the same order.
    for (TTabSheet* page : FPages)
        if (page->Owner() == Root)
            Proc(page);
    for (Integer index = 0; index < ControlCount(); ++index) {
        TControl* control = Controls(index);
        // Non-page controls follow, each owned by Root and not already written as a page.
        bool isPage = std::find(FPages.begin(), FPages.end(), control) != FPages.end();
        if (!isPage && control->Owner() == Root)
            Proc(control);
    }
    TComponent::GetChildren(Proc, Root);
}

void TPageControl::Change() {
    if (OnChange)
        OnChange(this);
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    AlignPage(Page);
    // The first page inserted becomes active.
    if (!FActivePage)
        FActivePage = Page;
    SyncTabs();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    auto found = std::find(FPages.begin(), FPages.end(), Page);
    if (found == FPages.end())
        return;
    std::size_t index = static_cast<std::size_t>(found - FPages.begin());
    FPages.erase(found);
    if (FActivePage == Page)
        FActivePage = FPages.empty() ? nullptr : FPages[std::min(index, FPages.size() - 1)];
    SyncTabs();
}

void TPageControl::MovePage(TTabSheet* Page, Integer NewIndex) {
    auto found = std::find(FPages.begin(), FPages.end(), Page);
    // Only called from SetPageIndex, for a page whose control is this one, so the page is in the
    // list.
    FPages.erase(found);
    // Clamped against the count without the page: with three pages, 10 becomes 2 and the page goes
    // last; a negative index becomes 0.
    Integer target = std::clamp(NewIndex, 0, PageCount());
    FPages.insert(FPages.begin() + target, Page);
    SyncTabs();
}

void TPageControl::PageTabVisibleChanged(TTabSheet* Page) {
    // A hidden active tab passes activity to the next visible page after it, wrapping round. With
    // A, B, C and an active C hidden, activity goes to A if A is visible; with no visible page
    // left, nothing is active.
    if (Page == FActivePage && !Page->TabVisible()) {
        std::size_t start = static_cast<std::size_t>(Page->PageIndex());
        TTabSheet* next = nullptr;
        for (std::size_t step = 1; step < FPages.size() && !next; ++step) {
            TTabSheet* candidate = FPages[(start + step) % FPages.size()];
            if (candidate->TabVisible())
                next = candidate;
        }
        FActivePage = next;
    }
    SyncTabs();
}

void TPageControl::PageCaptionChanged(TTabSheet* Page) {
    auto* tabs = WidgetAs<QTabWidget>();
    // Updates one tab's text in place instead of rebuilding the row.
    if (!tabs || !Page->HandleAllocated())
        return;
    Integer index = tabs->indexOf(Page->Handle());
    if (index >= 0)
        tabs->setTabText(index, ToQString(Page->Caption()));
}

TRect TPageControl::DisplayRect() const {
    // For 289 by 193 this gives 4, 24, 285, 189; the max calls keep a tiny control from producing
    // a rectangle with its right or bottom edge before its left or top.
    return Rect(PageMargin, TabsHeight, std::max(Width() - PageMargin, PageMargin),
                std::max(Height() - PageMargin, TabsHeight));
}

void TPageControl::AlignPage(TTabSheet* Page) {
    Page->SetBoundsRect(DisplayRect());
}

void TPageControl::Resize() {
    // Pages are aligned before the base class handles the resize.
    for (TTabSheet* page : FPages)
        AlignPage(page);
    TWinControl::Resize();
}

QWidget* TPageControl::CreateWidget(QWidget* ParentWidget) {
    return new QTabWidget(ParentWidget);
}

void TPageControl::CreateHandle() {
    TWinControl::CreateHandle();
    SyncTabs();
}

void TPageControl::ConnectWidget() {
    TWinControl::ConnectWidget();
    auto* tabs = WidgetAs<QTabWidget>();
    // Tab changes by the user arrive through currentChanged and are mapped to pages in TabChosen.
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                     [this](int Index) { EventBoundary(this, [&] { TabChosen(Index); }); });
}

// Rebuilt whole: pages are few, and the order, the captions, the hidden
// tabs and the current page then always match the model.
void TPageControl::SyncTabs() {
    auto* tabs = WidgetAs<QTabWidget>();
    if (!tabs)
        return;
    // Removing and adding tabs emits currentChanged; blocked, so the rebuild never looks like a
    // user's choice.
    QSignalBlocker silence(tabs);
    while (tabs->count() > 0)
        tabs->removeTab(0);
    for (TTabSheet* page : FPages) {
        // Pages without a widget are left out until their CreateHandle calls SyncTabs again.
        if (!page->HandleAllocated())
            continue;
        int index = tabs->addTab(page->Handle(), ToQString(page->Caption()));
        tabs->setTabVisible(index, page->TabVisible());
    }
    if (FActivePage && FActivePage->HandleAllocated())
        tabs->setCurrentWidget(FActivePage->Handle());
}

void TPageControl::TabChosen(Integer TabIndex) {
    // Tab indexes can differ from page indexes because handle-less pages are skipped, so the page
    // is found by its widget.
    QWidget* chosen = WidgetAs<QTabWidget>()->widget(TabIndex);
    for (TTabSheet* page : FPages)
        if (page->HandleAllocated() && page->Handle() == chosen && page != FActivePage) {
            FActivePage = page;
            Change();
            return;
        }
}

// ---------------------------------------------------------------------------
// Status bar

void TStatusPanel::PublishedProperties(TPropertyBuilder<TStatusPanel>& P) {
    // Text has no default and is always stored.
    P.Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment)
        .Default(taLeftJustify);
    P.Property("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText);
    P.Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
    P.Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).Default(50);
}

void TStatusPanel::Assign(const TPersistent* Source) {
    const auto* panel = dynamic_cast<const TStatusPanel*>(Source);
    // Sources other than a panel are handed to the base class.
    if (!panel) {
        TCollectionItem::Assign(Source);
        return;
    }
    FText = panel->FText;
    FWidth = panel->FWidth;
    FAlignment = panel->FAlignment;
    FStyle = panel->FStyle;
    // Changed(false) reports this one panel, so the bar updates a single label.
    Changed(false);
}

void TStatusPanel::SetText(const AnsiString& Value) {
    if (FText == Value)
        return;
    FText = Value;
    Changed(false);
}

void TStatusPanel::SetWidth(Integer Value) {
    if (FWidth == Value)
        return;
    FWidth = Value;
    Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed(false);
}

AnsiString TStatusPanel::GetDisplayName() const {
    // An empty text falls back to the collection item's own display name.
    return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

TStatusPanels::TStatusPanels(TStatusBar* AStatusBar)
    : TOwnedCollection(AStatusBar, TStatusPanel::StaticClass()), FStatusBar(AStatusBar) {}

void TStatusPanels::Update(TCollectionItem* Item) {
    // A null item means the whole collection changed, and the bar rebuilds every label.
    FStatusBar->PanelsChanged(static_cast<TStatusPanel*>(Item));
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
    // 19 matches the text height of a font 13 pixels high plus the 6-pixel spacing.
    SetBounds(0, 0, 200, 19);
    // A status bar docks at the bottom by default.
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::PublishedProperties(TPropertyBuilder<TStatusBar>& P) {
    P.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alBottom);
    P.Property("AutoHint", &TStatusBar::AutoHint, &TStatusBar::SetAutoHint).Default(false);
    P.Property("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
    P.Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    P.Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
}

// Qt's status bar leaves 3 pixels above its items; as many below keep the
// descenders off the bottom edge.
Integer TStatusBar::TextHeight() const {
    constexpr Integer ItemSpacing = 6;
    // Without a GUI application there are no font metrics, and no minimum applies.
    if (!qGuiApp)
        return 0;
    return QFontMetrics(FontToQFont(*Font())).height() + ItemSpacing;
}

void TStatusBar::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Stored heights are kept while loading; Loaded applies the text-height minimum afterwards.
    if (!ComponentState().Contains(csLoading))
        AHeight = std::max(AHeight, TextHeight());
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TStatusBar::FontChanged() {
    TWinControl::FontChanged();
    // Reapplies the minimum height for the new font.
    SetBounds(Left(), Top(), Width(), Height());
}

void TStatusBar::Loaded() {
    TWinControl::Loaded();
    SetBounds(Left(), Top(), Width(), Height());
}

void TStatusBar::SetSimplePanel(bool Value) {
    if (FSimplePanel == Value)
        return;
    FSimplePanel = Value;
    PushSimple();
}

void TStatusBar::ShowApplicationHint(const AnsiString& Hint) {
    // With a simple panel, or no panels at all, the hint becomes the simple text; otherwise it
    // replaces the first panel's text.
    if (FSimplePanel || FPanels->Count() == 0)
        SetSimpleText(Hint);
    else
        FPanels->Items(0)->SetText(Hint);
}

void TStatusBar::SetSimpleText(const AnsiString& Value) {
    if (FSimpleText == Value)
        return;
    FSimpleText = Value;
    PushSimple();
}

void TStatusBar::PanelsChanged(TStatusPanel* Panel) {
    // Without a widget nothing is pushed; UpdateWidget rebuilds everything once the widget exists.
    if (!HandleAllocated())
        return;
    if (Panel)
        PushPanel(Panel->Index());
    else
        RebuildPanels();
}

QWidget* TStatusBar::CreateWidget(QWidget* ParentWidget) {
    auto* bar = new QStatusBar(ParentWidget);
    bar->setSizeGripEnabled(false);
    return bar;
}

void TStatusBar::UpdateWidget() {
    TWinControl::UpdateWidget();
    RebuildPanels();
    PushSimple();
}

namespace {

QString PanelLabelName(Integer Index) {
    // Labels carry their index in the name so PushPanel can find one again.
    return QString("Panel%1").arg(Index);
}

} // namespace

void TStatusBar::RebuildPanels() {
    auto* bar = WidgetAs<QStatusBar>();
    // Only direct child labels are deleted, which are the labels this method added.
    qDeleteAll(bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
    for (Integer index = 0; index < FPanels->Count(); ++index) {
        auto* label = new QLabel(bar);
        label->setObjectName(PanelLabelName(index));
        label->setTextFormat(Qt::PlainText);
        bool last = index == FPanels->Count() - 1;
        // The last label gets stretch factor 1 and takes the bar's remaining width.
        bar->addWidget(label, last ? 1 : 0);
        PushPanel(index);
    }
}

void TStatusBar::PushPanel(Integer Index) {
    auto* bar = WidgetAs<QStatusBar>();
    auto* label = bar->findChild<QLabel*>(PanelLabelName(Index), Qt::FindDirectChildrenOnly);
    // A panel without a label yet is skipped.
    if (!label)
        return;
    TStatusPanel* panel = FPanels->Items(Index);
    label->setText(ToQString(panel->Text()));
    label->setAlignment(QtAlignment(panel->Alignment()));
    // The last panel's width is a minimum, so it can grow; the others are fixed. A negative width
    // counts as 0.
    if (Index == FPanels->Count() - 1)
        label->setMinimumWidth(std::max(panel->Width(), 0));
    else
        label->setFixedWidth(std::max(panel->Width(), 0));
}

// A simple bar shows its text as the bar's message, which hides the panels.
void TStatusBar::PushSimple() {
    auto* bar = WidgetAs<QStatusBar>();
    if (!bar)
        return;
    if (FSimplePanel)
        bar->showMessage(ToQString(FSimpleText));
    else
        bar->clearMessage();
}

// ---------------------------------------------------------------------------
// Header control

void THeaderSection::PublishedProperties(TPropertyBuilder<THeaderSection>& P) {
    P.Property("Alignment", &THeaderSection::Alignment, &THeaderSection::SetAlignment)
        .Default(taLeftJustify);
    // MaxWidth defaults to 10000 and MinWidth to 0, so a new section is effectively unbounded.
    P.Property("MaxWidth", &THeaderSection::MaxWidth, &THeaderSection::SetMaxWidth).Default(10000);
    P.Property("MinWidth", &THeaderSection::MinWidth, &THeaderSection::SetMinWidth).Default(0);
    P.Property("Text", &THeaderSection::Text, &THeaderSection::SetText);
    P.Property("Width", &THeaderSection::Width, &THeaderSection::SetWidth);
}

void THeaderSection::Assign(const TPersistent* Source) {
    const auto* section = dynamic_cast<const THeaderSection*>(Source);
    // Sources other than a section are handed to the base class.
    if (!section) {
        TCollectionItem::Assign(Source);
        return;
    }
    FText = section->FText;
    FMinWidth = section->FMinWidth;
    FMaxWidth = section->FMaxWidth;
    // The copied width is not clamped to the copied limits.
    FWidth = section->FWidth;
    FAlignment = section->FAlignment;
    Changed(false);
}

void THeaderSection::SetText(const AnsiString& Value) {
    if (FText == Value)
        return;
    FText = Value;
    Changed(false);
}

void THeaderSection::SetWidth(Integer Value) {
    // Max is applied before min, so min wins when the limits cross. With limits 20 to 100, 150
    // becomes 100 and 5 becomes 20.
    Value = std::max(std::min(Value, FMaxWidth), FMinWidth);
    if (FWidth == Value)
        return;
    FWidth = Value;
    // The sections after this one move.
    Changed(true);
}

void THeaderSection::SetMinWidth(Integer Value) {
    // Raising the minimum widens a narrower section through SetWidth, which clamps again.
    FMinWidth = Value;
    if (FWidth < Value)
        SetWidth(Value);
}

void THeaderSection::SetMaxWidth(Integer Value) {
    // Lowering the maximum narrows a wider section through SetWidth.
    FMaxWidth = Value;
    if (FWidth > Value)
        SetWidth(Value);
}

void THeaderSection::SetAlignment(TAlignment Value) {
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Changed(false);
}

Integer THeaderSection::Left() const {
    // The sum of the earlier sections' widths: widths 50 and 70 put the third section at 120.
    Integer left = 0;
    for (Integer index = 0; index < Index(); ++index)
        left += static_cast<THeaderSection*>(Collection()->Items(index))->Width();
    return left;
}

AnsiString THeaderSection::GetDisplayName() const {
    return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

THeaderSections::THeaderSections(THeaderControl* AHeaderControl)
    : TOwnedCollection(AHeaderControl, THeaderSection::StaticClass()),
      FHeaderControl(AHeaderControl) {}

void THeaderSections::Update(TCollectionItem* Item) {
    // A null item means every section is rebuilt.
    FHeaderControl->SectionsChanged(static_cast<THeaderSection*>(Item));
}

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), FSections(std::make_unique<THeaderSections>(this)) {
    SetBounds(0, 0, 300, 17);
    SetAlign(alTop);
}

THeaderControl::~THeaderControl() = default;

void THeaderControl::PublishedProperties(TPropertyBuilder<THeaderControl>& P) {
    P.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
    P.Property("Sections", &THeaderControl::Sections, &THeaderControl::SetSections);
    P.Property("OnSectionClick", &THeaderControl::OnSectionClick);
    P.Property("OnSectionResize", &THeaderControl::OnSectionResize);
}

void THeaderControl::SectionClick(THeaderSection* Section) {
    if (OnSectionClick)
        OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section) {
    if (OnSectionResize)
        OnSectionResize(this, Section);
}

void THeaderControl::SectionsChanged(THeaderSection* Section) {
    // Without a widget the sections wait for UpdateWidget's rebuild.
    if (!HandleAllocated())
        return;
    if (Section)
        PushSection(Section->Index());
    else
        RebuildSections();
}

QWidget* THeaderControl::CreateWidget(QWidget* ParentWidget) {
    auto* header = new QHeaderView(Qt::Horizontal, ParentWidget);
    // The header needs a model to have sections at all; the model is parented to the header.
    header->setModel(new QStandardItemModel(header));
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    // With no stretch and no Qt minimum, the widths and limits are the component's alone.
    header->setMinimumSectionSize(0);
    return header;
}

void THeaderControl::UpdateWidget() {
    TWinControl::UpdateWidget();
    RebuildSections();
}

void THeaderControl::RebuildSections() {
    auto* header = WidgetAs<QHeaderView>();
    // Changing the column count can emit sectionResized, which must not come back as a user's
    // resize.
    QSignalBlocker silence(header);
    auto* model = static_cast<QStandardItemModel*>(header->model());
    model->setColumnCount(FSections->Count());
    for (Integer index = 0; index < FSections->Count(); ++index)
        PushSection(index);
}

void THeaderControl::PushSection(Integer Index) {
    auto* header = WidgetAs<QHeaderView>();
    // resizeSection emits sectionResized; without the blocker each push would re-enter
    // SectionResized.
    QSignalBlocker silence(header);
    THeaderSection* section = FSections->Items(Index);
    QAbstractItemModel* model = header->model();
    model->setHeaderData(Index, Qt::Horizontal, ToQString(section->Text()), Qt::DisplayRole);
    model->setHeaderData(Index, Qt::Horizontal, static_cast<int>(QtAlignment(section->Alignment())),
                         Qt::TextAlignmentRole);
    header->resizeSection(Index, section->Width());
}

void THeaderControl::ConnectWidget() {
    TWinControl::ConnectWidget();
    auto* header = WidgetAs<QHeaderView>();
    QObject::connect(header, &QHeaderView::sectionClicked, header, [this](int Index) {
        // The clicked column index maps directly to the section with that index.
        EventBoundary(this, [&] { SectionClick(FSections->Items(Index)); });
    });
    QObject::connect(header, &QHeaderView::sectionResized, header,
                     [this](int Index, int, int NewWidth) {
                         EventBoundary(this, [&] { SectionResized(Index, NewWidth); });
                     });
}

// The user's width, kept within the section's limits (the widget is told
// when the limits changed it).
void THeaderControl::SectionResized(Integer Index, Integer NewWidth) {
    THeaderSection* section = FSections->Items(Index);
    section->SetWidth(NewWidth);
    // When the limits changed the width, the clamped width goes back to the widget; PushSection
    // blocks signals, so this does not re-enter. With MaxWidth 100, a drag to 140 leaves 100 in
    // both.
    if (section->Width() != NewWidth)
        PushSection(Index);
    // OnSectionResize fires even when the width was clamped.
    SectionResize(section);
}

// ---------------------------------------------------------------------------
// Progress bar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    // Max defaults to 100, so a new bar runs from 0 to 100.
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::PublishedProperties(TPropertyBuilder<TProgressBar>& P) {
    P.Property("Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
    P.Property("Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
    P.Property("Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
    P.Property("Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
}

void TProgressBar::SetMin(Integer Value) {
    if (FMin == Value)
        return;
    FMin = Value;
    // Raising the minimum pulls the position up; the maximum is not checked against it here.
    FPosition = std::max(FPosition, FMin);
    PushRange();
}

void TProgressBar::SetMax(Integer Value) {
    if (FMax == Value)
        return;
    FMax = Value;
    // The position is clamped to max and then to min, so min wins when the two cross.
    FPosition = std::max(std::min(FPosition, FMax), FMin);
    PushRange();
}

void TProgressBar::SetPosition(Integer Value) {
    // Out-of-range values are clamped, not rejected.
    Value = std::max(std::min(Value, FMax), FMin);
    if (FPosition == Value)
        return;
    FPosition = Value;
    if (auto* bar = WidgetAs<QProgressBar>())
        bar->setValue(FPosition);
}

void TProgressBar::StepIt() {
    StepBy(FStep);
}

void TProgressBar::StepBy(Integer Delta) {
    // The sum is taken in Int64 so a large step cannot overflow. A step past Max wraps to Min:
    // from 95 with step 10 and range 0 to 100 the bar goes to 0, while exactly 100 stays at 100.
    Int64 next = static_cast<Int64>(FPosition) + Delta;
    SetPosition(next > FMax ? FMin : static_cast<Integer>(std::max<Int64>(next, FMin)));
}

QWidget* TProgressBar::CreateWidget(QWidget* ParentWidget) {
    return new QProgressBar(ParentWidget);
}

void TProgressBar::UpdateWidget() {
    TWinControl::UpdateWidget();
    PushRange();
}

// An empty range shows an empty bar: Qt would draw its busy indicator, a
// full animated bar, for a count of nothing.
void TProgressBar::PushRange() {
    if (auto* bar = WidgetAs<QProgressBar>()) {
        // For Min and Max both 0, the range becomes 0 to 1 with value 0, an empty bar.
        bar->setRange(FMin, std::max(FMin + 1, FMax));
        bar->setValue(FPosition);
    }
}

// ---------------------------------------------------------------------------
// Tool buttons

TToolButton::TToolButton(TComponent* AOwner) : TControl(AOwner) {
    // Replaces the control style outright; 23 by 22 matches the tool bar's default button size.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 23, 22);
}

void TToolButton::PublishedProperties(TPropertyBuilder<TToolButton>& P) {
    P.Property("Caption", &TControl::Caption, &TControl::SetCaption).TypeName("TCaption");
    P.Property("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
    P.Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu)
        .TypeName("TPopupMenu");
    P.Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
    P.Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex)
        .TypeName("TImageIndex")
        .Default(-1);
    P.Property("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
}

TToolBar* TToolButton::ToolBar() const {
    // Null when the parent is not a tool bar.
    return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
    if (FStyle == Value)
        return;
    bool wasSeparator = IsSeparator();
    FStyle = Value;
    // Switching between separator and button needs a new widget, but only if one already exists.
    if (wasSeparator != IsSeparator() && HandleAllocated()) {
        // A separator is another kind of widget.
        DestroyHandle();
        HandleNeeded();
    } else {
        PushState();
    }
    // Widths differ between separators and buttons, so the bar re-lays its buttons.
    if (TToolBar* toolBar = ToolBar())
        toolBar->ArrangeButtons();
}

void TToolButton::SetImageIndex(Integer Value) {
    if (FImageIndex == Value)
        return;
    FImageIndex = Value;
    PushImage();
}

void TToolButton::SetDropdownMenu(TComponent* Value) {
    // Any component other than a popup menu is refused.
    if (Value && !dynamic_cast<TPopupMenu*>(Value))
        throw EInvalidOperation(Format("'%s' is not a popup menu", {Value->Name()}));
    ReplaceComponentReference(this, FDropdownMenu, Value);
    PushDropdownMenu();
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    // A removed menu is dropped, so the button never keeps a dangling reference.
    if (Operation == opRemove && AComponent == FDropdownMenu)
        SetDropdownMenu(nullptr);
}

std::unique_ptr<TControlActionLink> TToolButton::CreateActionLink() {
    return std::make_unique<TToolButtonActionLink>(this);
}

TToolButtonActionLink::TToolButtonActionLink(TToolButton* AClient)
    : TControlActionLink(AClient), FButton(AClient) {}

void TToolButtonActionLink::SetChecked(bool Value) {
    // An action's Checked state drives the button's Down state.
    FButton->SetDown(Value);
}

void TToolButtonActionLink::SetImageIndex(Integer Value) {
    FButton->SetImageIndex(Value);
}

void TToolButton::SetDown(bool Value) {
    if (FDown == Value)
        return;
    FDown = Value;
    // Only going down in a grouped check button raises its partners; their FDown is set directly
    // and pushed, without SetDown, so there is no recursion.
    if (Value && FGrouped && FStyle == tbsCheck)
        for (TToolButton* other : Group())
            if (other != this && other->FDown) {
                other->FDown = false;
                other->PushState();
            }
    PushState();
}

void TToolButton::SetGrouped(bool Value) {
    // Nothing is pushed; the group is worked out anew by each Group call.
    FGrouped = Value;
}

Integer TToolButton::Index() const {
    TToolBar* toolBar = ToolBar();
    if (!toolBar)
        return -1;
    // Counts tool buttons only, so other controls on the bar do not shift the index.
    std::vector<TToolButton*> buttons = toolBar->ButtonList();
    return static_cast<Integer>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
}

std::vector<TToolButton*> TToolButton::Group() const {
    TToolBar* toolBar = ToolBar();
    auto inGroup = [](const TToolButton* Button) {
        return Button->FGrouped && Button->FStyle == tbsCheck;
    };
    // A button outside a tool bar, or not a grouped check button, forms a group of one.
    if (!toolBar || !inGroup(this))
        return {const_cast<TToolButton*>(this)};
    std::vector<TToolButton*> buttons = toolBar->ButtonList();
    auto self = std::find(buttons.begin(), buttons.end(), this);
    auto first = self;
    // The group is the unbroken run of grouped check buttons around this one in control order.
    // With A, B, a separator and C all grouped except the separator, the group of B is A and B.
    while (first != buttons.begin() && inGroup(*std::prev(first)))
        --first;
    auto last = std::next(self);
    while (last != buttons.end() && inGroup(*last))
        ++last;
    return {first, last};
}

void TToolButton::SetParent(TWinControl* AParent) {
    TToolBar* previous = ToolBar();
    TControl::SetParent(AParent);
    // The old bar closes its gap unless it is being destroyed, and the new bar makes room.
    if (previous && previous != AParent && !previous->ComponentState().Contains(csDestroying))
        previous->ArrangeButtons();
    if (TToolBar* toolBar = ToolBar())
        toolBar->ArrangeButtons();
}

// A grouped check button that is down stays down.
void TToolButton::UserClick() {
    // An ungrouped check button toggles, and a grouped one that is up goes down. Otherwise,
    // PushState restores the widget's checked or down look, since Qt toggles a checkable button on
    // click regardless.
    if (FStyle == tbsCheck && !(FGrouped && FDown))
        SetDown(!FDown);
    else
        PushState();
    // Click runs after the state is settled.
    Click();
}

QWidget* TToolButton::CreateWidget(QWidget* ParentWidget) {
    if (!IsSeparator())
        return new QToolButton(ParentWidget);
    auto* separator = new QFrame(ParentWidget);
    // Both separator styles get a blank frame; only the divider draws a sunken line.
    if (FStyle == tbsDivider)
        separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    return separator;
}

void TToolButton::UpdateWidget() {
    TControl::UpdateWidget();
    PushState();
}

void TToolButton::UpdateWidgetText() {
    PushText();
    // Captions change button widths only while captions are shown.
    if (TToolBar* toolBar = ToolBar(); toolBar && toolBar->ShowCaptions())
        toolBar->ArrangeButtons();
}

// A button that shows no caption has no hot key either: Qt would take the
// caption's Alt+letter for it, and the menu bar's Alt+F or Alt+T would
// then reach the button instead of opening the menu.
void TToolButton::PushText() {
    auto* button = qobject_cast<QToolButton*>(WidgetAs<QWidget>());
    if (!button)
        return;
    QString text = ToQString(Caption());
    if (TToolBar* toolBar = ToolBar(); !toolBar || !toolBar->ShowCaptions())
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    button->setText(text);
}

void TToolButton::VisibleChanged() {
    TControl::VisibleChanged();
    if (TToolBar* toolBar = ToolBar())
        toolBar->ArrangeButtons();
}

void TToolButton::ConnectWidget() {
    TControl::ConnectWidget();
    if (auto* button = qobject_cast<QToolButton*>(WidgetAs<QWidget>()))
        QObject::connect(button, &QToolButton::clicked, button,
                         [this] { EventBoundary(this, [this] { UserClick(); }); });
}

void TToolButton::PushState() {
    auto* button = qobject_cast<QToolButton*>(WidgetAs<QWidget>());
    if (!button)
        return;
    // Updating the widget must not send its own signals back to the component.
    QSignalBlocker silence(button);
    TToolBar* toolBar = ToolBar();
    button->setCheckable(FStyle == tbsCheck);
    // Check buttons use Qt's checked state; other styles are shown pressed with setDown.
    if (FStyle == tbsCheck)
        button->setChecked(FDown);
    else
        button->setDown(FDown);
    // Buttons are auto-raised only on a flat tool bar.
    button->setAutoRaise(toolBar && toolBar->Flat());
    PushText();
    PushImage();
    PushDropdownMenu();
}

void TToolButton::PushImage() {
    auto* button = qobject_cast<QToolButton*>(WidgetAs<QWidget>());
    if (!button)
        return;
    TToolBar* toolBar = ToolBar();
    QVariant image = ItemImage(toolBar ? toolBar->Images() : nullptr, FImageIndex, nullptr, -1);
    button->setIcon(image.isNull() ? QIcon() : QIcon(image.value<QPixmap>()));
    // The icon size follows the image's pixmap, so images of any size show unscaled.
    if (!image.isNull())
        button->setIconSize(image.value<QPixmap>().size());
    bool captions = toolBar && toolBar->ShowCaptions();
    // Without captions, a button shows only its icon. With captions, it shows text alone when
    // there is no image, and text under the icon when there is one.
    button->setToolButtonStyle(!captions        ? Qt::ToolButtonIconOnly
                               : image.isNull() ? Qt::ToolButtonTextOnly
                                                : Qt::ToolButtonTextUnderIcon);
}

void TToolButton::PushDropdownMenu() {
    auto* button = qobject_cast<QToolButton*>(WidgetAs<QWidget>());
    if (!button)
        return;
    auto* menu = dynamic_cast<TPopupMenu*>(FDropdownMenu);
    // A menu is attached only to a drop-down style button, and never at design time; otherwise the
    // button gets no menu.
    bool dropDown = menu && FStyle == tbsDropDown && !ComponentState().Contains(csDesigning);
    button->setMenu(dropDown ? menu->Handle() : nullptr);
    // MenuButtonPopup gives the button a separate arrow that opens the menu.
    button->setPopupMode(dropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// ---------------------------------------------------------------------------
// Tool bar

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetBounds(0, 0, 150, 29);
    // 29 leaves room for buttons 22 high plus the bar's frame, and the bar docks at the top.
    SetAlign(alTop);
}

void TToolBar::PublishedProperties(TPropertyBuilder<TToolBar>& P) {
    P.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
    P.Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
    P.Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
    P.Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(false);
    P.Property("Images", &TToolBar::Images, &TToolBar::SetImages);
    P.Property("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
}

std::vector<TToolButton*> TToolBar::ButtonList() const {
    // Rebuilt on every call by filtering the controls, so Buttons and ButtonCount cost a pass over
    // all controls each time.
    std::vector<TToolButton*> buttons;
    for (Integer index = 0; index < ControlCount(); ++index)
        if (auto* button = dynamic_cast<TToolButton*>(Controls(index)))
            buttons.push_back(button);
    return buttons;
}

Integer TToolBar::ButtonCount() const {
    return static_cast<Integer>(ButtonList().size());
}

TToolButton* TToolBar::Buttons(Integer Index) const {
    std::vector<TToolButton*> buttons = ButtonList();
    if (Index < 0 || Index >= static_cast<Integer>(buttons.size()))
        IndexError(Index);
    return buttons[static_cast<std::size_t>(Index)];
}

void TToolBar::SetButtonHeight(Integer Value) {
    if (FButtonHeight == Value)
        return;
    FButtonHeight = Value;
    ArrangeButtons();
}

void TToolBar::SetButtonWidth(Integer Value) {
    if (FButtonWidth == Value)
        return;
    FButtonWidth = Value;
    ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool Value) {
    if (FShowCaptions == Value)
        return;
    FShowCaptions = Value;
    // Widgets switch their text and icon style first, then the new widths are laid out.
    PushButtons();
    ArrangeButtons();
}

void TToolBar::SetFlat(bool Value) {
    if (FFlat == Value)
        return;
    FFlat = Value;
    // Flatness only changes the buttons' look, not their positions.
    PushButtons();
}

void TToolBar::SetImages(TCustomImageList* Value) {
    ReplaceComponentReference(this, FImages, Value);
    // Each button recomputes its icon from the new list.
    PushButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // A removed image list is dropped, and the buttons lose their images.
    if (Operation == opRemove && AComponent == FImages)
        SetImages(nullptr);
}

// With captions shown every button is as wide as the widest caption needs,
// when that is more than ButtonWidth (text is measured only where widgets
// can be shown).
// With captions every button is as wide as the widest caption, but not so
// wide that a shown button falls off the bar's end: a button out of reach
// is worse than a caption cut short.
Integer TToolBar::CaptionedButtonWidth() const {
    Integer width = FButtonWidth;
    if (!FShowCaptions || !WidgetsAvailable())
        return width;
    QFontMetrics metrics(FontToQFont(*Font()));
    // With a 150-pixel bar, one separator and two buttons whose captions need 90, room becomes 142
    // and each button gets max(23, min(90, 71)), which is 71.
    Integer buttons = 0;
    Integer room = Width();
    for (TToolButton* button : ButtonList()) {
        if (!button->Visible())
            continue;
        if (button->IsSeparator()) {
            room -= SeparatorWidth;
            continue;
        }
        ++buttons;
        width = std::max<Integer>(
            width, metrics.horizontalAdvance(ShownCaption(button->Caption())) + CaptionMargin);
    }
    // With no shown buttons, or no room left, the widest caption's width stands.
    if (buttons > 0 && room > 0)
        width = std::max(FButtonWidth, std::min(width, room / buttons));
    return width;
}

// Hidden buttons leave no gap.
void TToolBar::ArrangeButtons() {
    // Positions computed during loading would be wrong; Loaded lays the buttons out once
    // everything has been read.
    if (ComponentState().Contains(csLoading))
        return;
    const Integer buttonWidth = CaptionedButtonWidth();
    Integer left = 0;
    for (TToolButton* button : ButtonList()) {
        if (!button->Visible())
            continue;
        Integer width = button->IsSeparator() ? SeparatorWidth : buttonWidth;
        // Each button sits at the top edge at the shared height; only its width depends on its
        // kind.
        button->SetBounds(left, 0, width, FButtonHeight);
        left += width;
    }
}

void TToolBar::Loaded() {
    TWinControl::Loaded();
    ArrangeButtons();
}

void TToolBar::Resize() {
    // Buttons are placed before the base class handles the resize.
    ArrangeButtons();
    TWinControl::Resize();
}

QWidget* TToolBar::CreateWidget(QWidget* ParentWidget) {
    // The buttons are placed by the component, not by the tool bar's layout.
    auto* toolBar = new QToolBar(ParentWidget);
    // The bar can be neither moved nor torn off, so it stays where the form put it.
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    return toolBar;
}

void TToolBar::UpdateWidget() {
    TWinControl::UpdateWidget();
    PushButtons();
}

void TToolBar::PushButtons() {
    // Each button re-pushes its whole widget state, so the bar's settings reach every button.
    for (TToolButton* button : ButtonList())
        button->PushState();
}

// ---------------------------------------------------------------------------
// Item data

void TItemDataWriter::WriteInteger(Integer Value) {
    auto bits = static_cast<Cardinal>(Value);
    // Little-endian whatever the host: 0x01020304 is written as 04 03 02 01, and -1 as four FF
    // bytes.
    Byte bytes[4] = {Byte(bits), Byte(bits >> 8), Byte(bits >> 16), Byte(bits >> 24)};
    FStream.WriteBuffer(bytes, 4);
}

void TItemDataWriter::WriteByte(Byte Value) {
    FStream.WriteBuffer(&Value, 1);
}

void TItemDataWriter::WriteText(const AnsiString& Value) {
    // The length must fit the 4-byte prefix that ReadText reads back.
    if (Value.size() > static_cast<std::size_t>(std::numeric_limits<Integer>::max()))
        throw EWriteError("Text too long for item data");
    WriteInteger(static_cast<Integer>(Value.size()));
    // A length prefix, then the raw bytes, with no terminator.
    FStream.WriteBuffer(Value.data(), static_cast<Integer>(Value.size()));
}

Int64 TItemDataReader::Remaining() const {
    return FStream.Size() - FStream.Position();
}

void TItemDataReader::Error() const {
    throw EReadError(Format("Invalid %s data", {FWhat}));
}

Integer TItemDataReader::ReadInteger() {
    // Checked before reading, so a short stream raises the reader's own "Invalid ... data" error.
    if (Remaining() < 4)
        Error();
    Byte bytes[4];
    FStream.ReadBuffer(bytes, 4);
    return static_cast<Integer>(Cardinal(bytes[0]) | Cardinal(bytes[1]) << 8 |
                                Cardinal(bytes[2]) << 16 | Cardinal(bytes[3]) << 24);
}

Byte TItemDataReader::ReadByte() {
    if (Remaining() < 1)
        Error();
    Byte value;
    FStream.ReadBuffer(&value, 1);
    return value;
}

AnsiString TItemDataReader::ReadText() {
    Integer length = ReadInteger();
    // The length is checked before allocating, so a corrupt or negative length cannot ask for a
    // buffer larger than the stream holds.
    if (length < 0 || length > Remaining())
        Error();
    AnsiString text(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        FStream.ReadBuffer(text.data(), length);
    return text;
}

Integer TItemDataReader::ReadCount(Integer MinRecordSize) {
    Integer count = ReadInteger();
    // The product is taken in Int64 so a huge count cannot overflow. A billion records of 8 bytes
    // each fail at once, while a MinRecordSize of 0 accepts any count that is not negative.
    if (count < 0 || static_cast<Int64>(count) * MinRecordSize > Remaining())
        Error();
    return count;
}

void TItemDataReader::CheckEnd() {
    // Leftover bytes after the last record count as invalid data.
    if (Remaining() != 0)
        Error();
}
