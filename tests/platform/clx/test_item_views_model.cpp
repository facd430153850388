// Item controls as plain models, without a QApplication: the adapter model
// over a source of items, list boxes whose current item and selections
// follow their items, tree nodes with their sibling positions, events that
// may refuse, sorting, state images in form files, and the small controls
// and dragging that need no widget.
#include "clx/CheckLst.h"
#include "clx/ComCtrls.h"
#include "clx/ExtCtrls.h"
#include "clx/Forms.h"
#include "clx/ImgList.h"
#include "clx/ItemModel_p.h"
#include "rtl/Filer.h"
#include "rtl/FormText.h"

#include "TestSupport.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// --- The adapter model over a source of its own

class TWordsSource : public TItemSource {
public:
    // Serves only top-level rows: any non-null parent has no items, so no word has children.
    std::vector<std::string> Words{"one", "two", "three"};

    Integer ItemCount(void* Parent) const override {
        return Parent ? 0 : static_cast<Integer>(Words.size());
    }
    // Only the display role has data; each row shows the word at that index.
    QVariant ItemData(const QModelIndex& Index, int Role) const override {
        if (Role != Qt::DisplayRole)
            return {};
        return QString::fromStdString(Words[static_cast<std::size_t>(Index.row())]);
    }
};

// What the model told its views, in order.
std::vector<std::string> Record(TItemModel& Model) {
    // The log lives on the heap and is deleted when the model is destroyed. Its address is kept in
    // the model's "log" property for Log to read back. The returned vector is always empty.
    auto* log = new std::vector<std::string>;
    QObject::connect(&Model, &QAbstractItemModel::dataChanged, &Model,
                     [log](const QModelIndex& First, const QModelIndex& Last) {
                         log->push_back("changed " + std::to_string(First.row()) + "-" +
                                        std::to_string(Last.row()));
                     });
    QObject::connect(&Model, &QAbstractItemModel::rowsInserted, &Model,
                     [log](const QModelIndex&, int First, int Last) {
                         log->push_back("inserted " + std::to_string(First) + "-" +
                                        std::to_string(Last));
                     });
    QObject::connect(&Model, &QAbstractItemModel::rowsRemoved, &Model,
                     [log](const QModelIndex&, int First, int Last) {
                         log->push_back("removed " + std::to_string(First) + "-" +
                                        std::to_string(Last));
                     });
    QObject::connect(&Model, &QAbstractItemModel::modelReset, &Model,
                     [log] { log->push_back("reset"); });
    QObject::connect(&Model, &QObject::destroyed, [log] { delete log; });
    Model.setProperty("log", QVariant::fromValue(reinterpret_cast<quintptr>(log)));
    return {};
}

// Needs Record to have run on the same model first.
const std::vector<std::string>& Log(TItemModel& Model) {
    return *reinterpret_cast<std::vector<std::string>*>(Model.property("log").value<quintptr>());
}

