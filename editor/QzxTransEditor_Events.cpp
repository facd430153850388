// The editor's handlers: the type tree and the tabs, the grid's drawing,
// selecting and editing, the view filters, finding and closing.
#include "editor/Q_WidthsTooltip.h"
#include "editor/QzxTransEditor_Grid_p.h"

#include "clx/ActnList.h"
#include "clx/ComCtrls.h"
#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Menus.h"

#include <algorithm>

namespace {

// Brush of a duplicated identifier's cells: red 255, green 240, blue 240.
constexpr TColor DuplicateColor = 0x00F0F0FF;

// The type a node of the type tree carries; false for the root.
bool NodeType(const TTreeNode* Node, TStringsType& Kind) {
    if (!Node || !Node->Data())
        return false;
    // Data holds the type plus one, so the root's null Data cannot be mistaken for the first type:
    // Data 1 gives type 0.
    Kind = static_cast<TStringsType>(reinterpret_cast<std::intptr_t>(Node->Data()) - 1);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Type tree and tabs

// The list shown goes back into the working copy before another node is
// chosen; an identifier check that fails keeps the Strings list shown.
void TzxTransEditFrm::TreeViewChanging(TObject*, TTreeNode*, bool& AllowChange) {
    // While the tree is being built, or when the grid holds no type's list, there is nothing to
    // write back.
    if (FBuildingTree || !FGridHoldsType)
        return;
    // The Strings list must pass its identifier check before it is left; vetoing the change keeps
    // it on screen so the identifiers can be put right.
    if (FCurrentType == stStrings && !CheckStringIDs()) {
        AllowChange = false;
        return;
    }
    UpdateProperty(FCurrentType, false);
    // Cleared so that a switch to the Extended tab does not write the same list back a second
    // time.
    FGridHoldsType = false;
}

void TzxTransEditFrm::TreeViewChange(TObject*, TTreeNode* Node) {
    if (FBuildingTree)
        return;
    // The start value is kept for the root, where NodeType does not set it.
    TStringsType kind = stCaptions;
    const bool typeNode = NodeType(Node, kind);
    // The root, or no node at all, hides the grid, and the panel says that nothing is chosen.
    if (!typeNode) {
        SetCaption("Translation Editor");
        pnlBackground->SetCaption("(No property selected)");
        Grid1->Hide();
        CheckActions();
        return;
    }
    FCurrentType = kind;
    SetTypeCaption(TypeName(kind));
    // The grid shows with the active filter applied, or the panel tells
    // that the list is empty.
    BuildGrid(kind, false);
    // Duplicate highlighting only has a meaning for the Strings list.
    MenuItem("Highlightduplicates1")->SetVisible(kind == stStrings);
    CheckActions();
}

void TzxTransEditFrm::tabsTranslationsChange(TObject*) {
    Grid1->SetEditorMode(false);
    if (tabsTranslations->TabIndex() == 0) {
        // Leaving the Extended tab writes its grid back. TreeViewChange then rebuilds the grid for
        // whatever node the type tree has selected.
        UpdateProperty(FCurrentType, true);
        TreeView->Show();
        tvExtended->Hide();
        TreeViewChange(TreeView, TreeView->Selected());
        return;
    }
    // Entering the Extended tab first writes the type list back, under the same identifier check
    // as TreeViewChanging; a failed check returns to tab 0.
    if (FGridHoldsType) {
        if (FCurrentType == stStrings && !CheckStringIDs()) {
            tabsTranslations->SetTabIndex(0);
            return;
        }
        UpdateProperty(FCurrentType, false);
        FGridHoldsType = false;
    }
    tvExtended->Show();
    TreeView->Hide();
    BuildGrid(FCurrentType, true);
    MenuItem("Highlightduplicates1")->SetVisible(false);
    SetCaption(Format("Translation Editor - %s", {AnsiString("Extended Translations")}));
    // The select-cell handler runs for the new grid's current cell, as if that cell had just been
    // chosen.
    CallDummyOnSelectCell();
}

// ---------------------------------------------------------------------------
// The grid's cells

void TzxTransEditFrm::Grid1DrawCell(TObject*, Integer ACol, Integer ARow, TRect Rect,
                                    TGridDrawState State) {
    TCanvas* canvas = Grid1->Canvas();
    const bool fixed = State.Contains(gdFixed);
    const AnsiString text = Grid1->Cells(ACol, ARow);
    // Selected and focused data cells take the highlight colours. Other cells start from the base
    // colours. A Strings row with a non-empty key, shown while highlighting is on, gets the
    // duplicate brush. An empty cell gets FHighlightColor, but only when it is not a duplicate:
    // the duplicate brush wins.
    if (!fixed && (State.Contains(gdSelected) || State.Contains(gdFocused))) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightedText);
    } else {
        canvas->Brush()->SetColor(clBase);
        canvas->Font()->SetColor(clText);
        const bool duplicate = StringsShown() && ARow > 0 && !Grid1->Cells(0, ARow).empty() &&
                               FHighlightDuplicates && IsDuplicateKey(ARow);
        if (duplicate)
            canvas->Brush()->SetColor(DuplicateColor);
        if (text.empty() && !duplicate)
            canvas->Brush()->SetColor(FHighlightColor);
    }
    canvas->Brush()->SetStyle(bsSolid);
    // A language's cells are drawn in a font that shows its script.
    AnsiString fontName;
    // The form font's charset and name are the defaults, used for the fixed cells, for the key
    // column and, on the type tab, for the Fonts and CharSets lists.
    Byte charset = static_cast<Byte>(Font()->Charset());
    if (!fixed && ACol > 0 &&
        (ExtendedShown() || (FCurrentType != stFonts && FCurrentType != stCharSets)))
        GetFontSettings(ACol, ARow, fontName, charset);
    canvas->Font()->SetName(fontName.empty() ? Font()->Name() : fontName);
    canvas->Font()->SetCharset(static_cast<TFontCharSet>(charset));
    // Fixed cells are drawn as a raised bevel: light left and top edges, dark right and bottom
    // edges.
    if (fixed) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(Rect);
        canvas->Pen()->SetColor(clLight);
        canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
        canvas->LineTo(Rect.Left, Rect.Top);
        canvas->LineTo(Rect.Right - 1, Rect.Top);
        canvas->Pen()->SetColor(clDark);
        canvas->LineTo(Rect.Right - 1, Rect.Bottom - 1);
        canvas->LineTo(Rect.Left, Rect.Bottom - 1);
        canvas->Font()->SetColor(clButtonText);
    } else {
        canvas->FillRect(Rect);
    }
    Integer shift = 0;
    // The pressed header cell gets a dark frame one pixel outside its rectangle, and its text is
    // moved 2 pixels right and down so that it looks pressed in.
    if (ARow == 0 && ACol == FPressedColumn) {
        canvas->Pen()->SetColor(clDark);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(Rect.Left - 1, Rect.Top - 1, Rect.Right + 1, Rect.Bottom + 1);
        canvas->Brush()->SetStyle(bsSolid);
        shift = 2;
    }
    if (ARow == 0 && ACol == FSortColumn) {
        // A triangle of three lines, lit from the top left.
        const Integer r = Rect.Right;
        const Integer t = Rect.Top;
        auto line = [canvas](TColor Colour, Integer X1, Integer Y1, Integer X2, Integer Y2) {
            canvas->Pen()->SetColor(Colour);
            canvas->MoveTo(X1, Y1);
            canvas->LineTo(X2, Y2);
        };
        // Ascending draws an upward triangle: apex at 11 pixels from the right edge and 3 down,
        // base at 9 down, running from 17 to 6 pixels from the right edge. Descending draws it
        // downward: base at 4 down, apex at 10 pixels from the right edge and 10 down.
        if (SortDirectionAscending()) {
            line(clLight, r - 11, t + 3, r - 17, t + 9);
            line(clDark, r - 17, t + 9, r - 6, t + 9);
            line(clDark, r - 6, t + 9, r - 11, t + 3);
        } else {
            line(clLight, r - 17, t + 4, r - 6, t + 4);
            line(clLight, r - 17, t + 4, r - 10, t + 10);
            line(clDark, r - 10, t + 10, r - 6, t + 4);
        }
    }
    canvas->Brush()->SetStyle(bsClear);
    // Every cell of a row writes on one baseline, the form font's, for
    // which the rows are made: a language's font may reach higher or lower.
    const Integer rise = Canvas()->TextAscent() - canvas->TextAscent();
    // A language font taller than the form font gives a negative rise. For example, rise -5 with
    // no shift gives Top-3, which is clamped to Top so the text never starts above the cell.
    const Integer top = std::max(Rect.Top + 2 + shift + rise, Rect.Top);
    canvas->TextRect(Rect, Rect.Left + 2 + shift, top, text, AlignLeft | ExpandTabs);
    canvas->Brush()->SetStyle(bsSolid);
    if (!fixed && State.Contains(gdSelected))
        canvas->DrawFocusRect(Rect);
    // The brush is left at the base colour for whatever is drawn next.
    canvas->Brush()->SetColor(clBase);
}

