// The common controls' Qt mirror (offscreen): state set before and after
// the widgets exist shows in them, and what the user does in a widget
// reaches the component and fires its events.
#include "clx/ActnList.h"
#include "clx/ComCtrls.h"
#include "clx/Forms.h"
#include "clx/ImgList.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"
#include "rtl/Filer.h"

#include "ClxTestSupport.h"
#include "TestSupport.h"

#include <QtGui/QEnterEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace zxtest;

// Drives the common controls (page control, status bar, tool bar and buttons, header, list view,
// tree view, progress bar) through their Qt widgets, checking both directions. State set on a
// component, before or after its handle exists, must appear in the widget. Changes made through
// the widget, its item model or its selection model must reach the component and fire its events,
// while the same change made by code must not count as the user's. Each test builds components on
// the fixture's form, takes the widget from Handle() with qobject_cast, then alternates component
// setters with widget calls. The environment is registered once for the whole test binary.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// Adds nothing to TFormTest; it only gives these tests their own suite name.
class ComCtrlsMirrorTest : public TFormTest {};

TEST_F(ComCtrlsMirrorTest, PagesAreTabsAndChoosingOneFiresOnChange) {
    auto* pages = Make<TPageControl>();
    auto* first = NewComponent<TTabSheet>(Form);
    first->SetPageControl(pages);
    first->SetCaption("First");
    // The widget is taken after the first sheet exists, so the second sheet checks a tab added to
    // a widget that is already there.
    auto* tabs = qobject_cast<QTabWidget*>(pages->Handle());
    ASSERT_NE(tabs, nullptr);
    auto* second = NewComponent<TTabSheet>(Form);
    second->SetPageControl(pages);
    second->SetCaption("Second");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), Q("Second"));
    EXPECT_EQ(tabs->currentWidget(), first->Handle());

    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    // A page chosen by code moves the widget's current tab but is not counted as a change.
    pages->SetActivePage(second);
    EXPECT_EQ(tabs->currentWidget(), second->Handle());
    EXPECT_EQ(changes, 0) << "only the user's choice is a change";
    // Changing the tab through the widget is the user's path, so it updates ActivePage and fires
    // OnChange once.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(pages->ActivePage(), first);
    EXPECT_EQ(changes, 1);

    // Moving Second to index 0 reorders the tabs to Second, First without changing which sheet is
    // current.
    second->SetPageIndex(0);
    EXPECT_EQ(tabs->tabText(0), Q("Second"));
    EXPECT_EQ(tabs->currentWidget(), first->Handle());
    // First is the current sheet and now sits at index 1, so hiding its tab makes the widget fall
    // back to the remaining visible sheet.
    first->SetTabVisible(false);
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(tabs->currentWidget(), second->Handle());
    // Deleting a sheet removes its tab; neither this nor the reordering above counts as a change,
    // so the count stays at 1.
    delete second;
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComCtrlsMirrorTest, StatusPanelsAreLabelsAndSimpleTextIsTheMessage) {
    auto* status = Make<TStatusBar>();
    // The panel is added before the widget is taken, so its label must exist once the handle does.
    status->Panels()->Add()->SetText("Before");
    auto* bar = qobject_cast<QStatusBar*>(status->Handle());
    ASSERT_NE(bar, nullptr);
    // Only direct children are counted, so labels nested deeper inside the bar do not count as
    // panels.
    auto labels = [bar] { return bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly); };
    ASSERT_EQ(labels().size(), 1);
    EXPECT_EQ(labels()[0]->text(), Q("Before"));

    status->Panels()->Items(0)->SetText("After");
    status->Panels()->Add()->SetText("Second");
    ASSERT_EQ(labels().size(), 2);
    // Labels are named "Panel" plus their index, which lets each one be found after more panels
    // are added.
    EXPECT_EQ(bar->findChild<QLabel*>("Panel0")->text(), Q("After"));
    EXPECT_EQ(bar->findChild<QLabel*>("Panel1")->text(), Q("Second"));
    status->Panels()->Items(0)->SetWidth(120);
    // A panel's width becomes its label's maximum width.
    EXPECT_EQ(bar->findChild<QLabel*>("Panel0")->maximumWidth(), 120);

    // The simple text is set first and shown as the bar's message only while SimplePanel is on;
    // turning it off clears the message.
    status->SetSimpleText("Loading...");
    status->SetSimplePanel(true);
    EXPECT_EQ(bar->currentMessage(), Q("Loading..."));
    status->SetSimplePanel(false);
    EXPECT_TRUE(bar->currentMessage().isEmpty());
}

