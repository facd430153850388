// The editor's cell editors -- the in-place combo over a cell of the Fonts
// and CharSets lists, the multi-line editor, the set editor -- the grid
// events that open them, and the font each language cell is drawn in.
#include "editor/QzxTransEditor_Grid_p.h"

#include "editor/Q_deffonts.h"
#include "editor/QzxMultilineEdit.h"
#include "editor/QzxSetEdit.h"

#include "clx/ExtCtrls.h"
#include "clx/Keys.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"

namespace {

// Looks up the name of the TFontCharSet value with this ordinal through RTTI. The combo is filled
// with these names in ordinal order, and GetFontSettings matches recorded names against them.
AnsiString CharsetName(Integer Ordinal) {
    return GetEnumName(TypeInfoOf(TFontCharSet{}), Ordinal);
}

// The set's element names a cell holds: "a,b", with or without brackets
// and blanks, as the runtime reads a set.
std::unique_ptr<TStringList> SetElements(const AnsiString& Text) {
    // Trims the text and strips one leading "[" and one trailing "]". Then it splits at commas and
    // trims each piece. For example, "[a, b]" gives "a" and "b".
    AnsiString names = Trim(Text);
    if (!names.empty() && names.front() == '[')
        names.erase(0, 1);
    if (!names.empty() && names.back() == ']')
        names.pop_back();
    auto elements = std::make_unique<TStringList>();
    std::size_t start = 0;
    // The test is "<=" so that the piece after the last comma is still taken. For "a,b" (size 3):
    // start 0 finds the comma at 1 and takes "a"; start 2 finds no comma, uses 3 and takes "b";
    // start becomes 4 and the loop ends. Empty pieces, as in "" or "a,,b", are dropped.
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        if (comma == AnsiString::npos)
            comma = names.size();
        const AnsiString name = Trim(names.substr(start, comma - start));
        if (!name.empty())
            elements->Add(name);
        start = comma + 1;
    }
    return elements;
}

} // namespace

// ---------------------------------------------------------------------------
// The in-place combo

void TzxTransEditFrm::MakeInplaceCombo(TStringsType Kind) {
    // The combo's parent is the grid's parent, so its bounds are in that parent's coordinates, as
    // SetupCombos expects. It starts hidden and sized to cell (1,1) until a cell is selected.
    FInplaceCombo = NewComponent<TComboBox>(this);
    FInplaceCombo->SetParent(Grid1->Parent());
    FInplaceCombo->Font()->SetColor(clText);
    FInplaceCombo->Hide();
    FInplaceCombo->SetHint("Ctrl-Del clear field");
    FInplaceCombo->SetShowHint(true);
    const TRect cell = Grid1->CellRect(1, 1);
    FInplaceCombo->SetBounds(0, 0, cell.Width(), cell.Height());
    FInplaceCombo->SetPopupMenu(popInplace);
    // The Fonts list offers the screen's fonts. Any other kind gets the charset names, which is
    // what the CharSets list needs.
    if (Kind == stFonts)
        FInplaceCombo->Items()->Assign(Screen->Fonts());
    else
        for (Integer ordinal = 0; ordinal < FontCharSetCount; ++ordinal)
            FInplaceCombo->Items()->Add(CharsetName(ordinal));
    // The combo writes its text into the cell on each change. It only hides on exit or Tab,
    // because the cell already holds the text.
    FInplaceCombo->OnChange = [this](TObject* Sender) { InplaceComboChange(Sender); };
    FInplaceCombo->OnExit = [this](TObject* Sender) { InplaceComboExit(Sender); };
    FInplaceCombo->OnKeyDown = [this](TObject* Sender, Integer& Key, TShiftState Shift) {
        InplaceComboKeyDown(Sender, Key, Shift);
    };
}

void TzxTransEditFrm::FreeInplaceCombo() {
    // Detaches the popup from the combo before freeing it, so the popup keeps no pointer to a
    // deleted control.
    if (popInplace && popInplace->PopupComponent() == FInplaceCombo)
        popInplace->SetPopupComponent(nullptr);
    delete FInplaceCombo;
    FInplaceCombo = nullptr;
}

