// The Translation Editor on the demo's main form, driven through its tree,
// grid, menus and actions: what each caller's flags show, what reaches the
// component on each answer to the close question, sorting, filtering,
// finding, the identifier check, and what it refuses.
#include "EditorTestSupport.h"

#include "runtime/QzxLngLnk.h"

#include "clx/ActnList.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace zxtest;

// AddGlobalTestEnvironment takes ownership of the environment and runs its SetUp before any test.
// Holding the result in a namespace-scope constant makes the call happen during static
// initialisation.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

using EditorOnDemo = TDemoEditorTest;

// Forwards to zxtest::Line. The tests build a component line from its fields with it, key first,
// as in Line({"SGapInGerman", "Orders", "", "Заказы"}).
AnsiString Line(std::initializer_list<AnsiString> Fields) {
    return zxtest::Line(Fields);
}

// The key of a translation line.
AnsiString KeyOf(const AnsiString& Line) {
    // The key is the text before the first '\1'. For "SId7\1Text 7\1\1Ru" that is "SId7". If a
    // line has no '\1', find gives npos and the whole line is the key.
    return Line.substr(0, Line.find('\1'));
}

// The line of Key in List, or "".
AnsiString LineOf(TStrings& List, const AnsiString& Key) {
    // Scans in order and returns the first match, so with duplicate keys the earlier line wins.
    // The "" result for a missing key is why callers compare with "".
    for (Integer index = 0; index < List.Count(); ++index)
        if (KeyOf(List.Get(index)) == Key)
            return List.Get(index);
    return "";
}

