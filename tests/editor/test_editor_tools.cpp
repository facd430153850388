// The Translation Editor's tools: the check of format strings, the Extended
// tab's rows, the language names dialog, the widths window beside an
// edited cell and the statistics, driven through their controls.
#include "EditorTestSupport.h"

#include "editor/Q_WidthsTooltip.h"
#include "editor/Q_langnames.h"
#include "editor/Q_splash.h"
#include "editor/Q_statistics.h"

#include "clx/StdCtrls.h"

#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>

namespace {

using namespace zxtest;

// AddGlobalTestEnvironment takes ownership of the environment and returns it; storing the result
// in a namespace-scope constant registers it during static initialisation, before any test in this
// file runs.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

// Each row pairs a base text with a translation and says whether CompareFormatSpecifiers must
// accept the pair. "%%" is a literal and not an argument. Index forms such as "%1:d" let a
// translation reorder arguments; "%s of %d" against "%1:d von %0:s" passes because the indexes map
// back to the base's order. The conversion letter's case does not matter ("%d" and "%D"), and
// neither do width or precision. A "*" argument, an extra or missing argument, and a swap without
// indexes fail. An empty text on either side and a lone trailing "%" are accepted.
TEST(FormatCheck, TheArgumentsMustComeInTheSameOrderWithTheSameConversions) {
    struct TCase {
        const char* Base;
        const char* Translation;
        bool Accepted;
    };
    const TCase cases[] = {
        {"Hello %s", "Bonjour %s", true},
        {"%d items", "%D Elemente", true},
        {"%s of %d", "%d von %s", false},
        {"%0:s of %1:d", "%1:d von %0:s", true},
        {"%s of %d", "%1:d von %0:s", true},
        {"%s", "%s %s", false},
        {"%s and %s", "%s", false},
        {"%5.2f", "%-8.3f", true},
        {"%*d", "%d", false},
        {"100%% of %s", "%s zu 100%%", true},
        {"100%%", "100%% %s", false},
        {"no specifiers", "keine", true},
        {"%s", "", true},
        {"", "%d", true},
        {"cut off %", "abgeschnitten %", true},
        {"cut off %", "%s", false},
    };
    // The pair is streamed on failure so the failing row can be found in the table.
    for (const TCase& check : cases)
        EXPECT_EQ(CompareFormatSpecifiers(check.Base, check.Translation), check.Accepted)
            << check.Base << " / " << check.Translation;
}

using EditorTools = TDemoEditorTest;

// The edited row is fully translated, so the Untranslated filter hides it. The check must still
// find it, and answering Abort must select it, with the filter on, and scroll it to the top. After
// the German text is brought into the same order, the check must report no problems.
TEST_F(EditorTools, TheCheckReportsARowTheFilterHidesAndAbortSelectsIt) {
    Edit(stStrings, {sfFull, sfSelected, sfDesignTime}, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // The last row is used; columns 1 to 3 hold the languages and column 0 holds the
        // identifier.
        const Integer row = grid.RowCount() - 1;
        EditCell(grid, 1, row, "%s of %d");
        EditCell(grid, 2, row, "%d von %s");
        EditCell(grid, 3, row, "%s из %d");
        const AnsiString key = grid.Cells(0, row);
        ClickItem(Form, "miUntranslated");
        // RowOf returns a negative value when no visible row has the identifier.
        ASSERT_LT(RowOf(grid, key), 0);
        // The answer is queued before the click because the message is asked for while the command
        // runs.
        Dialogs.Answer(mrAbort);
        ClickItem(Form, "miCheckFmtStr");
        EXPECT_NE(Dialogs.LastRequest().Text.find(key), AnsiString::npos);
        EXPECT_EQ(grid.Cells(0, grid.Row()), key);
        EXPECT_EQ(grid.TopRow(), grid.Row());
        EditCell(grid, 2, grid.Row(), "%s von %d");
        Dialogs.Answer(mrOk);
        ClickItem(Form, "miCheckFmtStr");
        EXPECT_EQ(Dialogs.LastRequest().Text,
                  "Translation Editor has not found any problems in format strings.");
        CloseWith(Form, mrNo);
    });
}