TEST(ItemModelTest, TellsOneItemAtATimeAndABatchAsOneReset) {
    TWordsSource source;
    TItemModel model(source, nullptr);
    Record(model);
    EXPECT_EQ(model.rowCount(QModelIndex()), 3);
    EXPECT_EQ(model.data(model.RowIndex(1), Qt::DisplayRole).toString(), QString("two"));
    // Row 3 is past the three words, so its index is invalid.
    EXPECT_FALSE(model.RowIndex(3).isValid());
    EXPECT_FALSE(model.hasChildren(model.RowIndex(0))) << "list items have no children";

    // Each change is told as it comes. Row 1 changes, a row goes in at 0, and the last of four
    // rows, 3, comes out.
    source.Words[1] = "TWO";
    model.ItemChanged(nullptr, 1);
    model.BeginInsert(nullptr, 0);
    source.Words.insert(source.Words.begin(), "zero");
    model.EndInsert();
    model.BeginRemove(nullptr, 3);
    source.Words.pop_back();
    model.EndRemove();
    EXPECT_EQ(Log(model), (std::vector<std::string>{"changed 1-1", "inserted 0-0", "removed 3-3"}));

    // Resets nest. Nothing inside is told, and the inner EndReset still tells nothing.
    model.BeginReset();
    model.BeginReset();
    model.ItemChanged(nullptr, 0);
    model.BeginInsert(nullptr, 0);
    source.Words.insert(source.Words.begin(), "minus");
    model.EndInsert();
    model.EndReset();
    EXPECT_EQ(Log(model).size(), 3u) << "nothing is told inside the batch";
    // The outer EndReset tells one reset, and the model now counts the four words.
    model.EndReset();
    EXPECT_EQ(Log(model).back(), "reset");
    EXPECT_EQ(model.rowCount(QModelIndex()), 4);

    // A further EndReset with no matching BeginReset still tells a reset, making five entries in
    // all.
    model.EndReset();
    EXPECT_EQ(Log(model).size(), 5u) << "an unpaired end resets all the same";
    // After Detach the model has no rows and no data, even though the source still holds its
    // words.
    model.Detach();
    EXPECT_EQ(model.rowCount(QModelIndex()), 0);
    EXPECT_FALSE(model.data(model.RowIndex(0), Qt::DisplayRole).isValid());
}

// --- Controls on a form, no widgets

class ItemControlsModelTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterClxClasses();
        Form = NewComponent<TForm>(nullptr);
        Form->SetName("ItemsForm");
    }
    void TearDown() override { delete Form; }

    // Each control is owned by and placed on the form, and is named only when a name is given.
    template <typename T> T* Make(const AnsiString& Name = AnsiString()) {
        T* control = NewComponent<T>(Form);
        if (!Name.empty())
            control->SetName(Name);
        control->SetParent(Form);
        return control;
    }

    TForm* Form = nullptr;
};

TEST_F(ItemControlsModelTest, ListBoxCurrentItemAndSelectionsFollowTheirItems) {
    auto* list = Make<TListBox>();
    list->Items()->SetCommaText("a,b,c,d");
    // The current item "c" moves from 2 to 3 when an item is inserted before it. Replacing its
    // text keeps it current, and deleting item 0 brings it back to 2.
    list->SetItemIndex(2);
    list->Items()->Insert(0, "first");
    EXPECT_EQ(list->ItemIndex(), 3);
    list->Items()->Put(3, "C");
    EXPECT_EQ(list->ItemIndex(), 3);
    list->Items()->Delete(0);
    EXPECT_EQ(list->ItemIndex(), 2);
    // Deleting the current item leaves none current, which reads as −1.
    list->Items()->Delete(2);
    EXPECT_EQ(list->ItemIndex(), -1) << "the current item went";

    list->Items()->SetCommaText("a,b,c,d");
    list->SetMultiSelect(true);
    // With "b" and "d" selected, "new" comes in at 2 unselected; "b" stays at 1 and "d" moves to
    // 4.
    list->SetSelected(1, true);
    list->SetSelected(3, true);
    list->Items()->Insert(2, "new");
    EXPECT_TRUE(list->Selected(1));
    EXPECT_FALSE(list->Selected(2));
    EXPECT_TRUE(list->Selected(4));
    // Removing "b" takes its selection with it; "d", now at 3, is the one left selected.
    list->Items()->Delete(1);
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_TRUE(list->Selected(3));

    // Inverting over a, new, c, d leaves three selected and "d" not.
    list->InvertSelection();
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_FALSE(list->Selected(3));
    list->SelectAll();
    EXPECT_EQ(list->SelCount(), 4);
    // Clearing the items leaves nothing selected, and asking about index 0 raises EListError.
    list->Items()->Clear();
    EXPECT_EQ(list->SelCount(), 0);
    EXPECT_THROW(list->Selected(0), EListError);
}

