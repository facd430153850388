// The expert window's tools across forms: the Translation Wizard, finding
// and replacing a phrase in the translations, and opening units.
#include "ide/QzxLangForm.h"

#include "clx/FormData.h"
#include "clx/Keys.h"
#include "editor/QExcludedEditor.h"
#include "editor/Qdntcedit.h"
#include "editor/QzxTransEditor.h"
#include "ide/QTranslationWizard.h"
#include "ide/Q_findfrm.h"
#include "ide/Q_findres.h"
#include "ide/Q_rplprom.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxOpenedForm.h"
#include "runtime/QzxComp.h"
#include "runtime/QzxTranslationLine.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Implements the expert window's commands that act on the selected forms: launching the
// Translation Wizard, finding or replacing a phrase in each form's translation lists, opening
// units, saving chosen property lists to a file, and updating, clearing or excluding properties.
// For find and replace, SearchPhrase reads a TPhraseRequest from the find dialog and lets
// AcceptRequest veto it. One TPhraseSearch then walks each selected form through SearchRow, which
// opens the form with TOpenedForm. The search adds a result row for every matching field and
// writes replacements back into the list entry. Because one search object serves all forms, a
// prompt answer of "All" or stop carries across forms. The per-form loops collect exceptions in
// TFormFailures and report them once, so a failing form does not halt the rest.
const char* const FindResultsCaption = "TzxLang find pharse";
const char* const IdentifierLocation = "Identifier";
const char* const EmptyFindText = "Type the text to find.";
// AcceptRequest checks this for every form before searching; the delimiter check below is made per
// form in SearchForm, since each form has its own delimiter.
const char* const ReplacementBreaksLine = "The replacement text cannot hold a line break.";
// The %s is filled with the form's file name, and the whole search stops, not only this form.
const char* const ReplacementHoldsDelimiter =
    "The replacement text holds the delimiter of the translation lines of %s: nothing more is "
    "replaced.";
const char* const IdentifiersNotReplaced =
    "Identifiers cannot be replaced: clear \"Search in identifiers\" to replace translations.";
const char* const NilDesigner = "Nil designer";
const char* const NotTranslated = "Project or file is not translated!";
const char* const ClearQuestion =
    "This will clear all translation information in selected form(s)!\nContinue?";

// What the user asked for in the find dialog.
struct TPhraseRequest {
    // The phrase to find; AcceptRequest refuses it when empty.
    AnsiString Text;
    AnsiString Replacement;
    bool CaseSensitive = false;
    bool WholePhrase = false;
    // When set, field 0 (the identifier) is searched as well; AcceptRequest refuses such a request
    // in replace mode.
    bool Identifiers = false;
    // When set, Ask shows a confirmation for each change until the user answers All.
    bool Prompt = false;
    bool Replace = false;
};

// Replace comes from the menu command that opened the dialog, not from the dialog's controls.
TPhraseRequest RequestOf(const TfrmFind& Dialog, bool Replace) {
    return {Dialog.edFindText->Text(),
            Dialog.edReplace->Text(),
            Dialog.ckbSensit->Checked(),
            Dialog.ckbWhole->Checked(),
            Dialog.ckbIdent->Checked(),
            Dialog.ckbDoPrompt->Checked(),
            Replace};
}

// The text of a request that would corrupt the lists is refused; the user
// is told why.
bool AcceptRequest(const TPhraseRequest& Request) {
    // The first failing rule wins, so an empty find text is reported even in replace mode.
    const char* refusal = nullptr;
    if (Request.Text.empty())
        refusal = EmptyFindText;
    else if (Request.Replace && Request.Identifiers)
        refusal = IdentifiersNotReplaced;
    else if (Request.Replace && Request.Replacement.find_first_of("\r\n") != AnsiString::npos)
        refusal = ReplacementBreaksLine;
    if (refusal)
        MessageDlg(refusal, mtError, {mbOk}, 0);
    return !refusal;
}

