/*
 * Holds what the demo's forms share and the forms' own code: the directory of the shipped form
 * files, the sample orders, the registration of classes and handlers, and the lookup of a form's
 * translation component. Each class's AfterConstruction first reads its form file into itself. It
 * then binds its fields to the read components by name, which throws when one is missing, and only
 * then calls the base class. Translation files are redirected to a user copy beside the program,
 * made from the shipped one on first use.
 */
#include "DemoForms.h"

#include "editor/QzxLangRT.h"
#include "runtime/ZxLangRuntime.h"

#include "rtl/Filer.h"

#include <filesystem>

namespace {

AnsiString& FilesDir() {
    // A function-local static is made on first use, and it stays empty until SetDemoFilesDir is
    // called.
    static AnsiString dir;
    return dir;
}

} // namespace

const AnsiString& DemoFilesDir() {
    return FilesDir();
}

void SetDemoFilesDir(const AnsiString& Dir) {
    FilesDir() = IncludeTrailingPathDelimiter(Dir);
}

const std::vector<TDemoOrder>& DemoOrders() {
    // Made once. Each main form copies it into its own orders, so deleting an order there leaves
    // this list as it is.
    static const std::vector<TDemoOrder> orders = {
        {1001, "Anna Schmidt", 1249.50},
        {1002, "John Miller", 86.00},
        {1003, "Anna Schmidt", 312.75},
        {1004, "Ivan Petrov", 2040.00},
    };
    return orders;
}

const std::vector<TDemoOrderLine>& DemoOrderLines() {
    static const std::vector<TDemoOrderLine> lines = {
        {"Desk lamp", 2},
        {"Office chair", 1},
        {"Printer paper, A4", 10},
    };
    return lines;
}

TzxCustomLang* TranslationComponentOf(TComponent* Form) {
    // Only the components the form owns are searched, in their order; the first translation
    // component wins.
    for (Integer index = 0; index < Form->ComponentCount(); ++index)
        if (auto* lang = dynamic_cast<TzxCustomLang*>(Form->Components(index)))
            return lang;
    return nullptr;
}

AnsiString UserTranslationFile(const AnsiString& Name) {
    if (Name.empty() || !ExtractFilePath(Name).empty())
        return Name;
    const AnsiString user = ExtractFilePath(Application->ExeName()) + Name;
    // An existing copy is reused, so corrections the user saved are kept at the next start.
    if (FileExists(user))
        return user;
    std::error_code failed;
    // The error_code form of copy_file reports failure instead of throwing, so the failure becomes
    // the program's own exception carrying the system's message.
    std::filesystem::copy_file(DemoFilesDir() + Name, user, failed);
    if (failed)
        throw EFCreateError(Format("Cannot create file \"%s\": %s", {user, failed.message()}));
    return user;
}

void RegisterDemoClasses() {
    RegisterClxClasses();
    InitZxLangRuntime();
    InitQzxLangRT();
    // The platform and runtime initialisations run on every call; only the demo's own registration
    // is skipped once TMainForm is known.
    if (GetClass("TMainForm"))
        return;
    RegisterClass(TDemoData::StaticClass());
    RegisterClass(TMainForm::StaticClass());
    RegisterClass(TOrdersForm::StaticClass());
    ZX_METHODS(TMainForm, FormCreate, LangChangeLanguage, LanguageComboChange, OrdersButtonClick,
               AboutButtonClick, TranslateItemClick, ExitItemClick, RefreshItemClick);
    ZX_METHODS(TOrdersForm, DeleteButtonClick, CloseButtonClick);
}

// ---------------------------------------------------------------------------
// TDemoData

void TDemoData::AfterConstruction() {
    LoadComponentFromFile(DemoFilesDir() + "DemoData.xfm", this);
    // The data module's form file must hold a dispatcher named LangDispatcher, or construction
    // ends with EComponentError.
    LangDispatcher = RequiredComponent<TzxLangDispatcher>(this, "LangDispatcher");
    // From here on, the dispatcher reads the user's copy of its translation file, not the shipped
    // one.
    LangDispatcher->SetFileName(UserTranslationFile(LangDispatcher->FileName()));
    TDataModule::AfterConstruction();
}

