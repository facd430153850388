/*
 * Runs a five-page wizard that places translation components on the forms chosen in the expert
 * window and can link them to a dispatcher and to a shared container. The Back and Next buttons go
 * through ShowPage. When ShowPage reaches the progress page, it runs the whole job at once and
 * then moves on to the completed page. The choices from the insert page are kept in the sub-item
 * columns of lvSelectedForms, and the fine-tune choices are kept in the combo boxes; the job reads
 * both back from there. The job runs in a fixed order: dispatcher, container, each chosen form,
 * and last the saving and closing of the files that FormShow did not find open.
 */
#include "ide/QTranslationWizard.h"

#include "clx/Dialogs.h"
#include "clx/FormData.h"
#include "editor/QzxLangRT.h"
#include "ide/Q_langconfig.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxLangForm.h"
#include "rtl/Filer.h"
#include "runtime/QzxComp.h"
#include "runtime/QzxLngLnk.h"
#include "runtime/QzxLngTLV.h"

#include <memory>
#include <set>

// Layout texts that ReadFormData applies in each form's AfterConstruction, before any control is
// looked up by name.
std::string_view FormData_QTranslationWizard();
std::string_view FormData_QStructurePreview();

namespace {

// Indexed by the page value in ShowPage, so the order must follow wpWelcome to wpCompleted, the
// same order as pageNames in AfterConstruction.
const char* const PageTitles[WizardPageCount] = {"Translation Wizard", "Insert components",
                                                 "Fine Tunings", "Please wait...",
                                                 "Wizard completed"};
const char* const PageDescriptions[WizardPageCount] = {
    "Welcome to Translation Wizard!",
    "Select forms to translate and components to insert and use for translation.",
    ("At this page you can adjust properties for all selected components with several mouse "
     "clicks."),
    "Wizard is performing requested actions. Please wait while all actions completed.",
    "Wizard completed all requested actions."};
// AfterConstruction adds one progress row per entry in this order. SetTaskState then finds a row
// by the task value, so the order must match TWizardTask.
const char* const TaskNames[] = {"Obtain dispatcher interface",
                                 "Obtain \"CommonContainer\" interface",
                                 "Insert and configure components"};
// Indexed by TWizardTaskState. The same value is also used as the row's image index.
const char* const TaskStateNames[] = {"Pending", "Running", "Done", "Skipped"};

const char* const QuitQuestion = "Are you sure want to quit Wizard?";
const char* const NewDispatcherQuestion =
    "This will insert new TzxLangDispatcher component on selected form! Continue?";
// Format template for a container entry that does not exist yet. ObtainContainer recognises that
// case by the form's row, not by this text.
const char* const NewlyInserted = "Newly inserted (%s)";
const char* const NotAComponentClass =
    "%s is not a registered translation component class: choose another one.";

// The class registered under Name when it is a translation component class.
TClass LangClassNamed(const AnsiString& Name) {
    TClass found = GetClass(Name);
    // Null both for a name with no registered class and for a registered class outside
    // TzxCustomLang.
    return found && ClassInheritsFrom(found, TzxCustomLang::StaticClass()) ? found : nullptr;
}

// The classes that can hold the dialog texts and locales of linked components.
bool IsContainerClass(const AnsiString& Name) {
    // A translation class that is not a TzxLangLinked descendant. The cbCommonContainerFormChange
    // placeholder is offered only for such a class.
    TClass found = LangClassNamed(Name);
    return found && !ClassInheritsFrom(found, TzxLangLinked::StaticClass());
}

AnsiString ChosenText(const TComboBox* Box) {
    const Integer index = Box->ItemIndex();
    // Returns empty when nothing is chosen; callers treat empty as "no form" or "no component".
    return index >= 0 ? Box->Items()->Get(index) : AnsiString();
}

AnsiString WizardRowText(const TListItem* Row, TWizardRowText Which) {
    TStrings* subItems = Row->SubItems();
    // A column the row never got reads as empty instead of going out of range.
    return Which < subItems->Count() ? subItems->Get(Which) : AnsiString();
}

void SetWizardRowText(TListItem* Row, TWizardRowText Which, const AnsiString& Value) {
    // Pads with empty columns up to Which. For example, Which 2 on a row with no sub-items adds
    // three empty ones and then puts the value into the third.
    while (Row->SubItems()->Count() <= Which)
        Row->SubItems()->Add("");
    Row->SubItems()->Put(Which, Value);
}

// The expert window's row shows the component placed on its form.
void ShowPlacedOnRow(TListItem* ExpertRow, const TComponent& Placed) {
    // Only TzxCustomLang descendants have a language count to show; other components update just
    // the class column and the state icon.
    if (const auto* lang = dynamic_cast<const TzxCustomLang*>(&Placed))
        SetRowText(ExpertRow, rtLanguages, IntToStr(lang->NumOfLanguages()));
    SetRowText(ExpertRow, rtComponentClass, Placed.ClassName());
    ExpertRow->SetStateIndex(RowWithComponent);
}

} // namespace