// WholePhrase compares the entire field; otherwise a substring is enough. For Text "ok" and field
// "OK button", whole phrase fails, a case-insensitive substring matches, and a case-sensitive one
// fails.
bool FieldMatches(const AnsiString& Field, const TPhraseRequest& Request) {
    if (Request.WholePhrase)
        return Request.CaseSensitive ? Field == Request.Text : AnsiSameText(Field, Request.Text);
    if (Request.CaseSensitive)
        return Field.find(Request.Text) != AnsiString::npos;
    return AnsiUpperCase(Field).find(AnsiUpperCase(Request.Text)) != AnsiString::npos;
}

// Every occurrence is replaced. After a whole-phrase match the field equals Text, so the result is
// exactly Replacement.
AnsiString ReplacedField(const AnsiString& Field, const TPhraseRequest& Request) {
    TReplaceFlags flags{rfReplaceAll};
    if (!Request.CaseSensitive)
        flags.Include(rfIgnoreCase);
    return StringReplace(Field, Request.Text, Request.Replacement, flags);
}

// The enum name without its first two characters. OpenEditorOnFindResult and PropListDialog map
// names back to kinds through this same function, so the two directions stay in step.
AnsiString KindName(Integer Kind) {
    return GetEnumName(TypeInfoOf(TStringsType{}), Kind).substr(2);
}

// Field 0 is the identifier and field n is LangNames item n-1. With names {English, German}, Field
// 2 gives "German"; Field 5 lies past the list and gives "5".
AnsiString LocationName(const TzxCustomLang& Lang, Integer Field) {
    if (Field == 0)
        return IdentifierLocation;
    TStrings* names = Lang.LangNames();
    return Field <= names->Count() ? names->Get(Field - 1) : IntToStr(Field);
}

// The open results window, or a new one; emptied. The expert window owns
// it, since its rows call back into the expert window.
TfrmFindResults* FindResultsWindow(TComponent* Owner) {
    // An open results window is recognised by its caption and reused, with its old rows cleared.
    for (Integer index = 0; index < Screen->FormCount(); ++index)
        if (auto* open = dynamic_cast<TfrmFindResults*>(Screen->Forms(index));
            open && open->Caption() == FindResultsCaption) {
            open->LVIDs->Items()->Clear();
            return open;
        }
    return NewForm<TfrmFindResults>(Owner);
}

// raSkip is also used when the replacement would leave the field unchanged.
enum TReplaceAnswer { raReplace, raSkip, raStop };

} // namespace

// One form's search; the user's answers to the prompts carry over to the
// next forms.
class TPhraseSearch {
public:
    // The request is held by reference, so it must outlive the search; SearchPhrase keeps both in
    // one scope.
    TPhraseSearch(const TPhraseRequest& Request, TListView* Results)
        : FRequest(Request), FResults(Results) {}

    void SearchForm(TzxCustomLang& Lang, const AnsiString& FileName);
    bool Stopped() const { return FStopped; }

private:
    TReplaceAnswer Ask(const AnsiString& FileName, const AnsiString& Kind,
                       const AnsiString& Location, const AnsiString& Current,
                       const AnsiString& Result);
    void AddResult(const AnsiString& FileName, const AnsiString& Kind, Integer Line,
                   const AnsiString& Location);

    const TPhraseRequest& FRequest;
    TListView* FResults;
    // Set by an "All" answer; later matches in this and every following form are replaced without
    // asking.
    bool FAll = false;
    // Set by a stop answer or a delimiter refusal; it ends every loop here and SearchPhrase's loop
    // over forms.
    bool FStopped = false;
};