// ---------------------------------------------------------------------------
// TMainForm

void TMainForm::AfterConstruction() {
    LoadComponentFromFile(DemoFilesDir() + "MainForm.xfm", this);
    Lang = RequiredComponent<TzxLangRT>(this, "Lang");
    // The dispatcher reads at the next start what the user saves now.
    Lang->StorageFile = UserTranslationFile(Lang->StorageFile);
    LanguageCombo = RequiredComponent<TzxLangCombo>(this, "LanguageCombo");
    NameEdit = RequiredComponent<TEdit>(this, "NameEdit");
    ShippingCombo = RequiredComponent<TComboBox>(this, "ShippingCombo");
    NotesMemo = RequiredComponent<TMemo>(this, "NotesMemo");
    FieldLabel = RequiredComponent<TLabel>(this, "FieldLabel");
    OrdersList = RequiredComponent<TListView>(this, "OrdersList");
    CustomersTree = RequiredComponent<TTreeView>(this, "CustomersTree");
    StatusBar = RequiredComponent<TStatusBar>(this, "StatusBar");
    CustomersName = RequiredComponent<TStringField>(this, "CustomersName");
    FShownDate = Date();
    // Set only after every field is bound; LangChangeLanguage ignores calls until then.
    FControlsKnown = true;
    TForm::AfterConstruction();
}

void TMainForm::SetShownDate(TDateTime Value) {
    FShownDate = Value;
    // The status bar shows the new date at once.
    UpdateProgramTexts();
}

// The language applies once at the start, so that the locale settings are
// the language's from the first text on; its handler fills the form.
void TMainForm::FormCreate(TObject*) {
    Lang->ChangeLanguage();
}

void TMainForm::LangChangeLanguage(TObject*) {
    // The component applies its language already while the form file is
    // read, before the program knows the controls; FormCreate applies it
    // again.
    if (!FControlsKnown)
        return;
    // The combo only shows the languages: it follows a switch made elsewhere.
    LanguageCombo->SetItemIndex(Lang->ActiveLanguage() - 1);
    // Amounts follow the language's separators, so the rows are made again.
    FillOrders();
    UpdateProgramTexts();
}

// Every form follows the dispatcher.
void TMainForm::LanguageComboChange(TObject*) {
    // ItemIndex is -1 when nothing is chosen, and language 1 is item 0.
    if (LanguageCombo->ItemIndex() >= 0)
        LanguageCombo->zxLangDispatcher()->SetActiveLanguage(LanguageCombo->ItemIndex() + 1);
}

// The list holds one row per order, the tree each customer with the
// numbers of his orders.
bool TMainForm::DeleteOrder(Integer Number) {
    // erase_if returns how many orders it removed. Every order with that number goes, and when
    // none matched the views stay as they are.
    if (std::erase_if(FOrders,
                      [Number](const TDemoOrder& Order) { return Order.Number == Number; }) == 0)
        return false;
    FillOrders();
    UpdateProgramTexts();
    return true;
}

void TMainForm::FillOrders() {
    OrdersList->Items()->Clear();
    CustomersTree->Items()->Clear();
    for (const TDemoOrder& order : FOrders) {
        TListItem* row = OrdersList->Items()->Add();
        row->SetCaption(IntToStr(order.Number));
        row->SubItems()->Add(order.Customer);
        // ffNumber with 2 decimals uses the active thousand and decimal separators, so 1249.50 can
        // show as 1,249.50 or 1.249,50.
        row->SubItems()->Add(FloatToStrF(order.Amount, ffNumber, 15, 2));
        TTreeNode* customer = nullptr;
        // Customers are top-level nodes. An order of a customer already in the tree goes under
        // that node, so the sample's orders 1001 and 1003 share one.
        for (TTreeNode* node = CustomersTree->Items()->GetFirstNode(); node;
             node = node->GetNextSibling())
            if (node->Text() == order.Customer)
                customer = node;
        if (!customer)
            customer = CustomersTree->Items()->Add(nullptr, order.Customer);
        CustomersTree->Items()->AddChild(customer, "#" + IntToStr(order.Number));
        customer->Expand(false);
    }
}

