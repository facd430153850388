// The Translation Editor's commands on the demo's main form: files loaded
// and saved through the scripted file dialogs, the clipboard block, rows,
// the identifier rename, the grid's keys and popup, and the exclusions.
#include "EditorTestSupport.h"

#include "clx/Clipbrd.h"
#include "clx/ComCtrls.h"

#include <fstream>

namespace {

using namespace zxtest;

// Drives the translation editor form over the demo's language data through named actions and menu
// items. Every file, input and message dialog is answered from queues filled in advance on the
// fixture's scripted dialog service. Each test calls Edit with a list kind, show flags and a
// callback that works on the open form. The callback ends by closing the form with a yes or no
// answer about writing back. The checks after Edit read what the close wrote into Lang. Now() is
// compared with Before to tell whether the live form changed. Answers must be queued before the
// action that asks for them, in the order the editor asks.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TEditorEnvironment);

class EditorCommands : public TDemoEditorTest {
protected:
    // Runs the load or save Action on File through the file dialog, with
    // the Inputs typed (a text file's delimiter) and the Answers given.
    void OnFile(TzxTransEditFrm& Form, const AnsiString& Action, const AnsiString& File,
                std::initializer_list<AnsiString> Inputs,
                std::initializer_list<TModalResult> Answers = {}) {
        // The file name is queued first, then the typed delimiter inputs, then the message
        // answers, because a load or save asks for them in that order.
        Dialogs.AnswerFile(File);
        for (const AnsiString& input : Inputs)
            Dialogs.AnswerInput(input);
        for (TModalResult answer : Answers)
            Dialogs.Answer(answer);
        Execute(Form, Action);
    }
};

void WriteFile(const AnsiString& Name, const AnsiString& Text) {
    // Binary mode writes the bytes unchanged, so the editor reads exactly the newlines given here.
    std::ofstream(Name, std::ios::binary) << Text;
}

// A file of two languages in which the main form's About button reads
// "XX" and "YY".
AnsiString TwoLanguageFile(const TTempDir& Dir) {
    // The file has two languages while the demo has three, which shows as four grid columns
    // counting the key column. Loading it therefore asks whether to lower the number of languages.
    // The About caption gets XX and YY.
    const AnsiString name = Dir.File("two.zxl");
    WriteFile(name, "[Options]\nDelimiter=~!@#\n"
                    "[Language names - for internal use only!]\n"
                    "Language_1=English\nLanguage_2=Deutsch\n"
                    "[Captions]\nTMainForm.AboutButton=XX~!@#YY~!@#\n");
    return name;
}

// ---------------------------------------------------------------------------
// Files

TEST_F(EditorCommands, AFileRoundTripKeepsLoadedPastedAndRenamedTexts) {
    TTempDir dir;
    // The captions are kept to show later that the binary file still holds the lists the editor
    // never showed.
    const AnsiString captions = Lang->Captions()->Text();
    const AnsiString written = dir.File("runtime.zxl");
    // The strings are written to a text file and then cleared, so everything the editor shows
    // afterwards comes from the load.
    Lang->SaveToFile(stStrings, UTF8Decode(written), u"~!@#");
    const Integer lines = Lang->Strings()->Count();
    Lang->Strings()->Clear();
    std::vector<std::pair<WideString, WideString>> renames;
    // The rename callback records each identifier change together with the owner form's name.
    // Exactly one change is expected, from the key cell edit.
    TChangeStrIDEvent onRename = [&](const AnsiString& Owner, const WideString& From,
                                     WideString& To) {
        EXPECT_EQ(Owner, Lang->Owner()->Name());
        renames.push_back({From, To});
    };
    AnsiString saved;
    const auto drive = [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // The load fills one grid row per saved line below the header and marks the form modified.
        OnFile(Form, "acGeneralLoad", written, {}, {mrYes});
        ASSERT_EQ(grid.RowCount() - 1, lines);
        EXPECT_TRUE(Form.Modified());
        const AnsiString first = grid.Cells(0, 1);
        // Copied elsewhere, pasted over the block the user selects; its line
        // break and tab inside cells then go through both files.
        Clipboard()->SetAsText("a\tb\tc\r\nd\x1E"
                               "e\te\x1D"
                               "f\tg\n");
        // The paste covers columns 1 to 3 of rows 1 and 2. Tabs and newlines separate cells and
        // rows, while 0x1E and 0x1D inside a cell stand for a line break and a tab, as the copy
        // test shows.
        grid.SetRow(1);
        grid.SetSelection(TGridRect{1, 1, 3, 2});
        Execute(Form, "acEditPaste");
        EXPECT_EQ(grid.Cells(1, 1), "a");
        EXPECT_EQ(grid.Cells(3, 1), "c");
        // This answers the question raised by the key cell edit, which fires the rename callback.
        Dialogs.Answer(mrYes);
        EditCell(grid, 0, 1, "IDS_RENAMED");
        // The text save asks only for a delimiter and the binary .ZXB save asks for nothing. The
        // working copy's strings after the first save are compared with both files reloaded
        // outside the editor.
        OnFile(Form, "acGeneralSave", dir.File("edited.zxl"), {"~!@#"});
        saved = Form.WorkingCopy()->Strings()->Text();
        OnFile(Form, "acGeneralSave", dir.File("edited.ZXB"), {});
        ASSERT_EQ(renames.size(), 1u);
        EXPECT_EQ(UTF8Encode(renames[0].first), first);
        EXPECT_EQ(UTF8Encode(renames[0].second), "IDS_RENAMED");
        // The close discards the edits, so only the files carry them to the checks below.
        CloseWith(Form, mrNo);
    };
    Edit(stStrings, DesignSelected, drive, 0, nullptr, onRename);
    ASSERT_NE(saved.find("IDS_RENAMED"), AnsiString::npos);
    // Reloading returns the line count, which is unchanged because a paste and a rename add no
    // line.
    EXPECT_EQ(Lang->LoadFromFile(stStrings, UTF8Decode(dir.File("edited.zxl")), true), lines);
    EXPECT_EQ(Lang->Strings()->Text(), saved);
    Lang->Strings()->Clear();
    EXPECT_TRUE(Lang->LoadPropFromBinaryFile(stStrings, dir.File("edited.ZXB")));
    EXPECT_EQ(Lang->Strings()->Text(), saved);
    // The binary entry keeps the lists the editor did not show.
    Lang->Captions()->Clear();
    EXPECT_TRUE(Lang->LoadPropFromBinaryFile(stCaptions, dir.File("edited.ZXB")));
    EXPECT_EQ(Lang->Captions()->Text(), captions);
}

TEST_F(EditorCommands, ALoadTouchesNeitherTheFormNorTheListsUntilItSucceedsAndIsWanted) {
    TTempDir dir;
    const AnsiString two = TwoLanguageFile(dir);
    const AnsiString broken = dir.File("broken.ZXB");
    // The content is not in the binary format, so the load fails after its first question.
    WriteFile(broken, "not a binary translation file");
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        SelectNode(Form, "Captions");
        TStringGrid& grid = *Form.Grid1;
        const AnsiString german = grid.Cells(2, RowOf(grid, "AboutButton"));
        // mrYes answers the load's first question and mrOk dismisses the error message that
        // follows.
        OnFile(Form, "acGeneralLoad", broken, {}, {mrYes, mrOk});
        EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError);
        EXPECT_FALSE(Form.Modified()) << "a failed load is no change";
        // Keeping the languages keeps everything.
        OnFile(Form, "acGeneralLoad", two, {}, {mrYes, mrNo});
        EXPECT_NE(Dialogs.LastRequest().Text.find("Lower the number of languages to 2"),
                  AnsiString::npos);
        EXPECT_EQ(grid.ColCount(), 4);
        EXPECT_EQ(grid.Cells(2, RowOf(grid, "AboutButton")), german);
        // Agreeing to lower the count drops one language column and shows the file's texts, still
        // only in the working copy.
        OnFile(Form, "acGeneralLoad", two, {}, {mrYes, mrYes});
        EXPECT_EQ(grid.ColCount(), 3);
        EXPECT_EQ(grid.Cells(1, RowOf(grid, "AboutButton")), "XX");
        EXPECT_EQ(Now(), Before) << "the load applies nothing to the live form";
        CloseWith(Form, mrNo);
    });
    EXPECT_EQ(Now(), Before) << "nor does a close that discards it";
}

