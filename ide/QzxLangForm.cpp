/*
 * Runs the expert window's list of project forms: a row's caption is the form name and its
 * sub-items hold the texts indexed by TFormRowText, so list column n shows sub-item n-1.
 * AfterConstruction reads the form description and binds the fields to the named components before
 * the base construction runs, and FormCreate then adds the state images and one class-change entry
 * per NamesArray name. Column widths travel as comma text: FormClose stores them in the expert and
 * FormShow applies them again. Selection changes enable the Tag-marked buttons and menu items, and
 * the window commands act on the dock host instead of the window while the host owns it.
 */
#include "ide/QzxLangForm.h"

#include "ide/Q_BadIDsForm.h"

#include "clx/FormData.h"
#include "ide/Q_about.h"
#include "ide/Q_expopt.h"
#include "ide/QzxLangExp.h"
#include "rtl/Filer.h"
#include "runtime/QzxComp.h"

// The form description that AfterConstruction reads before any field is looked up.
std::string_view FormData_QzxLangForm();

namespace {

// Opened by the two home-page menu commands.
const char* const MakerAddress = "https://www.talvenko.com/";
const char* const ProductAddress = "https://www.talvenko.com/tzxlang/";
// The maker's other products, by the Tag (from 1) of their "More Products"
// entry.
const char* const ProductPages[] = {"https://www.talvenko.com/tzxlang/tools/",
                                    "https://www.talvenko.com/tzxlang/dictionaries/"};

// The mask colour passed to AddMasked for both state bitmaps added in FormCreate.
constexpr TColor StateImageMask = static_cast<TColor>(0xFF00FF);
// A stored width outside these bounds would hide a column or push the
// others out of the window.
constexpr Integer MinColumnWidth = 16;
constexpr Integer MaxColumnWidth = 2000;

// The row text a column shows: the caption for column 0.
AnsiString ColumnText(const TListItem* Row, Integer Column) {
    // Any other column maps to sub-item Column-1; for example, column 2 gives rtFileName.
    return Column == 0 ? Row->Caption() : RowText(Row, static_cast<TFormRowText>(Column - 1));
}

} // namespace

// A row with too few sub-items yields an empty string, so a short row reads as having no text
// there.
AnsiString RowText(const TListItem* Row, TFormRowText Which) {
    TStrings* subItems = Row->SubItems();
    return Which < subItems->Count() ? subItems->Get(Which) : AnsiString();
}

// Pads with empty sub-items up to Which before writing. For example, a row with 1 sub-item that
// gets rtComponentClass (3) gains three empty entries to reach a count of 4, then index 3 is set.
void SetRowText(TListItem* Row, TFormRowText Which, const AnsiString& Value) {
    TStrings* subItems = Row->SubItems();
    while (subItems->Count() <= Which)
        subItems->Add("");
    subItems->Put(Which, Value);
}

// ---------------------------------------------------------------------------
// Creation, showing and closing

void TfrmzxLang::AfterConstruction() {
    // The class and its handlers are registered only when GetClass does not know the name yet, so
    // a second window does not register them again.
    RegisterClxClasses();
    InitQzxComp();
    if (!GetClass("TfrmzxLang")) {
        RegisterClass(TfrmzxLang::StaticClass());
        ZX_METHODS(TfrmzxLang, FormCreate, FormShow, FormClose, FormActivate, lvFormNamesChange,
                   lvFormNamesColumnClick, HintMouseMove, sbCloseClick, sbOptionsClick,
                   sbAboutClick, SelectAll1Click, Stayontop1Click, Docable1Click,
                   TalvenkoHomePage1Click, TzxLangPage1Click, MoreProductsClick, sbCaptionsClick,
                   sbLanguagesClick, sbLoadAllClick, sbSaveAllClick, lvFormNamesKeyDown,
                   Translatesource1Click, TranslateUnit1Click, Const1Click, WithoutForm1Click,
                   sbWizardClick, Findword1Click, Replacephrase1Click, Viewform1Click,
                   Savepropertiestofile1Click, Savepropertiestofileforallforms1Click,
                   Updatetranslation1Click, Cleartranslations1Click, Excludeproperties1Click,
                   CheckunusedIDs1Click, CheckbadstringIDsinunit1Click);
    }
    // Must come first: every FormControl lookup below finds a component that this call created.
    ReadFormData(FormData_QzxLangForm(), this);
    lvFormNames = FormControl<TListView>(this, "lvFormNames");
    StatusBar1 = FormControl<TStatusBar>(this, "StatusBar1");
    MainMenu1 = FormControl<TMainMenu>(this, "MainMenu1");
    PopupMenu1 = FormControl<TPopupMenu>(this, "PopupMenu1");
    ToolBar1 = FormControl<TToolBar>(this, "ToolBar1");
    sbBadIDs = FormControl<TToolButton>(this, "sbBadIDs");
    ilStates = FormControl<TImageList>(this, "ilStates");
    FormStorage = FormControl<TzxFormStorage>(this, "FormStorage");
    CheckBadIDs1 = FormControl<TMenuItem>(this, "CheckBadIDs1");
    ChangeType1 = FormControl<TMenuItem>(this, "ChangeType1");
    DictionaryManager1 = FormControl<TMenuItem>(this, "DictionaryManager1");
    HelpTopics1 = FormControl<TMenuItem>(this, "HelpTopics1");
    Stayontop1 = FormControl<TMenuItem>(this, "Stayontop1");
    Docable1 = FormControl<TMenuItem>(this, "Docable1");
    odLoad = FormControl<TOpenDialog>(this, "odLoad");
    sdSave = FormControl<TSaveDialog>(this, "sdSave");
    // Runs only after every field is bound, so whatever it triggers sees them set.
    TForm::AfterConstruction();
}