TEST_F(ItemControlsModelTest, ListBoxSortsAtRunTimeAndFindsItemsByPosition) {
    auto* list = Make<TListBox>();
    list->Items()->SetCommaText("pear,apple,fig");
    list->SetSorted(true);
    // Sorting reorders the existing items. Unsorting keeps that order, and a new item goes at the
    // end.
    EXPECT_EQ(list->Items()->CommaText(), "apple,fig,pear");
    list->SetSorted(false);
    list->Items()->Add("banana");
    EXPECT_EQ(list->Items()->CommaText(), "apple,fig,pear,banana") << "unsorted again keeps order";

    list->SetStyle(lbOwnerDrawVariable);
    // The heights are 10, 20, 30 and 40, so the items span 0–9, 10–29, 30–59 and 60–99.
    list->OnMeasureItem = [](TWinControl*, Integer Index, Integer& Height) {
        Height = 10 * (Index + 1);
    };
    EXPECT_EQ(list->ItemAtPos({5, 5}, true), 0);
    EXPECT_EQ(list->ItemAtPos({5, 29}, true), 1);
    EXPECT_EQ(list->ItemAtPos({5, 30}, true), 2);
    EXPECT_EQ(list->ItemAtPos({5, 99}, true), 3);
    // Below the last item, y 100 gives −1 when the item must exist, and 4, the count, when it need
    // not.
    EXPECT_EQ(list->ItemAtPos({5, 100}, true), -1);
    EXPECT_EQ(list->ItemAtPos({5, 100}, false), 4);
    EXPECT_EQ(list->ItemRect(2).Top, 30);
    // With item 1 at the top, y 5 now falls in item 1.
    list->SetTopIndex(1);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(list->ItemAtPos({5, 5}, true), 1);
}

TEST_F(ItemControlsModelTest, CheckListStatesStayWithTheirItems) {
    auto* list = Make<TCheckListBox>();
    list->Items()->SetCommaText("a,b,c");
    // The check stays with "b". After "z" is inserted at 0 and "a" deleted, "b" is at 1; moving it
    // to 2 gives z, c, b.
    list->SetChecked(1, true);
    list->Items()->Insert(0, "z");
    list->Items()->Delete(1);
    list->Items()->Move(1, 2);
    EXPECT_EQ(list->Items()->CommaText(), "z,c,b");
    EXPECT_TRUE(list->Checked(2));
    EXPECT_FALSE(list->Checked(1));
}

TEST_F(ItemControlsModelTest, TreeNodesKnowTheirSiblingPositionsThroughEveryChange) {
    auto* tree = Make<TTreeView>();
    TTreeNodes& nodes = *tree->Items();
    TTreeNode* root = nodes.Add(nullptr, "root");
    TTreeNode* b = nodes.AddChild(root, "b");
    TTreeNode* d = nodes.AddChild(root, "d");
    // AddChildFirst puts "a" before "b", and Insert puts "c" before "d", giving a, b, c, d.
    TTreeNode* a = nodes.AddChildFirst(root, "a");
    TTreeNode* c = nodes.Insert(d, "c");
    EXPECT_EQ(a->Index(), 0);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(d->Index(), 3);
    EXPECT_EQ(b->GetNextSibling(), c);
    EXPECT_EQ(c->GetPrevSibling(), b);
    // Deleting "b" closes the gap: "c" becomes index 1 and the next sibling of "a".
    b->Delete();
    EXPECT_EQ(c->Index(), 1);
    EXPECT_EQ(a->GetNextSibling(), c);
    EXPECT_EQ(d->GetNextSibling(), nullptr);

    d->SetText("A2");
    c->SetText("b");
    nodes.AddChild(c, "y");
    nodes.AddChild(c, "x");
    // The comparison ignores case, so the order is "a", "A2", "b", with "A2" (d) at 1. Without
    // recursion, c's children stay y, x.
    root->AlphaSort(false);
    EXPECT_EQ(root->Item(1), d) << "A2 sorts after a";
    EXPECT_EQ(c->Item(0)->Text(), "y") << "not recursive";
    // The recursive sort orders c's children too, to x, y.
    tree->AlphaSort(true);
    EXPECT_EQ(c->Item(0)->Text(), "x");
    // Absolute indexes follow depth-first order: root, a, A2 (d), b (c), x, y, so index 4 is "x".
    for (Integer index = 0; index < nodes.Count(); ++index)
        EXPECT_EQ(nodes.Item(index)->AbsoluteIndex(), index);
    EXPECT_EQ(nodes.Item(4)->Text(), "x") << "depth-first order follows the sort";
    // The Data of −1 turns the comparison round, so the recursive sort is descending. It puts c
    // ("b") first under root and y before x under c.
    tree->CustomSort(
        [](TTreeNode* Node1, TTreeNode* Node2, Integer Data) {
            return Data * AnsiCompareText(Node1->Text(), Node2->Text());
        },
        -1, true);
    EXPECT_EQ(root->Item(0), c);
    EXPECT_EQ(c->Item(0)->Text(), "y");

    EXPECT_FALSE(a->HasChildren());
    // The flag can be set on a node that has no children.
    a->SetHasChildren(true);
    EXPECT_TRUE(a->HasChildren());
}