void TfrmTranslationWizard::AfterConstruction() {
    RegisterClxClasses();
    // Registration runs only once per process: after the first wizard, GetClass finds the class
    // and the method table is not registered again.
    if (!GetClass("TfrmTranslationWizard")) {
        RegisterClass(TfrmTranslationWizard::StaticClass());
        ZX_METHODS(TfrmTranslationWizard, FormShow, FormCloseQuery, btMoveClick,
                   lvSelectedFormsChange, cbTzxLangToInsertChange, lbStructureClick, rbOptionClick,
                   cbDispatcherFormChange, cbDispatcherComponentChange, btCreateNewDispatcherClick,
                   btConfigDispatcherClick, btConfigLanguagesClick, ckbSetCommonContainerClick,
                   cbCommonContainerFormChange, cbCommonContainerComponentChange);
    }
    // Form data must be read first, because every FormControl lookup below finds a control that
    // this read created.
    ReadFormData(FormData_QTranslationWizard(), this);
    pnlPicture = FormControl<TPanel>(this, "pnlPicture");
    lbTitle = FormControl<TLabel>(this, "lbTitle");
    lbDescription = FormControl<TLabel>(this, "lbDescription");
    btBack = FormControl<TButton>(this, "btBack");
    btNext = FormControl<TButton>(this, "btNext");
    btClose = FormControl<TButton>(this, "btClose");
    // The order must match the page values, because Pages is indexed by them in ShowPage.
    const char* const pageNames[WizardPageCount] = {"pnlWelcome", "pnlInsert", "pnlFineTune",
                                                    "pnlProgress", "pnlCompleted"};
    for (Integer page = 0; page < WizardPageCount; ++page)
        Pages[page] = FormControl<TPanel>(this, pageNames[page]);
    lvSelectedForms = FormControl<TListView>(this, "lvSelectedForms");
    cbTzxLangToInsert = FormControl<TComboBox>(this, "cbTzxLangToInsert");
    rbSetDispatcher = FormControl<TRadioButton>(this, "rbSetDispatcher");
    rbSetManually = FormControl<TRadioButton>(this, "rbSetManually");
    lbDispatcherForm = FormControl<TLabel>(this, "lbDispatcherForm");
    cbDispatcherForm = FormControl<TComboBox>(this, "cbDispatcherForm");
    lbDispatcherComponent = FormControl<TLabel>(this, "lbDispatcherComponent");
    cbDispatcherComponent = FormControl<TComboBox>(this, "cbDispatcherComponent");
    btCreateNewDispatcher = FormControl<TButton>(this, "btCreateNewDispatcher");
    btConfigDispatcher = FormControl<TButton>(this, "btConfigDispatcher");
    edLanguagesToUse = FormControl<TEdit>(this, "edLanguagesToUse");
    btConfigLanguages = FormControl<TButton>(this, "btConfigLanguages");
    ckbSetCommonContainer = FormControl<TCheckBox>(this, "ckbSetCommonContainer");
    lbCommonContainerForm = FormControl<TLabel>(this, "lbCommonContainerForm");
    cbCommonContainerForm = FormControl<TComboBox>(this, "cbCommonContainerForm");
    lbCommonContainerComponent = FormControl<TLabel>(this, "lbCommonContainerComponent");
    cbCommonContainerComponent = FormControl<TComboBox>(this, "cbCommonContainerComponent");
    lvProgress = FormControl<TListView>(this, "lvProgress");
    pbOverAll = FormControl<TProgressBar>(this, "pbOverAll");
    // Each task starts as Pending; SetTaskState rewrites sub-item 0 and the image later.
    for (const char* task : TaskNames) {
        TListItem* row = lvProgress->Items()->Add();
        row->SetCaption(task);
        row->SubItems()->Add(TaskStateNames[tsPending]);
        row->SetImageIndex(tsPending);
    }
    TForm::AfterConstruction();
}