void TfrmzxLang::ReleaseRowNotifiers() {
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; index < rows->Count(); ++index)
        if (auto* notifier = static_cast<TzxModuleNotifier*>(rows->Item(index)->Data())) {
            rows->Item(index)->SetData(nullptr);
            notifier->Unregister();
            notifier->Release();
        }
}

void TfrmzxLang::BeforeDestruction() {
    // lvFormNames stays null when construction stopped before it was bound.
    if (lvFormNames)
        ReleaseRowNotifiers();
    TForm::BeforeDestruction();
}

TfrmzxLang::~TfrmzxLang() {
    // Clears the global pointer only when it names this window, so a newer window's pointer is
    // kept.
    if (frmzxLang == this)
        frmzxLang = nullptr;
    // The dock host owns the window: its destruction brings the window's.
    if (DockForm && DockForm->ComponentState().Contains(csDestroying))
        DockForm = nullptr;
}

void TfrmzxLang::FormCreate(TObject*) {
    ilStates->AddMasked(FormControl<TImage>(this, "imgNoLang")->Picture()->Bitmap(),
                        StateImageMask);
    ilStates->AddMasked(FormControl<TImage>(this, "imgHasLang")->Picture()->Bitmap(),
                        StateImageMask);
    FormStorage->SetMyActive(true);
    FormControl<TMenuItem>(this, "N_Dock")->SetVisible(true);
    Stayontop1->SetVisible(true);
    Docable1->SetVisible(true);
    // One submenu entry per NamesArray name, in array order. ToTzxLang1Click takes the entry's
    // submenu position as the array index. For example, index 1 gets the caption "&2. " followed
    // by NamesArray[1].
    for (std::size_t index = 0; index < NamesArray.size(); ++index) {
        auto* entry = NewComponent<TMenuItem>(this);
        entry->SetCaption("&" + IntToStr(static_cast<Integer>(index + 1)) + ". " +
                          NamesArray[index]);
        entry->OnClick = [this](TObject* Sender) { ToTzxLang1Click(Sender); };
        ChangeType1->Add(entry);
    }
    DictionaryManager1->SetEnabled(false);
    HelpTopics1->SetEnabled(false);
}

void TfrmzxLang::FormShow(TObject*) {
    // Blank stored text means no widths were saved, so the design-time widths stay.
    if (FzxLangExpert && !Trim(FzxLangExpert->ColumnWidths).empty())
        ApplyColumnWidths(Trim(FzxLangExpert->ColumnWidths));
}

// At most one entry per column: more entries than columns are left over,
// and a width is kept within bounds.
void TfrmzxLang::ApplyColumnWidths(const AnsiString& Widths) {
    // Entries come from the comma text, and non-numbers are skipped. For example, "120,abc,5" on
    // four columns sets column 0 to 120, leaves column 1 alone, clamps column 2 up to 16 and
    // leaves column 3 untouched.
    TStringList entries;
    entries.SetCommaText(Widths);
    TListColumns* columns = lvFormNames->Columns();
    const Integer count = std::min(entries.Count(), columns->Count());
    for (Integer index = 0; index < count; ++index) {
        Integer width = 0;
        if (TryStrToInt(entries[index], width))
            columns->Items(index)->SetWidth(std::clamp(width, MinColumnWidth, MaxColumnWidth));
    }
}

