/*
 * Edits the per-language name, font, character set and flag of a language combo without touching
 * the combo until OK. CopyIn copies each of the combo's language infos into a private copy owned
 * by FCopies and attached to a list-box entry. A click on a language first stores the editors into
 * the copy shown so far, tracked by FCurrentIndex, then shows the chosen one. The OK button stores
 * the shown copy once more. EditComboSettings calls CopyOut to write the copies back only when the
 * result is OK.
 */
#include "editor/Q_zxComboPropEd.h"

#include "clx/FormData.h"

#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/ImgList.h"
#include "clx/StdCtrls.h"

std::string_view FormData_Q_zxComboPropEd();

namespace {

// The flags combo holds Load... and Clear first; image n of ilFlags is item n + 2.
constexpr Integer LoadItem = 0;
constexpr Integer ClearItem = 1;
constexpr Integer FixedFlagItems = 2;
constexpr Integer PreselectedCharset = 23;
const char* const NoImageCaption = "(No image)";

// The names the combo itself shows, dispatcher first; a language the names
// lack (they changed since the combo was filled) gets a made-up one.
AnsiString SourceLanguageName(const TzxLangCombo& Combo, Integer Index) {
    // Example: index 4 with only 3 names gives 'Language 5'.
    TStrings* names = Combo.zxLangDispatcher() ? Combo.zxLangDispatcher()->LangNames()
                                               : Combo.zxLang()->LangNames();
    if (Index < names->Count())
        return names->Get(Index);
    return "Language " + IntToStr(Index + 1);
}

void CopySettings(const TLanguageInfo& Source, TLanguageInfo& Target) {
    Target.SetFontName(Source.FontName());
    Target.SetFontCharset(Source.FontCharset());
    Target.SetLanguageName(Source.LanguageName());
    Target.SetFlagImage(Source.FlagImage());
}

} // namespace

Integer EditComboSettings(TzxLangCombo* Combo) {
    // Checked before any dialog is made.
    if (!Combo->zxLang() && !Combo->zxLangDispatcher())
        throw Exception("Please assign either zxLang or zxLangDispatcher property first!");
    RegisterClxClasses();
    std::unique_ptr<TfrmZxLangComboEditor> form(NewForm<TfrmZxLangComboEditor>(Application));
    form->CopyIn(Combo);
    const Integer result = form->ShowModal();
    if (result == mrOk)
        form->CopyOut();
    return result;
}

void TfrmZxLangComboEditor::AfterConstruction() {
    if (!GetClass("TfrmZxLangComboEditor")) {
        RegisterClass(TfrmZxLangComboEditor::StaticClass());
        ZX_METHODS(TfrmZxLangComboEditor, FormCreate, FormDestroy, lbLanguagesClick, btOKClick,
                   cbFlagsChange, cbFlagsDrawItem, cbFlagsMeasureItem);
    }
    ReadFormData(FormData_Q_zxComboPropEd(), this);
    lbLanguages = FormControl<TListBox>(this, "lbLanguages");
    edLangName = FormControl<TEdit>(this, "edLangName");
    cbLangFont = FormControl<TComboBox>(this, "cbLangFont");
    cbLangCharset = FormControl<TComboBox>(this, "cbLangCharset");
    pnImage = FormControl<TPanel>(this, "pnImage");
    imgLangImage = FormControl<TImage>(this, "imgLangImage");
    cbFlags = FormControl<TComboBox>(this, "cbFlags");
    ilFlags = FormControl<TImageList>(this, "ilFlags");
    OpenDialog = FormControl<TOpenDialog>(this, "OpenDialog");
    btOK = FormControl<TButton>(this, "btOK");
    btCancel = FormControl<TButton>(this, "btCancel");
    TForm::AfterConstruction();
}

void TfrmZxLangComboEditor::FormCreate(TObject*) {
    cbLangFont->Items()->Assign(Screen->Fonts());
    // Items are added in ordinal order, so an item's index is its character-set ordinal.
    // StoreEditors and ShowCopy convert between the two by that alone.
    for (Integer ordinal = 0; ordinal < FontCharSetCount; ++ordinal)
        cbLangCharset->Items()->Add(GetEnumName(TypeInfoOf(TFontCharSet{}), ordinal));
    // Stays selected until the first language is shown.
    cbLangCharset->SetItemIndex(PreselectedCharset);
    cbFlags->Items()->Add("Load...");
    cbFlags->Items()->Add("Clear");
    for (Integer image = 0; image < ilFlags->Count(); ++image)
        cbFlags->Items()->Add(IntToStr(image));
}

void TfrmZxLangComboEditor::FormDestroy(TObject*) {
    // The list entries point at the copies, so they are emptied before FCopies frees them.
    lbLanguages->Items()->Clear();
    FCopies.clear();
}

void TfrmZxLangComboEditor::CopyIn(TzxLangCombo* Combo) {
    FCombo = Combo;
    // -1 makes the first click store nothing, since no copy has been shown yet.
    FCurrentIndex = -1;
    TLanguageInfos& infos = *Combo->LanguageInfos();
    for (Integer index = 0; index < infos.Count(); ++index) {
        auto copy = std::make_unique<TLanguageInfo>(nullptr);
        CopySettings(*infos.GetItems(index), *copy);
        // The entry only points at the copy; FCopies keeps ownership.
        lbLanguages->Items()->AddObject(SourceLanguageName(*Combo, index), copy.get());
        FCopies.push_back(std::move(copy));
    }
    lbLanguages->SetItemIndex(0);
    lbLanguagesClick(lbLanguages);
}