// ---------------------------------------------------------------------------
// Pages

void TfrmTranslationWizard::FormShow(TObject*) {
    // Records which expert files were open when the wizard was shown, so that the job later saves
    // and closes only the files it opened itself. Without both the expert form and the expert,
    // nothing is recorded.
    FOpenAtStart.clear();
    TListItems* rows = frmzxLang && FzxLangExpert ? frmzxLang->lvFormNames->Items() : nullptr;
    for (Integer index = 0; rows && index < rows->Count(); ++index)
        if (const AnsiString fileName = RowText(rows->Item(index), rtFileName);
            FzxLangExpert->IsFileOpen(fileName))
            FOpenAtStart.insert(fileName);
    lvSelectedForms->AlphaSort();
    ShowPage(wpWelcome);
}

void TfrmTranslationWizard::ShowPage(Integer Page) {
    // The clamp keeps Back and Next inside the five pages whatever step a button's Tag holds.
    FActivePage = std::clamp(Page, Integer(wpWelcome), Integer(wpCompleted));
    for (Integer page = 0; page < WizardPageCount; ++page)
        Pages[page]->SetVisible(page == FActivePage);
    pnlPicture->SetVisible(FActivePage == wpWelcome);
    lbTitle->SetCaption(PageTitles[FActivePage]);
    lbDescription->SetCaption(PageDescriptions[FActivePage]);
    // The completed page hides Back and Next and leaves only Close.
    btBack->SetVisible(FActivePage != wpCompleted);
    btNext->SetVisible(FActivePage != wpCompleted);
    btBack->SetEnabled(FActivePage > wpWelcome);
    btNext->SetEnabled(FActivePage < wpCompleted);
    if (FActivePage == wpFineTune) {
        // The edit is filled from the expert's default names only while it is empty, so names
        // typed earlier survive going back and forth. The default names are one per line, and
        // CommaText turns them into one line.
        if (edLanguagesToUse->Text().empty() && FzxLangExpert) {
            TStringList names;
            names.SetText(FzxLangExpert->DefaultLangNames);
            edLanguagesToUse->SetText(names.CommaText());
        }
        UpdateFineTuneControls();
    } else if (FActivePage == wpProgress) {
        btBack->SetEnabled(false);
        btNext->SetEnabled(false);
        Repaint();
        PerformRequestedActions();
        // Recurses once into the completed page after the job returns.
        ShowPage(wpCompleted);
    }
}

void TfrmTranslationWizard::btMoveClick(TObject* Sender) {
    // The button's Tag is the step, for example -1 for Back and 1 for Next. ShowPage clamps the
    // sum.
    ShowPage(FActivePage + static_cast<TComponent*>(Sender)->Tag());
}

void TfrmTranslationWizard::FormCloseQuery(TObject*, bool& CanClose) {
    // Asks only before the completed page and only when the form was not closed with mrOk;
    // otherwise CanClose keeps the value it came with.
    if (FActivePage < wpCompleted && ModalResult() != mrOk)
        CanClose = MessageDlg(QuitQuestion, mtConfirmation, mbYesNo, 0) == mrYes;
}

void TfrmTranslationWizard::ReActivate() {
    BringToFront();
}

// ---------------------------------------------------------------------------
// Page 1: the forms and the components to insert