// A form file's bar of 19 pixels under a 13-pixel font cut the
// descenders of its texts.
TEST_F(ComCtrlsMirrorTest, TheBarIsTallEnoughForItsTextsAtEveryFontSize) {
    zxtest::TTempDir directory;
    // The form file is rewritten under the same name on every pass, each time with a different
    // font height.
    for (Integer pixels : {11, 13, 18, 24}) {
        const AnsiString file = directory.File("status.xfm");
        // The file fixes the bar at 19 pixels, and the panel text has descenders ("qjgpy") so that
        // clipped ink would show in the bounding-rectangle check.
        std::ofstream(file) << "object StatusForm: TForm\n  Font.Height = -" << pixels
                            << "\n  ClientHeight = 120\n  ClientWidth = 400\n"
                               "  object StatusBar: TStatusBar\n    Top = 101\n    Width = 400\n"
                               "    Height = 19\n    Panels = <\n      item\n"
                               "        Text = 'Today is Sunday, qjgpy'\n      end>\n  end\nend\n";
        // The form is freed at the end of each pass, before the next file is loaded.
        std::unique_ptr<TForm> form(NewForm<TForm>(Application));
        LoadComponentFromFile(file, form.get());
        auto* status = dynamic_cast<TStatusBar*>(form->FindComponent("StatusBar"));
        ASSERT_NE(status, nullptr);
        form->Show();
        // Lets the shown form lay out its widgets before their geometry is measured.
        Application->ProcessMessages();
        auto* label = status->Handle()->findChild<QLabel*>("Panel0");
        ASSERT_NE(label, nullptr);
        const QRect ink = label->fontMetrics().boundingRect(label->text());
        // The label must be as tall as both the font's line height and the ink of its actual text,
        // whichever is larger.
        EXPECT_GE(label->height(), std::max(label->fontMetrics().height(), ink.height())) << pixels;
        EXPECT_LE(label->y() + label->height(), status->Height()) << pixels;
        EXPECT_EQ(status->Handle()->height(), status->Height()) << pixels;
        // A bar that grows must move up with it: with ClientHeight 120, a bar grown to 24 has to
        // sit at Top 96.
        EXPECT_EQ(status->Top() + status->Height(), form->ClientHeight()) << "still at the bottom";
        // After loading, a font 8 pixels larger than the form's must raise the bar to at least the
        // font's height plus 3.
        status->Font()->SetHeight(-pixels - 8);
        EXPECT_GE(status->Height(), QFontMetrics(FontToQFont(*status->Font())).height() + 3)
            << "a larger font grows the bar";
    }
}

TEST_F(ComCtrlsMirrorTest, AutoHintShowsTheHintOfWhatTheMouseIsOver) {
    auto* status = Make<TStatusBar>();
    status->SetAutoHint(true);
    auto* button = Make<TButton>();
    // The text after the "|" is the part expected in Application->Hint and in the status bar.
    button->SetHint("Save|Saves the translations");
    Form->Show();
    // Sends synthetic enter and leave events straight to the widget, so no real mouse movement is
    // needed.
    auto cross = [](QWidget* Widget, QEvent::Type Type) {
        if (Type == QEvent::Enter) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), Widget->mapToGlobal(QPointF(1, 1)));
            QApplication::sendEvent(Widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(Widget, &leave);
        }
    };
    cross(button->Handle(), QEvent::Enter);
    EXPECT_EQ(Application->Hint(), "Saves the translations");
    // With no panels, the hint goes to the simple text.
    EXPECT_EQ(status->SimpleText(), "Saves the translations") << "no panels: the simple text";
    cross(button->Handle(), QEvent::Leave);
    // Leaving the button clears the text that entering set.
    EXPECT_EQ(status->SimpleText(), "");

    // Once there is a panel, the hint goes to the first panel instead of the simple text.
    status->Panels()->Add();
    cross(button->Handle(), QEvent::Enter);
    EXPECT_EQ(status->Panels()->Items(0)->Text(), "Saves the translations");
    status->SetAutoHint(false);
    // With AutoHint off, leaving the button no longer touches the panel, so the earlier hint
    // stays.
    cross(button->Handle(), QEvent::Leave);
    EXPECT_EQ(status->Panels()->Items(0)->Text(), "Saves the translations");

    status->SetAutoHint(true);
    Integer hints = 0;
    // OnHint fires once per entry, and the panel still receives the hint while a handler is set.
    Application->OnHint = [&](TObject*) { ++hints; };
    cross(button->Handle(), QEvent::Enter);
    // The handler captures a local by reference, so it is removed before the test returns.
    Application->OnHint = nullptr;
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(status->Panels()->Items(0)->Text(), "Saves the translations");
    // Clears the application-wide hint so it does not carry into later tests.
    Application->SetHint("");
}

