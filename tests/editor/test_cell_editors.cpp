// The editor's cell editors, the exclusion rules, the Extended tab's tree
// and the language fonts, driven on the demo's main form and on a form of
// hostile components.
#include "EditorTestSupport.h"

#include "editor/Q_deffonts.h"
#include "editor/QzxExclAction.h"
#include "editor/QzxMultilineEdit.h"
#include "editor/QzxSetEdit.h"

#include <QtGui/QImage>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QComboBox>

namespace {

using namespace zxtest;

// Registering at static-initialization time makes gtest run the environment's SetUp once before
// any test here and its TearDown after all of them; the pointer is kept only so that the call
// happens.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

// Sends a left-button double click to the centre of the cell: a cell with Left 100, Top 20, width
// 64 and height 18 gets the point (132, 29). The event goes to the scroll area's viewport, where
// the cells lie, and CellRect's coordinates are used as positions in that viewport.
void DoubleClickCell(TStringGrid& Grid, Integer ACol, Integer ARow) {
    QWidget* cells = qobject_cast<QAbstractScrollArea*>(Grid.Handle())->viewport();
    const TRect cell = Grid.CellRect(ACol, ARow);
    const QPoint at(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, cells->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(cells, &click);
}

// Captions of the node's direct children in tree order; grandchildren are not visited.
std::vector<AnsiString> Children(TTreeNode* Node) {
    std::vector<AnsiString> texts;
    for (TTreeNode* child = Node->GetFirstChild(); child; child = child->GetNextSibling())
        texts.push_back(child->Text());
    return texts;
}

// Looks only at top-level nodes, following siblings of the first, and returns the first exact
// match or null.
TTreeNode* TopNode(const TTreeView& Tree, const AnsiString& Text) {
    for (TTreeNode* node = Tree.Items()->GetFirstNode(); node; node = node->GetNextSibling())
        if (node->Text() == Text)
            return node;
    return nullptr;
}

// Copies the list into a vector so that whole lists can be compared with one EXPECT_EQ.
std::vector<AnsiString> Lines(const TStrings& List) {
    std::vector<AnsiString> lines;
    for (Integer index = 0; index < List.Count(); ++index)
        lines.push_back(List.Get(index));
    return lines;
}

bool Has(const std::vector<AnsiString>& Texts, const AnsiString& Text) {
    return std::find(Texts.begin(), Texts.end(), Text) != Texts.end();
}

using CellEditors = TDemoEditorTest;

// Objects a property walk must survive: one that holds itself, an endless
// chain of new objects, a getter that raises, a collection of 10,000.
class TLoop : public TPersistent {
    // Again returns the object itself, so a walk that follows object-valued properties without a
    // guard would never end; the test expects Value to be its only child.
    ZX_CLASS(TLoop, TPersistent)
public:
    static void PublishedProperties(TPropertyBuilder<TLoop>& P) {
        P.ReadOnly("Again", &TLoop::Again);
        P.ReadOnly("Value", &TLoop::Value);
    }
    TLoop* Again() { return this; }
    Integer Value() const { return 1; }
};

class TLink : public TPersistent {
    ZX_CLASS(TLink, TPersistent)
public:
    static void PublishedProperties(TPropertyBuilder<TLink>& P) {
        P.ReadOnly("Next", &TLink::Next);
    }
    // Each first access makes a new link, so every level's Next is a fresh object and the chain
    // has no end; the test bounds how deep the walk unrolls it.
    TLink* Next() {
        if (!FNext)
            FNext = std::make_unique<TLink>();
        return FNext.get();
    }

private:
    // Created on demand, so the chain is only as long as it has been walked.
    std::unique_ptr<TLink> FNext;
};

class THostileItem : public TCollectionItem {
    ZX_CLASS(THostileItem, TCollectionItem)
public:
    explicit THostileItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
    static void PublishedProperties(TPropertyBuilder<THostileItem>& P) {
        P.ReadOnly("Value", &THostileItem::Value);
    }
    Integer Value() const { return 2; }
};

class THostile : public TComponent {
    ZX_CLASS(THostile, TComponent)
public:
    // Adds 10,000 items at construction; the test expects each as its own child, Items[0] through
    // Items[9999].
    explicit THostile(TComponent* AOwner) : TComponent(AOwner) {
        for (Integer index = 0; index < 10000; ++index)
            FItems.Add();
    }
    static void PublishedProperties(TPropertyBuilder<THostile>& P) {
        P.ReadOnly("Broken", &THostile::Broken);
        P.ReadOnly("Chain", &THostile::Chain);
        P.ReadOnly("Items", &THostile::Items);
        P.ReadOnly("Loop", &THostile::Loop);
    }
    // Every read raises, and the test expects the property to be left out rather than to stop the
    // walk.
    TLoop* Broken() { throw Exception("the getter fails"); }
    TLink* Chain() { return &FChain; }
    TCollection* Items() { return &FItems; }
    TLoop* Loop() { return &FLoop; }

private:
    // Chain, Items and Loop return the addresses of these members, so the objects live exactly as
    // long as the component.
    TLink FChain;
    TCollection FItems{THostileItem::StaticClass()};
    TLoop FLoop;
};

TEST(ExtendedTree, HostilePropertiesNeitherCrashNorHangTheWalk) {
    TComponent owner(nullptr);
    owner.SetName("HostileForm");
    // The owner doubles as the edited form: the editor reads components from the owner of the Lang
    // made below.
    NewComponent<THostile>(&owner)->SetName("Hostile");
    auto* lang = NewComponent<TzxLang>(&owner);
    lang->SetName("Lang");
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    // Queued before the dialog opens; the service runs it on the shown editor, and the miClose
    // click ends the modal loop.
    dialogs.AnswerModal(mrNone, [&](TCustomForm& Window) {
        auto& form = dynamic_cast<TzxTransEditFrm&>(Window);
        TTreeNode* hostile = TopNode(*form.tvExtended, "Hostile");
        ASSERT_NE(hostile, nullptr);
        const std::vector<AnsiString> children = Children(hostile);
        EXPECT_FALSE(Has(children, "Broken"));
        EXPECT_TRUE(Has(children, "Items[0]") && Has(children, "Items[9999]"));
        EXPECT_EQ(children.size(), 10003u); // Chain, Items[i], Loop, Tag
        // Children come as Chain, the items, Loop, then Tag, so Loop is second from the end, at
        // index 10001.
        TTreeNode* loop = hostile->Item(hostile->Count() - 2);
        EXPECT_EQ(loop->Text(), "Loop");
        EXPECT_EQ(Children(loop), std::vector<AnsiString>{"Value"});
        // Follows first children down from Chain, through its Next links; a depth below 10 shows
        // that the walk stopped unrolling the endless chain.
        Integer depth = 0;
        for (TTreeNode* link = hostile->GetFirstChild(); link; link = link->GetFirstChild())
            ++depth;
        EXPECT_LT(depth, 10);
        ClickItem(form, "miClose");
    });
    TransEditorDlg(lang, stCaptions, 0, {sfFull, sfDesignTime});
    // Zero pending answers shows that the editor was shown and the queued drive consumed.
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
}
// This set also holds sfSelected; declared in the unnamed namespace, it is found first by
// unqualified lookup and hides zxtest's two-flag set for the tests below.
const TShowFlags DesignFull{sfFull, sfSelected, sfDesignTime};

TEST_F(CellEditors, TheComboOverAFontsCellWritesTheChosenFont) {
    AnsiString key;
    EXPECT_TRUE(Edit(stFonts, DesignFull, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // Going to column 2 of a fonts row makes the editor show its combo over that cell, one
        // pixel in from the cell's left edge: with the grid at Left 8 and the cell at 130, the
        // combo sits at 139.
        grid.SetRow(1);
        grid.SetCol(2);
        TComboBox* combo = Form.InplaceCombo();
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->Visible());
        EXPECT_EQ(combo->Left(), grid.Left() + grid.CellRect(2, 1).Left + 1);
        EXPECT_EQ(combo->Top(), grid.Top() + grid.CellRect(2, 1).Top);
        Application->ProcessMessages();
        Form.Handle()->grab().toImage().save(
            QString::fromStdString(TestOutputDir() + "/editor-fonts-combo.png"));
        auto* box = qobject_cast<QComboBox*>(combo->Handle());
        const int index = combo->Items()->IndexOf("DejaVu Serif");
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so
        // the test emits it as a pick would.
        Q_EMIT box->activated(index);
        EXPECT_EQ(grid.Cells(2, 1), "DejaVu Serif");
        key = grid.Cells(0, 1);
        EXPECT_TRUE(Form.Modified());
        // Tab leaves the combo, which hides it again.
        PressKey(*combo, Qt::Key_Tab);
        EXPECT_FALSE(combo->Visible());
        // Yes answers the save question asked on close, so the working copy is written back to
        // Lang and can be read below.
        Dialogs.Answer(mrYes);
        ClickItem(Form, "miClose");
    }));
    // The stored line is split on the '\1' separator; its key and its column 2 must match what the
    // grid showed.
    TzxTranslationLine line(Lang->GetPropListByType(stFonts)->Get(0), '\1');
    EXPECT_EQ(line.Key(), key);
    EXPECT_EQ(line.Value(2), "DejaVu Serif");
}