void TzxTransEditFrm::Grid1Resize(TObject*) {
    FitColumns();
}

void TzxTransEditFrm::CallDummyOnSelectCell() {
    // A hidden grid has no cell to select; the handler's canSelect answer is ignored.
    if (!Grid1->Visible())
        return;
    bool canSelect = true;
    Grid1SelectCell(Grid1, Grid1->Col(), Grid1->Row(), canSelect);
}

void TzxTransEditFrm::Grid1GetEditText(TObject*, Integer ACol, Integer ARow, AnsiString& Value) {
    CheckActions();
    // Editing a key records its text before the edit, decoded from UTF-8, and clears the new text.
    // Grid1SetEditText compares the two to detect a completed rename. The key and its row are kept
    // as well.
    if (ACol == 0) {
        FOldCellText = UTF8Decode(Value);
        FNewCellText.clear();
        FCountedKey = Value;
        FCountedRow = ARow;
    } else if (ARow > 0 &&
               (ExtendedShown() || (FCurrentType != stFonts && FCurrentType != stCharSets))) {
        // The text is typed in the language's font.
        AnsiString fontName;
        Byte charset = static_cast<Byte>(Font()->Charset());
        // The grid's own font is switched so that the in-place editor types in the language's
        // font.
        GetFontSettings(ACol, ARow, fontName, charset);
        Grid1->Font()->SetName(fontName.empty() ? Font()->Name() : fontName);
        Grid1->Font()->SetCharset(static_cast<TFontCharSet>(charset));
        ShowRowWidths(ACol, ARow);
    }
}

