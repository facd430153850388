// The string-identifier checks of the expert window: identifiers of a
// form's component that its unit never uses, calls whose identifier the
// named component lacks, and the way from a finding to the source line or
// into the Translation Editor.
#include "ide/QzxLangForm.h"

#include "clx/FormData.h"
#include "clx/Keys.h"
#include "editor/QzxTransEditor.h"
#include "ide/Q_BadIDsForm.h"
#include "ide/Q_selunit.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxLangScan.h"
#include "runtime/QzxComp.h"
#include "runtime/QzxComp_Text.h"

#include <algorithm>
#include <memory>

namespace {

// Fills the bad-IDs window's list in two ways. For each selected form, it lists identifiers in the
// component's Strings that no text call of its unit names; for any chosen unit, it lists text
// calls whose identifier is missing from the named component or the form's own. CheckIDInFile does
// the work for one unit, taking its calls from FindTextCalls on the source the IDE holds, and adds
// one row per finding with type, info and file columns. Each check starts with a fresh window from
// NewBadIDsWindow and ends in ShowBadIDs. Double-click or Enter on a finding goes to the source
// line when its info holds "Line:", and otherwise opens the Translation Editor.
const char* const NotTranslatedForm = "Form \"%s\" is not translated!";
const char* const UnitSkipped = "Couldnot open file:\n%s\nUnit skipped!";
const char* const AllFormIDsResolved =
    "All IDs on form %s are used. All internal and external IDs resolved.";
const char* const AllUnitIDsResolved = "All external IDs in unit(s) resolved.";
const char* const StaleFinding = "The string ID %s is no longer in %s.%s.";

// The identifier is the first word of a Strings line, with words split at the component's
// delimiter character or at a space.
AnsiString IDOfLine(const TzxCustomLang& Lang, const AnsiString& Line) {
    return ExtractWord(1, Line, TSysCharSet{char(Lang.LangDelim()), ' '});
}

void AddFinding(TListView* List, const AnsiString& ID, const AnsiString& Type,
                const AnsiString& Info, const AnsiString& FileName) {
    TListItem* row = List->Items()->Add();
    row->SetCaption(ID);
    row->SubItems()->Add(Type);
    row->SubItems()->Add(Info);
    row->SubItems()->Add(FileName);
}

// Case-insensitive linear search over every line of Strings, so each checked call walks the whole
// list.
bool HasID(const TzxCustomLang& Lang, const AnsiString& ID) {
    const AnsiString upper = AnsiUpperCase(ID);
    TStrings* strings = Lang.Strings();
    for (Integer index = 0; index < strings->Count(); ++index)
        if (AnsiUpperCase(IDOfLine(Lang, strings->Get(index))) == upper)
            return true;
    return false;
}

} // namespace

// Returns false, before any finding is added, only when the IDE has no source editor for the file.
// With an empty FormName only the calls are checked, and calls on Self or without an owner have no
// component, so they are listed as not checkable.
bool TfrmzxLang::CheckIDInFile(TListView* List, const AnsiString& FormName,
                               const AnsiString& FileName) {
    if (!FzxLangExpert->GetSourceEditorFromFileName(FileName))
        return false;
    const std::vector<TTextCall> calls = FindTextCalls(FzxLangExpert->GetUnitSource(FileName));
    TzxCustomLang* own = FormName.empty() ? nullptr : GetzxLang(FormName);
    // An unused identifier carries its Strings index in the info column, and OpenEditorOnFinding
    // reads that index back.
    if (own)
        for (Integer index = 0; index < own->Strings()->Count(); ++index) {
            const AnsiString id = IDOfLine(*own, own->Strings()->Get(index));
            if (std::none_of(calls.begin(), calls.end(),
                             [&](const TTextCall& Call) { return AnsiSameText(Call.ID, id); }))
                AddFinding(List, id, NotUsedText, IndexInfo + IntToStr(index), FileName);
        }
    for (const TTextCall& call : calls) {
        const bool ownForm = call.Owner.empty() || AnsiSameText(call.Owner, "Self");
        TzxCustomLang* lang = ownForm ? own : GetzxLang(call.Owner);
        // A call is skipped when it names another owner that has no component, has no identifier,
        // or has an identifier the component holds.
        if ((!ownForm && !lang) || call.ID.empty() || (lang && HasID(*lang, call.ID)))
            continue;
        const AnsiString line = LineInfo + IntToStr(Integer(call.Line) + 1);
        if (!lang)
            AddFinding(List, call.ID, NotCheckableText, line, FileName);
        else
            AddFinding(List, call.ID,
                       Format(NotFoundText, {ownForm ? FormName : call.Owner, lang->Name()}), line,
                       FileName);
    }
    return true;
}