// Whether Text holds Part, Text shown when it does not.
testing::AssertionResult Holds(const AnsiString& Text, const AnsiString& Part) {
    // A plain, case-sensitive substring test. On failure the message quotes both strings.
    if (Text.find(Part) != AnsiString::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << '"' << Text << "\" lacks \"" << Part << '"';
}

// The answer is queued before the click because the close question is asked while miClose runs.
// Queuing it afterwards would leave the question unanswered.
void CloseAnswering(TzxTransEditFrm& Form, TScriptedDialogService& Dialogs, TModalResult Answer) {
    Dialogs.Answer(Answer);
    ClickItem(Form, "miClose");
}

// ---------------------------------------------------------------------------
// Callers' flag sets

TEST_F(EditorOnDemo, EachCallersFlagsShowWhatTheCallerAsksAndNoLeavesTheFormUnchanged) {
    // One row per caller. Kind and Flags go to the editor, StartIndex is the grid row to start on,
    // and Caption and Tree are what the form must show. In the table, the DesignFull row and every
    // row listing sfFull expect the tree. Every sfExtended row expects the extended caption, even
    // though its Kind is stCaptions.
    struct TCaller {
        TStringsType Kind;
        TShowFlags Flags;
        Integer StartIndex;
        AnsiString Caption;
        bool Tree;
    };
    const std::vector<TCaller> callers = {
        {stCaptions, DesignFull, 0, "Translation Editor - Captions", true},
        {stHints, DesignSelected, 0, "Translation Editor - Hints", false},
        {stCaptions,
         {sfSelected, sfDesignTime, sfExtended},
         0,
         "Translation Editor - Extended Translations",
         false},
        {stStrings, {sfFull, sfSelected, sfDesignTime}, 2, "Translation Editor - Strings", true},
        {stCaptions, {sfFull, sfRunTime}, 0, "Translation Editor - Captions", true},
        {stStrings, {sfSelected, sfRunTime}, 0, "Translation Editor - Strings", false},
        {stCaptions,
         {sfSelected, sfRunTime, sfExtended},
         0,
         "Translation Editor - Extended Translations",
         false},
    };
    for (const TCaller& caller : callers) {
        SCOPED_TRACE(caller.Caption.c_str());
        // Without sfSelected the type used last would be shown.
        std::remove(EditorSettingsFile().c_str());
        // After editing a cell and answering No, Edit must return false. Now() must still equal
        // Before, so nothing was written to the component.
        bool result = Edit(
            caller.Kind, caller.Flags,
            [&](TzxTransEditFrm& Form) {
                EXPECT_EQ(Form.Caption(), caller.Caption);
                EXPECT_EQ(Form.TreeView->Visible(), caller.Tree);
                EXPECT_EQ(Form.Grid1->ColCount(), 4);
                EXPECT_EQ(Form.Grid1->Cells(2, 0), "Deutsch");
                if (caller.Tree) {
                    // Only checked when the tree is shown. With the tree hidden, its item count is
                    // not part of what the caller asked for.
                    EXPECT_EQ(Form.TreeView->Items()->Count(), 12) << "the root and 11 types";
                }
                // About is hidden only when the caller runs at run time.
                EXPECT_EQ(Named<TMenuItem>(Form, "About1").Visible(),
                          !caller.Flags.Contains(sfRunTime));
                // Highlight duplicates belongs to the Strings type and only outside the extended
                // view. In the table only the Strings rows can show it.
                EXPECT_EQ(Named<TMenuItem>(Form, "Highlightduplicates1").Visible(),
                          Form.CurrentType() == stStrings && !Form.tvExtended->Visible());
                // Only the Strings row starts at 2. The grid must open with that row current
                // rather than row 1.
                if (caller.StartIndex > 0) {
                    EXPECT_EQ(Form.Grid1->Row(), caller.StartIndex);
                }
                // Edits the first editable column of row 1 so the form has a change. Answering No
                // to the close question then has something to discard.
                const Integer column = Form.Grid1->FixedCols();
                EditCell(*Form.Grid1, column, 1, Form.Grid1->Cells(column, 1) + " edited");
                CloseAnswering(Form, Dialogs, mrNo);
            },
            caller.StartIndex);
        EXPECT_FALSE(result);
        EXPECT_EQ(Now(), Before);
    }
}

TEST_F(EditorOnDemo, ALinkedComponentShowsOnlyTheTypesItPublishes) {
    // The demo form's second translation component is the linked one. The ASSERT keeps the rest
    // from running against another class.
    TzxCustomLang* linked = DemoFormComponents(Files)[1];
    ASSERT_NE(dynamic_cast<TzxLangLinked*>(linked), nullptr);
    Edit(
        stDlgsCaptions, DesignFull,
        [&](TzxTransEditFrm& Form) {
            // Ten nodes, the root and nine types, against twelve for a plain component. The linked
            // component publishes two fewer types.
            EXPECT_EQ(Form.TreeView->Items()->Count(), 10) << "the root and 9 types";
            // stDlgsCaptions was asked for but is not published, so the editor falls back to
            // stCaptions instead of refusing.
            EXPECT_EQ(Form.CurrentType(), stCaptions) << "a type it does not publish";
            ClickItem(Form, "miClose");
        },
        0, linked);
}

// Without sfFull there is no tree to fall back through, so an unpublished type is refused with an
// exception instead.
TEST_F(EditorOnDemo, AloneATypeTheComponentLacksIsRefusedAfterTheFormAndCopyAreFreed) {
    TzxCustomLang* linked = DemoFormComponents(Files)[1];
    ASSERT_NE(dynamic_cast<TzxLangLinked*>(linked), nullptr);
    TDialogServiceGuard guard(Dialogs);
    // The application's component count before the calls. An unchanged count afterwards shows that
    // the form created for each call was freed again.
    const Integer applicationComponents = Application->ComponentCount();
    for (const TStringsType kind : {stLocales, stDlgsCaptions}) {
        // The message names the type by its IniNames entry. For stLocales it reads: The component
        // does not have "<IniNames[stLocales]>" property.
        const AnsiString expected =
            "The component does not have \"" + UTF8Encode(IniNames[kind]) + "\" property";
        EXPECT_EQ(MessageOf<Exception>([&] {
                      TransEditorDlg(linked, kind, 0, TShowFlags{sfSelected, sfDesignTime});
                  }),
                  expected);
        EXPECT_EQ(Application->ComponentCount(), applicationComponents) << "the form is freed";
    }
    // The refusal comes before any dialog or modal window, so the scripted service saw no request
    // at all.
    EXPECT_TRUE(Dialogs.Requests().empty()) << "no window opened";
    EXPECT_EQ(Now(), Before);
}

TEST_F(EditorOnDemo, AComponentWithoutOwnerIsRefusedBeforeAnyWindowOpens) {
    // A component created with a null owner. The unique_ptr frees it, since no owner will. The
    // message only has to contain "has no owner".
    auto ownerless = std::make_unique<TzxLang>(nullptr);
    TDialogServiceGuard guard(Dialogs);
    EXPECT_TRUE(Holds(
        MessageOf<Exception>([&] { TransEditorDlg(ownerless.get(), stCaptions, 0, DesignFull); }),
        "has no owner"));
    EXPECT_TRUE(Dialogs.Requests().empty());
}

// ---------------------------------------------------------------------------
// The close question

TEST_F(EditorOnDemo, CancelKeepsTheEditorOpenNoDiscardsYesWritesBack) {
    bool result = Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        // RowOf gives -1 for a missing identifier. The ASSERT stops the edit from landing on a
        // wrong row.
        const Integer row = RowOf(*Form.Grid1, "AboutButton");
        ASSERT_GT(row, 0);
        // Column 2 is the "Deutsch" column, the second field after the key.
        EditCell(*Form.Grid1, 2, row, "Über das Programm...");
        CloseAnswering(Form, Dialogs, mrCancel);
        // After Cancel, ModalResult stays mrNone, so the modal loop goes on. A second question can
        // then be answered with Yes.
        EXPECT_EQ(Form.ModalResult(), mrNone);
        EXPECT_EQ(Now(), Before) << "nothing reaches the component while the editor is open";
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_TRUE(result);
    EXPECT_NE(Now(), Before);
    EXPECT_EQ(GetLineField(LineOf(*Lang->Captions(), "AboutButton"), 2, '\1'),
              "Über das Programm...");
    // Index 1 is the question answered with Yes, index 0 being the one answered with Cancel. Both
    // carry the same text.
    EXPECT_EQ(Dialogs.Requests()[1].Text,
              "The translation information was modified. Do you want to save changes?");
}

TEST_F(EditorOnDemo, AnEmptyValueKeepsItsColumnInTheGridAndOnWriteBack) {
    // German is left empty between two filled values. A lost empty field would shift Russian into
    // the German column.
    Lang->Strings()->Add(Line({"SGapInGerman", "Orders", "", "Заказы"}));
    const AnsiString line = LineOf(*Lang->Strings(), "SGapInGerman");
    Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        const Integer row = RowOf(*Form.Grid1, "SGapInGerman");
        EXPECT_EQ(Form.Grid1->Cells(2, row), "");
        EXPECT_EQ(Form.Grid1->Cells(3, row), "Заказы");
        // Writes row 1's first value back unchanged. After Yes the line must match the saved copy
        // exactly, its empty field included.
        EditCell(*Form.Grid1, 1, 1, Form.Grid1->Cells(1, 1));
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_EQ(LineOf(*Lang->Strings(), "SGapInGerman"), line);
}

TEST_F(EditorOnDemo, ExtendedTranslationsReachTheComponentAsItsOwnItems) {
    ASSERT_GT(Lang->ExtendedTranslations()->Count(), 0);
    const AnsiString id = Lang->ExtendedTranslations()->Items(0)->GetIdentifier();
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        // Tab 1 is the extended translations. Its header begins with "Property" instead of an
        // identifier column.
        ChooseTab(*Form.tabsTranslations, 1);
        EXPECT_EQ(Form.Grid1->Cells(0, 0), "Property");
        EditCell(*Form.Grid1, 3, RowOf(*Form.Grid1, id), "200");
        CloseAnswering(Form, Dialogs, mrYes);
    });
    // The working copy is gone: the component holds items of its own.
    TzxExtendedItem* item = Lang->ExtendedTranslations()->Find(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Collection(), Lang->ExtendedTranslations());
    // Values() holds no key, so "x\1" is put in front to make field numbers count as in a full
    // line. Field 3 is then the value edited in grid column 3.
    EXPECT_EQ(GetLineField(AnsiString("x\1") + item->Values(), 3, '\1'), "200");
}