void TPhraseSearch::SearchForm(TzxCustomLang& Lang, const AnsiString& FileName) {
    if (FRequest.Replace &&
        FRequest.Replacement.find(static_cast<char>(Lang.LangDelim())) != AnsiString::npos) {
        MessageDlg(Format(ReplacementHoldsDelimiter, {FileName}), mtError, {mbOk}, 0);
        FStopped = true;
        return;
    }
    // Field 0 is skipped unless identifiers were requested.
    const Integer firstField = FRequest.Identifiers ? 0 : 1;
    for (Integer kind = 0; kind < StringsTypeCount && !FStopped; ++kind) {
        TStrings* list = Lang.GetPropListByType(static_cast<TStringsType>(kind));
        for (Integer index = 0; list && index < list->Count() && !FStopped; ++index) {
            // Each list entry is split into fields by this form's delimiter.
            TzxTranslationLine line(list->Get(index), static_cast<char>(Lang.LangDelim()));
            // Fields run from 0 to NumOfLanguages inclusive: the identifier plus one per language.
            for (Integer field = firstField; field <= Lang.NumOfLanguages() && !FStopped; ++field) {
                const AnsiString value = line.Value(field);
                if (!FieldMatches(value, FRequest))
                    continue;
                const AnsiString location = LocationName(Lang, field);
                // A row is added for each match, even when the replacement is later skipped or the
                // search stops. Line is the zero-based index in the list.
                AddResult(FileName, KindName(kind), index, location);
                if (!FRequest.Replace)
                    continue;
                const AnsiString result = ReplacedField(value, FRequest);
                // No prompt and no write when nothing would change. For example, a
                // case-insensitive "ok"→"OK" on a field that is already "OK" yields "OK" again.
                const TReplaceAnswer answer =
                    result == value ? raSkip
                                    : Ask(FileName, KindName(kind), location, value, result);
                if (answer != raReplace)
                    continue;
                // The entry is rewritten after each replaced field, so a later field of the same
                // line is set on the already updated line object.
                line.SetValue(field, result);
                list->Put(index, line.Text());
            }
        }
    }
}

TReplaceAnswer TPhraseSearch::Ask(const AnsiString& FileName, const AnsiString& Kind,
                                  const AnsiString& Location, const AnsiString& Current,
                                  const AnsiString& Result) {
    // Without Prompt, or after All, the change is made without asking.
    if (!FRequest.Prompt || FAll)
        return raReplace;
    // The owner is Application, but unique_ptr deletes the prompt on return.
    std::unique_ptr<TfrmReplConfirm> prompt(NewForm<TfrmReplConfirm>(Application));
    prompt->edFileName->SetText(FileName);
    prompt->edPropName->SetText(Kind);
    prompt->edLocation->SetText(Location);
    prompt->edCurText->SetText(Current);
    prompt->edResultText->SetText(Result);
    switch (prompt->ShowModal()) {
    case mrYes:
        return raReplace;
    case mrAll:
        FAll = true;
        return raReplace;
    case mrNo:
        return raSkip;
    // Any other modal result, including closing the prompt, stops the entire search.
    default:
        FStopped = true;
        return raStop;
    }
}

// Columns are the file name, then kind, line and location. OpenEditorOnFindResult reads sub-items
// 0 and 1 back and needs all three.
void TPhraseSearch::AddResult(const AnsiString& FileName, const AnsiString& Kind, Integer Line,
                              const AnsiString& Location) {
    TListItem* row = FResults->Items()->Add();
    row->SetCaption(FileName);
    row->SubItems()->Add(Kind);
    row->SubItems()->Add(IntToStr(Line));
    row->SubItems()->Add(Location);
}

// ---------------------------------------------------------------------------
// The wizard

void TfrmzxLang::sbWizardClick(TObject*) {
    // Selected rows are copied to the wizard with their component class (or NoComponentUsed) and
    // an empty third column. Every row, selected or not, is offered as a dispatcher and
    // common-container form.
    std::unique_ptr<TfrmTranslationWizard> wizard(NewForm<TfrmTranslationWizard>(Application));
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; index < rows->Count(); ++index) {
        TListItem* row = rows->Item(index);
        if (row->Selected()) {
            TListItem* chosen = wizard->lvSelectedForms->Items()->Add();
            chosen->SetCaption(row->Caption());
            const AnsiString used = RowText(row, rtComponentClass);
            chosen->SubItems()->Add(used.empty() ? AnsiString(NoComponentUsed) : used);
            chosen->SubItems()->Add("");
        }
        wizard->cbDispatcherForm->Items()->Add(row->Caption());
        wizard->cbCommonContainerForm->Items()->Add(row->Caption());
    }
    wizard->ShowModal();
}