void TfrmzxLang::WidenColumnsToTexts() {
    // Without widgets there is nothing to measure text with, so the widths stay as they are.
    if (!WidgetsAvailable())
        return;
    // Room for the cell's margins and the header's sort mark.
    constexpr Integer TextMargins = 16;
    TListColumns* columns = lvFormNames->Columns();
    TListItems* rows = lvFormNames->Items();
    for (Integer column = 0; column < columns->Count(); ++column) {
        // Texts are measured with the form's canvas. The header caption is the floor, and column 0
        // adds the state image width to each row's text.
        Integer needed = Canvas()->TextWidth(columns->Items(column)->Caption());
        const Integer image = column == 0 ? ilStates->Width() : 0;
        for (Integer row = 0; row < rows->Count(); ++row)
            needed =
                std::max(needed, image + Canvas()->TextWidth(ColumnText(rows->Item(row), column)));
        // For example, a header of 40, an image of 16 and a longest caption of 90 give max(40,
        // 106) + 16 = 122, capped at MaxColumnWidth. A column is only ever widened here, never
        // narrowed.
        needed = std::min(needed + TextMargins, MaxColumnWidth);
        if (columns->Items(column)->Width() < needed)
            columns->Items(column)->SetWidth(needed);
    }
}

AnsiString TfrmzxLang::ColumnWidthsText() const {
    // Produces the comma text that ApplyColumnWidths reads back, one width per column in column
    // order.
    TStringList widths;
    TListColumns* columns = lvFormNames->Columns();
    for (Integer index = 0; index < columns->Count(); ++index)
        widths.Add(IntToStr(columns->Items(index)->Width()));
    return widths.CommaText();
}

// The window closes whatever a step raises; the failure is reported.
void TfrmzxLang::FormClose(TObject* Sender, TCloseAction& Action) {
    RunReported(this, [&] {
        if (FzxLangExpert) {
            FzxLangExpert->SetColumnWidths(ColumnWidthsText());
            FzxLangExpert->ProjectClosed();
        }
        // Deleting a null pointer does nothing, so this holds whether or not a check window
        // exists.
        delete frmBadIDs;
        // Closed on its own while docked: the empty host goes as well.
        if (TForm* host = DockHost(); host && Sender == this) {
            DockForm = nullptr;
            host->Release();
        }
    });
    // Set outside RunReported, so the window is freed even when a step above raised.
    Action = caFree;
}

void TfrmzxLang::FormActivate(TObject*) {
    ActivateClassGroup(TzxCustomLang::StaticClass());
}

TForm* TfrmzxLang::DockHost() const {
    // DockForm counts only while it owns this window, and an undocked window gets nullptr.
    return DockForm && Owner() == DockForm ? DockForm : nullptr;
}

// ---------------------------------------------------------------------------
// The list

void TfrmzxLang::UpdateStatusBar() {
    TListItems* rows = lvFormNames->Items();
    // A row counts as translated when its component class text is non-empty. For example, 5 rows
    // with 3 classes give "Forms translated: 3 of 5".
    Integer translated = 0;
    for (Integer index = 0; index < rows->Count(); ++index)
        if (!RowText(rows->Item(index), rtComponentClass).empty())
            ++translated;
    // Without an expert, the unit count shows 0.
    const Integer units = FzxLangExpert ? FzxLangExpert->ProjectUnitNames->Count() : 0;
    TStatusPanels* panels = StatusBar1->Panels();
    panels->Items(0)->SetText(Format("Forms count: %d", {rows->Count()}));
    panels->Items(1)->SetText(Format("Units count: %d", {units}));
    panels->Items(2)->SetText(Format("Forms translated: %d of %d", {translated, rows->Count()}));
}

TListItem* TfrmzxLang::FormRow(const AnsiString& FormName) const {
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; index < rows->Count(); ++index)
        if (rows->Item(index)->Caption() == FormName)
            return rows->Item(index);
    return nullptr;
}

TListItem* TfrmzxLang::GetNextSelectedItem(TListItem* Row) const {
    TListItems* rows = lvFormNames->Items();
    const Integer start = rows->IndexOf(Row);
    for (Integer step = 1; step < rows->Count(); ++step) {
        // Steps run from 1 to Count-1 modulo Count, so Row itself is never returned. For example,
        // with 4 rows, Row at 2 and rows 0 and 2 selected, it checks rows 3 and then 0, and
        // returns row 0.
        TListItem* next = rows->Item((start + step) % rows->Count());
        if (next->Selected())
            return next;
    }
    return nullptr;
}