TEST_F(CellEditors, TheMultilineEditorRoundTripsThreeLinesAndAsksBeforeDiscarding) {
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        grid.SetRow(1);
        grid.SetCol(1);
        // Queued before miMultiline so that the multiline form it opens runs this; lbLines counts
        // the memo's lines, three here.
        Dialogs.AnswerModal(mrNone, [&](TCustomForm& Window) {
            auto& editor = dynamic_cast<TzxMultilineEditForm&>(Window);
            EXPECT_EQ(editor.Caption(), "Input new value for " + grid.Cells(0, 1) + "property");
            editor.Memo->SetText("one\ntwo\nthree");
            EXPECT_EQ(editor.lbLines->Caption(), "3 lines");
            editor.btnOK->Click();
        });
        ClickItem(Form, "miMultiline");
        EXPECT_EQ(grid.Cells(1, 1), "one\ntwo\nthree");

        // Cancel after changing the text makes the form ask before discarding. The answers are
        // used in order: No keeps the window open, Cancel closes it again, and Yes discards, so
        // the grid keeps the earlier three lines.
        Dialogs.AnswerModal(mrCancel, [&](TCustomForm& Window) {
            dynamic_cast<TzxMultilineEditForm&>(Window).Memo->SetText("changed");
        });
        Dialogs.Answer(mrNo);     // keep the window open
        Dialogs.Answer(mrCancel); // close it again
        Dialogs.Answer(mrYes);    // discard
        ClickItem(Form, "miMultiline");
        EXPECT_EQ(Dialogs.Requests()[Dialogs.Requests().size() - 2].Text,
                  "Close editor without saving changes?");
        EXPECT_EQ(grid.Cells(1, 1), "one\ntwo\nthree");
        // Unchanged text closes without a question.
        Dialogs.AnswerModal(mrCancel, [](TCustomForm&) {});
        ClickItem(Form, "miMultiline");
        EXPECT_NE(Dialogs.Requests().back().Text, "Close editor without saving changes?");
        Dialogs.Answer(mrNo);
        ClickItem(Form, "miClose");
    });
}