void TfrmTranslationWizard::lvSelectedFormsChange(TObject*, TListItem*, TItemChange Change) {
    // Only selection-state changes matter here; caption and sub-item edits pass through.
    if (Change != ctState)
        return;
    // A selection change never fails for the code that moved the selection.
    RunReported(this, [this] {
        // The class box is cleared and locked first, so a row that already has a component, or no
        // selection at all, leaves it locked and empty.
        cbTzxLangToInsert->SetEnabled(false);
        cbTzxLangToInsert->SetItemIndex(-1);
        TListItem* selected = lvSelectedForms->Selected();
        // Only a form whose used column says NoComponentUsed can get a new component; the box then
        // shows the class already planned for it.
        if (selected && WizardRowText(selected, wrUsed) == NoComponentUsed) {
            cbTzxLangToInsert->SetEnabled(true);
            cbTzxLangToInsert->SetItemIndex(
                cbTzxLangToInsert->Items()->IndexOf(WizardRowText(selected, wrInsert)));
        }
    });
}

// A name in the list that no class is registered under is refused: placing
// it would fail on every form in the middle of the work.
void TfrmTranslationWizard::cbTzxLangToInsertChange(TObject*) {
    const AnsiString chosen = ChosenText(cbTzxLangToInsert);
    if (chosen.empty())
        return;
    // The box goes back to the selected row's planned class, or to no choice when no row is
    // selected, so the refused name is never kept.
    if (!LangClassNamed(chosen)) {
        MessageDlg(Format(NotAComponentClass, {chosen}), mtError, {mbOk}, 0);
        TListItem* selected = lvSelectedForms->Selected();
        cbTzxLangToInsert->SetItemIndex(
            selected ? cbTzxLangToInsert->Items()->IndexOf(WizardRowText(selected, wrInsert)) : -1);
        return;
    }
    TListItems* rows = lvSelectedForms->Items();
    for (Integer index = 0; index < rows->Count(); ++index) {
        TListItem* row = rows->Item(index);
        // Applies to every selected row, not just the focused one, but skips rows that already
        // have a component.
        if (row->Selected() && WizardRowText(row, wrUsed) == NoComponentUsed)
            SetWizardRowText(row, wrInsert, chosen);
    }
}

void TfrmTranslationWizard::lbStructureClick(TObject*) {
    // Owned here and freed when the modal preview closes.
    std::unique_ptr<TfrmStructurePreview> preview(NewForm<TfrmStructurePreview>(Application));
    preview->ShowModal();
}

// ---------------------------------------------------------------------------
// Page 2: dispatcher, languages and common container

void TfrmTranslationWizard::UpdateFineTuneControls() {
    const bool dispatcher = rbSetDispatcher->Checked();
    lbDispatcherForm->SetEnabled(dispatcher);
    cbDispatcherForm->SetEnabled(dispatcher);
    // A new dispatcher needs a form to go on.
    btCreateNewDispatcher->SetEnabled(dispatcher && cbDispatcherForm->ItemIndex() >= 0);
    // The component label and box are enabled only when the chosen form already has at least one
    // dispatcher.
    const bool hasDispatchers = dispatcher && cbDispatcherComponent->Items()->Count() > 0;
    lbDispatcherComponent->SetEnabled(hasDispatchers);
    cbDispatcherComponent->SetEnabled(hasDispatchers);
    // The enabled state of this button is also what CanGoNextDispatcher reads, so Next needs an
    // existing dispatcher that is actually chosen.
    btConfigDispatcher->SetEnabled(hasDispatchers && cbDispatcherComponent->ItemIndex() >= 0);
    edLanguagesToUse->SetEnabled(rbSetManually->Checked());
    btConfigLanguages->SetEnabled(rbSetManually->Checked());
    const bool common = ckbSetCommonContainer->Checked();
    lbCommonContainerForm->SetEnabled(common);
    cbCommonContainerForm->SetEnabled(common);
    lbCommonContainerComponent->SetEnabled(common);
    cbCommonContainerComponent->SetEnabled(common);
    UpdateNext();
}

bool TfrmTranslationWizard::CanGoNextDispatcher() const {
    // Passes unless the dispatcher option is on without a chosen dispatcher.
    return !(rbSetDispatcher->Checked() && !btConfigDispatcher->Enabled());
}

