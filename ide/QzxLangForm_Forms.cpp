// The expert window's commands on the translation component of a form:
// finding and placing it, translating the form in the Translation Editor,
// its languages, and deleting a string identifier.
#include "ide/QzxLangForm.h"

#include "clx/Keys.h"
#include "editor/QzxTransEditor.h"
#include "ide/Q_langconfig.h"
#include "ide/QzxLangExp.h"
#include "rtl/Streams.h"
#include "runtime/QzxComp.h"

namespace {

// Finds, places and edits the translation component of each form row in the expert's list view. A
// row keeps its state in text columns (unit file, component class, language count, where "0"
// languages means no component) and in a state index. InsertTzxLang places a component of the
// expert's default class through the form's designer when GetzxLang finds none, and the new
// component's languages are then configured. TranslateRow makes sure a component exists, collects
// the form's texts with BuildList and opens the Translation Editor on them. Commands on several
// rows visit the selected rows in SelectionWalk's order, starting at the focused row.
const char* const ExpertCaption = "TzxLang Expert (CLX Edition)";
const char* const NotClxApplication = "Make sure the active project is a CLX application.";
const char* const OnlyOneLang = "Only one TzxCustomLang";
const char* const UnknownClass =
    "There is no component class %s: choose another default component in the options.";
const char* const NoDesigner = "Nil designer";
const char* const NoTranslationComponent = "%s has no translation component.";
const char* const FileNotOpened = "The IDE did not open %s.";
const char* const DeleteStringQuestion = "This will delete %s from %s.%s! Continue?";
const char* const FailedForms = "These forms were not handled:";

void ShowOnRow(TListItem* Row, const TzxCustomLang& Lang) {
    SetRowText(Row, rtLanguages, IntToStr(Lang.NumOfLanguages()));
    Row->SetStateIndex(RowWithComponent);
}

void ShowError(const AnsiString& Message) {
    MessageDlg(Message, mtError, {mbOk}, 0);
}

} // namespace

// Pads or trims Names to exactly Count lines. A padded line is numbered by its final position, so
// two names and Count 4 add "Language N3" and "Language N4"; Count 0 empties the list.
void FitLanguageNames(TStrings& Names, Integer Count) {
    while (Names.Count() > Count)
        Names.Delete(Names.Count() - 1);
    while (Names.Count() < Count)
        Names.Add("Language N" + IntToStr(Names.Count() + 1));
}

// Only the exact text "0" in the languages column means no component; any other text, even an
// empty one, counts as a component.
bool RowHasComponent(const TListItem* Row) {
    return RowText(Row, rtLanguages) != "0";
}

// Each step can give null: no module services, no form module of that name, no form editor or no
// root component. Any null ends in a null result.
TComponent* FormRootByName(const AnsiString& FormName) {
    auto services = Supports<IOTAModuleServices>(BorlandIDEServices, IID_IOTAModuleServices);
    _di_IOTAFormEditor editor = TzxLangExpert::GetFormEditorFromModule(
        services ? services->FindFormModule(FormName) : nullptr);
    _di_IOTAComponent root = editor ? editor->GetRootComponent() : nullptr;
    return root ? root->GetComponentHandle() : nullptr;
}

// Returns the first component of any TzxCustomLang class that the root owns directly, in ownership
// order; a null root gives null.
TzxCustomLang* FirstLangOf(TComponent* Root) {
    for (Integer index = 0; Root && index < Root->ComponentCount(); ++index)
        if (auto* lang = dynamic_cast<TzxCustomLang*>(Root->Components(index)))
            return lang;
    return nullptr;
}

// Text snapshot of the string properties, the language names, the language count and the active
// language. Only equality of two snapshots is used, so any change in one of these parts makes them
// differ.
AnsiString TranslationState(const TzxCustomLang& Lang) {
    TStringStream data;
    Lang.WriteOurStrProps(data);
    return data.DataString() + "\n" + Lang.LangNames()->Text() + "\n" +
           IntToStr(Lang.NumOfLanguages()) + "\n" + IntToStr(Lang.ActiveLanguage());
}