TEST_F(EditorCommands, AFileThatCannotBeReadIsReportedAndChangesNothing) {
    TTempDir dir;
    // Gone since the dialog chose it, and a name that is no file to read.
    const AnsiString gone = dir.File("gone.zxl");
    const AnsiString goneBinary = dir.File("gone.ZXB");
    const AnsiString folder = dir.File("folder.zxl");
    // A directory under a .zxl name can be returned by the file dialog but cannot be read as a
    // file.
    ForceDirectories(folder);
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // For each unreadable name, one error message naming the file must take the single queued
        // mrOk. The modified flag, the About cell and the working copy's captions must stay as
        // they were. This runs under Captions, under Translations, and after an edit, so a
        // modified form stays modified.
        const auto loadFails = [&](const char* Node) {
            SelectNode(Form, Node);
            const bool modified = Form.Modified();
            const AnsiString captions = Form.WorkingCopy()->Captions()->Text();
            const AnsiString about = grid.Cells(1, RowOf(grid, "AboutButton"));
            for (const AnsiString& file : {gone, goneBinary, folder}) {
                OnFile(Form, "acGeneralLoad", file, {}, {mrOk});
                EXPECT_EQ(Dialogs.PendingAnswers(), 0) << "no error shown for " << file;
                EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError) << file;
                EXPECT_NE(Dialogs.LastRequest().Text.find(file), AnsiString::npos)
                    << Dialogs.LastRequest().Text;
                EXPECT_EQ(Form.Modified(), modified) << file;
                EXPECT_EQ(grid.Cells(1, RowOf(grid, "AboutButton")), about) << file;
                EXPECT_EQ(Form.WorkingCopy()->Captions()->Text(), captions) << file;
            }
        };
        loadFails("Captions");
        loadFails("Translations");
        SelectNode(Form, "Captions");
        EditCell(grid, 1, RowOf(grid, "AboutButton"), "Edited");
        loadFails("Captions");
        EXPECT_EQ(grid.Cells(1, RowOf(grid, "AboutButton")), "Edited");
        CloseWith(Form, mrNo);
    });
    EXPECT_EQ(Now(), Before);
}