// The widths window beside the edited cell, one entry per language.
void TzxTransEditFrm::ShowRowWidths(Integer ACol, Integer ARow) {
    std::vector<AnsiString> names;
    std::vector<WideString> texts;
    // One entry per language column, from column 1 on: the name comes from the header row and the
    // text is decoded from UTF-8.
    for (Integer column = 1; column < Grid1->ColCount(); ++column) {
        names.push_back(Grid1->Cells(column, 0));
        texts.push_back(UTF8Decode(Grid1->Cells(column, ARow)));
    }
    // The cell's corners are turned into screen coordinates so the tooltip can be placed beside
    // the cell.
    const TRect cell = Grid1->CellRect(ACol, ARow);
    const TPoint topLeft = Grid1->ClientToScreen(TPoint{cell.Left, cell.Top});
    const TPoint bottomRight = Grid1->ClientToScreen(TPoint{cell.Right, cell.Bottom});
    ShowWidthTooltip(names, texts, Rect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y), 1);
}

void TzxTransEditFrm::Grid1SetEditText(TObject*, Integer ACol, Integer ARow,
                                       const AnsiString& Value) {
    CheckActions();
    AnsiString text = Value;
    // LineTextFault returns a message for text that cannot be stored, or an empty string when the
    // text is acceptable.
    const AnsiString fault = LineTextFault(ACol, text);
    if (!fault.empty()) {
        // The cell keeps the text without the characters that would split
        // or corrupt the line.
        const char delimiter = static_cast<char>(FWorkingCopy->LangDelim());
        // The language delimiter is always removed. In the key column of the type tab, "=", CR and
        // LF are removed as well.
        std::erase_if(text, [&](char Ch) {
            return Ch == delimiter ||
                   (ACol == 0 && !ExtendedShown() && (Ch == '=' || Ch == '\r' || Ch == '\n'));
        });
        // While the editor is open, only its text is replaced and the handler returns. The
        // replaced text re-enters this handler and is then processed like any other.
        if (Grid1->EditorMode()) {
            // The cell editor's text is put right too; that change comes
            // back here and is handled as any other.
            Grid1->InplaceEditor()->SetText(text);
            MessageDlg(fault + ".", mtError, {mbOk}, 0);
            return;
        }
        Grid1->SetCells(ACol, ARow, text);
        MessageDlg(fault + ".", mtError, {mbOk}, 0);
    }
    FModified = true;
    if (ACol == 0) {
        KeyEdited(ARow, text);
        const WideString value = UTF8Decode(text);
        AnsiString rowText;
        for (Integer column = 0; column < Grid1->ColCount(); ++column)
            rowText += Grid1->Cells(column, ARow) + "\r\n";
        // A rename counts as complete when the old and new keys are both set and differ, and the
        // same new key arrives twice in a row. The row must also hold more than its key: with all
        // language cells empty, the trimmed row text equals the key.
        const bool complete = !FNewCellText.empty() && !FOldCellText.empty() &&
                              FOldCellText != FNewCellText && FNewCellText == value &&
                              Trim(rowText) != text;
        if (complete) {
            // The identifier is replaced in the unit's source only when a callback is set and the
            // answer is Yes; it receives the owner's name, the old key and the new key.
            if (FChangeStrID &&
                MessageDlg(Format("Would you like to auto-replace\nID: \"%s\"\nto\nID: "
                                  "\"%s\"\nin unit's source?",
                                  {UTF8Encode(FOldCellText), UTF8Encode(FNewCellText)}),
                           mtConfirmation, mbYesNo, 0) == mrYes) {
                // The pair is copied and the fields are cleared before the call, so the rename is
                // not offered again whatever the callback does.
                const WideString from = FOldCellText;
                WideString to = FNewCellText;
                FOldCellText.clear();
                FNewCellText.clear();
                FChangeStrID(FEditedOwner->Name(), from, to);
            }
            // Whatever the answer, the pair is dropped; a new rename starts at the next
            // Grid1GetEditText on a key.
            FOldCellText.clear();
            FNewCellText.clear();
        } else {
            // An unfinished rename only remembers the latest text, ready for the repeated value
            // that completes it.
            FNewCellText = value;
        }
    }
    if (ACol > 0) {
        // The window lives while the cell's editor does.
        if (!Grid1->EditorMode())
            HideWidthTooltip();
        else if (!ExtendedShown() || tkStrings.Contains(RowPropertyType(ARow)))
            UpdateLanguageWidthTooltip(ACol - 1, UTF8Decode(text));
    }
    // The row's height follows the new text.
    AdjustRowHeight(ARow);
}