void TfrmZxLangComboEditor::CopyOut() {
    TLanguageInfos& infos = *FCombo->LanguageInfos();
    // Stops at the shorter of the two counts.
    for (Integer index = 0; index < infos.Count() && index < lbLanguages->Items()->Count(); ++index)
        CopySettings(*static_cast<TLanguageInfo*>(lbLanguages->Items()->Objects(index)),
                     *infos.GetItems(index));
    FCombo->Invalidate();
}

TLanguageInfo* TfrmZxLangComboEditor::ShownCopy() const {
    if (FCurrentIndex < 0 || FCurrentIndex >= lbLanguages->Items()->Count())
        return nullptr;
    return static_cast<TLanguageInfo*>(lbLanguages->Items()->Objects(FCurrentIndex));
}

void TfrmZxLangComboEditor::lbLanguagesClick(TObject*) {
    // Clicking the shown language stores it and shows it again. With no selection the editors are
    // still stored, but FCurrentIndex stays on the old entry.
    if (TLanguageInfo* shown = ShownCopy())
        StoreEditors(*shown);
    if (lbLanguages->ItemIndex() < 0)
        return;
    FCurrentIndex = lbLanguages->ItemIndex();
    ShowCopy(*ShownCopy());
}

// A font name the list does not hold (not installed here) selects nothing;
// the stored name stays rather than being wiped by a click.
void TfrmZxLangComboEditor::StoreEditors(TLanguageInfo& Info) {
    Info.SetLanguageName(edLangName->Text());
    if (cbLangFont->ItemIndex() >= 0)
        Info.SetFontName(cbLangFont->Text());
    if (cbLangCharset->ItemIndex() >= 0)
        Info.SetFontCharset(static_cast<TFontCharSet>(cbLangCharset->ItemIndex()));
    TGraphic* shown = imgLangImage->Picture()->Graphic();
    auto* bitmap = dynamic_cast<TBitmap*>(shown);
    // A graphic that is not a bitmap, or an empty bitmap, is stored as no flag.
    Info.SetFlagImage(bitmap && !bitmap->Empty() ? bitmap : nullptr);
}

void TfrmZxLangComboEditor::ShowCopy(const TLanguageInfo& Info) {
    edLangName->SetText(Info.LanguageName());
    cbLangFont->SetItemIndex(cbLangFont->Items()->IndexOf(Info.FontName()));
    cbLangCharset->SetItemIndex(Info.FontCharset());
    // An empty flag shows as no image, with the caption on the panel.
    ShowFlag(Info.FlagImage()->Empty() ? nullptr : Info.FlagImage());
}

void TfrmZxLangComboEditor::ShowFlag(const TBitmap* Flag) {
    imgLangImage->Picture()->SetBitmap(Flag);
    pnImage->SetCaption(Flag ? "" : NoImageCaption);
}

void TfrmZxLangComboEditor::btOKClick(TObject* Sender) {
    // Makes the edits to the language still shown reach its copy before CopyOut runs.
    lbLanguagesClick(Sender);
}

void TfrmZxLangComboEditor::cbFlagsChange(TObject*) {
    const Integer chosen = cbFlags->ItemIndex();
    if (chosen == LoadItem) {
        // A cancelled file dialog leaves the flag as it was.
        if (OpenDialog->Execute()) {
            TBitmap loaded;
            loaded.LoadFromFile(OpenDialog->FileName());
            ShowFlag(&loaded);
        }
    } else if (chosen == ClearItem) {
        ShowFlag(nullptr);
    } else if (chosen >= FixedFlagItems) {
        TBitmap flag;
        ilFlags->GetBitmap(chosen - FixedFlagItems, &flag);
        ShowFlag(&flag);
    }
    // No choice stays selected, so the combo keeps acting as a set of actions.
    cbFlags->SetItemIndex(-1);
}

void TfrmZxLangComboEditor::cbFlagsDrawItem(TObject*, Integer Index, TRect Rect,
                                            TOwnerDrawState State, bool&) {
    TCanvas& canvas = *cbFlags->Canvas();
    canvas.FillRect(Rect);
    // Image items draw only their picture. The two action items draw their caption, and Clear gets
    // a line under it that separates the actions from the images.
    if (Index >= FixedFlagItems) {
        ilFlags->Draw(&canvas, Rect.Left + 4, Rect.Top + 1, Index - FixedFlagItems);
        return;
    }
    canvas.Font()->SetColor(State.Contains(odSelected) ? clHighlightText : clText);
    canvas.TextOut(Rect.Left + 2, Rect.Top + 1, cbFlags->Items()->Get(Index));
    if (Index == ClearItem) {
        canvas.Pen()->SetColor(clText);
        canvas.MoveTo(Rect.Left + 1, Rect.Bottom - 1);
        canvas.LineTo(Rect.Right - 1, Rect.Bottom - 1);
    }
}

void TfrmZxLangComboEditor::cbFlagsMeasureItem(TWinControl*, Integer, Integer& Height) {
    // Each item is a capital letter's height plus 4 pixels tall.
    Height = cbFlags->Canvas()->TextHeight("H") + 4;
}