// ---------------------------------------------------------------------------
// Find and replace

void TfrmzxLang::Findword1Click(TObject*) {
    SearchPhrase(false);
}

void TfrmzxLang::Replacephrase1Click(TObject*) {
    SearchPhrase(true);
}

void TfrmzxLang::SearchPhrase(bool Replace) {
    // Nothing happens without the expert or a selection.
    if (!FzxLangExpert || lvFormNames->SelCount() == 0)
        return;
    TPhraseRequest request;
    {
        // This block destroys the dialog before the search runs.
        std::unique_ptr<TfrmFind> dialog(NewForm<TfrmFind>(Application));
        dialog->SetReplaceMode(Replace);
        if (dialog->ShowModal() != mrOk)
            return;
        request = RequestOf(*dialog, Replace);
    }
    if (!AcceptRequest(request))
        return;
    TfrmFindResults* results = FindResultsWindow(this);
    // The handlers are bound again each time, because the window may be a reused one.
    results->LVIDs->OnDblClick = [this](TObject* Sender) { LVIDsDblClick(Sender); };
    results->LVIDs->OnKeyDown = [this](TObject* Sender, Integer& Key, TShiftState Shift) {
        LVIDsKeyDown(Sender, Key, Shift);
    };
    TPhraseSearch search(request, results->LVIDs);
    TFormFailures failures;
    // The loop ends once the search has stopped. Rows without a component are skipped without a
    // message.
    for (TListItem* row : SelectedRows()) {
        if (search.Stopped())
            break;
        // An exception from one form is recorded and the loop goes on.
        if (RowHasComponent(row))
            try {
                SearchRow(row, search);
            } catch (const Exception& error) {
                failures.Add(row->Caption(), error.Message());
            }
    }
    failures.Report();
    // The window is shown only when some row was added; in replace mode skipped matches are listed
    // too.
    if (results->LVIDs->Items()->Count() > 0)
        results->Show();
}

// A unit that was not open is closed again, saved first when the search
// changed its form.
void TfrmzxLang::SearchRow(TListItem* Row, TPhraseSearch& Search) {
    TOpenedForm form(Row);
    Search.SearchForm(form.Lang(), RowText(Row, rtFileName));
    form.Changed();
}

// A find result opens the Translation Editor on its form's component at its
// list and line.
void TfrmzxLang::OpenEditorOnFindResult(const TListItem* Result) {
    // Rows with fewer than three sub-items cannot be decoded and are ignored.
    if (Result->SubItems()->Count() < 3)
        return;
    TListItem* row = nullptr;
    TListItems* rows = lvFormNames->Items();
    // The first form row whose file name matches the result's caption is taken, compared as file
    // names.
    for (Integer index = 0; !row && index < rows->Count(); ++index)
        if (SameFileName(RowText(rows->Item(index), rtFileName), Result->Caption()))
            row = rows->Item(index);
    Integer kind = -1;
    // The kind is found by name through KindName, the same function that wrote the column.
    for (Integer each = 0; each < StringsTypeCount; ++each)
        if (KindName(each) == Result->SubItems()->Get(0))
            kind = each;
    Integer line = 0;
    TzxCustomLang* lang = row ? GetzxLang(row->Caption()) : nullptr;
    // Returns quietly when the form, the kind or the line number cannot be resolved.
    if (!lang || kind < 0 || !TryStrToInt(Result->SubItems()->Get(1), line))
        return;
    if (!FzxLangExpert->GetDesignerByFormName(row->Caption())) {
        MessageDlg(NilDesigner, mtError, {mbOk}, 0);
        return;
    }
    // The form is marked modified only when the editor returns true.
    if (TransEditorDlg(lang, static_cast<TStringsType>(kind), line,
                       TShowFlags{sfSelected, sfDesignTime}))
        FzxLangExpert->MarkModifiedForm(row->Caption());
}