TEST_F(CellEditors, TheSetEditorListsTheSetTypeAndWritesTheSetAsTheRuntimeReadsIt) {
    // An extended set-type entry whose first language value is [fsBold]; Line joins the columns
    // into one stored line.
    TzxExtendedItem* item = Lang->ExtendedTranslations()->Add();
    item->SetIdentifier("NameLabel.Font.Style");
    item->SetPropertyType(tkSet);
    item->SetValues(Line({"[fsBold]", "", ""}));
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        ChooseTab(*Form.tabsTranslations, 1);
        TStringGrid& grid = *Form.Grid1;
        Integer row = 1;
        // Stops at the last row when the key is absent, so a missing entry shows up as a failed
        // cell check below.
        while (row < grid.RowCount() - 1 && grid.Cells(0, row) != "NameLabel.Font.Style")
            ++row;
        grid.SetRow(row);
        grid.SetCol(1);
        // The check list offers the set type's members in declaration order, with those in the
        // cell's value checked; checking index 3 adds fsStrikeOut.
        Dialogs.AnswerModal(mrOk, [&](TCustomForm& Window) {
            TCheckListBox& list = *dynamic_cast<TzxSetEditForm&>(Window).CheckList;
            ASSERT_EQ(list.Items()->CommaText(), "fsBold,fsItalic,fsUnderline,fsStrikeOut");
            EXPECT_TRUE(list.Checked(0));
            EXPECT_FALSE(list.Checked(1));
            list.SetChecked(3, true);
        });
        DoubleClickCell(grid, 1, row);
        // The editor writes the members comma-separated without brackets, the form the runtime
        // reads back in the lines below.
        EXPECT_EQ(grid.Cells(1, row), "fsBold,fsStrikeOut");
        Dialogs.Answer(mrYes);
        ClickItem(Form, "miClose");
    });
    TLabel& label = Named<TLabel>(*Lang->Owner(), "NameLabel");
    // Setting the value by path and switching language applies it to the label's font, showing
    // that the runtime reads this form.
    Lang->SetPropValueByPath(u"NameLabel.Font.Style", UTF8Decode(Line({"fsBold,fsStrikeOut"})));
    Lang->ChangeLanguage();
    EXPECT_EQ(label.Font()->Style(), (TFontStyles{fsBold, fsStrikeOut}));
}

