/*
 * Runs the expert's options dialog. EditExpertOptions creates it and Fill copies the expert's
 * settings into the controls. After the user confirms, CollectValues checks the numbers and
 * gathers every field into a TExpertOptionValues, and StoreValues writes them to the expert,
 * followed by RemoveSettings and Configure. The arrow buttons step the three number fields within
 * the same bounds CollectValues enforces. The language-name buttons reuse the list helpers shared
 * with the languages dialog. Two owner-draw handlers shade the names that fall within the default
 * count and draw a picture beside each menu section.
 */
#include "ide/Q_expopt.h"

#include "clx/Dialogs.h"
#include "clx/FormData.h"
#include "ide/Q_langconfig.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxLangForm.h"
#include "rtl/Filer.h"
#include "runtime/QzxComp.h"

std::string_view FormData_Q_expopt();

namespace {

const char* const DefaultLangCaption = "TzxLang Expert default languages";
// Background for language names whose index lies below the default count (see NameBackground).
constexpr TColor DefaultLangBackground = static_cast<TColor>(0xE0FFFF);
// Upper bound for both the ignored string length and the comments length.
constexpr Integer LengthLimit = 255;

// The edit's number moved by Step and kept within Low..High; a text that
// is no number is left alone.
void StepNumber(TEdit* Edit, Integer Step, Integer Low, Integer High) {
    Integer value = 0;
    if (TryStrToInt(Edit->Text(), value))
        Edit->SetText(IntToStr(std::clamp(value + Step, Low, High)));
}

// The edit's number within Low..High, or false with the reason.
bool NumberOf(const TEdit* Edit, const char* What, Integer Low, Integer High, Integer& Value,
              AnsiString& Error) {
    // The trimmed text must parse and lie within range. For example, "0" for the language count
    // fails against Low 1, and the message quotes the text as typed.
    if (TryStrToInt(Trim(Edit->Text()), Value) && Value >= Low && Value <= High)
        return true;
    Error = Format("%s must be a number from %d to %d; \"%s\" is not.",
                   {What, Low, High, Edit->Text()});
    return false;
}

void StoreValues(TzxLangExpert& Expert, const TExpertOptionValues& Values) {
    // Each value is set through its own setter.
    Expert.SetShortCut(Values.ShortCut);
    Expert.SetNumLang(Values.DefNumLang);
    Expert.SetMenuSection(Values.MenuSection);
    Expert.SetIgnorableLength(Values.IgnorableLength);
    Expert.SetDefaultComp(Values.DefaultComponent);
    Expert.SetOpenAllForms(Values.OpenAllForms);
    Expert.SetHCPrefix(Values.HCPrefix);
    Expert.SetCnstPrefix(Values.CnstPrefix);
    Expert.SetCnstPermanent(Values.CnstPermanent);
    Expert.SetAddFormName(Values.AddFormName);
    Expert.SetReplaceMethod(Values.ReplaceMethod);
    Expert.SetDefaultLangNames(Values.DefaultLangNames);
    Expert.SetCommentsLength(Values.CommentsLength);
    Expert.SetEmptyConstsValues(Values.EmptyConstsValues);
    Expert.SetExcludeChars(Values.ExcludeChars);
    // One local list carries the skip lines and then the skip words, so each setter gets the list
    // while it holds that setter's own text.
    TStringList lines;
    lines.SetText(Values.SkipLines);
    Expert.SetSkipLines(&lines);
    lines.SetText(Values.SkipWords);
    Expert.SetSkipWords(&lines);
}

} // namespace