// ---------------------------------------------------------------------------
// Units

void TfrmzxLang::OpenUnit(TListItem* Row) {
    if (Row && FzxLangExpert)
        FzxLangExpert->OpenFile(RowText(Row, rtFileName));
}

void TfrmzxLang::Viewform1Click(TObject*) {
    TListItems* rows = lvFormNames->Items();
    // Each selected row is tried in turn; an exception from one does not stop the others.
    for (Integer index = 0; index < rows->Count(); ++index)
        try {
            if (rows->Item(index)->Selected())
                OpenUnit(rows->Item(index));
        } catch (const Exception& error) {
            // Each form is tried; an empty message is the IDE's refusal,
            // which the user has seen already.
            if (!error.Message().empty())
                MessageDlg(error.Message(), mtError, {mbOk}, 0);
        }
}

// ---------------------------------------------------------------------------
// Property files

bool TfrmzxLang::PropListDialog(TStringsTypes& Types) {
    InitQdntcedit();
    std::unique_ptr<TfrmNotTranslate> dialog(NewForm<TfrmNotTranslate>(Application));
    // The not-translate dialog is reused with its captions changed to pick property kinds.
    dialog->SetCaption("Selecting properties");
    FormControl<TLabel>(dialog.get(), "labInfo")
        ->SetCaption("Select properties that will be saved to file");
    FormControl<TLabel>(dialog.get(), "labComps")->SetCaption("&Available properties:");
    FormControl<TLabel>(dialog.get(), "labSelected")->SetCaption("&Selected properties:");
    // Left unsorted, so the kinds appear in enum order.
    dialog->SetListsSorted(false);
    // Each kind goes to the Selected list if Types holds it, otherwise to the Available list.
    for (Integer kind = 0; kind < StringsTypeCount; ++kind)
        (Types.Contains(static_cast<TStringsType>(kind)) ? dialog->lbSelected : dialog->lbComps)
            ->Items()
            ->Add(KindName(kind));
    if (dialog->ShowModal() != mrOk)
        return false;
    // The result is rebuilt from the names left in the Selected list. Types changes only on OK.
    TStringsTypes chosen;
    for (Integer kind = 0; kind < StringsTypeCount; ++kind)
        if (dialog->lbSelected->Items()->IndexOf(KindName(kind)) >= 0)
            chosen.Include(static_cast<TStringsType>(kind));
    Types = chosen;
    return true;
}

void TfrmzxLang::SavePropsToFile(const AnsiString& FormName, const AnsiString& FileName,
                                 const AnsiString& Delimiter, const TStringsTypes& Types) {
    TListItem* row = FormRow(FormName);
    if (!row || !FzxLangExpert)
        return;
    TOpenedForm form(row);
    // The lists are rebuilt before the chosen kinds are saved.
    form.Lang().BuildList();
    form.Changed();
    for (Integer kind = 0; kind < StringsTypeCount; ++kind)
        if (Types.Contains(static_cast<TStringsType>(kind)))
            form.Lang().SaveToFile(static_cast<TStringsType>(kind), UTF8Decode(FileName),
                                   UTF8Decode(Delimiter));
}

void TfrmzxLang::Savepropertiestofile1Click(TObject*) {
    SaveProperties(SelectedRows());
}

void TfrmzxLang::Savepropertiestofileforallforms1Click(TObject*) {
    // Every row is included, selected or not.
    std::vector<TListItem*> rows;
    TListItems* items = lvFormNames->Items();
    for (Integer index = 0; index < items->Count(); ++index)
        rows.push_back(items->Item(index));
    SaveProperties(rows);
}