void TFormFailures::Add(const AnsiString& FormName, const AnsiString& Reason) {
    FLines.push_back(FormName + ": " + Reason);
}

void TFormFailures::Report() const {
    if (FLines.empty())
        return;
    AnsiString message = FailedForms;
    for (const AnsiString& line : FLines)
        message += "\n" + line;
    ShowError(message);
}

// Starts at the focused row when it is selected, else at the list's Selected() row, and follows
// GetNextSelectedItem. The walk stops on null or on coming back to the start, so a walk that wraps
// around visits each row once. An empty selection gives an empty vector.
std::vector<TListItem*> TfrmzxLang::SelectionWalk() const {
    TListItem* start = lvFormNames->ItemFocused();
    if (!start || !start->Selected())
        start = lvFormNames->Selected();
    std::vector<TListItem*> rows;
    for (TListItem* row = start; row && (rows.empty() || row != start);
         row = GetNextSelectedItem(row))
        rows.push_back(row);
    return rows;
}

// ---------------------------------------------------------------------------
// The component of a form

TzxCustomLang* TfrmzxLang::GetzxLang(const AnsiString& FormName) {
    // As side effects, sets the expert's CurrentComponentClass from the row and opens the row's
    // unit. Returns the first component of the root whose class name matches that text
    // case-insensitively, so a component of another TzxCustomLang class is not found here, though
    // FirstLangOf finds it. The cast gives null when the matching component is not a
    // TzxCustomLang.
    TListItem* row = FormRow(FormName);
    if (!row || !FzxLangExpert)
        return nullptr;
    FzxLangExpert->CurrentComponentClass = RowText(row, rtComponentClass);
    FzxLangExpert->OpenFile(RowText(row, rtFileName));
    TComponent* root = FormRootByName(FormName);
    for (Integer index = 0; root && index < root->ComponentCount(); ++index) {
        TComponent* each = root->Components(index);
        if (AnsiSameText(each->ClassName(), FzxLangExpert->CurrentComponentClass))
            return dynamic_cast<TzxCustomLang*>(each);
    }
    return nullptr;
}

// For one row, that row must have a component, and a null row fails; for the whole project, any
// row with a component is enough.
bool TfrmzxLang::CheckTzxLang(bool WholeProject, const TListItem* Row) const {
    if (!WholeProject)
        return Row && RowHasComponent(Row);
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; index < rows->Count(); ++index)
        if (RowHasComponent(rows->Item(index)))
            return true;
    return false;
}

// Opens the unit when it is not open, checks the form with TestForCorrectForm and lets the form's
// designer create the component, owned by the designer's root, at 0,0 with zero size. A missing
// row, a failed form check or a missing designer returns null. An exception is shown together with
// the CLX hint and then rethrown.
TComponent* TfrmzxLang::InsertComponentOnForm(const AnsiString& FormName, TClass ComponentClass) {
    TListItem* row = FormRow(FormName);
    if (!row || !FzxLangExpert)
        return nullptr;
    try {
        const AnsiString fileName = RowText(row, rtFileName);
        if (!FzxLangExpert->IsFileOpen(fileName) && !FzxLangExpert->OpenFile(fileName))
            throw Exception(Format(FileNotOpened, {fileName}));
        if (!FzxLangExpert->TestForCorrectForm(FormName))
            return nullptr;
        ActivateClassGroup(TzxCustomLang::StaticClass());
        _di_IDesigner designer = FzxLangExpert->GetDesignerByFormName(FormName);
        if (!designer) {
            ShowError(NoDesigner);
            return nullptr;
        }
        return designer->CreateComponent(ComponentClass, designer->GetRoot(), 0, 0, 0, 0);
    } catch (const Exception& error) {
        MessageDlg(ExpertCaption, error.Message() + "\n" + NotClxApplication, mtError, {mbOk}, 0);
        throw;
    }
}