TEST_F(ItemControlsModelTest, TreeEventsMayRefuseAndDeletionTellsEveryNode) {
    auto* tree = Make<TTreeView>();
    TTreeNodes& nodes = *tree->Items();
    TTreeNode* first = nodes.Add(nullptr, "first");
    TTreeNode* child = nodes.AddChild(first, "child");
    nodes.AddChild(child, "grandchild");
    TTreeNode* second = nodes.Add(nullptr, "second");

    bool allowChange = true;
    std::vector<AnsiString> log;
    // OnChanging is asked with the node about to become selected. Refusing it stops the change and
    // its OnChange.
    tree->OnChanging = [&](TObject*, TTreeNode* Node, bool& AllowChange) {
        log.push_back("changing " + (Node ? Node->Text() : AnsiString("none")));
        AllowChange = allowChange;
    };
    tree->OnChange = [&](TObject*, TTreeNode* Node) { log.push_back("change " + Node->Text()); };
    tree->SetSelected(first);
    allowChange = false;
    second->SetSelected(true);
    EXPECT_EQ(tree->Selected(), first);
    EXPECT_EQ(log, (std::vector<AnsiString>{"changing first", "change first", "changing second"}));

    // Expanding with recursion opens "first" and "child". With collapsing refused, neither
    // Collapse nor FullCollapse closes them.
    first->Expand(true);
    tree->OnCollapsing = [](TObject*, TTreeNode*, bool& AllowCollapse) { AllowCollapse = false; };
    first->Collapse(false);
    tree->FullCollapse();
    EXPECT_TRUE(first->Expanded());
    EXPECT_TRUE(child->Expanded());

    log.clear();
    tree->OnDeletion = [&](TObject*, TTreeNode* Node) { log.push_back(Node->Text()); };
    // OnDeletion runs for every node of the subtree, children before their parent. Deleting the
    // selected node leaves nothing selected.
    first->Delete();
    EXPECT_EQ(log, (std::vector<AnsiString>{"grandchild", "child", "first"}));
    EXPECT_EQ(tree->Selected(), nullptr);
    // Clear also runs OnDeletion, here for "second".
    nodes.Clear();
    EXPECT_EQ(log.back(), "second");
}