TEST_F(EditorCommands, ALoadUnderTheRootIsWhatTheCloseWritesBack) {
    TTempDir dir;
    const AnsiString two = TwoLanguageFile(dir);
    Edit(stCaptions, DesignFull, [&](TzxTransEditFrm& Form) {
        SelectNode(Form, "Captions");
        // Under the Translations root the load replaces every list and hides the grid. Closing
        // with yes writes the loaded captions back, leaving only the About row.
        SelectNode(Form, "Translations");
        OnFile(Form, "acGeneralLoad", two, {}, {mrYes, mrYes});
        EXPECT_FALSE(Form.Grid1->Visible());
        CloseWith(Form, mrYes);
    });
    ASSERT_EQ(Lang->Captions()->Count(), 1);
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"AboutButton", "XX", "YY"}));
}

TEST_F(EditorCommands, SaveRefusesADelimiterThatWouldSplitATextAndKeepsTheViewUsable) {
    TTempDir dir;
    // This font name contains the delimiter typed later, so a save with that delimiter would split
    // the text.
    Lang->Fonts()->Add(Line({"OrdersButton", "Courier ~!@# New", "", ""}));
    Edit(stFonts, DesignSelected, [&](TzxTransEditFrm& Form) {
        // The empty delimiter and the splitting one are both refused with a message that mrOk
        // dismisses, and neither file is created. The pipe delimiter then saves.
        OnFile(Form, "acGeneralSave", dir.File("empty.zxl"), {""}, {mrOk});
        OnFile(Form, "acGeneralSave", dir.File("split.zxl"), {"~!@#"}, {mrOk});
        EXPECT_NE(Dialogs.LastRequest().Text.find("Courier ~!@# New"), AnsiString::npos);
        EXPECT_FALSE(FileExists(dir.File("empty.zxl")) || FileExists(dir.File("split.zxl")));
        OnFile(Form, "acGeneralSave", dir.File("fonts.zxl"), {"|"});
        EXPECT_TRUE(FileExists(dir.File("fonts.zxl")));
        // The cell editor of the Fonts list still serves the next cell.
        Form.Grid1->SetRow(2);
        ASSERT_NE(Form.InplaceCombo(), nullptr);
        EXPECT_TRUE(Form.InplaceCombo()->Visible());
        // The control may report itself visible before the widget is shown, so events are
        // processed and the Qt widget itself is checked.
        Application->ProcessMessages();
        EXPECT_TRUE(Form.InplaceCombo()->Handle()->isVisible());
        ClickItem(Form, "miClose");
    });
}