// ---------------------------------------------------------------------------
// Menu commands

void TzxTransEditFrm::ApplyFilterExecute(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    if (!component)
        return;
    // The sender's Tag picks the mode, clamped to 0..3, so a Tag of 7 gives 3. FFilterMode keeps
    // the mode so that adding and removing rows can apply it again.
    const Integer mode = std::clamp(static_cast<Integer>(component->Tag()), 0, 3);
    FFilterMode = mode;
    ApplyFilter(mode);
    if (auto* item = dynamic_cast<TMenuItem*>(Sender))
        item->SetChecked(true);
}

void TzxTransEditFrm::miFindClick(TObject*) {
    fdOnGrid->Execute();
}

void TzxTransEditFrm::fdOnGridFind(TObject*) {
    // The search direction and case sensitivity come from the find dialog's Down and Match case
    // options.
    DoFind(fdOnGrid->FindText(), fdOnGrid->Options().Contains(frDown),
           fdOnGrid->Options().Contains(frMatchCase));
}

void TzxTransEditFrm::miCloseClick(TObject*) {
    Grid1->SetEditorMode(false);
    if (FModified) {
        // A false answer from CloseFilter leaves the form open with its edits.
        if (!CloseFilter())
            return;
        // Marks the close as already answered.
        FCloseConfirmed = true;
    }
    Close();
}

void TzxTransEditFrm::CloseSaved1Click(TObject*) {
    Grid1->SetEditorMode(false);
    HideWidthTooltip();
    if (!FModified) {
        Close();
        return;
    }
    // Unmodified edits simply close. Otherwise the Strings identifiers and all line texts must
    // pass their checks, or the form stays open.
    if (StringsShown() && !CheckStringIDs())
        return;
    if (!CheckLineTexts())
        return;
    // The command's name promises the edits: they are written back without
    // the close question.
    FResult = true;
    FCloseConfirmed = true;
    SetModalResult(mrOk);
}