TEST_F(EditorOnDemo, TheExtendedFlagEditsTheExtendedTranslationsAlone) {
    // A snapshot proving that an edit in the extended-only view leaves the Captions list
    // untouched.
    const AnsiString captions = Lang->Captions()->Text();
    const AnsiString id = Lang->ExtendedTranslations()->Items(0)->GetIdentifier();
    Edit(stCaptions, {sfSelected, sfDesignTime, sfExtended}, [&](TzxTransEditFrm& Form) {
        // With sfExtended the tabs are hidden and only the extended view is shown.
        EXPECT_FALSE(Form.tabsTranslations->Visible());
        EXPECT_TRUE(Form.tvExtended->Visible());
        // One grid row per extended item below the header row.
        EXPECT_EQ(Form.Grid1->RowCount() - 1, Lang->ExtendedTranslations()->Count());
        // Without the tabs, the edited value is grid column 2, and it is read back as field 2 of
        // "x\1" plus Values().
        EditCell(*Form.Grid1, 2, RowOf(*Form.Grid1, id), "180");
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_EQ(
        GetLineField(AnsiString("x\1") + Lang->ExtendedTranslations()->Find(id)->Values(), 2, '\1'),
        "180");
    EXPECT_EQ(Lang->Captions()->Text(), captions);
}

TEST_F(EditorOnDemo, CloseSavedWritesTheEditsBackWithoutAsking) {
    bool result = Edit(stHints, DesignSelected, [&](TzxTransEditFrm& Form) {
        EditCell(*Form.Grid1, 1, 1, "A new hint");
        // CloseSaved1 asks nothing. No answer is queued, and the test still expects a true result
        // with the hint written back.
        ClickItem(Form, "CloseSaved1");
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(GetLineField(Lang->Hints()->Get(0), 1, '\1'), "A new hint");
}

// ---------------------------------------------------------------------------
// The Strings type

TEST_F(EditorOnDemo, DuplicateOrEmptyIdentifiersKeepTheEditorOpenEvenUnderAFilter) {
    bool result = Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        const AnsiString first = grid.Cells(0, 1);
        // The second identifier differs from the first only in case. The check treats this as a
        // duplicate.
        EditCell(grid, 0, 2, AnsiLowerCase(first));
        // Clearing both translations makes row 2 incomplete, so it stays visible under
        // miIncomplete. The complete first row is hidden.
        EditCell(grid, 2, 2, "");
        EditCell(grid, 3, 2, "");
        ClickItem(Form, "miIncomplete");
        EXPECT_EQ(RowOf(grid, first), -1) << "the complete row is hidden";
        // Two answers, in order: Yes to the save question, then OK to the message about the
        // duplicate.
        Dialogs.Answer(mrYes);
        Dialogs.Answer(mrOk);
        ClickItem(Form, "miClose");
        // Both sides are upper-cased because the message may name either spelling of the
        // identifier.
        EXPECT_EQ(AnsiUpperCase(Dialogs.LastRequest().Text),
                  AnsiUpperCase("There is duplicate identifier: " + first + "\n" +
                                "Either remove one or specify different identifiers."));
        EXPECT_EQ(Form.ModalResult(), mrNone);
        // The cursor is put on a row holding the duplicate, compared without case.
        EXPECT_EQ(AnsiCompareText(grid.Cells(0, grid.Row()), first), 0);
        EditCell(grid, 0, 2, "");
        Dialogs.Answer(mrYes);
        Dialogs.Answer(mrOk);
        ClickItem(Form, "miClose");
        // The empty identifier is reported with its line number, 2, and grid row 2 is made
        // current.
        EXPECT_TRUE(
            Holds(Dialogs.LastRequest().Text, "There is an empty string identifier in line: 2"));
        EXPECT_EQ(grid.Row(), 2);
        EditCell(grid, 0, 2, "SNewIdentifier");
        // Once the identifier is unique and non-empty the close goes through. All rows are written
        // back, including the one hidden by the filter.
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_TRUE(result);
    EXPECT_NE(LineOf(*Lang->Strings(), "SNewIdentifier"), "");
}

TEST_F(EditorOnDemo, ADuplicateIdentifierKeepsTheStringsNodeChosen) {
    Edit(stStrings, {sfFull, sfSelected, sfDesignTime}, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // Row 2 gets the first row's identifier exactly, making a duplicate before the node change
        // is tried.
        EditCell(grid, 0, 2, grid.Cells(0, 1));
        // OK answers the duplicate message raised by the attempt to leave the Strings node.
        Dialogs.Answer(mrOk);
        SelectNode(Form, "Hints");
        // The node change is refused: the tree, the current type and the "TextIDs:" header all
        // stay on Strings.
        EXPECT_EQ(Form.TreeView->Selected()->Text(), "Strings");
        EXPECT_EQ(Form.CurrentType(), stStrings);
        EXPECT_EQ(grid.Cells(0, 0), "TextIDs:");
        EditCell(grid, 0, 2, "SUnique");
        SelectNode(Form, "Hints");
        EXPECT_EQ(Form.CurrentType(), stHints);
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_NE(LineOf(*Lang->Strings(), "SUnique"), "");
}

TEST_F(EditorOnDemo, TheDelimiterOrABrokenKeyNeverReachesALine) {
    bool result = Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // Answers the message that the delimiter was removed from the typed value.
        Dialogs.Answer(mrOk);
        EditCell(grid, 1, 1, AnsiString("one\1two"));
        // The '\1' is dropped from the cell, so "one\1two" becomes "onetwo" and cannot split the
        // line into extra fields.
        EXPECT_EQ(grid.Cells(1, 1), "onetwo");
        EXPECT_TRUE(Holds(Dialogs.LastRequest().Text, "delimiter"));
        Dialogs.Answer(mrOk);
        EditCell(grid, 0, 1, "SKey=Value");
        // An '=' is removed from an identifier, so "SKey=Value" is stored as "SKeyValue".
        EXPECT_EQ(grid.Cells(0, 1), "SKeyValue");
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(KeyOf(Lang->Strings()->Get(0)), "SKeyValue");
    EXPECT_EQ(GetLineField(Lang->Strings()->Get(0), 1, '\1'), "onetwo");
}

// ---------------------------------------------------------------------------
// Sorting, filtering, finding

TEST_F(EditorOnDemo, EachColumnSortsOneWayThenTheOtherAndTheOwnersRowStaysOnTop) {
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // Row 1 holds the owner's class name, and every sort has to leave it there.
        const AnsiString ownerRow = grid.Cells(0, 1);
        ASSERT_EQ(ownerRow, Lang->Owner()->ClassName());
        TMenuItem& sortMenu = Named<TMenuItem>(Form, "miSort");
        // The order of a column's cells below the owner's row: +1, -1, or 0
        // when neither.
        auto order = [&](Integer Column) {
            // The owner's row is dropped before checking. Comparison ignores case and hot-key
            // markers. The lambda gives 1 for ascending, -1 for descending, and 0 for neither; a
            // column whose cells are all equal counts as 1. For example, {"&Bar", "foo"} gives 1.
            std::vector<AnsiString> cells = ColumnOf(grid, Column);
            cells.erase(cells.begin());
            for (Integer direction : {1, -1})
                if (std::is_sorted(cells.begin(), cells.end(), [&](auto& A, auto& B) {
                        return AnsiCompareText(StripHotkey(A), StripHotkey(B)) * direction < 0;
                    }))
                    return direction;
            return 0;
        };
        // last is compared only from column 1 on, so its starting 0 never reaches an expectation.
        Integer last = 0;
        for (Integer column = 0; column < grid.ColCount(); ++column) {
            // Sort item N sorts column N. The first click on a new column keeps the direction left
            // by the previous column.
            sortMenu.Items(column)->Click();
            const Integer first = order(column);
            EXPECT_NE(first, 0) << "column " << column;
            if (column > 0) {
                EXPECT_EQ(first, last) << "another column keeps the direction";
            }
            sortMenu.Items(column)->Click();
            last = order(column);
            EXPECT_EQ(last, -first) << "the same column again reverses it";
            EXPECT_EQ(grid.Cells(0, 1), ownerRow);
        }
        // Sorting reorders rows only and must not mark the form as modified. That is why Close
        // asks nothing and Now() stays at Before.
        EXPECT_FALSE(Form.Modified()) << "sorting is no edit";
        ClickItem(Form, "miClose");
    });
    EXPECT_EQ(Now(), Before);
}

TEST_F(EditorOnDemo, FiltersHideByTheirRuleAndEveryRowComesBackOnWriteBack) {
    // Rows with the first translation only, two of three filled, and none filled. These are
    // checked against each filter below.
    Lang->Strings()->Add(Line({"SOnlyFirst", "x", "", ""}));
    Lang->Strings()->Add(Line({"STwoOfThree", "x", "y", ""}));
    Lang->Strings()->Add(Line({"SNoneFilled", "", "", ""}));
    const Integer lines = Lang->Strings()->Count();
    const AnsiString all = Lang->Strings()->Text();
    bool result = Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        auto visible = [&](const char* Key) { return RowOf(grid, Key) > 0; };
        ClickItem(Form, "miPartially");
        EXPECT_TRUE(visible("STwoOfThree"));
        EXPECT_TRUE(visible("SNoneFilled"));
        EXPECT_FALSE(visible("SOnlyFirst"));
        EXPECT_FALSE(visible("SOrderSummary"));
        ClickItem(Form, "miPartially");
        // Applying Partially again leaves exactly the two rows it showed the first time.
        EXPECT_EQ(grid.RowCount() - 1, 2) << "applying twice hides the same rows";
        ClickItem(Form, "miUntranslated");
        EXPECT_TRUE(visible("SOnlyFirst"));
        EXPECT_TRUE(visible("SNoneFilled"));
        EXPECT_FALSE(visible("STwoOfThree"));
        ClickItem(Form, "miIncomplete");
        EXPECT_TRUE(visible("SOnlyFirst"));
        EXPECT_TRUE(visible("STwoOfThree"));
        EXPECT_FALSE(visible("SOrderSummary"));
        ClickItem(Form, "miAllEntries");
        // All entries brings back every line, so no filter dropped one for good.
        EXPECT_EQ(grid.RowCount() - 1, lines);
        ClickItem(Form, "miUntranslated");
        // SNoneFilled is edited while the other rows are hidden by the filter.
        EditCell(grid, 1, RowOf(grid, "SNoneFilled"), "filled");
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_TRUE(result);
    // After write-back the count equals the count before. Every line other than the edited one
    // appears unchanged in the saved text.
    EXPECT_EQ(Lang->Strings()->Count(), lines);
    EXPECT_EQ(LineOf(*Lang->Strings(), "SNoneFilled"), Line({"SNoneFilled", "filled", "", ""}));
    for (Integer index = 0; index < lines; ++index)
        if (KeyOf(Lang->Strings()->Get(index)) != "SNoneFilled") {
            EXPECT_TRUE(Holds(all, Lang->Strings()->Get(index)));
        }
}

TEST_F(EditorOnDemo, AFilterThatHidesEveryRowLeavesOneEmptyRowAndLosesNothing) {
    Edit(stHints, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        ClickItem(Form, "miUntranslated");
        // Two rows: the header and a single empty row where no hint row is left.
        EXPECT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.Cells(0, 1), "");
        ClickItem(Form, "miAllEntries");
        // All entries shows every hint again, so hiding them all lost none.
        EXPECT_EQ(grid.RowCount() - 1, Lang->Hints()->Count());
        ClickItem(Form, "miClose");
    });
    EXPECT_EQ(Now(), Before);
}

TEST_F(EditorOnDemo, FindGoesDownAndUpWithoutWrappingAround) {
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        ClickItem(Form, "miFind");
        ASSERT_EQ(Dialogs.ShownFindDialog(), Form.fdOnGrid);
        // A "not found" message is expected only when NotFound is set, so OK is queued for it just
        // then.
        auto find = [&](const AnsiString& Text, TFindOptions Options, bool NotFound = false) {
            if (NotFound)
                Dialogs.Answer(mrOk);
            Dialogs.PressFindNext(Text, Options);
        };
        // Returns the first matching row, or the last when Last is set, in the German column
        // without hot-key markers. It returns -1 if no row matches.
        auto rowHolding = [&](const AnsiString& Text, bool Last) {
            Integer found = -1;
            for (Integer row = 1; row < grid.RowCount() && (Last || found < 0); ++row)
                if (Holds(StripHotkey(grid.Cells(2, row)), Text))
                    found = row;
            return found;
        };
        grid.SetCol(1);
        grid.SetRow(1);
        // A search down from row 1, column 1, without frMatchCase. The lower-case text finds the
        // first German cell holding "Bestellungen".
        find("bestellungen", {frDown});
        EXPECT_EQ(grid.Row(), rowHolding("Bestellungen", false));
        EXPECT_EQ(grid.Col(), 2) << "the hot-key marker is no part of the text";
        const Integer first = grid.Row();
        // With frMatchCase the lower-case text matches nothing. The message quotes it and the
        // cursor stays where it was.
        find("bestellungen", {frDown, frMatchCase}, true);
        EXPECT_EQ(Dialogs.LastRequest().Text, "Search string 'bestellungen' not found.");
        EXPECT_EQ(grid.Row(), first) << "nothing found moves nothing";
        grid.SetRow(grid.RowCount() - 1);
        grid.SetCol(grid.ColCount() - 1);
        // Without frDown the search runs upward from the bottom-right cell, so it lands on the
        // last matching row.
        find("BESTELLUNGEN", {});
        EXPECT_EQ(grid.Row(), rowHolding("Bestellungen", true));
        EXPECT_EQ(grid.Col(), 2);
        grid.SetRow(1);
        grid.SetCol(1);
        // Searching up from row 1 finds nothing above it and reports that, rather than continuing
        // from the bottom.
        find("Bestellungen", {}, true);
        EXPECT_EQ(grid.Row(), 1) << "no wrap-around from the top";
        ClickItem(Form, "miClose");
    });
}