// Returns true when the row ends up with a component. Either GetzxLang finds one, and the row's
// language count is refreshed from it, or one of the expert's default class is placed with the
// default count and names. False means the default class is unknown, is not a TzxCustomLang, or
// could not be placed; a unit that cannot be opened throws instead.
bool TfrmzxLang::InsertTzxLang(TListItem* Row) {
    if (!FzxLangExpert)
        return false;
    const AnsiString fileName = RowText(Row, rtFileName);
    // A row already marked with a component skips this open; GetzxLang below opens the unit
    // itself.
    if (!RowHasComponent(Row) && !FzxLangExpert->IsFileOpen(fileName) &&
        !FzxLangExpert->OpenFile(fileName))
        throw Exception(Format(FileNotOpened, {fileName}));
    TzxCustomLang* lang = GetzxLang(Row->Caption());
    if (!lang) {
        const AnsiString className = FzxLangExpert->DefaultComponent;
        TClass langClass = GetClass(className);
        if (!langClass || !ClassInheritsFrom(langClass, TzxCustomLang::StaticClass())) {
            ShowError(Format(UnknownClass, {className}));
            return false;
        }
        TComponent* placed = InsertComponentOnForm(Row->Caption(), langClass);
        if (!placed)
            return false;
        // The row records the default count and class and its component state before the new
        // component is configured.
        SetRowText(Row, rtLanguages, IntToStr(FzxLangExpert->DefNumLang));
        SetRowText(Row, rtComponentClass, className);
        Row->SetStateIndex(RowWithComponent);
        FzxLangExpert->ConfigureLangComponent(FzxLangExpert->DefNumLang, Row,
                                              FzxLangExpert->DefaultLangNames, false,
                                              TzxCustomLang::StaticClass(), placed->Name());
    } else
        ShowOnRow(Row, *lang);
    UpdateStatusBar();
    return true;
}

// ---------------------------------------------------------------------------
// Translate

// The form already has a component of another class than the row showed:
// it serves, with at least the default number of languages.
void TfrmzxLang::TranslateRow(TListItem* Row) {
    try {
        // The user was told why the form has no component.
        if (!InsertTzxLang(Row))
            throw Exception(AnsiString());
    } catch (const Exception& error) {
        // Only an exception whose message contains OnlyOneLang, on a form that already has a
        // component, is absorbed. That component is adopted for the row, raised to at least
        // DefNumLang languages, and its class is recorded. Any other error, including the empty
        // one thrown for a false InsertTzxLang, goes up to sbCaptionsClick.
        TzxCustomLang* lang = FirstLangOf(FormRootByName(Row->Caption()));
        if (error.Message().find(OnlyOneLang) == AnsiString::npos || !lang)
            throw;
        if (lang->NumOfLanguages() < FzxLangExpert->DefNumLang)
            lang->SetNumLang(FzxLangExpert->DefNumLang);
        ShowOnRow(Row, *lang);
        SetRowText(Row, rtComponentClass, lang->ClassName());
    }
    lvFormNamesChange(this, Row, ctState);
    const AnsiString formName = Row->Caption();
    // An empty message ends the whole walk in sbCaptionsClick without a dialog.
    if (!FzxLangExpert->TestForCorrectForm(formName))
        throw Exception(AnsiString());
    TzxCustomLang* lang = FirstLangOf(FormRootByName(formName));
    if (!lang)
        throw Exception(Format(NoTranslationComponent, {formName}));
    if (!FzxLangExpert->GetDesignerByFormName(formName))
        throw Exception(NoDesigner);
    // Snapshots taken before and after BuildList tell whether collecting the form's texts changed
    // the component. If it did, the form is marked modified even when the editor is cancelled.
    const AnsiString before = TranslationState(*lang);
    lang->BuildList();
    const bool collected = TranslationState(*lang) != before;
    TEditedForm edited(lang);
    // A confirmed edit marks the form modified and then calls ChangeLanguage on the component.
    if (TransEditorDlg(lang, stCaptions, 0, TShowFlags{sfFull, sfDesignTime},
                       ExpertChangeStrID())) {
        FzxLangExpert->MarkModifiedForm(formName);
        lang->ChangeLanguage();
    } else if (collected)
        FzxLangExpert->MarkModifiedForm(formName);
}