void TfrmzxLang::SaveProperties(const std::vector<TListItem*>& Rows) {
    if (!FzxLangExpert || Rows.empty())
        return;
    // One row without a component aborts the whole save before any dialog is shown.
    if (std::any_of(Rows.begin(), Rows.end(),
                    [](TListItem* Row) { return !RowHasComponent(Row); })) {
        MessageDlg(NotTranslated, mtError, {mbOk}, 0);
        return;
    }
    // PropListDialog writes into FSavedPropsTypes, so the next save starts from this choice.
    if (!PropListDialog(FSavedPropsTypes) || !sdSave->Execute())
        return;
    const AnsiString fileName = sdSave->FileName();
    TFormFailures failures;
    try {
        // Read once, written once when every form has saved.
        TzxFileSession file(fileName);
        // An empty delimiter ends the save; the return skips Commit.
        const AnsiString delimiter = AskDelimiter(fileName, file.Text(), Rows);
        if (delimiter.empty())
            return;
        for (TListItem* row : Rows)
            try {
                SavePropsToFile(row->Caption(), fileName, delimiter, FSavedPropsTypes);
            } catch (const Exception& error) {
                failures.Add(row->Caption(), error.Message());
            }
        // Commit runs even when some forms failed; those failures are reported below.
        file.Commit();
    } catch (const Exception& error) {
        // A failure of the file session itself is reported with an empty form name.
        failures.Add(AnsiString(), error.Message());
    }
    failures.Report();
    BringToFront();
}

// ---------------------------------------------------------------------------
// Update, clear and exclude

void TfrmzxLang::ForEachSelectedComponent(const std::function<void(TzxCustomLang&)>& Work) {
    TFormFailures failures;
    for (TListItem* row : SelectedRows())
        if (RowHasComponent(row))
            try {
                TOpenedForm form(row);
                Work(form.Lang());
                form.Changed();
            } catch (const Exception& error) {
                failures.Add(row->Caption(), error.Message());
            }
    failures.Report();
    BringToFront();
}

void TfrmzxLang::Updatetranslation1Click(TObject*) {
    if (FzxLangExpert)
        ForEachSelectedComponent([](TzxCustomLang& Lang) { Lang.BuildList(); });
}

void TfrmzxLang::Cleartranslations1Click(TObject*) {
    if (FzxLangExpert && MessageDlg(ClearQuestion, mtWarning, mbYesNo, 0) == mrYes)
        ForEachSelectedComponent([](TzxCustomLang& Lang) { Lang.ClearTranslations(); });
}

// The other selected forms take the excluded properties the user edited for
// the first one; a list the user did not change is handed to nobody.
void TfrmzxLang::Excludeproperties1Click(TObject*) {
    std::vector<TListItem*> rows = SelectedRows();
    // Rows without a component are dropped before the first form is chosen.
    std::erase_if(rows, [](TListItem* Row) { return !RowHasComponent(Row); });
    if (!FzxLangExpert || rows.empty())
        return;
    TStringList edited;
    try {
        TOpenedForm first(rows.front());
        // The text is captured first, so the comparison after the dialog can tell whether the user
        // changed anything.
        const AnsiString before = first.Lang().ExcludedProperties()->Text();
        if (!DisplayExcludeDialog(&first.Lang(), 0))
            return;
        first.Changed();
        if (first.Lang().ExcludedProperties()->Text() == before)
            return;
        // The list is copied while the first form is still open, because it is closed when the
        // block ends.
        edited.Assign(first.Lang().ExcludedProperties());
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, {mbOk}, 0);
        return;
    }
    TFormFailures failures;
    // The first form already holds the edited list, so the loop starts at the second row.
    for (auto row = rows.begin() + 1; row != rows.end(); ++row)
        try {
            TOpenedForm form(*row);
            form.Lang().SetExProps(&edited);
            form.Changed();
        } catch (const Exception& error) {
            failures.Add((*row)->Caption(), error.Message());
        }
    failures.Report();
}