// Walks every node in the order GetNext gives and builds each node's dotted path by prefixing its
// parents' texts, so "NameLabel.Font.Name" is found under NameLabel, then Font. Returns the first
// node whose path matches, or nullptr when none does.
TTreeNode* NodeAt(TTreeView& Tree, const AnsiString& Path) {
    for (TTreeNode* node = Tree.Items()->GetFirstNode(); node; node = node->GetNext()) {
        AnsiString path = node->Text();
        for (TTreeNode* parent = node->Parent(); parent; parent = parent->Parent())
            path = parent->Text() + "." + path;
        if (path == Path)
            return node;
    }
    return nullptr;
}

TEST_F(EditorTools, ExtendedRowsTakeTheValueInTheActiveLanguageAndGiveThePropertyBack) {
    // With language 2 active, the property's current value is expected in column 2 and the other
    // language columns are expected to stay empty.
    Lang->SetActLang(2);
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        ChooseTab(*Form.tabsTranslations, 1);
        TTreeView& tree = *Form.tvExtended;
        TStringGrid& grid = *Form.Grid1;
        const std::pair<const char*, TTypeKind> properties[] = {
            {"NameLabel.Width", tkInteger},  {"NameLabel.Font.Name", tkLString},
            {"NameLabel.Font.Style", tkSet}, {"NameLabel.Alignment", tkEnumeration},
            {"NotesMemo.Lines", tkClass},
        };
        // One property of each type kind: integer, string, set, enumeration and class. Adding a
        // property must also remove its node from the tree.
        for (const auto& [path, kind] : properties) {
            TTreeNode* node = NodeAt(tree, path);
            ASSERT_NE(node, nullptr) << path;
            node->SetSelected(true);
            Execute(Form, "acAddRow");
            EXPECT_EQ(NodeAt(tree, path), nullptr) << path;
            const Integer row = RowOf(grid, path);
            ASSERT_GT(row, 0) << path;
            // The expected value is read from the live component by the same path and converted to
            // the grid's UTF-8 text.
            const AnsiString value = UTF8Encode(Lang->GetPropValueByPath(UTF8Decode(path)));
            EXPECT_EQ(grid.Cells(2, row), value) << path;
            EXPECT_EQ(grid.Cells(1, row) + grid.Cells(3, row), "") << path;
            TzxExtendedItem* item = Form.WorkingCopy()->ExtendedTranslations()->Find(path);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->PropertyType(), kind) << path;
            // Values holds one entry per language, and only the active language's entry is filled.
            EXPECT_EQ(item->Values(), Line({"", value, ""})) << path;
        }
        EXPECT_TRUE(Form.Modified());
        // A property whose object is gone adds nothing and says why.
        void* leaf = NodeAt(tree, "NameLabel.Tag")->Data();
        tree.Items()
            ->AddChildObject(tree.Items()->AddChild(nullptr, "Gone"), "Caption", leaf)
            ->SetSelected(true);
        Dialogs.Answer(mrOk);
        Execute(Form, "acAddRow");
        EXPECT_NE(Dialogs.LastRequest().Text.find("Gone.Caption"), AnsiString::npos);
        EXPECT_LT(RowOf(grid, "Gone.Caption"), 0);
        // Under a filter that hides the form's own row before it, Remove
        // Row removes the row chosen and offers its property again.
        const AnsiString hidden = grid.Cells(0, 1);
        ClickItem(Form, "miIncomplete");
        ASSERT_LT(RowOf(grid, hidden), 0);
        grid.SetRow(RowOf(grid, "NameLabel.Font.Name"));
        Dialogs.Answer(mrYes);
        Execute(Form, "acRemoveRow");
        // All Entries lifts the filter, so RowOf can see every row again.
        ClickItem(Form, "miAllEntries");
        EXPECT_LT(RowOf(grid, "NameLabel.Font.Name"), 0);
        EXPECT_GT(RowOf(grid, "NameLabel.Font.Style"), 0);
        EXPECT_GT(RowOf(grid, hidden), 0);
        EXPECT_EQ(Form.WorkingCopy()->ExtendedTranslations()->Find("NameLabel.Font.Name"), nullptr);
        TTreeNode* font = NodeAt(tree, "NameLabel.Font");
        ASSERT_NE(font, nullptr);
        // The removed property goes back under its parent node in case-insensitive order: each
        // neighbouring pair must compare strictly ascending.
        for (Integer index = 1; index < font->Count(); ++index)
            EXPECT_LT(AnsiCompareText(font->Item(index - 1)->Text(), font->Item(index)->Text()), 0);
        EXPECT_NE(NodeAt(tree, "NameLabel.Font.Name"), nullptr);
        CloseWith(Form, mrNo);
    });
}