// The old window is deleted first, so every check starts from an empty list; the list's events are
// routed to this form's handlers.
void TfrmzxLang::NewBadIDsWindow() {
    delete frmBadIDs;
    frmBadIDs = NewForm<TfrmBadIDs>(Application);
    frmBadIDs->IDsList->OnDblClick = [this](TObject* Sender) { LVIDsDblClick(Sender); };
    frmBadIDs->IDsList->OnKeyDown = [this](TObject* Sender, Integer& Key, TShiftState Shift) {
        LVIDsKeyDown(Sender, Key, Shift);
    };
}

// The resolved message appears only for an empty list after every unit was read. A list with
// findings is shown instead, and an empty list after a skipped unit shows nothing.
void TfrmzxLang::ShowBadIDs(bool AllRead, const AnsiString& Resolved) {
    frmBadIDs->UpdateTotal();
    if (frmBadIDs->IDsList->Items()->Count() > 0)
        frmBadIDs->Show();
    else if (AllRead)
        MessageDlg(Resolved, mtInformation, {mbOk}, 0);
}

void TfrmzxLang::CheckunusedIDs1Click(TObject*) {
    if (!FzxLangExpert)
        return;
    NewBadIDsWindow();
    bool allRead = true;
    AnsiString formNames;
    // Rows without a component are reported and left out; formNames joins the names of the checked
    // forms with commas for the final message.
    for (TListItem* row : SelectedRows()) {
        const AnsiString formName = row->Caption();
        if (!CheckTzxLang(false, row)) {
            MessageDlg(Format(NotTranslatedForm, {formName}), mtError, {mbOk}, 0);
            continue;
        }
        formNames += (formNames.empty() ? "" : ", ") + formName;
        const AnsiString fileName = RowText(row, rtFileName);
        if (!CheckIDInFile(frmBadIDs->IDsList, formName, fileName)) {
            MessageDlg(Format(UnitSkipped, {fileName}), mtError, {mbOk}, 0);
            allRead = false;
        }
    }
    // When no form was checked, no resolved message is shown, even though the list is empty.
    ShowBadIDs(allRead && !formNames.empty(), Format(AllFormIDsResolved, {formNames}));
}

void TfrmzxLang::CheckbadstringIDsinunit1Click(TObject*) {
    if (!FzxLangExpert)
        return;
    // Every unit of the project: the expert's list holds only those without
    // a form, the forms' units are the rows'.
    TStringList unitNames;
    TStringList unitFiles;
    unitNames.Assign(FzxLangExpert->ProjectUnitNames.get());
    unitFiles.Assign(FzxLangExpert->ProjectUnitFiles.get());
    // The two lists stay parallel, so index i of unitNames is the unit whose file is at index i of
    // unitFiles; the chooser's list box gets the same order.
    for (Integer index = 0; index < lvFormNames->Items()->Count(); ++index) {
        const TListItem* row = lvFormNames->Items()->Item(index);
        unitNames.Add(RowText(row, rtUnitName));
        unitFiles.Add(RowText(row, rtFileName));
    }
    std::unique_ptr<TfrmTranslUnits> chooser(NewForm<TfrmTranslUnits>(Application));
    chooser->SetCaption("Check bad string IDs in unit(s)");
    chooser->lbUnits->SetMultiSelect(true);
    chooser->lbUnits->Items()->Assign(&unitNames);
    chooser->cbFormNames->SetVisible(false);
    FormControl<TLabel>(chooser.get(), "lbForm")->SetVisible(false);
    FormControl<TLabel>(chooser.get(), "lbSelect")->SetCaption("&Select Unit(s):");
    if (chooser->ShowModal() != mrOk)
        return;
    NewBadIDsWindow();
    bool allRead = true;
    // A unit found by typing its name is current without being selected:
    // it is the one the user chose.
    TListBox* units = chooser->lbUnits;
    const bool currentOnly = units->SelCount() == 0;
    for (Integer index = 0; index < units->Items()->Count(); ++index) {
        const bool chosen = currentOnly ? index == units->ItemIndex() : units->Selected(index);
        if (!chosen || index >= unitFiles.Count())
            continue;
        const AnsiString fileName = unitFiles.Get(index);
        // A .DPR project file is checked without being opened; any other unit must open first.
        const bool opened =
            UpperCase(ExtractFileExt(fileName)) == ".DPR" || FzxLangExpert->OpenFile(fileName);
        if (!opened || !CheckIDInFile(frmBadIDs->IDsList, AnsiString(), fileName)) {
            MessageDlg(Format(UnitSkipped, {fileName}), mtError, {mbOk}, 0);
            allRead = false;
        }
    }
    ShowBadIDs(allRead, AllUnitIDsResolved);
}