// The control lies over the remembered cell, in the coordinates of the
// grid's parent; showing it is the caller's business.
void TzxTransEditFrm::SetupCombos(TControl* Control) {
    Control->Hide();
    // Adds the grid's own position because the control sits in the grid's parent, not in the grid.
    // Moving the splitter therefore makes these bounds stale.
    const TRect cell = Grid1->CellRect(FComboCol, FComboRow);
    Control->SetBounds(Grid1->Left() + cell.Left + 1, Grid1->Top() + cell.Top, cell.Width(),
                       cell.Height());
    if (auto* combo = dynamic_cast<TComboBox*>(Control)) {
        // IndexOf gives -1 when the cell's text is not in the list, and the combo then shows no
        // item chosen.
        combo->SetItemIndex(combo->Items()->IndexOf(Grid1->Cells(FComboCol, FComboRow)));
        combo->SetItemHeight(cell.Height());
    }
    if (Control == FInplaceCombo)
        popInplace->SetPopupComponent(Control);
}

void TzxTransEditFrm::InplaceComboChange(TObject*) {
    // Copies the text as typed or picked, without checking it against the list, and marks the copy
    // modified.
    Grid1->SetCells(FComboCol, FComboRow, FInplaceCombo->Text());
    FModified = true;
}

void TzxTransEditFrm::InplaceComboExit(TObject*) {
    FInplaceCombo->Hide();
}

void TzxTransEditFrm::InplaceComboKeyDown(TObject*, Integer& Key, TShiftState) {
    if (Key == Key_Tab)
        FInplaceCombo->Hide();
}

// ---------------------------------------------------------------------------
// Grid events that open the cell editors

void TzxTransEditFrm::Grid1SelectCell(TObject*, Integer ACol, Integer ARow, bool&) {
    // Actions are rechecked on every selection. The combo only follows the selection for Fonts and
    // CharSets outside the Extended tab, and only once it exists.
    CheckActions();
    if (ExtendedShown() || (FCurrentType != stFonts && FCurrentType != stCharSets) ||
        !FInplaceCombo)
        return;
    // Direct editing is switched off so the grid's own in-place editor does not open under the
    // combo. Nothing here switches it back on.
    TGridOptions options = Grid1->Options();
    options.Exclude(goEditing);
    Grid1->SetOptions(options);
    // Records the cell first, because SetupCombos reads FComboCol and FComboRow to place the
    // combo.
    FComboCol = ACol;
    FComboRow = ARow;
    FInplaceCombo->Hide();
    SetupCombos(FInplaceCombo);
    FInplaceCombo->Show();
    if (FInplaceCombo->CanFocus())
        FInplaceCombo->SetFocus();
}

void TzxTransEditFrm::FormShow(TObject*) {
    if (Grid1->CanFocus())
        Grid1->SetFocus();
    CallDummyOnSelectCell();
}

void TzxTransEditFrm::Grid1TopLeftChanged(TObject*) {
    // Scrolling moves other cells under the combo, so it is hidden instead of left over the wrong
    // cell.
    if (FInplaceCombo)
        FInplaceCombo->Hide();
}

void TzxTransEditFrm::VSplitterMoved(TObject*) {
    // The splitter shifts the grid inside its parent, so the combo is placed again for the lists
    // that use it.
    if (!ExtendedShown() && (FCurrentType == stFonts || FCurrentType == stCharSets))
        CallDummyOnSelectCell();
}

void TzxTransEditFrm::Grid1DblClick(TObject* Sender) {
    // Double-click has three cases. Multi-line lists and Extended string-list rows open the
    // multi-line editor as comma text, except in the header row or key column. Fonts and CharSets
    // bring back the combo. An Extended row of a set property opens the set editor.
    const bool multiLines = !ExtendedShown() && FCurrentType == stMultiLines;
    if (multiLines || IsExtendedTStrings()) {
        if (Grid1->Col() != 0 && Grid1->Row() != 0)
            OpenMultilineEditor(mrtCommaText);
        if (Grid1->CanFocus())
            Grid1->SetFocus();
        // The selection is replayed only for a double-click that came from the grid itself.
        if (Sender == Grid1)
            CallDummyOnSelectCell();
        return;
    }
    if (!ExtendedShown() && (FCurrentType == stFonts || FCurrentType == stCharSets)) {
        if (FInplaceCombo) {
            FInplaceCombo->Show();
            if (FInplaceCombo->CanFocus())
                FInplaceCombo->SetFocus();
        }
        return;
    }
    if (ExtendedShown() && RowPropertyType(Grid1->Row()) == tkSet && Grid1->Col() != 0)
        OpenSetEditor();
}