bool TfrmTranslationWizard::CanGoNextCommon() const {
    // Passes unless the common container is wanted without a chosen component entry.
    return !(ckbSetCommonContainer->Checked() && cbCommonContainerComponent->ItemIndex() < 0);
}

// Manual languages need at least one name: a component cannot have none.
void TfrmTranslationWizard::UpdateNext() {
    if (FActivePage != wpFineTune)
        return;
    // Only the manual option needs names; spaces alone count as none.
    const bool hasLanguages = !rbSetManually->Checked() || !Trim(edLanguagesToUse->Text()).empty();
    btNext->SetEnabled(CanGoNextCommon() && CanGoNextDispatcher() && hasLanguages);
}

void TfrmTranslationWizard::rbOptionClick(TObject*) {
    // Turning the option on with no form chosen picks the first form and fills its dispatcher list
    // right away, so the controls have something to enable.
    if (rbSetDispatcher->Checked() && cbDispatcherForm->ItemIndex() < 0 &&
        cbDispatcherForm->Items()->Count() > 0) {
        cbDispatcherForm->SetItemIndex(0);
        cbDispatcherFormChange(cbDispatcherForm);
    }
    UpdateFineTuneControls();
}

void TfrmTranslationWizard::FillComponentsList(TComponent* Owner, TStrings* Target,
                                               std::initializer_list<TClass> Classes) {
    // Cleared even for a null owner, so an unknown form leaves an empty list.
    Target->Clear();
    for (Integer index = 0; Owner && index < Owner->ComponentCount(); ++index) {
        TComponent* each = Owner->Components(index);
        // The break adds a component once even when it matches more than one class.
        for (TClass wanted : Classes)
            if (each->InheritsFrom(wanted)) {
                Target->Add(each->Name());
                break;
            }
    }
}

void TfrmTranslationWizard::cbDispatcherFormChange(TObject*) {
    const AnsiString formName = ChosenText(cbDispatcherForm);
    TComponent* owner =
        FzxLangExpert && !formName.empty() ? FzxLangExpert->GetOwnerByName(formName) : nullptr;
    FillComponentsList(owner, cbDispatcherComponent->Items(), {TzxLangDispatcher::StaticClass()});
    // Picks the first dispatcher found, or none when the form has no dispatcher.
    cbDispatcherComponent->SetItemIndex(cbDispatcherComponent->Items()->Count() > 0 ? 0 : -1);
    UpdateFineTuneControls();
    ReActivate();
}

void TfrmTranslationWizard::cbDispatcherComponentChange(TObject*) {
    UpdateFineTuneControls();
}

void TfrmTranslationWizard::btCreateNewDispatcherClick(TObject*) {
    const AnsiString formName = ChosenText(cbDispatcherForm);
    // Gives up quietly when there is no expert, no expert form, or no chosen form, or when the
    // user declines.
    if (!FzxLangExpert || !frmzxLang || formName.empty() ||
        MessageDlg(NewDispatcherQuestion, mtConfirmation, mbYesNo, 0) != mrYes)
        return;
    TStringList names;
    names.SetText(FzxLangExpert->DefaultLangNames);
    // The default names are fitted to the expert's default language count before the user edits
    // them.
    FitLanguageNames(names, FzxLangExpert->DefNumLang);
    if (ConfigureLanguages(&names) != mrOk)
        return;
    // Cancelling the language dialog returns before anything is placed. A failed placement leaves
    // the lists unchanged.
    TComponent* placed =
        frmzxLang->InsertComponentOnForm(formName, TzxLangDispatcher::StaticClass());
    ReActivate();
    if (!placed)
        return;
    // The dispatcher is configured with the edited names; their count becomes its language count.
    FzxLangExpert->ConfigureLangComponent(names.Count(), frmzxLang->FormRow(formName), names.Text(),
                                          false, TzxLangDispatcher::StaticClass(), placed->Name());
    // The new dispatcher is added and chosen, which enables its Configure button and so lets Next
    // pass the dispatcher check.
    cbDispatcherComponent->Items()->Add(placed->Name());
    cbDispatcherComponent->SetItemIndex(cbDispatcherComponent->Items()->Count() - 1);
    UpdateFineTuneControls();
    ReActivate();
}