void TfrmzxLang::lvFormNamesChange(TObject*, TListItem*, TItemChange) {
    const bool anySelected = lvFormNames->SelCount() > 0;
    TListItem* focused = lvFormNames->ItemFocused();
    // A focused row that is not selected is replaced by the list's selected row, which may be
    // null.
    if (!focused || !focused->Selected())
        focused = lvFormNames->Selected();
    const bool focusedHasComponent = focused && !RowText(focused, rtComponentClass).empty();
    for (Integer index = 0; index < ComponentCount(); ++index) {
        TComponent* each = Components(index);
        // Components with Tag 0 or below are never touched here.
        if (each->Tag() <= 0)
            continue;
        if (auto* button = dynamic_cast<TToolButton*>(each))
            button->SetEnabled(anySelected);
        else if (auto* item = dynamic_cast<TMenuItem*>(each)) {
            // Items tagged TagWholeProjectAlways keep whatever state they have. Items tagged
            // TagNeedsComponent also need the chosen row to name a component class.
            if (item->Tag() == TagNeedsComponent)
                item->SetEnabled(anySelected && focusedHasComponent);
            else if (item->Tag() != TagWholeProjectAlways)
                item->SetEnabled(anySelected);
        }
    }
    if (focused && FzxLangExpert)
        FzxLangExpert->CurrentComponentClass = RowText(focused, rtComponentClass);
    // Set after the loop, so the button copies the menu item's state as updated above.
    sbBadIDs->SetEnabled(CheckBadIDs1->Enabled());
}

void TfrmzxLang::SortRows() {
    if (!FzxLangExpert)
        return;
    // A positive SortOrder sorts ascending, and anything else sorts descending. The comparison
    // ignores case, and column 0 compares captions.
    const Integer direction = FzxLangExpert->SortOrder > 0 ? 1 : -1;
    lvFormNames->CustomSort(
        [direction](TListItem* First, TListItem* Second, Integer Column) {
            return direction *
                   AnsiCompareText(ColumnText(First, Column), ColumnText(Second, Column));
        },
        FzxLangExpert->SortedColumn);
}

void TfrmzxLang::lvFormNamesColumnClick(TObject*, TListColumn* Column) {
    if (!FzxLangExpert)
        return;
    // The sign flips on every click, whichever column was clicked. For example, after an ascending
    // sort, a click on another column sorts that column descending.
    FzxLangExpert->SetSortOrder(-FzxLangExpert->SortOrder);
    FzxLangExpert->SetSortedColumn(Column->Index());
    SortRows();
}

void TfrmzxLang::HintMouseMove(TObject* Sender, TShiftState, Integer, Integer) {
    // Senders that are not controls leave the status text alone.
    if (auto* control = dynamic_cast<TControl*>(Sender))
        StatusBar1->SetSimpleText(GetLongHint(control->Hint()));
}

void TfrmzxLang::SelectAll1Click(TObject*) {
    lvFormNames->SelectAll();
}

// ---------------------------------------------------------------------------
// Window commands

void TfrmzxLang::sbCloseClick(TObject*) {
    // While docked, closing the host is what closes the window.
    if (TForm* host = DockHost())
        host->Close();
    else
        Close();
}

void TfrmzxLang::Stayontop1Click(TObject*) {
    Stayontop1->SetChecked(!Stayontop1->Checked());
    // While docked, the style goes to the host, since that is the window the user sees.
    TForm* window = DockHost() ? DockHost() : this;
    window->SetFormStyle(Stayontop1->Checked() ? fsStayOnTop : fsNormal);
}

void TfrmzxLang::Docable1Click(TObject*) {
    // Outside a dock host the click leaves the check unchanged.
    if (DockHost())
        Docable1->SetChecked(!Docable1->Checked());
}

void TfrmzxLang::sbOptionsClick(TObject*) {
    if (FzxLangExpert)
        EditExpertOptions(*FzxLangExpert);
}

void TfrmzxLang::sbAboutClick(TObject* Sender) {
    if (FzxLangExpert)
        FzxLangExpert->DisplayAboutBox(Sender);
}

void TfrmzxLang::TalvenkoHomePage1Click(TObject*) {
    LaunchBrowser(MakerAddress);
}

void TfrmzxLang::TzxLangPage1Click(TObject*) {
    LaunchBrowser(ProductAddress);
}

void TfrmzxLang::MoreProductsClick(TObject* Sender) {
    // The Tag is a 1-based index into ProductPages, and tags outside it are ignored. For example,
    // Tag 2 opens the second page.
    const Integer tag = static_cast<TComponent*>(Sender)->Tag();
    if (tag >= 1 && tag <= static_cast<Integer>(std::size(ProductPages)))
        LaunchBrowser(ProductPages[tag - 1]);
}