// Starts from a component with exactly one extended row, so that removing it leaves the grid empty
// and hidden.
TEST_F(EditorTools, RemovingTheOnlyRowHidesTheGridAndTheFirstPropertyShowsIt) {
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        ChooseTab(*Form.tabsTranslations, 1);
        TStringGrid& grid = *Form.Grid1;
        ASSERT_EQ(grid.RowCount(), 2);
        const AnsiString only = grid.Cells(0, 1);
        grid.SetRow(1);
        Dialogs.Answer(mrYes);
        Execute(Form, "acRemoveRow");
        EXPECT_FALSE(grid.Visible());
        EXPECT_EQ(Form.WorkingCopy()->ExtendedTranslations()->Count(), 0);
        TTreeNode* node = NodeAt(*Form.tvExtended, only);
        ASSERT_NE(node, nullptr);
        node->SetSelected(true);
        Execute(Form, "acAddRow");
        EXPECT_TRUE(grid.Visible());
        EXPECT_EQ(ColumnOf(grid), std::vector<AnsiString>{only});
        CloseWith(Form, mrNo);
    });
}

TEST_F(EditorTools, FindAndAddByNameWalkTheTreeOnwardsWithoutWrapping) {
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        ChooseTab(*Form.tabsTranslations, 1);
        TTreeView& tree = *Form.tvExtended;
        // The typed name is upper case while the node texts are not; the search must ignore case.
        Dialogs.AnswerInput("FONT");
        Execute(Form, "acExtendedFindByName");
        ASSERT_NE(tree.Selected(), nullptr);
        TTreeNode* first = tree.Selected();
        EXPECT_NE(AnsiLowerCase(first->Text()).find("font"), AnsiString::npos);
        Execute(Form, "acExtendedFindNext");
        EXPECT_GT(tree.Selected()->AbsoluteIndex(), first->AbsoluteIndex());
        // Add by Name starts at the selected node and goes onwards. NotesMemo.Tag and the later
        // OrdersButton.Tag are added, but NameLabel.Tag, which comes before the selection, is not.
        NodeAt(tree, "NotesMemo")->SetSelected(true);
        Dialogs.AnswerInput("tag");
        Execute(Form, "acExtendedAddByName");
        EXPECT_GT(RowOf(*Form.Grid1, "NotesMemo.Tag"), 0);
        EXPECT_GT(RowOf(*Form.Grid1, "OrdersButton.Tag"), 0);
        EXPECT_LT(RowOf(*Form.Grid1, "NameLabel.Tag"), 0);
        CloseWith(Form, mrNo);
    });
}

// ---------------------------------------------------------------------------
// Language names