void TfrmTranslationWizard::btConfigDispatcherClick(TObject*) {
    const AnsiString formName = ChosenText(cbDispatcherForm);
    auto* dispatcher = FzxLangExpert
                           ? dynamic_cast<TzxLangDispatcher*>(FzxLangExpert->GetComponentOnForm(
                                 formName, ChosenText(cbDispatcherComponent)))
                           : nullptr;
    ReActivate();
    if (!dispatcher || !frmzxLang)
        return;
    TStringList names;
    // Starts from the dispatcher's current names; cancelling leaves it unchanged.
    names.Assign(dispatcher->LangNames());
    if (ConfigureLanguages(&names) != mrOk)
        return;
    FzxLangExpert->ConfigureLangComponent(names.Count(), frmzxLang->FormRow(formName), names.Text(),
                                          false, TzxLangDispatcher::StaticClass(),
                                          dispatcher->Name());
    ReActivate();
}

TStringList* TfrmTranslationWizard::GetLangListFromEdit() const {
    // The caller owns the returned list; both callers hold it in a unique_ptr.
    auto* names = new TStringList();
    names->SetCommaText(edLanguagesToUse->Text());
    return names;
}

void TfrmTranslationWizard::btConfigLanguagesClick(TObject*) {
    std::unique_ptr<TStringList> names(GetLangListFromEdit());
    // The edit changes only on mrOk, but Next is rechecked either way.
    if (ConfigureLanguages(names.get()) == mrOk)
        edLanguagesToUse->SetText(names->CommaText());
    UpdateNext();
}

void TfrmTranslationWizard::ckbSetCommonContainerClick(TObject*) {
    if (ckbSetCommonContainer->Checked() && cbCommonContainerForm->ItemIndex() < 0 &&
        cbCommonContainerForm->Items()->Count() > 0) {
        cbCommonContainerForm->SetItemIndex(0);
        cbCommonContainerFormChange(cbCommonContainerForm);
    }
    UpdateFineTuneControls();
}

void TfrmTranslationWizard::cbCommonContainerFormChange(TObject*) {
    const AnsiString formName = ChosenText(cbCommonContainerForm);
    TComponent* owner =
        FzxLangExpert && !formName.empty() ? FzxLangExpert->GetOwnerByName(formName) : nullptr;
    TStrings* items = cbCommonContainerComponent->Items();
    FillComponentsList(
        owner, items,
        {TzxLang::StaticClass(), TzxLangRT::StaticClass(), TzxLangTLV::StaticClass()});
    // When the chosen form has no container yet but is planned to get a container class, a
    // placeholder entry is offered instead of an empty box. For example, a row planning TzxLang
    // adds "Newly inserted (TzxLang)".
    if (items->Count() == 0)
        if (TListItem* row = ChosenRow(formName);
            row && IsContainerClass(WizardRowText(row, wrInsert)))
            items->Add(Format(NewlyInserted, {WizardRowText(row, wrInsert)}));
    cbCommonContainerComponent->SetItemIndex(items->Count() > 0 ? 0 : -1);
    UpdateFineTuneControls();
    ReActivate();
}

void TfrmTranslationWizard::cbCommonContainerComponentChange(TObject*) {
    UpdateNext();
}