TEST_F(ComCtrlsMirrorTest, ToolButtonsShowImagesFollowActionsAndDropTheirMenu) {
    auto* images = NewComponent<TImageList>(Form);
    // A solid red 16 by 16 bitmap lets the icon be checked by the colour of its centre pixel.
    TBitmap red(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images->Add(&red);
    auto* bar = Make<TToolBar>();
    auto* button = NewComponent<TToolButton>(Form);
    button->SetParent(bar);
    auto* widget = qobject_cast<QToolButton*>(button->Handle());
    ASSERT_NE(widget, nullptr);
    // No image list yet, so the button has no icon.
    EXPECT_TRUE(widget->icon().isNull());
    bar->SetImages(images);
    button->SetImageIndex(0);
    ASSERT_FALSE(widget->icon().isNull());
    EXPECT_EQ(widget->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
    bar->SetShowCaptions(true);
    // With captions shown and images set, the text goes under the icon.
    EXPECT_EQ(widget->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Every button as wide as the widest caption needs...
    auto* other = NewComponent<TToolButton>(Form);
    other->SetParent(bar);
    bar->SetAlign(alNone);
    bar->SetWidth(1000);
    button->SetCaption("A caption wider than a button");
    // Both buttons take the width that the widest caption needs, and the second button starts
    // where the first one ends.
    const Integer wide = button->Width();
    EXPECT_GT(wide, widget->fontMetrics().horizontalAdvance(widget->text()));
    EXPECT_EQ(other->Width(), wide);
    EXPECT_EQ(other->Left(), wide);
    // ... as long as every button stays on the bar, down to ButtonWidth.
    bar->SetWidth(2 * wide - 10);
    EXPECT_EQ(other->Width(), wide - 5);
    EXPECT_EQ(other->Left() + other->Width(), bar->Width());
    // No bar is too narrow to stop the shrinking at ButtonWidth.
    bar->SetWidth(10);
    EXPECT_EQ(button->Width(), bar->ButtonWidth());
    delete other;
    // Deleting the image list takes the icon off the button.
    delete images;
    EXPECT_TRUE(widget->icon().isNull());

    auto* action = NewComponent<TAction>(Form);
    action->SetCaption("Bold");
    action->SetChecked(true);
    // The button takes its caption, checked state and image index from the action.
    action->SetImageIndex(3);
    button->SetStyle(tbsCheck);
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), "Bold");
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->ImageIndex(), 3);
    // Unchecking the action releases the button and unchecks its widget.
    action->SetChecked(false);
    EXPECT_FALSE(button->Down());
    EXPECT_FALSE(widget->isChecked());

    auto* menu = NewComponent<TPopupMenu>(Form);
    auto* item = NewComponent<TMenuItem>(Form);
    item->SetCaption("Recent");
    menu->Items()->Add(item);
    button->SetDropdownMenu(menu);
    // The button's style is still tbsCheck here, so the menu is kept but not attached to the
    // widget.
    EXPECT_EQ(widget->menu(), nullptr) << "only a drop-down button has the menu";
    // Switching to the drop-down style attaches the popup's Qt menu, with a separate arrow for
    // opening it.
    button->SetStyle(tbsDropDown);
    EXPECT_EQ(widget->menu(), menu->QtMenu());
    EXPECT_EQ(widget->popupMode(), QToolButton::MenuButtonPopup);
    Integer popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    // Emitting aboutToShow directly stands for Qt showing the menu.
    emit menu->QtMenu()->aboutToShow();
    EXPECT_EQ(popups, 1) << "the drop-down fires OnPopup as Qt shows it";
    // A menu item is not a popup menu, so it is refused with EInvalidOperation.
    EXPECT_THROW(button->SetDropdownMenu(item), EInvalidOperation);
    // Deleting the menu clears both the button's reference and the widget's menu.
    delete menu;
    EXPECT_EQ(button->DropdownMenu(), nullptr);
    EXPECT_EQ(widget->menu(), nullptr);
}