void TfrmzxLang::LVIDsDblClick(TObject* Sender) {
    auto* list = dynamic_cast<TListView*>(Sender);
    const TListItem* row = list ? list->Selected() : nullptr;
    if (!row || !FzxLangExpert)
        return;
    // Findings with "Line:" in their info come from calls. The number after the first colon
    // becomes the cursor line, and 1 is used when it does not parse.
    const AnsiString info = FindingText(row, btInfo);
    if (info.find("Line:") != AnsiString::npos) {
        const AnsiString fileName = FindingText(row, btFileName);
        FzxLangExpert->OpenFile(fileName);
        if (_di_IOTASourceEditor editor = FzxLangExpert->GetSourceEditorFromFileName(fileName)) {
            editor->Show();
            editor->SetCursorLine(StrToIntDef(Trim(info.substr(info.find(':') + 1)), 1));
        }
        return;
    }
    // NotUsedText findings open the editor on the component's Strings line; all other findings go
    // to OpenEditorOnFindResult.
    if (FindingText(row, btType) == NotUsedText)
        OpenEditorOnFinding(row);
    else
        OpenEditorOnFindResult(row);
}

// Finds the form whose unit file matches the finding's file and opens the Translation Editor's
// Strings page on the identifier's line. designer->Modified() runs only when the editor call
// returns true.
void TfrmzxLang::OpenEditorOnFinding(const TListItem* Row) {
    const AnsiString fileName = FindingText(Row, btFileName);
    AnsiString formName;
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; formName.empty() && index < rows->Count(); ++index)
        if (SameFileName(RowText(rows->Item(index), rtFileName), fileName))
            formName = rows->Item(index)->Caption();
    TzxCustomLang* lang = formName.empty() ? nullptr : GetzxLang(formName);
    if (!lang)
        return;
    // The window stays open while the list changes: the row's index is
    // trusted only while it still holds the row's identifier.
    const AnsiString id = Row->Caption();
    // The info column is IndexInfo followed by the index, so cutting IndexInfo's length leaves the
    // number, and a finding written with index 3 reads back 3. When that line no longer holds the
    // identifier, the identifier is searched for again, and -1 means it is gone.
    Integer index = StrToIntDef(FindingText(Row, btInfo).substr(std::string(IndexInfo).size()), -1);
    if (index < 0 || index >= lang->Strings()->Count() ||
        !AnsiSameText(IDOfLine(*lang, lang->Strings()->Get(index)), id))
        index = lang->GetIDIndex(UTF8Decode(id));
    if (index < 0) {
        MessageDlg(Format(StaleFinding, {id, formName, lang->Name()}), mtError, {mbOk}, 0);
        return;
    }
    _di_IDesigner designer = FzxLangExpert->GetDesignerByFormName(formName);
    if (!designer) {
        MessageDlg("Nil designer", mtError, {mbOk}, 0);
        return;
    }
    TEditedForm edited(lang);
    // The editor's rows count from 1, under its title row.
    if (TransEditorDlg(lang, stStrings, index + 1, TShowFlags{sfSelected, sfDesignTime},
                       ExpertChangeStrID()))
        designer->Modified();
}

void TfrmzxLang::LVIDsKeyDown(TObject* Sender, Integer& Key, TShiftState) {
    if (Key == Key_Return || Key == Key_Enter)
        LVIDsDblClick(Sender);
}