TEST(LanguageNames, ModifyAndOKFollowTheTypedNameAndOnlyOKChangesTheNames) {
    // The scripted service runs the callback in place of the user when ChangeLanguagesDlg shows
    // its modal window. With mrNone, only the callback's button clicks decide the result.
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    TStringList names;
    names.SetCommaText("English,Deutsch");
    dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmLangNames&>(Form);
        EXPECT_EQ(dialog.edName->Text(), "English");
        EXPECT_FALSE(dialog.btnOK->Enabled());
        EXPECT_FALSE(dialog.btnModify->Enabled());
        // A text that equals the selected name once spaces are trimmed does not enable Modify, yet
        // a changed name keeps its leading space when stored.
        dialog.edName->SetText("  English ");
        EXPECT_FALSE(dialog.btnModify->Enabled());
        dialog.edName->SetText(" British");
        ASSERT_TRUE(dialog.btnModify->Enabled());
        dialog.btnModify->Click();
        EXPECT_EQ(dialog.lbLanguages->Items()->Get(0), " British");
        EXPECT_TRUE(dialog.btnOK->Enabled());
        // Renaming the entry back to its original text disables OK again: OK is enabled only while
        // the list differs from the names passed in.
        dialog.edName->SetText("English");
        dialog.btnModify->Click();
        EXPECT_FALSE(dialog.btnOK->Enabled());
        dialog.edName->SetText("Englisch");
        dialog.btnModify->Click();
        SaveShot(Form, "language-names.png");
        dialog.btnCancel->Click();
    });
    // Cancel must leave the caller's list untouched, even after several modifications inside the
    // dialog.
    EXPECT_EQ(ChangeLanguagesDlg(&names), mrCancel);
    EXPECT_EQ(names.CommaText(), "English,Deutsch");
    dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmLangNames&>(Form);
        dialog.edName->SetText(" British");
        dialog.btnModify->Click();
        dialog.btnOK->Click();
    });
    EXPECT_EQ(ChangeLanguagesDlg(&names), mrOk);
    EXPECT_EQ(names.Get(0), " British");
    // An empty entry added after the dialog must be reported by HasEmptyName.
    names.Add("");
    EXPECT_TRUE(HasEmptyName(&names));
}

// ---------------------------------------------------------------------------
// The widths window

// A text that the window's canvas measures Width pixels wide.
AnsiString TextOfWidth(TCanvas& Canvas, Integer Width) {
    // Tries each printable ASCII character. When a single character's width divides Width, that
    // character is repeated Width/one times; for example, a width of 6 for Width 60 gives ten
    // characters. The total is measured again because a run's width need not equal the sum of its
    // characters. Throws when no character fits.
    for (char ch = '!'; ch <= '~'; ++ch) {
        const Integer one = Canvas.TextWidth(AnsiString(1, ch));
        if (one > 0 && Width % one == 0) {
            const AnsiString text(static_cast<std::size_t>(Width / one), ch);
            if (Canvas.TextWidth(text) == Width)
                return text;
        }
    }
    throw Exception("no text of that width");
}

TEST(WidthsTooltip, WidthsCompareWithTheShortestInTheWindowsLanguage) {
    // The last argument picks, counting from 1 in the names given, the language of the window's
    // own texts: 1 keeps English here, and 2 gives Russian in the second call.
    ShowWidthTooltip({"English", "Deutsch"}, {u"", u""}, Rect(10, 10, 100, 28), 1);
    ASSERT_NE(frmWidthsTooltip, nullptr);
    TStringGrid& grid = *frmWidthsTooltip->sgInfo;
    EXPECT_EQ(ColumnOf(grid, 1), std::vector<AnsiString>({"(empty)", "(empty)"}));
    TCanvas& canvas = *frmWidthsTooltip->Canvas();
    // The widths are compared with the shortest: 60 is marked shortest, and 90/60 gives "x 1.50".
    UpdateLanguageWidthTooltip(0, UTF8Decode(TextOfWidth(canvas, 60)));
    UpdateLanguageWidthTooltip(1, UTF8Decode(TextOfWidth(canvas, 90)));
    EXPECT_EQ(ColumnOf(grid, 1), std::vector<AnsiString>({"60 (shortest)", "90 (x 1.50)"}));
    EXPECT_EQ(grid.Cells(2, 1), grid.Cells(2, 2));

    // A cell near the right screen edge puts the window to the cell's left, its right frame edge
    // at cell.Left, and just below cell.Bottom. The grid reference from the first window is read
    // again, so the second call must reuse that window.
    const TRect nearRight = Rect(Screen->Width() - 50, 10, Screen->Width() - 5, 28);
    ShowWidthTooltip({"English", "Russian"}, {u"Name", u""}, nearRight, 2);
    EXPECT_EQ(frmWidthsTooltip->Left(), nearRight.Left - frmWidthsTooltip->FrameRect().Width());
    EXPECT_EQ(frmWidthsTooltip->Top(), nearRight.Bottom);
    EXPECT_EQ(grid.Cells(0, 0), "Язык");
    EXPECT_EQ(grid.Cells(1, 2), "(пусто)");
    // Hiding the window also clears the global pointer.
    HideWidthTooltip();
    EXPECT_EQ(frmWidthsTooltip, nullptr);
}