TEST_F(ComCtrlsMirrorTest, HeaderSectionsFollowTheModelAndReportClicksAndResizing) {
    auto* header = Make<THeaderControl>();
    header->SetWidth(300);
    THeaderSection* name = header->Sections()->Add();
    name->SetText("Name");
    name->SetWidth(100);
    auto* view = qobject_cast<QHeaderView*>(header->Handle());
    ASSERT_NE(view, nullptr);
    THeaderSection* size = header->Sections()->Add();
    size->SetText("Size");
    // The maximum of 150 is what limits the resize below.
    size->SetMaxWidth(150);
    EXPECT_EQ(view->count(), 2);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), Q("Size"));
    // The width set on the section before the widget was taken shows as the section size.
    EXPECT_EQ(view->sectionSize(0), 100);

    std::vector<AnsiString> events;
    header->OnSectionClick = [&](THeaderControl*, THeaderSection* Section) {
        events.push_back("click " + Section->Text());
    };
    header->OnSectionResize = [&](THeaderControl*, THeaderSection* Section) {
        events.push_back(Format("resize %s %d", {Section->Text(), Section->Width()}));
    };
    // Clicks 5 pixels inside the second section.
    ClickAt(view->viewport(), QPoint(view->sectionViewportPosition(1) + 5, 5));
    // Resizing to 400 is clamped to the section's maximum of 150, the clamp is written back to the
    // widget, and the resize event reports 150.
    view->resizeSection(1, 400);
    EXPECT_EQ(size->Width(), 150);
    EXPECT_EQ(view->sectionSize(1), 150) << "the limit goes back to the widget";
    // The click is reported before the resize, each exactly once.
    EXPECT_EQ(events, (std::vector<AnsiString>{"click Size", "resize Size 150"}));
}

TEST_F(ComCtrlsMirrorTest, ListItemsAreRowsAndTheUsersSelectionFiresOnChange) {
    auto* list = Make<TListView>();
    // Report style is what gives the list columns and a header.
    list->SetViewStyle(vsReport);
    list->Columns()->Add()->SetCaption("Name");
    list->Columns()->Add()->SetCaption("Size");
    TListItem* readme = list->Items()->Add();
    readme->SetCaption("readme");
    readme->SubItems()->Add("12");
    auto* table = qobject_cast<QTableView*>(list->Handle());
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* model = table->model();
    TListItem* notes = list->Items()->Add();
    notes->SetCaption("notes");
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), Q("Size"));
    // A sub-item fills the next column, so "12" sits in row 0, column 1.
    EXPECT_EQ(model->index(0, 1).data().toString(), Q("12"));

    readme->SetCaption("README");
    EXPECT_EQ(model->index(0, 0).data().toString(), Q("README"));

    std::vector<AnsiString> changes;
    list->OnChange = [&](TObject*, TListItem* Item, TItemChange Change) {
        changes.push_back(Item->Caption() + (Change == ctState ? " state" : " other"));
    };
    QItemSelectionModel* selection = table->selectionModel();
    // Selecting a whole row through the selection model selects the item and fires one OnChange of
    // kind ctState.
    selection->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(notes->Selected());
    EXPECT_EQ(list->Selected(), notes);
    EXPECT_EQ(changes, std::vector<AnsiString>{"notes state"});

    // Selecting an item by code moves the widget's selection: row 0 becomes selected and row 1
    // loses its selection.
    readme->SetSelected(true);
    EXPECT_TRUE(selection->isRowSelected(0, QModelIndex()));
    EXPECT_FALSE(selection->isRowSelected(1, QModelIndex()));

    // An edit made through the model with EditRole becomes the item's caption.
    model->setData(model->index(1, 0), Q("edited"), Qt::EditRole);
    EXPECT_EQ(notes->Caption(), "edited");

    int columnClicks = 0;
    list->OnColumnClick = [&](TObject*, TListColumn* Column) {
        // Counts only the clicks on column 1.
        columnClicks += Column->Index() == 1;
    };
    // The form is shown so the header has laid-out sections at the position clicked.
    Form->Show();
    QHeaderView* header = table->horizontalHeader();
    ClickAt(header->viewport(), QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(columnClicks, 1);

    // List style hides the header and leaves the model a single column.
    list->SetViewStyle(vsList);
    EXPECT_TRUE(header->isHidden());
    EXPECT_EQ(model->columnCount(), 1);
}