TEST_F(CellEditors, EachExclusionRuleRemovesExactlyItsLines) {
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        TzxCustomLang& copy = *Form.WorkingCopy();
        auto list = [&](TStringsType Kind) { return copy.GetPropListByType(Kind); };
        // With "Font" excluded, fonts and charsets are emptied; of the two other strings only
        // Edit1.Text remains.
        list(stOtherStrings)->SetText(Line({"Edit1.Name", "x"}) + "\n" + Line({"Edit1.Text", "y"}));
        copy.ExcludedProperties()->Add("Font");
        Form.CheckExcludedProps();
        EXPECT_EQ(list(stFonts)->Count(), 0);
        EXPECT_EQ(list(stCharSets)->Count(), 0);
        ASSERT_EQ(list(stOtherStrings)->Count(), 1);
        EXPECT_EQ(list(stOtherStrings)->Get(0), Line({"Edit1.Text", "y"}));

        TStrings& captions = *list(stCaptions);
        captions.SetText(Line({"Button1", "a"}) + "\n" + Line({"Button1.Sub", "b"}) + "\n" +
                         Line({"Button10", "c"}) + "\n" + Line({"button1", "d"}));
        // Removes the exact key and its dotted sub-keys only: Button10 shares the prefix but not
        // the dot, and button1 differs in case, so both stay.
        Form.CheckDontTranslate("Button1");
        EXPECT_EQ(Lines(captions), (std::vector{Line({"Button10", "c"}), Line({"button1", "d"})}));
        captions.SetText(Line({"Edit1", "a"}) + "\n" + Line({"Edit1", "b"}));
        // With two lines keyed Edit1, only the first is kept.
        Form.CheckSmartExcludes("Edit1", "Caption");
        EXPECT_EQ(Lines(captions), std::vector{Line({"Edit1", "a"})});

        // Selecting the Collections node makes the collections list current; the exclude for
        // List's Columns then drops both column lines and keeps the Items line.
        SelectNode(Form, "Collections");
        TStrings& collections = *list(stCollections);
        collections.SetText(Line({"List.Columns[0].Caption", "a"}) + "\n" +
                            Line({"List.Columns[1].Caption", "b"}) + "\n" +
                            Line({"List.Items[0].Caption", "c"}));
        Form.CheckSmartExcludes("List", "Columns");
        EXPECT_EQ(Lines(collections), std::vector{Line({"List.Items[0].Caption", "c"})});

        // In the exclusion dialog, choosing item 2 returns eaAll, and cancelling returns
        // eaUndefined.
        TExclActionForm& dialog = *NewForm<TExclActionForm>(&Form);
        Dialogs.AnswerModal(mrOk, [](TCustomForm& Window) {
            dynamic_cast<TExclActionForm&>(Window).rgAction->SetItemIndex(2);
        });
        EXPECT_EQ(dialog.Dialog("Caption", "Edit1", 0), eaAll);
        EXPECT_EQ(dialog.rgAction->Items()->Get(0), "Exclude \"Caption\" property for Edit1");
        EXPECT_EQ(dialog.Caption(), Form.Caption());
        Dialogs.Answer(mrCancel);
        EXPECT_EQ(dialog.Dialog("Caption", "Edit1", 1), eaUndefined);
        ClickItem(Form, "miClose");
    });
}