void TfrmzxLang::sbCaptionsClick(TObject*) {
    if (!FzxLangExpert)
        return;
    try {
        // The first error ends the walk over the remaining rows; an empty message ends it without
        // a dialog.
        for (TListItem* row : SelectionWalk())
            TranslateRow(row);
    } catch (const Exception& error) {
        if (!error.Message().empty())
            ShowError(error.Message());
    }
    BringToFront();
}

// Return and Enter in the form list act like the captions button.
void TfrmzxLang::lvFormNamesKeyDown(TObject* Sender, Integer& Key, TShiftState) {
    if (Key == Key_Return || Key == Key_Enter)
        sbCaptionsClick(Sender);
}

// ---------------------------------------------------------------------------
// Languages

void TfrmzxLang::sbLanguagesClick(TObject*) {
    // Only the first row of the walk is used, which is the focused row when it is selected. The
    // unit is closed again afterwards when it was closed before, because GetzxLang opens it.
    TListItem* focused = SelectionWalk().empty() ? nullptr : SelectionWalk().front();
    if (!focused || !FzxLangExpert)
        return;
    const AnsiString fileName = RowText(focused, rtFileName);
    const bool wasOpen = FzxLangExpert->IsFileOpen(fileName);
    TStringList names;
    if (TzxCustomLang* lang = GetzxLang(focused->Caption()))
        names.Assign(lang->LangNames());
    else {
        const Integer count = FzxLangExpert->DefNumLang;
        names.SetText(FzxLangExpert->DefaultLangNames);
        FitLanguageNames(names, count);
    }
    if (!wasOpen)
        FzxLangExpert->CloseFile(fileName);
    BringToFront();
    if (ConfigureLanguages(&names) != mrOk)
        return;
    // The edited list's line count is passed as the count and its lines as one text.
    FzxLangExpert->SetUpLang(names.Count(), focused, names.Text(), true,
                             TzxCustomLang::StaticClass());
    lvFormNamesChange(this, focused, ctState);
    UpdateStatusBar();
}

// ---------------------------------------------------------------------------
// A bad string identifier

void TfrmzxLang::DeleteStringByID(const TListItem* BadID) {
    // BadID is a row of the findings list: its caption is the identifier, and the text read
    // through rtLanguages is taken as the unit file. That file is matched against each form row's
    // file to find the form, and the first match wins.
    if (!BadID || !FzxLangExpert)
        return;
    const AnsiString unitFile = RowText(BadID, rtLanguages);
    AnsiString formName;
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; formName.empty() && index < rows->Count(); ++index)
        if (SameFileName(RowText(rows->Item(index), rtFileName), unitFile))
            formName = rows->Item(index)->Caption();
    TzxCustomLang* lang = formName.empty() ? nullptr : GetzxLang(formName);
    if (!lang) {
        ShowError(Format(NoTranslationComponent, {formName.empty() ? unitFile : formName}));
        return;
    }
    const AnsiString id = BadID->Caption();
    if (MessageDlg(Format(DeleteStringQuestion, {id, formName, lang->Name()}), mtWarning, mbYesNo,
                   0) != mrYes)
        return;
    // When GetIDIndex finds no line (-1), nothing is deleted, but the form is still marked
    // modified.
    if (const Integer index = lang->GetIDIndex(UTF8Decode(id)); index > -1)
        lang->Strings()->Delete(index);
    FzxLangExpert->MarkModifiedForm(formName);
}