TEST_F(EditorCommands, TheDisableFlagsHideLoadAndSaveButNotTheWriteBack) {
    // Load and save are hidden and disabled, yet closing with yes still writes the edited hint
    // back to the live form.
    const TShowFlags flags{sfSelected, sfDesignTime, sfDisableLoad, sfDisableSave};
    EXPECT_TRUE(Edit(stHints, flags, [&](TzxTransEditFrm& Form) {
        for (const char* name : {"acGeneralLoad", "acGeneralSave"}) {
            EXPECT_FALSE(Named<TAction>(Form, name).Visible());
            EXPECT_FALSE(Named<TAction>(Form, name).Enabled());
        }
        EXPECT_FALSE(Named<TMenuItem>(Form, "miLoad").Visible());
        EditCell(*Form.Grid1, 1, 1, "Changed");
        CloseWith(Form, mrYes);
    }));
    EXPECT_NE(Now(), Before);
}

// ---------------------------------------------------------------------------
// Clipboard and rows

TEST_F(EditorCommands, ABlockCopiesAndPastesBackWhileBrokenTextsAreRefused) {
    // Three more empty rows make sure rows 3 to 5 exist for the pastes below.
    for (const char* id : {"SThird", "SFourth", "SFifth"})
        Lang->Strings()->Add(Line({id, "", "", ""}));
    Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        grid.SetCells(1, 1, "two\nlines");
        grid.SetCells(2, 1, "tab\there");
        grid.SetSelection(TGridRect{1, 1, 2, 2});
        Execute(Form, "acEditCopy");
        const AnsiString copied = Clipboard()->AsText();
        // In copied text a line break inside a cell becomes 0x1E and a tab becomes 0x1D, so real
        // tabs and newlines still separate cells and rows.
        EXPECT_EQ(copied.substr(0, copied.find('\n')), "two\x1E"
                                                       "lines\ttab\x1D"
                                                       "here");
        grid.SetSelection(TGridRect{1, 3, 2, 4});
        Execute(Form, "acEditPaste");
        EXPECT_EQ(grid.Cells(1, 3), "two\nlines");
        EXPECT_EQ(grid.Cells(2, 3), "tab\there");
        // A lone CR stays in its cell.
        grid.SetSelection(TGridRect{1, 5, 2, 5});
        Clipboard()->SetAsText("a\rb\tc\n");
        Execute(Form, "acEditPaste");
        EXPECT_EQ(grid.Cells(1, 5), "a\rb");
        const AnsiString key = grid.Cells(0, 1);
        // A key cell refuses text containing an equals sign or a line break. Each refusal shows a
        // message, answered by mrOk, and the key stays as it was.
        for (const AnsiString& text : {AnsiString("A=B"), AnsiString("A\nB")}) {
            grid.SetSelection(TGridRect{0, 1, 0, 1});
            Clipboard()->SetAsText(text);
            Dialogs.Answer(mrOk);
            Execute(Form, "acEditPaste");
            EXPECT_EQ(grid.Cells(0, 1), key);
        }
        grid.SetSelection(TGridRect{1, 2, 2, 2});
        const AnsiString german = grid.Cells(2, 2);
        // A block with D in it is refused as a whole after its message, so no cell of the
        // selection changes.
        Clipboard()->SetAsText(AnsiString("x\ty") + D + "z\n");
        Dialogs.Answer(mrOk);
        Execute(Form, "acEditPaste");
        EXPECT_EQ(grid.Cells(2, 2), german) << "nothing of a refused block is pasted";
        // The Delete key (whose text is the character 127) empties the cell
        // and opens no editor on it.
        grid.SetSelection(TGridRect{2, 2, 2, 2});
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, {}, QString(QChar(0x7F)));
        QApplication::sendEvent(grid.Handle(), &press);
        EXPECT_EQ(grid.Cells(2, 2), "");
        EXPECT_FALSE(grid.EditorMode());
        CloseWith(Form, mrNo);
    });
}