// ---------------------------------------------------------------------------
// Settings and size

TEST_F(EditorOnDemo, SettingsOutOfRangeFallBackOrAreClamped) {
    {
        // Writes a settings file whose every value is out of range before the editor reads it.
        std::ofstream settings(EditorSettingsFile());
        settings << "[\\Software\\Borland\\TzxLang\\EditorForm]\n"
                    "LastProperty=99\nColumnWidth1=-5\nColumnWidth2=99999999\n"
                    "Width=999999\nHeight=-3\nLeft=-500\nTreeViewWidth=70000\nLastFilter=8\n";
    }
    Edit(stStrings, DesignFull, [&](TzxTransEditFrm& Form) {
        // LastProperty 99 names no type, so the editor opens on Captions even though stStrings was
        // asked for.
        EXPECT_EQ(Form.CurrentType(), stCaptions);
        // A negative column width falls back to 120. Widths too large are clamped to the screen.
        EXPECT_EQ(Form.Grid1->ColWidths(1), 120);
        EXPECT_LE(Form.Grid1->ColWidths(2), Screen->Width());
        EXPECT_LE(Form.Width(), Screen->Width());
        EXPECT_EQ(Form.Height(), 480);
        EXPECT_GE(Form.Left(), 0);
        EXPECT_LE(Form.TreeView->Width(), Screen->Width());
        // LastFilter 8 is out of range, so the editor falls back to filter 0.
        EXPECT_EQ(Form.FilterMode(), 0);
        ClickItem(Form, "miClose");
    });
}