// F2 opens the in-place editor and the widths window, but the window must not become active: the
// editor form keeps activation so typing continues in the cell.
TEST_F(EditorTools, TheWidthsWindowShowsBesideTheEditedCellWithoutTakingTheFocus) {
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        SelectNode(Form, "Captions");
        TStringGrid& grid = *Form.Grid1;
        grid.SetCol(2);
        grid.SetRow(2);
        grid.SetFocus();
        PressKey(grid, Qt::Key_F2);
        ASSERT_TRUE(grid.EditorMode());
        ASSERT_NE(frmWidthsTooltip, nullptr);
        EXPECT_TRUE(frmWidthsTooltip->Visible());
        EXPECT_FALSE(frmWidthsTooltip->Active());
        EXPECT_TRUE(Form.Active());
        const TRect cell = grid.CellRect(2, 2);
        const TPoint below = grid.ClientToScreen(TPoint{cell.Right, cell.Bottom});
        const TPoint above = grid.ClientToScreen(TPoint{cell.Left, cell.Top});
        // Either placement is accepted: to the right of and below the cell, or to the left of and
        // above it, depending on the room left on the screen.
        EXPECT_TRUE(frmWidthsTooltip->Left() == below.X ||
                    frmWidthsTooltip->Left() + frmWidthsTooltip->FrameRect().Width() == above.X);
        // Replacing the editor's text updates the window at once; the longer German text then
        // shows a ratio against the shortest.
        grid.InplaceEditor()->SelectAll();
        grid.InplaceEditor()->SetSelText("A much longer German caption");
        EXPECT_NE(ColumnOf(*frmWidthsTooltip->sgInfo, 1)[1].find("(x "), AnsiString::npos);
        Application->ProcessMessages();
        // The window's picture is placed relative to the form's client origin, so the sheet shows
        // it where it stood beside the cell.
        const TPoint origin = Form.ClientToScreen(TPoint{0, 0});
        SaveSheet("editor-widths-tooltip.png",
                  {{Form.Handle()->grab().toImage(), {0, 0}},
                   {frmWidthsTooltip->Handle()->grab().toImage(),
                    {frmWidthsTooltip->Left() - origin.X, frmWidthsTooltip->Top() - origin.Y}}});
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(frmWidthsTooltip, nullptr);
        CloseWith(Form, mrNo);
    });
}

// ---------------------------------------------------------------------------
// Statistics