void TMainForm::UpdateProgramTexts() {
    FieldLabel->SetCaption(CustomersName->DisplayLabel() + ":");
    // With the sample data this gives 4 orders and a total of 3688.25.
    double total = 0;
    for (const TDemoOrder& order : FOrders)
        total += order.Amount;
    // Without a translation of the summary the first language's shows.
    AnsiString summary = UTF8Encode(Lang->GetTextOrDefault(u"SOrderSummary"));
    StatusBar->Panels()->Items(0)->SetText(Format(summary, {Integer(FOrders.size()), total}));
    AnsiString today = UTF8Encode(Lang->GetText(u"SToday"));
    StatusBar->Panels()->Items(1)->SetText(
        Format(today, {FormatDateTime(LongDateFormat, FShownDate)}));
}

void TMainForm::OrdersButtonClick(TObject*) {
    // The order form is looked up by name among the application's components on each click, with
    // EComponentError if it is missing.
    RequiredComponent<TOrdersForm>(Application, "OrdersForm")->Show();
}

void TMainForm::AboutButtonClick(TObject*) {
    Lang->MessageDlg(Lang->GetText(u"SAboutText"), mtInformation, TMsgDlgButtons{mbOk}, 0, mbOk,
                     nullptr);
}

void TMainForm::TranslateItemClick(TObject*) {
    Lang->EditAll();
}

void TMainForm::ExitItemClick(TObject*) {
    Close();
}

void TMainForm::RefreshItemClick(TObject*) {
    FillOrders();
}

// ---------------------------------------------------------------------------
// TOrdersForm

void TOrdersForm::AfterConstruction() {
    LoadComponentFromFile(DemoFilesDir() + "OrdersForm.xfm", this);
    Lang = RequiredComponent<TzxLangLinked>(this, "Lang");
    OrderEdit = RequiredComponent<TEdit>(this, "OrderEdit");
    CustomerEdit = RequiredComponent<TEdit>(this, "CustomerEdit");
    LinesList = RequiredComponent<TListView>(this, "LinesList");
    // The lines list is filled once from the sample and is the same for every order.
    for (const TDemoOrderLine& line : DemoOrderLines()) {
        TListItem* row = LinesList->Items()->Add();
        row->SetCaption(line.Article);
        row->SubItems()->Add(IntToStr(line.Quantity));
    }
    TForm::AfterConstruction();
}

// The question comes in the active language, with the caption and button
// texts the main form's component holds; No is the default.
void TOrdersForm::DeleteButtonClick(TObject*) {
    AnsiString question = UTF8Encode(Lang->GetText(u"SDeleteOrder"));
    // Format works on the UTF-8 AnsiString, so the text is encoded for it and decoded again for
    // the dialog. Any answer but Yes leaves the order in place.
    if (Lang->MessageDlg(UTF8Decode(Format(question, {OrderEdit->Text()})), mtConfirmation, mbYesNo,
                         0, mbNo, nullptr) != mrYes)
        return;
    RequiredComponent<TMainForm>(Application, "MainForm")
        ->DeleteOrder(StrToIntDef(OrderEdit->Text(), 0));
    OrderEdit->SetText("");
    CustomerEdit->SetText("");
    LinesList->Items()->Clear();
    // No order is shown any more.
    RequiredComponent<TButton>(this, "DeleteButton")->SetEnabled(false);
}

void TOrdersForm::CloseButtonClick(TObject*) {
    Close();
}