Integer EditExpertOptions(TzxLangExpert& Expert) {
    RegisterClxClasses();
    // unique_ptr destroys the dialog on every return path.
    std::unique_ptr<TfrmOptions> dialog(NewForm<TfrmOptions>(Application));
    dialog->Fill(Expert);
    // Any result other than OK leaves the expert untouched apart from what Fill already changed.
    if (dialog->ShowModal() != mrOk)
        return mrCancel;
    TExpertOptionValues values;
    AnsiString error;
    // A refused value shows its reason and returns mrCancel; the dialog is not shown again, so the
    // user's other edits are lost.
    if (!dialog->CollectValues(Expert, values, error)) {
        MessageDlg(error, mtError, {mbOk}, 0);
        return mrCancel;
    }
    StoreValues(Expert, values);
    // Runs only after every value has been stored.
    Expert.RemoveSettings();
    Expert.Configure();
    return mrOk;
}

// Unlike the other forms here, the controls are bound in AfterConstruction before the base call,
// so they are already set when FormCreate uses ilSections and lbLangNames.
void TfrmOptions::AfterConstruction() {
    if (!GetClass("TfrmOptions")) {
        RegisterClass(TfrmOptions::StaticClass());
        ZX_METHODS(TfrmOptions, FormCreate, sbUp1Click, spDown1Click, sbUp2Click, sbDown2Click,
                   sbUp3Click, sbDown3Click, edNLangChange, btnAddClick, btnRenameClick,
                   btnDeleteClick, btnMoveUpClick, btnMoveDownClick, lbLangNamesDrawItem,
                   cbMenuItemsDrawItem);
    }
    ReadFormData(FormData_Q_expopt(), this);
    PageControl1 = FormControl<TPageControl>(this, "PageControl1");
    cbMenuItems = FormControl<TComboBox>(this, "cbMenuItems");
    hkInMenu = FormControl<TEdit>(this, "hkInMenu");
    cbDefTzxLang = FormControl<TComboBox>(this, "cbDefTzxLang");
    cbOpenAll = FormControl<TCheckBox>(this, "cbOpenAll");
    edNLang = FormControl<TEdit>(this, "edNLang");
    lbLangNames = FormControl<TListBox>(this, "lbLangNames");
    edIgnorableLength = FormControl<TEdit>(this, "edIgnorableLength");
    cbReplaceMethod = FormControl<TComboBox>(this, "cbReplaceMethod");
    ckbAddFormName = FormControl<TCheckBox>(this, "ckbAddFormName");
    edCommentsLength = FormControl<TEdit>(this, "edCommentsLength");
    edHCPfx = FormControl<TEdit>(this, "edHCPfx");
    edConstPfx = FormControl<TEdit>(this, "edConstPfx");
    rgCnstPfx = FormControl<TRadioGroup>(this, "rgCnstPfx");
    ckbEmptyConsts = FormControl<TCheckBox>(this, "ckbEmptyConsts");
    edExcludeChars = FormControl<TEdit>(this, "edExcludeChars");
    memSkipLines = FormControl<TMemo>(this, "memSkipLines");
    memSkipWords = FormControl<TMemo>(this, "memSkipWords");
    ilSections = FormControl<TImageList>(this, "ilSections");
    TForm::AfterConstruction();
}

// The strip of menu-section pictures becomes one 16 x 16 image per entry.
void TfrmOptions::FormCreate(TObject*) {
    ilSections->Add(FormControl<TImage>(this, "imgSections")->Picture()->Bitmap());
    // The item height matches one text line in the form's font, so each owner-drawn name fits its
    // row.
    lbLangNames->SetItemHeight(Canvas()->TextHeight("H"));
}

// ---------------------------------------------------------------------------
// Filling and collecting