void TzxTransEditFrm::miMultilineClick(TObject*) {
    // Locales outside the Extended tab come back as comma text; every other list comes back as
    // plain text.
    OpenMultilineEditor(!ExtendedShown() && FCurrentType == stLocales ? mrtCommaText : mrtText);
}

void TzxTransEditFrm::miFontClick(TObject*) {
    // On OK the grid is repainted, because GetFontSettings falls back on DefFontsList.
    InitQ_deffonts();
    if (DefFontsDlg(DefFontsList) == mrOk)
        Grid1->Invalidate();
}

// ---------------------------------------------------------------------------
// The multi-line and set editors

void TzxTransEditFrm::OpenMultilineEditor(TMemoReturnText ReturnKind) {
    const Integer col = Grid1->Col();
    const Integer row = Grid1->Row();
    AnsiString fontName;
    // Starts from the form's charset and an empty font name. GetFontSettings may replace either
    // one, and an empty name falls back on the form's font.
    Byte charset = static_cast<Byte>(Font()->Charset());
    GetFontSettings(col, row, fontName, charset);
    AnsiString value;
    // The cell's key is shown as the property name.
    if (!ShowMultilineEditor(Grid1->Cells(col, row), Grid1->Cells(0, row), ReturnKind,
                             fontName.empty() ? Font()->Name() : fontName, charset, value))
        return;
    Grid1->SetCells(col, row, value);
    FModified = true;
    // The row height is fitted again, since the new text may have a different number of lines.
    AdjustRowHeight(row);
}

bool TzxTransEditFrm::ShowMultilineEditor(const AnsiString& Text, const AnsiString& PropName,
                                          TMemoReturnText ReturnKind, const AnsiString& FontName,
                                          Byte Charset, AnsiString& Value) {
    // The grid's in-place editor is handed over only while the grid is in editor mode; otherwise
    // nullptr is passed.
    return ::ShowMultilineEditor(Text, PropName, ReturnKind, FontName, Charset, Value,
                                 Grid1->EditorMode() ? Grid1->InplaceEditor() : nullptr);
}

bool TzxTransEditFrm::ShowSetEditor(TStrings* Items, TStrings* Selected,
                                    const AnsiString& Caption) {
    return ::ShowSetEditor(Items, Selected, Caption);
}

// The items are the element names of the property's set type; OK writes
// the checked ones back as the runtime reads a set ("a,b").
void TzxTransEditFrm::OpenSetEditor() {
    const Integer col = Grid1->Col();
    const Integer row = Grid1->Row();
    const AnsiString path = Grid1->Cells(0, row);
    // The key holds the property's path. The holder is looked up from the whole path, and the
    // property is the part after the last dot, for example "Anchors" in "Button1.Anchors". Only
    // set-typed properties are found.
    TObject* holder = FEditedComponent->GetObjByPath(UTF8Decode(path));
    const std::size_t point = path.rfind('.');
    PPropInfo info = holder && point != AnsiString::npos
                         ? GetPropInfo(holder, path.substr(point + 1), TTypeKinds{tkSet})
                         : nullptr;
    // Without the property or its element type, no editor opens.
    if (!info || !info->PropType->CompType)
        return;
    auto items = std::make_unique<TStringList>();
    for (const AnsiString& name : info->PropType->CompType->EnumNames)
        items->Add(name);
    std::unique_ptr<TStringList> selected = SetElements(Grid1->Cells(col, row));
    if (!ShowSetEditor(items.get(), selected.get(), path))
        return;
    AnsiString text;
    // Joins the checked names without brackets or blanks: "a" and "b" give "a,b", and no checked
    // names give an empty cell.
    for (Integer index = 0; index < selected->Count(); ++index)
        text += (index > 0 ? "," : "") + selected->Get(index);
    Grid1->SetCells(col, row, text);
    FModified = true;
    AdjustRowHeight(row);
}