TEST(Statistics, CountsPerKindAndLanguageReadValuesByPosition) {
    // The owner is named Form1 so that the first caption row, keyed "Form1", belongs to it. All
    // kept lists are cleared so that the counts cover only the rows added below.
    std::unique_ptr<TForm> owner(NewForm<TForm>(nullptr));
    owner->SetName("Form1");
    auto* lang = NewComponent<TzxLang>(owner.get());
    lang->SetNumLang(3);
    lang->LangNames()->SetCommaText("English,Deutsch,Russian");
    lang->ForEachKeptList([](TStringsType, TStrings& List) { List.Clear(); });
    TStrings* captions = lang->GetPropListByType(stCaptions);
    // Form1 is translated into every language, Label1 into one of two, Label2 into none, and
    // Label3 is empty throughout. The single extended item is filled in all three languages.
    captions->Add(Line({"Form1", "One, two", "Eins zwei", "Один два"}));
    captions->Add(Line({"Label1", "Name", "", "Имя"}));
    captions->Add(Line({"Label2", "Hello", "", ""}));
    captions->Add(Line({"Label3", "", "", ""}));
    lang->GetPropListByType(stFonts)->Add(Line({"Form1", "Arial", "Arial", "Arial"}));
    TzxExtendedItem* item = lang->ExtendedTranslations()->Add();
    item->SetIdentifier("Form1.Width");
    item->SetValues(Line({"1", "2", "3"}));

    std::unique_ptr<TTranslationsStats> stats(GetStatistics(lang, "", false));
    EXPECT_EQ(stats->Properties, 11);
    EXPECT_EQ(stats->PropNames.substr(0, 24), "Captions, Hints, Display");
    EXPECT_EQ(stats->StdItems, 4);
    EXPECT_EQ(stats->TranslatedStd, 1);
    EXPECT_EQ(stats->PartialSdt, 1);
    EXPECT_EQ(stats->EmptyStd, 1);
    EXPECT_EQ(stats->TranslatedExt, 1);
    TLanguageStatsList& languages = *stats->LanguageStats();
    // German has Form1 and the extended item filled (2) and the three labels empty (3); Russian
    // has Form1, Label1 and the extended item (3). The English words are 2 from "One, two", 1 each
    // from Name and Hello, and 1 from the extended value.
    EXPECT_EQ(languages.Items(1)->NonEmptyItems, 2);
    EXPECT_EQ(languages.Items(1)->EmptyItems, 3);
    EXPECT_EQ(languages.Items(2)->NonEmptyItems, 3);
    EXPECT_EQ(languages.Items(0)->WordsCount, 2 + 1 + 1 + 1);
    // English to German: two items are translated, the translation has 3 words ("Eins zwei" and
    // "2"), and Name and Hello, 2 words, are still to be translated.
    TTranslationInfo& german = *stats->TranslationInfos()->Items(0);
    EXPECT_EQ(german.Name, "English -> Deutsch");
    EXPECT_EQ(german.TranslatedCount, 2);
    EXPECT_EQ(german.WordsInTranslation, 3);
    EXPECT_EQ(german.WordsToTranslate, 2);

    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) {
        EXPECT_EQ(Form.Caption(), "Translation Statistics for <TForm1>");
        // Percentages are taken against the item counts: 1 partial of 4 standard items is 25.00%,
        // and 2 translated of all 5 items is 40.00%, matching pbTotal at 2 of 5.
        EXPECT_EQ(Named<TLabel>(Form, "labPartialStd").Caption(), "Partial: 1 (25.00%)");
        EXPECT_EQ(Named<TLabel>(Form, "labTranslatedExt").Caption(), "Translated: 1 (100.00%)");
        EXPECT_EQ(Named<TProgressBar>(Form, "pbExtended").Position(), 1);
        EXPECT_EQ(Named<TProgressBar>(Form, "pbTotal").Position(), 2);
        EXPECT_EQ(Named<TProgressBar>(Form, "pbTotal").Max(), 5);
        EXPECT_EQ(Named<TLabel>(Form, "labTransTranslatedItems").Caption(),
                  "Translated: 2 (40.00%)");
        auto* combo = qobject_cast<QComboBox*>(Named<TComboBox>(Form, "cbLanguages").Handle());
        // Setting the index alone does not emit activated, which Qt sends only for user
        // interaction, so the signal is emitted by hand. Choosing Russian then shows Label2 and
        // Label3 empty, 2 of 5.
        combo->setCurrentIndex(2);
        Q_EMIT combo->activated(2);
        EXPECT_EQ(Named<TLabel>(Form, "labEmpty").Caption(), "Empty: 2 (40.00%)");
        SaveShot(Form, "statistics.png");
        Named<TButton>(Form, "btnOK").Click();
    });
    // DisplayStatistics returns once the modal window closes, and the global pointer is cleared by
    // then.
    DisplayStatistics(lang, "TForm1");
    EXPECT_EQ(frmStatistics, nullptr);

    // A load that the messages let run during the count changes nothing
    // that is being counted.
    QTimer::singleShot(0, [captions] { captions->Clear(); });
    stats.reset(GetStatistics(lang, "", true));
    EXPECT_EQ(stats->StdItems, 4);
    EXPECT_EQ(stats->TranslatedStd, 1);
    EXPECT_EQ(captions->Count(), 0);
    EXPECT_EQ(frmSplash, nullptr);
}

} // namespace