void TfrmOptions::Fill(TzxLangExpert& Expert) {
    // A section missing from the list gives index -1, which selects nothing; CollectValues then
    // keeps the expert's own section.
    cbMenuItems->SetItemIndex(cbMenuItems->Items()->IndexOf(Expert.MenuSection));
    hkInMenu->SetText(ShortCutToText(Expert.ShortCut));
    edNLang->SetText(IntToStr(Expert.DefNumLang));
    cbOpenAll->SetChecked(Expert.OpenAllForms);
    edIgnorableLength->SetText(IntToStr(Expert.IgnorableLength));
    // This writes to the expert itself, even if the dialog is then cancelled.
    if (Expert.DefaultComponent.empty())
        Expert.SetDefaultComp("TzxLang");
    cbDefTzxLang->Items()->Clear();
    // Rebuilt on every Fill, so no entries pile up.
    for (const char* name : NamesArray)
        cbDefTzxLang->Items()->Add(name);
    cbDefTzxLang->SetItemIndex(cbDefTzxLang->Items()->IndexOf(Expert.DefaultComponent));
    edHCPfx->SetText(Expert.HCPrefix);
    edConstPfx->SetText(Expert.CnstPrefix);
    ckbAddFormName->SetChecked(Expert.AddFormName);
    // A method not in the list (IndexOf -1) falls back to the first entry.
    cbReplaceMethod->SetItemIndex(
        std::max(0, cbReplaceMethod->Items()->IndexOf(Expert.ReplaceMethod)));
    // Any nonzero value shows the second choice. CollectValues maps it back to 1, so a stored 2
    // returns as 1.
    rgCnstPfx->SetItemIndex(Expert.CnstPermanent == 0 ? 0 : 1);
    lbLangNames->Items()->SetText(Expert.DefaultLangNames);
    edCommentsLength->SetText(IntToStr(Expert.CommentsLength));
    ckbEmptyConsts->SetChecked(Expert.EmptyConstsValues);
    edExcludeChars->SetText(Expert.ExcludeChars);
    memSkipLines->Lines()->Assign(Expert.SkipLines.get());
    memSkipWords->Lines()->Assign(Expert.SkipWords.get());
}

// Checked before anything is stored, so a refused value leaves every
// setting as it was; no menu section chosen keeps the expert's own, since
// an empty one would take away the expert's only menu item.
bool TfrmOptions::CollectValues(const TzxLangExpert& Expert, TExpertOptionValues& Values,
                                AnsiString& Error) const {
    // A working copy: Values is assigned only at the end, so the caller's struct is untouched when
    // a number is refused.
    TExpertOptionValues values;
    // The checks short-circuit, so only the first failing field's message is reported.
    if (!NumberOf(edNLang, "The default number of languages", 1, MaxNumOfLanguages,
                  values.DefNumLang, Error) ||
        !NumberOf(edIgnorableLength, "The ignored string length", 0, LengthLimit,
                  values.IgnorableLength, Error) ||
        !NumberOf(edCommentsLength, "The comments length", 0, LengthLimit, values.CommentsLength,
                  Error))
        return false;
    values.ShortCut = TextToShortCut(hkInMenu->Text());
    // Same rule for the default component below: with no selection, the expert's current value is
    // kept.
    values.MenuSection = cbMenuItems->ItemIndex() >= 0 ? cbMenuItems->Text() : Expert.MenuSection;
    values.DefaultComponent =
        cbDefTzxLang->ItemIndex() >= 0 ? cbDefTzxLang->Text() : Expert.DefaultComponent;
    values.OpenAllForms = cbOpenAll->Checked();
    values.HCPrefix = edHCPfx->Text();
    values.CnstPrefix = edConstPfx->Text();
    // Only the second radio item means permanent; no selection (-1) counts as 0.
    values.CnstPermanent = rgCnstPfx->ItemIndex() == 1 ? 1 : 0;
    values.AddFormName = ckbAddFormName->Checked();
    values.ReplaceMethod = cbReplaceMethod->Text();
    // The list's lines are joined into one text, the form Fill reads back.
    values.DefaultLangNames = lbLangNames->Items()->Text();
    values.EmptyConstsValues = ckbEmptyConsts->Checked();
    values.ExcludeChars = edExcludeChars->Text();
    values.SkipLines = memSkipLines->Lines()->Text();
    values.SkipWords = memSkipWords->Lines()->Text();
    Values = values;
    return true;
}

// ---------------------------------------------------------------------------
// Number buttons