TEST_F(ItemControlsModelTest, StateImagesAndSortingOfListViews) {
    auto* list = Make<TListView>("Files");
    for (const char* caption : {"pear", "Apple", "fig"})
        list->Items()->Add()->SetCaption(caption);
    // "pear" gets state image 2 and "Apple" the focus.
    list->Items()->Item(0)->SetStateIndex(2);
    list->Items()->Item(1)->SetFocused(true);
    // Sorting gives Apple, fig, pear, and pear's state image goes with it to position 2.
    list->AlphaSort();
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "Apple");
    EXPECT_EQ(list->Items()->Item(2)->StateIndex(), 2);
    // The comparison returns −1 when Item1's caption is longer, so longer captions come first:
    // Apple (5), pear (4), fig (3). The focus stays on "Apple".
    list->CustomSort(
        [](TListItem* Item1, TListItem* Item2, Integer) {
            return Item2->Caption().size() < Item1->Caption().size() ? -1 : 1;
        },
        0);
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "Apple");
    EXPECT_EQ(list->Items()->Item(2)->Caption(), "fig");
    EXPECT_EQ(list->ItemFocused()->Caption(), "Apple");
    // Deleting the focused item leaves no item focused.
    list->Items()->Item(0)->Delete();
    EXPECT_EQ(list->ItemFocused(), nullptr);

    std::vector<AnsiString> selections;
    list->OnSelectItem = [&](TObject*, TListItem* Item, bool Selected) {
        selections.push_back(Item->Caption() + (Selected ? "+" : "-"));
    };
    list->SetMultiSelect(true);
    // With pear and fig left, SelectAll reports both selected and deselecting pear reports
    // "pear−". Inverting then reports "pear+" and "fig−".
    list->SelectAll();
    list->Items()->Item(0)->SetSelected(false);
    list->InvertSelection();
    EXPECT_EQ(selections, (std::vector<AnsiString>{"pear+", "fig+", "pear-", "pear+", "fig-"}));

    auto* tree = Make<TTreeView>("Tree");
    tree->Items()->Add(nullptr, "node")->SetStateIndex(3);
    tree->Items()->Add(nullptr, "plain");
    TMemoryStream listData;
    // Item data written and read back keeps each state index; an item given none reads −1.
    list->Items()->WriteData(listData);
    TMemoryStream treeData;
    tree->Items()->WriteData(treeData);
    auto* listCopy = Make<TListView>();
    auto* treeCopy = Make<TTreeView>();
    listData.SetPosition(0);
    listCopy->Items()->ReadData(listData);
    treeData.SetPosition(0);
    treeCopy->Items()->ReadData(treeData);
    EXPECT_EQ(listCopy->Items()->Item(0)->StateIndex(), 2);
    EXPECT_EQ(listCopy->Items()->Item(1)->StateIndex(), -1);
    EXPECT_EQ(treeCopy->Items()->Item(0)->StateIndex(), 3);
    EXPECT_EQ(treeCopy->Items()->Item(1)->StateIndex(), -1);
}