TEST_F(EditorCommands, RemoveRowUnderAFilterRemovesTheRowChosenAndDownAddsOne) {
    Lang->Strings()->Add(Line({"SOnlyEnglish", "One", "", ""}));
    Lang->Strings()->Add(Line({"SAlsoEnglish", "Two", "", ""}));
    const Integer count = Lang->Strings()->Count();
    Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        // The Untranslated filter shows both new rows. Removing the selected filtered row must
        // remove that very entry and leave the other one.
        ClickItem(Form, "miUntranslated");
        grid.SetRow(RowOf(grid, "SAlsoEnglish"));
        Dialogs.Answer(mrYes);
        Execute(Form, "acRemoveRow");
        EXPECT_EQ(RowOf(grid, "SAlsoEnglish"), -1);
        EXPECT_GT(RowOf(grid, "SOnlyEnglish"), 0);
        ClickItem(Form, "miAllEntries");
        // Down on the last row appends an empty row at index count, which the two edits then fill.
        // One row removed and one added leave the count as it began.
        grid.SetRow(grid.RowCount() - 1);
        PressKey(grid, Qt::Key_Down);
        EXPECT_EQ(grid.Row(), count);
        EditCell(grid, 0, count, "SNew");
        EditCell(grid, 1, count, "New");
        CloseWith(Form, mrYes);
    });
    EXPECT_EQ(Lang->GetIDIndex(u"SAlsoEnglish"), -1);
    EXPECT_GE(Lang->GetIDIndex(u"SOnlyEnglish"), 0);
    EXPECT_GE(Lang->GetIDIndex(u"SNew"), 0);
    EXPECT_EQ(Lang->Strings()->Count(), count);
}

// ---------------------------------------------------------------------------
// Keys, popup and exclusions

TEST_F(EditorCommands, ShiftKeepsMultiLineCellsOutOfTheLineEditor) {
    Edit(stMultiLines, DesignFull, [&](TzxTransEditFrm& Form) {
        SelectNode(Form, "Multilines");
        // Shift alone turns grid editing off on the Multilines list, whose texts span several
        // lines, and leaves it on for Captions.
        PressKey(*Form.Grid1, Qt::Key_Shift);
        EXPECT_FALSE(Form.Grid1->Options().Contains(goEditing));
        SelectNode(Form, "Captions");
        PressKey(*Form.Grid1, Qt::Key_Shift);
        EXPECT_TRUE(Form.Grid1->Options().Contains(goEditing));
        ClickItem(Form, "miClose");
    });
}

TEST_F(EditorCommands, TheKeyboardsPopupWorksOnTheCurrentCell) {
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        TStringGrid& grid = *Form.Grid1;
        grid.SetCol(2);
        grid.SetRow(2);
        // A right click on the header, then the menu key.
        Form.Grid1MouseDown(&grid, mbRight, {}, grid.CellRect(2, 0).Left + 3, 3);
        Form.popGridPopup(Form.popGrid);
        // After a right click on the header the popup offers nothing to copy. The menu key then
        // opens it for the current cell (2,2), which enables Copy and Exclude.
        EXPECT_FALSE(Named<TMenuItem>(Form, "pmiCopy").Enabled());
        Form.Grid1MouseDown(&grid, mbRight, {}, grid.CellRect(2, 0).Left + 3, 3);
        PressKey(grid, Qt::Key_Menu);
        Form.popGridPopup(Form.popGrid);
        EXPECT_TRUE(Named<TMenuItem>(Form, "pmiCopy").Enabled());
        EXPECT_TRUE(Named<TMenuItem>(Form, "pmiExclude").Enabled());
        ClickItem(Form, "miClose");
    });
}

TEST_F(EditorCommands, ExcludeBlanksExcludesMultiLineKeysAndIsOffOnTheExtendedTab) {
    // A multi-line entry with no translations, the kind of entry Exclude Blanks removes.
    Lang->MultiLines()->Add(Line({"ExtraMemo.Lines", "", "", ""}));
    Edit(stMultiLines, DesignFull, [&](TzxTransEditFrm& Form) {
        SelectNode(Form, "Multilines");
        ASSERT_GT(RowOf(*Form.Grid1, "ExtraMemo.Lines"), 0);
        Dialogs.Answer(mrYes);
        // After the confirmation the key joins the smart exclusions and leaves the grid. Closing
        // with yes also removes it from Lang's multi-line list. The second tab disables both this
        // command and Load.
        ClickItem(Form, "miExcludeBlanks");
        EXPECT_EQ(RowOf(*Form.Grid1, "ExtraMemo.Lines"), -1);
        ChooseTab(*Form.tabsTranslations, 1);
        EXPECT_FALSE(Named<TMenuItem>(Form, "miExcludeBlanks").Enabled());
        EXPECT_FALSE(Named<TAction>(Form, "acGeneralLoad").Enabled());
        CloseWith(Form, mrYes);
    });
    EXPECT_GE(Lang->SmartExcludeProps()->IndexOf("ExtraMemo.Lines"), 0);
    for (Integer index = 0; index < Lang->MultiLines()->Count(); ++index)
        EXPECT_NE(Lang->MultiLines()->Get(index).rfind("ExtraMemo.Lines", 0), 0u);
}