void TfrmOptions::sbUp1Click(TObject*) {
    // Each button pair steps its field within the same bounds CollectValues checks, so a stepped
    // value always passes.
    StepNumber(edIgnorableLength, 1, 0, LengthLimit);
}
void TfrmOptions::spDown1Click(TObject*) {
    StepNumber(edIgnorableLength, -1, 0, LengthLimit);
}
void TfrmOptions::sbUp2Click(TObject*) {
    // The language count stays between 1 and MaxNumOfLanguages.
    StepNumber(edNLang, 1, 1, MaxNumOfLanguages);
}
void TfrmOptions::sbDown2Click(TObject*) {
    StepNumber(edNLang, -1, 1, MaxNumOfLanguages);
}
void TfrmOptions::sbUp3Click(TObject*) {
    StepNumber(edCommentsLength, 1, 0, LengthLimit);
}
void TfrmOptions::sbDown3Click(TObject*) {
    StepNumber(edCommentsLength, -1, 0, LengthLimit);
}

// ---------------------------------------------------------------------------
// The language list

void TfrmOptions::edNLangChange(TObject*) {
    // Repaints the names so their shading follows the new count.
    lbLangNames->Invalidate();
}

void TfrmOptions::btnAddClick(TObject*) {
    // The shared helper refuses once the list holds MaxNumOfLanguages names.
    AddLangName(lbLangNames, DefaultLangCaption);
}
void TfrmOptions::btnRenameClick(TObject*) {
    RenameLangName(lbLangNames, DefaultLangCaption);
}
void TfrmOptions::btnDeleteClick(TObject*) {
    DeleteLangNames(lbLangNames);
}
void TfrmOptions::btnMoveUpClick(TObject*) {
    MoveLangNameUp(lbLangNames);
}
void TfrmOptions::btnMoveDownClick(TObject*) {
    MoveLangNameDown(lbLangNames);
}

// Example: with count text "3", indexes 0 to 2 get the default background and index 3 gets
// clWindow. A text that is not a number counts as 0, so no name is shaded.
TColor TfrmOptions::NameBackground(Integer Index) const {
    return Index < StrToIntDef(edNLang->Text(), 0) ? DefaultLangBackground : clWindow;
}

void TfrmOptions::lbLangNamesDrawItem(TObject*, Integer Index, TRect Rect, TOwnerDrawState State,
                                      bool&) {
    TCanvas* canvas = lbLangNames->Canvas();
    const bool selected = State.Contains(odSelected);
    // A selected row always shows the highlight colour, which hides its default shading.
    canvas->Brush()->SetColor(selected ? clHighlight : NameBackground(Index));
    canvas->Font()->SetColor(selected ? clHighlightedText : clWindowText);
    canvas->FillRect(Rect);
    canvas->TextRect(Rect, Rect.Left + 2, Rect.Top, lbLangNames->Items()->Get(Index));
}

void TfrmOptions::cbMenuItemsDrawItem(TObject*, Integer Index, TRect Rect, TOwnerDrawState State,
                                      bool&) {
    TCanvas* canvas = cbMenuItems->Canvas();
    canvas->Brush()->SetColor(clWindow);
    canvas->Font()->SetColor(clWindowText);
    canvas->FillRect(Rect);
    // The picture is drawn only when the image list has an entry for the index, but the text is
    // always drawn. The picture is centred vertically: in a 20-pixel row it starts 2 pixels down.
    if (Index < ilSections->Count())
        ilSections->Draw(canvas, Rect.Left + 2, Rect.Top + (Rect.Bottom - Rect.Top - 16) / 2,
                         Index);
    // The text starts at 22 pixels: a 2-pixel margin, the 16-pixel picture and a 4-pixel gap.
    canvas->TextOut(Rect.Left + 22, Rect.Top + 1, cbMenuItems->Items()->Get(Index));
    // A selected item gets a frame drawn with a clear brush, so the picture and text stay visible.
    // The brush is set back to solid for the next item.
    if (State.Contains(odSelected)) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(Rect);
        canvas->Brush()->SetStyle(bsSolid);
    }
}