TEST_F(ItemControlsModelTest, DraggingDropsOnlyWhereTheTargetAccepts) {
    auto* source = Make<TListBox>("Source");
    auto* refusing = Make<TListBox>("Refusing");
    auto* target = Make<TTreeView>("Target");
    std::vector<AnsiString> log;
    refusing->OnDragOver = [&](TObject*, TObject*, Integer, Integer, TDragState State,
                               bool& Accept) {
        log.push_back(State == dsDragLeave ? "refusing left" : "refusing asked");
        Accept = false;
    };
    refusing->OnDragDrop = [&](TObject*, TObject*, Integer, Integer) { log.push_back("wrong"); };
    target->OnDragOver = [&](TObject*, TObject* Source, Integer X, Integer, TDragState State,
                             bool& Accept) {
        log.push_back(State == dsDragEnter ? "enter" : "move");
        Accept = Source == source && X < 50;
    };
    target->OnDragDrop = [&](TObject*, TObject* Source, Integer X, Integer Y) {
        log.push_back("dropped " + static_cast<TComponent*>(Source)->Name() + " at " + IntToStr(X) +
                      "," + IntToStr(Y));
    };

    // A drag that waits for the mouse has not started, so DragTo and EndDrag tell no control.
    source->BeginDrag(false);
    TControl::DragTo(target, 1, 1);
    TControl::EndDrag(true);
    EXPECT_TRUE(log.empty()) << "a drag that waits for the mouse has not started";

    source->BeginDrag(true);
    EXPECT_TRUE(source->Dragging());
    // Leaving the refusing list for the tree tells it dsDragLeave, and the tree gets enter. The
    // tree accepts only this source and only left of x 50, so the drop lands at the last accepted
    // point, 30,40.
    TControl::DragTo(refusing, 1, 1);
    TControl::DragTo(target, 10, 20);
    TControl::DragTo(target, 80, 20);
    TControl::DragTo(target, 30, 40);
    TControl::EndDrag(true);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(log, (std::vector<AnsiString>{"refusing asked", "refusing left", "enter", "move",
                                            "move", "dropped Source at 30,40"}));

    log.clear();
    source->BeginDrag(true);
    // Ending at x 80, which is not accepted, drops nothing.
    TControl::DragTo(target, 80, 20);
    TControl::EndDrag(true);
    source->BeginDrag(true);
    TControl::DragTo(target, 10, 20);
    // The target is deleted before the drag ends. The log shows only its enter and no drop.
    delete target;
    TControl::EndDrag(true);
    EXPECT_EQ(log, (std::vector<AnsiString>{"enter", "enter"})) << "no drop without acceptance";
}

TEST_F(ItemControlsModelTest, TabsSpinsAndEditSelections) {
    auto* tabs = Make<TTabControl>();
    tabs->Tabs()->SetCommaText("One,Two,Three");
    tabs->SetTabIndex(2);
    // An index past the three tabs sets no tab, −1.
    tabs->SetTabIndex(5);
    EXPECT_EQ(tabs->TabIndex(), -1);
    tabs->SetTabIndex(2);
    // Deleting the current last tab moves the index to the new last one, 1.
    tabs->Tabs()->Delete(2);
    EXPECT_EQ(tabs->TabIndex(), 1);
    // The client area is the height less the tab strip.
    EXPECT_EQ(tabs->ClientHeight(), tabs->Height() - tabs->TabHeight());

    auto* spin = Make<TSpinEdit>();
    Integer changes = 0;
    spin->OnChange = [&](TObject*) { ++changes; };
    // Raising the minimum to 5 pulls the value up to it.
    spin->SetMinValue(5);
    EXPECT_EQ(spin->Value(), 5);
    // 500 is held at 100, the maximum in effect here.
    spin->SetValue(500);
    EXPECT_EQ(spin->Value(), 100);
    spin->SetMaxValue(0);
    spin->SetMinValue(0);
    // With both limits 0 there are no bounds, so −7 is kept.
    spin->SetValue(-7);
    EXPECT_EQ(spin->Value(), -7) << "no bounds when both are 0";
    EXPECT_EQ(changes, 4);

    auto* edit = Make<TEdit>();
    edit->SetText("Grüße");
    // Positions count characters: "Grüße" has 5, so from 2 a length of 10 is cut to the 3 left.
    edit->SetSelStart(2);
    edit->SetSelLength(10);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_EQ(edit->SelText(), "üße");
    // Setting a shorter text here leaves the caret at its end, 2, with nothing selected.
    edit->SetText("ab");
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 0);
    auto* memo = Make<TMemo>();
    memo->Lines()->SetText("one\ntwo\n");
    memo->SelectAll();
    // The selected text has no trailing line break.
    EXPECT_EQ(memo->SelText(), "one\ntwo");
}