TEST_F(ComCtrlsMirrorTest, CheckBoxesOfItemsGoBothWays) {
    auto* list = Make<TListView>();
    TListItem* item = list->Items()->Add();
    item->SetCaption("option");
    // Checkboxes are turned on after the item exists, and the item starts unchecked.
    list->SetCheckboxes(true);
    QAbstractItemModel* model = qobject_cast<QAbstractItemView*>(list->Handle())->model();
    QModelIndex row = model->index(0, 0);
    EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    item->SetChecked(true);
    EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // A check state set through the model reaches the item.
    model->setData(row, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(item->Checked());
}

TEST_F(ComCtrlsMirrorTest, NodesAreRowsAndTheUsersChoicesReachTheModel) {
    auto* view = Make<TTreeView>();
    TTreeNode* root = view->Items()->Add(nullptr, "Root");
    TTreeNode* child = view->Items()->AddChild(root, "Child");
    // Expanding before the widget exists must show as expanded once it does.
    root->SetExpanded(true);
    auto* tree = qobject_cast<QTreeView*>(view->Handle());
    ASSERT_NE(tree, nullptr);
    QAbstractItemModel* model = tree->model();
    ASSERT_EQ(model->rowCount(), 1);
    QModelIndex rootRow = model->index(0, 0);
    ASSERT_EQ(model->rowCount(rootRow), 1);
    EXPECT_TRUE(tree->isExpanded(rootRow));
    EXPECT_EQ(model->index(0, 0, rootRow).data().toString(), Q("Child"));

    child->SetText("Renamed");
    EXPECT_EQ(model->index(0, 0, rootRow).data().toString(), Q("Renamed"));
    // AddChildFirst puts the new node in row 0 under Root, which pushes Renamed to row 1.
    TTreeNode* first = view->Items()->AddChildFirst(root, "First");
    EXPECT_EQ(model->index(0, 0, rootRow).data().toString(), Q("First"));
    // Insert places Top before Root at the top level, so Root moves to row 1 and its index is
    // fetched again.
    TTreeNode* top = view->Items()->Insert(root, "Top");
    EXPECT_EQ(model->index(0, 0).data().toString(), Q("Top"));
    rootRow = model->index(1, 0);

    std::vector<AnsiString> events;
    view->OnChange = [&](TObject*, TTreeNode* Node) { events.push_back("change " + Node->Text()); };
    view->OnExpanded = [&](TObject*, TTreeNode* Node) { events.push_back("open " + Node->Text()); };
    view->OnCollapsed = [&](TObject*, TTreeNode* Node) {
        events.push_back("close " + Node->Text());
    };
    // Row 1 under Root is the renamed child, so making it current selects that node and fires
    // OnChange.
    tree->setCurrentIndex(model->index(1, 0, rootRow));
    EXPECT_EQ(view->Selected(), child);
    EXPECT_TRUE(child->Selected());
    // Collapsing in the widget clears Expanded and fires OnCollapsed.
    tree->collapse(rootRow);
    EXPECT_FALSE(root->Expanded());
    model->setData(model->index(0, 0, rootRow), Q("Typed"), Qt::EditRole);
    EXPECT_EQ(first->Text(), "Typed");
    // Editing the text fires neither event, and there is no expand event.
    EXPECT_EQ(events, (std::vector<AnsiString>{"change Renamed", "close Root"}));

    // Selecting a node by code moves the widget's current index to its row.
    first->SetSelected(true);
    EXPECT_EQ(tree->currentIndex(), model->index(0, 0, rootRow));
    top->Delete();
    // Deleting Top puts Root back in row 0; deleting Root's children removes the selected node, so
    // Selected becomes null.
    root->DeleteChildren();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 0);
    EXPECT_EQ(view->Selected(), nullptr);
}