TEST_F(EditorOnDemo, ASaveStillCountsWhenTheSettingsCannotBeWritten) {
    // A file where the settings' directory should be: nothing can be written.
    TTempDir blocked;
    // A plain file placed where the settings' directory would be created, so every write of the
    // settings fails.
    std::ofstream(blocked.File("file")) << "in the way";
    const AnsiString exeName = Application->ExeName();
    // The settings path follows the executable's name. Pointing it under the file makes the
    // settings unwritable. The name is put back at 471.
    Application->SetExeName(blocked.File("file") + "/zxeditor_test");
    bool result = false;
    {
        TDialogServiceGuard guard(Dialogs);
        // Each settings store that is freed tries to write: reading the
        // settings and the column widths, then saving them.
        Dialogs.Answer(mrOk);
        Dialogs.Answer(mrOk);
        // Runs when the editor is shown modally. The edit and the Yes answer happen there, then
        // one more OK is queued for the failure reported when the form's settings are saved.
        Dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) {
            auto& editor = dynamic_cast<TzxTransEditFrm&>(Form);
            EditCell(*editor.Grid1, 1, 1, "Saved anyway");
            CloseAnswering(editor, Dialogs, mrYes);
            Dialogs.Answer(mrOk);
        });
        result = TransEditorDlg(Lang, stHints, 0, DesignSelected);
        // No answer is left over, so each failed write raised exactly one message.
        EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    }
    Application->SetExeName(exeName);
    EXPECT_TRUE(result);
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError) << "the failed write is reported";
    EXPECT_EQ(GetLineField(Lang->Hints()->Get(0), 1, '\1'), "Saved anyway");
}