TEST_F(ItemControlsModelTest, ImageListsMakeTheMaskColourTransparent) {
    auto* images = NewComponent<TImageList>(Form);
    // The images are 2 by 1, so a 4 by 1 strip gives two images, and AddMasked returns 0, the
    // first one's index.
    images->SetWidth(2);
    images->SetHeight(1);
    TBitmap strip(4, 1);
    QImage pixels = strip.Image();
    pixels.setPixel(0, 0, qRgb(255, 0, 255));
    pixels.setPixel(1, 0, qRgb(1, 2, 3));
    pixels.setPixel(2, 0, qRgb(255, 0, 255));
    // The second image holds pixels 2 and 3. Pixel 2 is exactly the mask colour, while pixel 3
    // differs by one in blue and so stays opaque.
    pixels.setPixel(3, 0, qRgb(255, 0, 254));
    strip.SetImage(pixels);
    EXPECT_EQ(images->AddMasked(&strip, TColor(0xFF00FF)), 0);
    ASSERT_EQ(images->Count(), 2);
    TBitmap image;
    images->GetBitmap(1, &image);
    EXPECT_EQ(qAlpha(image.Image().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.Image().pixel(1, 0)), 255) << "a near colour stays";

    // Only pixel 0 of the mask is set, to black. Pixel 0 of the image stays opaque and pixel 1,
    // white in the mask, becomes transparent.
    TBitmap mask(2, 1);
    QImage maskPixels = mask.Image();
    maskPixels.setPixel(0, 0, qRgb(0, 0, 0));
    mask.SetImage(maskPixels);
    TBitmap pair(2, 1);
    images->Add(&pair, &mask);
    images->GetBitmap(2, &image);
    EXPECT_EQ(qAlpha(image.Image().pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(image.Image().pixel(1, 0)), 0) << "white in the mask is transparent";
}

TEST_F(ItemControlsModelTest, NewControlsStreamInTextAndBinaryForms) {
    auto* tabs = Make<TTabControl>("Tabs");
    tabs->Tabs()->SetCommaText("One,Two");
    tabs->SetTabIndex(1);
    auto* spin = Make<TSpinEdit>("Spin");
    spin->SetMaxValue(50);
    spin->SetValue(40);
    Make<TPaintBox>("Paint")->SetBounds(1, 2, 30, 40);
    auto* list = Make<TListView>("List");
    auto* images = NewComponent<TImageList>(Form);
    images->SetName("Images");
    list->SetStateImages(images);

    TMemoryStream binary;
    // The form goes from binary to text and back to binary before it is read, so both forms must
    // carry every property.
    WriteComponent(binary, Form);
    TMemoryStream text;
    binary.SetPosition(0);
    ObjectBinaryToText(binary, text);
    TMemoryStream back;
    text.SetPosition(0);
    ObjectTextToBinary(text, back);
    back.SetPosition(0);
    auto* read = static_cast<TForm*>(ReadComponent(back));
    auto* readTabs = dynamic_cast<TTabControl*>(read->FindComponent("Tabs"));
    ASSERT_NE(readTabs, nullptr);
    EXPECT_EQ(readTabs->Tabs()->CommaText(), "One,Two");
    EXPECT_EQ(readTabs->TabIndex(), 1);
    auto* readSpin = dynamic_cast<TSpinEdit*>(read->FindComponent("Spin"));
    ASSERT_NE(readSpin, nullptr);
    EXPECT_EQ(readSpin->Value(), 40);
    EXPECT_EQ(readSpin->MaxValue(), 50);
    auto* readPaint = dynamic_cast<TPaintBox*>(read->FindComponent("Paint"));
    ASSERT_NE(readPaint, nullptr);
    EXPECT_EQ(readPaint->Height(), 40);
    auto* readList = dynamic_cast<TListView*>(read->FindComponent("List"));
    // The state image list is found again by its name, "Images", in the form that was read.
    ASSERT_NE(readList->StateImages(), nullptr);
    EXPECT_EQ(readList->StateImages()->Name(), "Images");
    // Deleting the image list clears the original list view's reference to it.
    delete images;
    EXPECT_EQ(list->StateImages(), nullptr);
    // The form that was read is deleted here, since it is not the fixture's Form.
    delete read;
}

} // namespace