TEST_F(ComCtrlsMirrorTest, NodesMadeInABatchShowAtItsEnd) {
    auto* view = Make<TTreeView>();
    QAbstractItemModel* model = qobject_cast<QTreeView*>(view->Handle())->model();
    int resets = 0;
    // Counts model resets to show that the batch reaches the widget in one step.
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Between BeginUpdate and EndUpdate no reset is signalled; EndUpdate then signals exactly one.
    view->Items()->BeginUpdate();
    TTreeNode* parent = view->Items()->Add(nullptr, "Parent");
    for (int index = 0; index < 3; ++index)
        view->Items()->AddChild(parent, Format("Child %d", {index}));
    EXPECT_EQ(resets, 0);
    view->Items()->EndUpdate();
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(2, 0, model->index(0, 0)).data().toString(), Q("Child 2"));
    // With the handle gone, the text is changed on the node alone; the new handle's model must be
    // built from the nodes.
    view->DestroyHandle();
    parent->SetText("No widget");
    model = qobject_cast<QTreeView*>(view->Handle())->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), Q("No widget"));
}

TEST_F(ComCtrlsMirrorTest, ProgressShowsItsRangeAndPosition) {
    auto* progress = Make<TProgressBar>();
    // The position is set before the widget exists, and the widget picks it up.
    progress->SetPosition(30);
    auto* bar = qobject_cast<QProgressBar*>(progress->Handle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 30);
    progress->SetMax(40);
    // StepIt from 30 reaches the new maximum of 40.
    progress->StepIt();
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 40);
    // Nothing to count: an empty bar, not Qt's busy indicator.
    progress->SetMax(0);
    // Lowering Max to 0 pulls Position down to 0.
    EXPECT_EQ(progress->Position(), 0);
    // The widget keeps a real range and sits at its minimum, while the component's range stays 0
    // to 0.
    EXPECT_LT(bar->minimum(), bar->maximum());
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(ComCtrlsMirrorTest, ToolButtonsClickToggleAndFollowTheirToolBar) {
    auto* bar = Make<TToolBar>();
    auto* bold = NewComponent<TToolButton>(Form);
    bold->SetParent(bar);
    bold->SetCaption("Bold");
    bold->SetStyle(tbsCheck);
    auto* divider = NewComponent<TToolButton>(Form);
    divider->SetParent(bar);
    auto* button = qobject_cast<QToolButton*>(bold->Handle());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), Q("Bold"));
    EXPECT_TRUE(button->isCheckable());
    // The first button sits at the bar's origin at 23 by 22 pixels.
    EXPECT_EQ(button->geometry(), QRect(0, 0, 23, 22));

    int clicks = 0;
    bold->OnClick = [&](TObject*) { ++clicks; };
    // A click on a check button presses it and fires OnClick once.
    button->click();
    EXPECT_TRUE(bold->Down());
    EXPECT_EQ(clicks, 1);
    // Releasing the button by code unchecks the widget.
    bold->SetDown(false);
    EXPECT_FALSE(button->isChecked());

    bar->SetFlat(true);
    bar->SetShowCaptions(true);
    EXPECT_TRUE(button->autoRaise());
    // Flat gives raised-on-hover buttons; with captions shown and no images, the button shows text
    // only.
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly);

    divider->SetStyle(tbsDivider);
    // A divider is not a QToolButton but another widget, 8 pixels wide.
    EXPECT_EQ(qobject_cast<QToolButton*>(divider->Handle()), nullptr);
    EXPECT_EQ(divider->Handle()->width(), 8);
}

// Puts a tree and a list on a tab sheet beside a status bar, shows the form and checks that the
// tree's widget sits inside the sheet's widget. The form and its controls are left for the fixture
// to free.
TEST_F(ComCtrlsMirrorTest, AFormFullOfCommonControlsFreesCleanly) {
    auto* pages = Make<TPageControl>();
    auto* sheet = NewComponent<TTabSheet>(Form);
    sheet->SetPageControl(pages);
    auto* view = NewComponent<TTreeView>(Form);
    view->SetParent(sheet);
    view->Items()->AddChild(view->Items()->Add(nullptr, "a"), "b");
    auto* list = NewComponent<TListView>(Form);
    list->SetParent(sheet);
    list->Items()->Add()->SetCaption("c");
    Make<TStatusBar>()->Panels()->Add();
    Form->Show();
    Application->ProcessMessages();
    EXPECT_TRUE(view->HandleAllocated());
    EXPECT_TRUE(sheet->Handle()->isAncestorOf(view->Handle()));
}

} // namespace