TEST_F(EditorCommands, ExcludeOnTheExtendedTabRemovesExtendedRowsOnlyAndOffersNoCombo) {
    const Integer items = Lang->ExtendedTranslations()->Count();
    ASSERT_GT(items, 0);
    const AnsiString id = Lang->ExtendedTranslations()->Items(0)->GetIdentifier();
    const AnsiString captions = Lang->Captions()->Text();
    const AnsiString excluded = Lang->SmartExcludeProps()->Text();
    Edit(stFonts, DesignFull, [&](TzxTransEditFrm& Form) {
        SelectNode(Form, "Fonts");
        ChooseTab(*Form.tabsTranslations, 1);
        // The extended tab offers no in-place combo, even on the Fonts list.
        EXPECT_EQ(Form.InplaceCombo(), nullptr);
        TStringGrid& grid = *Form.Grid1;
        grid.SetCol(1);
        grid.SetRow(RowOf(grid, id));
        Form.popGridPopup(Form.popGrid);
        // On this tab Exclude becomes a removal that asks what to remove.
        EXPECT_EQ(Named<TMenuItem>(Form, "pmiExclude").Caption(), "R&emove...");
        // "Remove selected row", the choice offered first.
        Dialogs.Answer(mrOk);
        ClickItem(Form, "pmiExclude");
        EXPECT_EQ(RowOf(grid, id), -1);
        EXPECT_EQ(Form.InplaceCombo(), nullptr);
        CloseWith(Form, mrYes);
    });
    // Only the extended entry goes; captions and exclusions stay exactly as they were.
    EXPECT_EQ(Lang->ExtendedTranslations()->Find(id), nullptr);
    EXPECT_EQ(Lang->ExtendedTranslations()->Count(), items - 1);
    EXPECT_EQ(Lang->Captions()->Text(), captions);
    EXPECT_EQ(Lang->SmartExcludeProps()->Text(), excluded);
}

TEST_F(EditorCommands, ANewDelimiterWarnsThatTheOtherFormsOfTheFileKeepTheOldOne) {
    TTempDir dir;
    const AnsiString shared = dir.File("shared.zxl");
    // The file already holds another form's captions saved with a pipe delimiter.
    WriteFile(shared, "[Options]\nDelimiter=|\n[Captions]\nTOtherForm.Button=OK|Gut|\n");
    Edit(stCaptions, DesignSelected, [&](TzxTransEditFrm& Form) {
        OnFile(Form, "acGeneralSave", shared, {"~!@#"}, {mrNo});
        // The third request the save makes proposes the file's own delimiter. Typing a different
        // one brings a warning, which is answered No.
        EXPECT_EQ(Dialogs.Requests()[2].Value, "|") << "the file's delimiter is proposed";
        EXPECT_NE(Dialogs.LastRequest().Text.find("other forms in the file keep the old delimiter"),
                  AnsiString::npos);
        ClickItem(Form, "miClose");
    });
}

TEST_F(EditorCommands, AFailedFindInSourceLeavesNoIdentifierToGoTo) {
    std::vector<std::pair<AnsiString, bool>> calls;
    // The navigation hook is replaced by one that records its calls and reports failure, and it is
    // cleared after Edit. Exactly one call, with ShowEditor false, must come from the find, so
    // closing the form does not navigate again.
    NavigateToSource = [&](const AnsiString& ID, bool ShowEditor) {
        calls.push_back({ID, ShowEditor});
        return false;
    };
    Edit(stStrings, DesignSelected, [&](TzxTransEditFrm& Form) {
        Dialogs.Answer(mrOk);
        Execute(Form, "acStringsFindInSource");
        EXPECT_EQ(Dialogs.LastRequest().Text,
                  "Unable to locate strings identifier in unit source!");
        ClickItem(Form, "miClose");
    });
    NavigateToSource = nullptr;
    ASSERT_EQ(calls.size(), 1u) << "closing goes nowhere";
    EXPECT_FALSE(calls[0].second);
}

} // namespace