TEST_F(CellEditors, TheExtendedTreeOfTheDemoListsWhatTheFiltersLeave) {
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        TTreeView& tree = *Form.tvExtended;
        std::vector<AnsiString> names;
        for (TTreeNode* node = tree.Items()->GetFirstNode(); node; node = node->GetNextSibling())
            names.push_back(node->Text());
        // Top-level nodes are sorted without regard to case, by AnsiCompareText.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const auto& A, const auto& B) {
            return AnsiCompareText(A, B) < 0;
        }));
        EXPECT_TRUE(Has(names, "TMainForm") && Has(names, "NameLabel") && Has(names, "OrdersList"));
        for (const char* absent : {"Lang", "FieldLabel", "Placement"})
            EXPECT_FALSE(Has(names, absent)) << absent;
        const std::vector<AnsiString> label = Children(TopNode(tree, "NameLabel"));
        EXPECT_FALSE(Has(label, "Caption"));
        EXPECT_TRUE(Has(label, "Font"));
        const std::vector<AnsiString> orders = Children(TopNode(tree, "OrdersList"));
        EXPECT_TRUE(Has(orders, "Columns[0]") && Has(orders, "Columns[2]"));
        // A collection appears as its indexed entries, Columns[0] to Columns[2], with no Columns
        // node of its own.
        EXPECT_FALSE(Has(orders, "Columns") || Has(orders, "PopupMenu"));
        EXPECT_TRUE(Has(Children(TopNode(tree, "ShippingCombo")), "Items"));
        EXPECT_FALSE(Has(Children(TopNode(tree, "LanguageCombo")), "Items"));
        // The Exclude command rebuilds it from the working copy, which has
        // no owner: the edited form is walked all the same.
        const Integer count = tree.Items()->Count();
        // Rebuilding from the working copy must give the same number of nodes as the first build.
        Form.BuildExtendedTree(Form.WorkingCopy());
        EXPECT_EQ(tree.Items()->Count(), count);
        ClickItem(Form, "miClose");
    });
}

TEST_F(CellEditors, LanguageColumnsAreDrawnInTheirDefaultFonts) {
    // Finishing and re-initialising the fonts unit gives a new DefFontsList, which is then emptied
    // so that only the two entries below apply.
    DoneQ_deffonts();
    InitQzxTransEditor();
    ASSERT_NE(DefFontsList, nullptr);
    DefFontsList->Clear();
    DefFontsList->AddDefFontItem("Русский", "DejaVu Serif", RUSSIAN_CHARSET);
    DefFontsList->AddDefFontItem("Ελληνικά", "DejaVu Sans Mono", GREEK_CHARSET);
    // A fourth language gives the grid a column 4 for the Greek text.
    Lang->LangNames()->Add("Ελληνικά");
    Lang->SetNumLang(4);
    Edit(stStrings, DesignFull, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        for (Integer row = 1; row < grid.RowCount(); ++row)
            grid.SetCells(4, row, "Καλημέρα κόσμε " + IntToStr(row));
        auto font = [&](Integer ACol) {
            AnsiString name;
            Byte charset = 0;
            Form.GetFontSettings(ACol, 1, name, charset);
            return std::pair{name, Integer(charset)};
        };
        // Each language column takes the font and charset listed for its language name; column 2,
        // whose language has no entry, gets an empty name with UNICODE_CHARSET.
        EXPECT_EQ(font(3), std::pair(AnsiString("DejaVu Serif"), Integer(RUSSIAN_CHARSET)));
        EXPECT_EQ(font(4), std::pair(AnsiString("DejaVu Sans Mono"), Integer(GREEK_CHARSET)));
        EXPECT_EQ(font(2), std::pair(AnsiString(), Integer(UNICODE_CHARSET)));
        grid.SetColWidths(3, 200);
        grid.SetColWidths(4, 200);
        Form.SetWidth(1050);
        Application->ProcessMessages();
        QImage picture = Form.Handle()->grab().toImage();
        EXPECT_TRUE(picture.save(
            QString::fromStdString(TestOutputDir() + "/editor-russian-greek-fonts.png")));
        ClickItem(Form, "miClose");
    });
    // DefFontsList is process-wide, so the entries are cleared for the tests that follow.
    DefFontsList->Clear();
}

} // namespace