TListItem* TfrmTranslationWizard::ChosenRow(const AnsiString& FormName) const {
    TListItems* rows = lvSelectedForms->Items();
    // Matches by the row caption, which is the form name; the first match wins.
    for (Integer index = 0; index < rows->Count(); ++index)
        if (rows->Item(index)->Caption() == FormName)
            return rows->Item(index);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Page 3: the work

void TfrmTranslationWizard::SetTaskState(TWizardTask Task, TWizardTaskState State) {
    // Task values are row positions, because AfterConstruction added the rows in TaskNames order.
    TListItem* row = lvProgress->Items()->Item(Task);
    row->SubItems()->Put(0, TaskStateNames[State]);
    row->SetImageIndex(State);
    Repaint();
}

void TfrmTranslationWizard::StepProgress() {
    // One step per call; PerformRequestedActions sets the maximum to match its calls.
    pbOverAll->SetPosition(pbOverAll->Position() + 1);
    Repaint();
}

TComponent* TfrmTranslationWizard::ObtainDispatcher() {
    if (!rbSetDispatcher->Checked()) {
        SetTaskState(wtDispatcher, tsSkipped);
        return nullptr;
    }
    SetTaskState(wtDispatcher, tsRunning);
    // The dispatcher must already exist, either picked from the list or placed through
    // btCreateNewDispatcherClick; nothing is inserted here.
    TComponent* dispatcher = FzxLangExpert->GetComponentOnForm(ChosenText(cbDispatcherForm),
                                                               ChosenText(cbDispatcherComponent));
    ReActivate();
    SetTaskState(wtDispatcher, tsDone);
    return dispatcher;
}

// A chosen form without component gets its container now; any other form,
// chosen or not, names its container in the component box.
TComponent* TfrmTranslationWizard::ObtainContainer() {
    if (!ckbSetCommonContainer->Checked()) {
        SetTaskState(wtContainer, tsSkipped);
        return nullptr;
    }
    SetTaskState(wtContainer, tsRunning);
    const AnsiString formName = ChosenText(cbCommonContainerForm);
    TListItem* row = ChosenRow(formName);
    TComponent* container = nullptr;
    // A form planned for a component gets its container inserted here, before the per-form loop.
    if (row && WizardRowText(row, wrUsed) == NoComponentUsed) {
        const AnsiString insert = WizardRowText(row, wrInsert);
        if (TClass containerClass = LangClassNamed(insert))
            container = frmzxLang->InsertComponentOnForm(formName, containerClass);
        // The planned class moves to the used column and the insert column is emptied, so that
        // InsertAndConfigure later takes the existing component instead of inserting a second one.
        // For example, Used "NoComponentUsed" and Insert "TzxLang" become Used "TzxLang" and
        // Insert "".
        SetWizardRowText(row, wrUsed, insert);
        SetWizardRowText(row, wrInsert, "");
        // The expert row is updated only when a component was actually placed.
        if (TListItem* expertRow = frmzxLang->FormRow(formName); expertRow && container)
            ShowPlacedOnRow(expertRow, *container);
    } else
        container =
            FzxLangExpert->GetComponentOnForm(formName, ChosenText(cbCommonContainerComponent));
    ReActivate();
    SetTaskState(wtContainer, tsDone);
    return container;
}

void TfrmTranslationWizard::LinkProperty(const AnsiString& FormName, TComponent* Component,
                                         const char* Name, TComponent* Value) {
    // The target is made linkable through the form's designer before the property is set; without
    // a designer this step is skipped.
    _di_IDesigner designer = FzxLangExpert->GetDesignerByFormName(FormName);
    if (designer && !designer->IsComponentLinkable(Value))
        designer->MakeComponentLinkable(Value);
    // A component without the named property is left unchanged.
    if (PPropInfo info = GetPropInfo(Component, Name))
        zxSetObjectProp(Component, info, Value);
}

// A form whose file was not open when the wizard was shown is saved and
// closed after the walk.
void TfrmTranslationWizard::InsertAndConfigure(TListItem* Chosen, TComponent* Dispatcher,
                                               TComponent* Container) {
    const AnsiString formName = Chosen->Caption();
    TListItem* expertRow = frmzxLang->FormRow(formName);
    if (!expertRow)
        return;
    const AnsiString fileName = RowText(expertRow, rtFileName);
    // FOpenAtStart comes from FormShow. A form that was not open then is queued for saving and
    // closing after the loop.
    const bool wasOpen = FOpenAtStart.count(fileName) > 0;
    if (!wasOpen)
        FToSaveAndClose.insert(fileName);
    const AnsiString insert = WizardRowText(Chosen, wrInsert);
    TComponent* lang = nullptr;
    // An insert column that is not empty means a new component; an empty one means the component
    // the form already has, including a container that ObtainContainer placed.
    if (!insert.empty()) {
        if (TClass langClass = LangClassNamed(insert))
            lang = frmzxLang->InsertComponentOnForm(formName, langClass);
        if (lang)
            ShowPlacedOnRow(expertRow, *lang);
    } else
        lang = frmzxLang->GetzxLang(formName);
    ReActivate();
    if (!lang)
        return;
    // Manual languages are applied to each form's component, whether new or existing.
    if (rbSetManually->Checked()) {
        std::unique_ptr<TStringList> names(GetLangListFromEdit());
        FzxLangExpert->ConfigureLangComponent(names->Count(), expertRow, names->Text(), false,
                                              lang->ClassType(), lang->Name());
    }
    // The form's row is selected in the expert list before the dispatcher link is set.
    if (rbSetDispatcher->Checked() && Dispatcher) {
        frmzxLang->lvFormNames->SetSelected(expertRow);
        LinkProperty(formName, lang, "LangDispatcher", Dispatcher);
    }
    // Only linked components get a container; any other class is left without one.
    if (Container && lang->InheritsFrom(TzxLangLinked::StaticClass()))
        LinkProperty(formName, lang, "CommonContainer", Container);
    // A form that stays open is marked modified instead of being saved.
    if (wasOpen)
        FzxLangExpert->MarkModifiedForm(formName);
    ReActivate();
}

void TfrmTranslationWizard::PerformRequestedActions() {
    if (!FzxLangExpert || !frmzxLang)
        return;
    TListItems* rows = lvSelectedForms->Items();
    pbOverAll->SetMin(0);
    // One step for the dispatcher, one for the container and one per form. For example, three
    // forms give a maximum of 5.
    pbOverAll->SetMax(rows->Count() + 2);
    pbOverAll->SetPosition(0);
    // Dispatcher and container are obtained before the loop, so every form can link to them and a
    // container placed by ObtainContainer is already on its form.
    TComponent* dispatcher = ObtainDispatcher();
    StepProgress();
    TComponent* container = ObtainContainer();
    StepProgress();
    SetTaskState(wtInsert, tsRunning);
    for (Integer index = 0; index < rows->Count(); ++index) {
        InsertAndConfigure(rows->Item(index), dispatcher, container);
        StepProgress();
    }
    // Runs after every form is linked, since closing a file earlier would drop links still to be
    // set.
    SaveAndCloseOpenedForms(dispatcher, container);
    SetTaskState(wtInsert, tsDone);
    // Called with a null sender after the job.
    FzxLangExpert->RunItemClick(nullptr);
    ReActivate();
}

// Every form is saved while the dispatcher and the container still exist,
// so each file keeps its references; the files that hold them stay open,
// since closing them would cut the links of the forms that stay open.
void TfrmTranslationWizard::SaveAndCloseOpenedForms(TComponent* Dispatcher, TComponent* Container) {
    // Files of the forms that hold the dispatcher or the container; a null component adds no file.
    std::set<AnsiString> holdingLinks;
    for (auto [linked, box] :
         {std::pair{Dispatcher, cbDispatcherForm}, std::pair{Container, cbCommonContainerForm}})
        if (TListItem* expertRow = linked ? frmzxLang->FormRow(ChosenText(box)) : nullptr)
            holdingLinks.insert(RowText(expertRow, rtFileName));
    // Every queued file is saved before any is closed, while the linked components still exist.
    for (const AnsiString& fileName : FToSaveAndClose)
        FzxLangExpert->SaveFile(fileName);
    // Files holding a link stay open even when the wizard opened them.
    for (const AnsiString& fileName : FToSaveAndClose)
        if (!holdingLinks.count(fileName))
            FzxLangExpert->CloseFile(fileName);
    // Emptied so that a later run starts with no queued files.
    FToSaveAndClose.clear();
}

// ---------------------------------------------------------------------------
// The structure preview

void TfrmStructurePreview::AfterConstruction() {
    RegisterClxClasses();
    // Registered once per process, in the same way as the wizard form.
    if (!GetClass("TfrmStructurePreview")) {
        RegisterClass(TfrmStructurePreview::StaticClass());
        ZX_METHODS(TfrmStructurePreview, PreviewClick);
    }
    ReadFormData(FormData_QStructurePreview(), this);
    TForm::AfterConstruction();
}

void TfrmStructurePreview::PreviewClick(TObject*) {
    // Closes the modal preview that lbStructureClick showed.
    SetModalResult(mrOk);
}