TEST_F(EditorOnDemo, AHundredThousandLinesShowAndGoBackWhole) {
    auto lines = std::make_unique<TStringList>();
    // 100000 lines, from "SId0" to "SId99999", with German empty and Russian "Ru".
    for (Integer index = 0; index < 100000; ++index)
        lines->Add(Line({"SId" + IntToStr(index), "Text " + IntToStr(index), "", "Ru"}));
    Lang->Strings()->Assign(lines.get());
    bool result = Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        // 100001 rows: the header plus one row per line.
        EXPECT_EQ(Form.Grid1->RowCount(), 100001);
        // Grid row 100000 is the last line, index 99999 in the list.
        EditCell(*Form.Grid1, 2, 100000, "Letzte");
        CloseAnswering(Form, Dialogs, mrYes);
    });
    EXPECT_TRUE(result);
    ASSERT_EQ(Lang->Strings()->Count(), 100000);
    EXPECT_EQ(Lang->Strings()->Get(99999), Line({"SId99999", "Text 99999", "Letzte", "Ru"}));
}

TEST_F(EditorOnDemo, ExtendedRowsKeepTheirPropertyKindsThroughSortingAndFiltering) {
    Edit(stCaptions, {sfSelected, sfDesignTime, sfExtended}, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        std::map<AnsiString, TObject*> kinds;
        // Maps each identifier in column 0 to the object attached to its row. This relies on
        // identifiers being distinct.
        for (Integer row = 1; row < grid.RowCount(); ++row)
            kinds[grid.Cells(0, row)] = grid.Objects(0, row);
        // Sorting by column 1, filtering, showing all, and sorting by column 0 again all move
        // rows. The object has to move with its row.
        Named<TMenuItem>(Form, "miSort").Items(1)->Click();
        ClickItem(Form, "miIncomplete");
        ClickItem(Form, "miAllEntries");
        Named<TMenuItem>(Form, "miSort").Items(0)->Click();
        for (Integer row = 1; row < grid.RowCount(); ++row)
            EXPECT_EQ(grid.Objects(0, row), kinds[grid.Cells(0, row)]) << grid.Cells(0, row);
        ClickItem(Form, "miClose");
    });
}

} // namespace