TTypeKind TzxTransEditFrm::RowPropertyType(Integer ARow) const {
    if (ARow < 1 || ARow >= Grid1->RowCount())
        return tkUnknown;
    // Column 0's object holds the type kind plus one, so a null object reads as unknown. For
    // example, a stored 1 means ordinal 0. Rows outside the data also give tkUnknown.
    const auto stored = reinterpret_cast<std::intptr_t>(Grid1->Objects(0, ARow));
    return stored > 0 ? static_cast<TTypeKind>(stored - 1) : tkUnknown;
}

bool TzxTransEditFrm::IsExtendedTStrings() {
    // An Extended row whose property is of class type is treated as a string list.
    return ExtendedShown() && RowPropertyType(Grid1->Row()) == tkClass;
}

// ---------------------------------------------------------------------------
// Fonts of the language cells

// The table of fonts per language is never filled: every language gets the
// record's defaults.
TFontInfo TzxTransEditFrm::GetFontName(const AnsiString& Name) const {
    // Cuts the language name to 100 characters and uses charset 1 with a fixed font name.
    return TFontInfo{1, Name.substr(0, 100), "MS Sans Serif"};
}

bool TzxTransEditFrm::IsFontInfo(const AnsiString&) const {
    // Always false, so the branches of GetFontSettings that use GetFontName are never taken.
    return false;
}

// The column's header is the language name. Lists without components
// take the language's recorded font, and every list falls back on the
// default fonts of the language, so that a column is drawn in a font that
// can show its script.
void TzxTransEditFrm::GetFontSettings(Integer Col, Integer Row, AnsiString& FontName,
                                      Byte& Charset) {
    const AnsiString language = Grid1->Cells(Col, 0);
    // Dialog captions, strings and locales have no component in their keys, so nothing can be
    // looked up per component.
    const bool componentLess =
        !ExtendedShown() &&
        (FCurrentType == stDlgsCaptions || FCurrentType == stStrings || FCurrentType == stLocales);
    if (componentLess) {
        if (IsFontInfo(language)) {
            const TFontInfo info = GetFontName(language);
            FontName = info.FontName;
            Charset = info.Charset;
            return;
        }
    } else {
        const AnsiString key = Grid1->Cells(0, Row);
        // An empty key returns before the default fonts are tried, leaving the caller's values as
        // they were.
        if (key.empty())
            return;
        // The component is the key up to its first dot, or the whole key when it has no dot.
        const WideString component = UTF8Decode(key.substr(0, key.find('.')));
        const WideString ownerClass = UTF8Decode(FEditedOwner->ClassName());
        AnsiString name;
        if (TStrings* charSets = FWorkingCopy->GetPropListByType(stCharSets)) {
            // Tries three lookups in order: the component in this column, the owner's class in
            // this column, then the owner's class in column 1. The first non-empty result wins.
            for (auto [who, language] :
                 {std::pair{component, Col}, std::pair{ownerClass, Col}, std::pair{ownerClass, 1}})
                if (name.empty())
                    name = UTF8Encode(FWorkingCopy->GetStringValue(*charSets, who, language));
        }
        if (name.empty())
            name = "DEFAULT_CHARSET";
        // A name that matches no charset leaves Charset as it was passed in.
        for (Integer ordinal = 0; ordinal < FontCharSetCount; ++ordinal)
            if (CharsetName(ordinal) == name)
                Charset = static_cast<Byte>(ordinal);
        if (FontName.empty()) {
            if (IsFontInfo(language)) {
                FontName = GetFontName(language).FontName;
            } else if (TStrings* fonts = FWorkingCopy->GetPropListByType(stFonts)) {
                // Takes the owner class's font for this language, falling back on the first
                // language's.
                for (Integer language : {Col, 1})
                    if (FontName.empty())
                        FontName =
                            UTF8Encode(FWorkingCopy->GetStringValue(*fonts, ownerClass, language));
            }
        }
    }
    // Runs only when no font name was found. It then overwrites any charset found above with the
    // language's default charset.
    if (FontName.empty() && DefFontsList) {
        Charset = static_cast<Byte>(DefFontsList->GetLangCharset(language));
        FontName = DefFontsList->GetLangFontName(language);
    }
}
