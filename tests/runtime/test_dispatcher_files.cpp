// The dispatcher's translation file: forms created at run time read their
// translations from it when they link, whole-file loads and saves over every
// linked form, and a file with other languages or a damaged one leaving the
// dispatcher and its components in step.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"
#include "rtl/FormText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace zxtest;

// The translation file keys each form's entries by its class name, as the TOrderForm.Button1 keys
// checked further down show, so two classes give two separate entries.
class TOrderForm : public TForm {
    ZX_CLASS(TOrderForm, TForm)
public:
    explicit TOrderForm(TComponent* AOwner) : TForm(AOwner) {}
};

class TCustomerForm : public TForm {
    ZX_CLASS(TCustomerForm, TForm)
public:
    explicit TCustomerForm(TComponent* AOwner) : TForm(AOwner) {}
};

// The texts of a form's button, one per language.
using TWords = std::vector<AnsiString>;
// Index 0 is the design language and index i is language i+1, since ActiveLanguage counts from 1:
// language 2 of OrderWords is "Oeffnen".
const TWords OrderWords = {"Open", "Oeffnen", "Ouvrir"};
const TWords CustomerWords = {"Save", "Speichern", "Enregistrer"};
const TWords LanguageNames = {"English", "Deutsch", "Francais"};

// The list is freed at the end of the calling statement, so it is only passed to setters inside
// that statement, as in SetLangNames(Names(...).get()).
std::unique_ptr<TStringList> Names(const TWords& Lines) {
    auto names = std::make_unique<TStringList>();
    for (const AnsiString& line : Lines)
        names->Add(line);
    return names;
}

// Puts D after the key and after each of the first Languages words; LineOf("Button1", OrderWords,
// 2) gives Button1, Open and Oeffnen, each followed by D. Words must hold at least Languages
// entries.
AnsiString LineOf(const AnsiString& Key, const TWords& Words, std::size_t Languages) {
    AnsiString line = Key + D;
    for (std::size_t language = 0; language < Languages; ++language)
        line += Words[language] + D;
    return line;
}

// A form of class T as its author made it: a button and a translation
// component that knows the button's caption and a greeting.
template <typename T> T* NewAuthoredForm(const TWords& Words, std::size_t Languages) {
    T* form = NewForm<T>(nullptr);
    auto* button = AddControl<TButton>(form, "Button1");
    button->SetCaption(Words[0]);
    auto* lang = NewComponent<TzxLang>(form);
    lang->SetName("zxLang1");
    lang->SetNumLang(static_cast<Integer>(Languages));
    // The first Languages names of LanguageNames, so Languages may be at most 3; the form has no
    // owner and the caller frees it.
    TWords names(LanguageNames.begin(), LanguageNames.begin() + static_cast<long>(Languages));
    lang->SetLangNames(Names(names).get());
    lang->Captions()->Add(LineOf("Button1", Words, Languages));
    lang->Strings()->Add(LineOf("Greeting", {"Hello", "Hallo", "Bonjour"}, Languages));
    return form;
}

TzxLang* LangOf(TComponent* Form) {
    // Null when the form has no component zxLang1 or it is not a TzxLang.
    return dynamic_cast<TzxLang*>(Form->FindComponent("zxLang1"));
}

AnsiString ButtonCaption(TComponent* Form) {
    // The cast result is used unchecked, so the form must hold a TButton named Button1.
    return dynamic_cast<TButton*>(Form->FindComponent("Button1"))->Caption();
}

// Writes the translations of both forms, in Languages languages, into the
// file: a text file through each component, a binary one through the
// binary file's entries.
void AuthorFile(const AnsiString& FileName, std::size_t Languages) {
    // Both forms are freed on return, and only the file keeps their translations. Both saves go to
    // the same file, and the second keeps the first form's entries, which later tests need when
    // each runtime form reads its own entry. Whether the file is text or binary follows from its
    // name.
    std::unique_ptr<TOrderForm> order(NewAuthoredForm<TOrderForm>(OrderWords, Languages));
    std::unique_ptr<TCustomerForm> customer(
        NewAuthoredForm<TCustomerForm>(CustomerWords, Languages));
    for (TForm* form : {static_cast<TForm*>(order.get()), static_cast<TForm*>(customer.get())})
        LangOf(form)->SaveAllToFile(UTF8Decode(FileName), u"~!@#");
}

// The form data of a form as the application ships it: the button in its
// design language and a translation component linked to the dispatcher of
// DataModule1, without translations of its own.
AnsiString FormData(const AnsiString& Name, const AnsiString& ClassName,
                    const AnsiString& Caption) {
    return "object " + Name + ": " + ClassName +
           "\n"
           "  object Button1: TButton\n"
           "    Caption = '" +
           Caption +
           "'\n"
           "  end\n"
           "  object zxLang1: TzxLang\n"
           "    LangDispatcher = DataModule1.zxLangDispatcher1\n"
           "  end\n"
           "end\n";
}

// Creates a form of class T from its form data, as an application does.
template <typename T> std::unique_ptr<T> CreateFromFormData(const AnsiString& Data) {
    // If ReadFormText throws, the unique_ptr frees the half-read form on the way out, which is how
    // a failed creation leaves no form behind. AfterConstruction runs only once the whole text is
    // read.
    std::unique_ptr<T> form(NewComponent<T>(nullptr));
    ReadFormText(Data, form.get());
    form->AfterConstruction();
    return form;
}

AnsiString FileText(const AnsiString& FileName) {
    // Bytes are read unchanged in binary mode, and a file that can't be opened gives an empty
    // string.
    std::ifstream file(FileName, std::ios::binary);
    return AnsiString(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileText(const AnsiString& FileName, const AnsiString& Text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the function returns.
    std::ofstream(FileName, std::ios::binary | std::ios::trunc) << Text;
}

// A data module holding the dispatcher with three languages; the parameter
// is the extension of its translation file.
class DispatcherFiles : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The dispatcher is owned by the data module, so deleting Module frees it. FileName lies
        // in the temporary directory with the parameter's extension, and the file exists only once
        // a test writes it.
        RegisterClxClasses();
        InitQzxComp();
        FileName = Dir.File(AnsiString("app") + GetParam());
        Module = NewComponent<TDataModule>(nullptr);
        Module->SetName("DataModule1");
        Dispatcher = NewComponent<TzxLangDispatcher>(Module);
        Dispatcher->SetName("zxLangDispatcher1");
        Dispatcher->SetNumOfLanguages(3);
        Dispatcher->SetLangNames(Names(LanguageNames).get());
        Dispatcher->SetFileName(FileName);
        // Records every component that links, in the order it links, and checks that the event
        // names the fixture's dispatcher as sender.
        Dispatcher->SetOnLinkToDispatcher([this](TObject* Sender, TzxCustomLang* Lang) {
            EXPECT_EQ(Sender, Dispatcher);
            Linked.push_back(Lang);
        });
    }
    void TearDown() override {
        // Forms go first so they unlink from a dispatcher that still exists; Module may already be
        // null after a test deleted it, which delete accepts.
        Order.reset();
        Customer.reset();
        delete Module;
    }

    void CreateOrderForm() {
        Order = CreateFromFormData<TOrderForm>(FormData("OrderForm", "TOrderForm", "Open"));
    }
    void CreateCustomerForm() {
        Customer =
            CreateFromFormData<TCustomerForm>(FormData("CustomerForm", "TCustomerForm", "Save"));
    }
    // Decided from the file name by zxIsBinaryFile; tests branch on it to write damaged data and
    // to check results in each format.
    bool Binary() const { return zxIsBinaryFile(FileName); }

    TTempDir Dir;
    AnsiString FileName;
    TDataModule* Module = nullptr;
    TzxLangDispatcher* Dispatcher = nullptr;
    std::vector<TzxCustomLang*> Linked;
    std::unique_ptr<TOrderForm> Order;
    std::unique_ptr<TCustomerForm> Customer;
};

INSTANTIATE_TEST_SUITE_P(TextAndBinary, DispatcherFiles, testing::Values(".zxl", ".ZXB"));

TEST_P(DispatcherFiles, FormsCreatedAtRunTimeReadTheirTranslationsWhenTheyLink) {
    // The file exists before any form is created, so each form reads it when its component links
    // during creation.
    AuthorFile(FileName, 3);
    // This is set before the forms exist, so each linking component takes language 2 and shows its
    // German caption at once.
    Dispatcher->SetActiveLanguage(2);
    CreateOrderForm();
    CreateCustomerForm();

    EXPECT_EQ(ButtonCaption(Order.get()), "Oeffnen");
    EXPECT_EQ(ButtonCaption(Customer.get()), "Speichern");
    EXPECT_EQ(LangOf(Order.get())->GetText(u"Greeting"), u"Hallo")
        << "the string table is rebuilt from the file";
    EXPECT_EQ(LangOf(Customer.get())->Language(), u"Deutsch");
    ASSERT_EQ(Linked.size(), 2u);
    EXPECT_EQ(Linked[0], LangOf(Order.get()));
    EXPECT_EQ(Linked[1], LangOf(Customer.get()));
    EXPECT_EQ(Dispatcher->GetZxLangsCount(), 2);
    // The dispatcher keeps a manager for the file only when the file is binary.
    EXPECT_EQ(Dispatcher->BinaryFileManagerFor(FileName) != nullptr, Binary());

    Dispatcher->SetActiveLanguage(3);
    EXPECT_EQ(ButtonCaption(Order.get()), "Ouvrir");
    EXPECT_EQ(ButtonCaption(Customer.get()), "Enregistrer");
    Dispatcher->SetLanguage(u"English");
    EXPECT_EQ(ButtonCaption(Order.get()), "Open");
    EXPECT_EQ(ButtonCaption(Customer.get()), "Save");
    EXPECT_EQ(LangOf(Customer.get())->GetText(u"Greeting"), u"Hello");
}

TEST_P(DispatcherFiles, TheFilesLanguageNamesBecomeTheDispatchersAndReachEveryForm) {
    AuthorFile(FileName, 3);
    // With no file name, the customer form links without reading anything.
    Dispatcher->SetFileName("");
    Dispatcher->SetLangNames(Names({"en", "de", "fr"}).get());
    Dispatcher->SetActiveLanguage(2);
    CreateCustomerForm();
    // Naming the file again reads nothing by itself. The order form's link reads it, and the
    // file's names then replace the dispatcher's and reach the customer form that linked earlier.
    // Language 2 stays active and is now called Deutsch.
    Dispatcher->SetFileName(FileName);
    CreateOrderForm();
    EXPECT_EQ(Dispatcher->LangNames()->CommaText(), "English,Deutsch,Francais");
    EXPECT_EQ(Dispatcher->Language(), u"Deutsch");
    EXPECT_EQ(LangOf(Customer.get())->LangNames()->CommaText(), "English,Deutsch,Francais");
    EXPECT_EQ(LangOf(Customer.get())->Language(), u"Deutsch");
    EXPECT_EQ(LangOf(Order.get())->ActiveLanguage(), 2);
}

TEST_P(DispatcherFiles, NamingAFileReadsNothingUntilLoadAllFromFile) {
    AuthorFile(FileName, 3);
    Dispatcher->SetFileName("");
    CreateOrderForm();
    Dispatcher->SetActiveLanguage(2);
    // Naming the file after the form has linked loads nothing into it: its captions stay empty and
    // its button keeps the design caption.
    Dispatcher->SetFileName(FileName);
    EXPECT_EQ(LangOf(Order.get())->Captions()->Count(), 0);
    EXPECT_EQ(ButtonCaption(Order.get()), "Open");

    Dispatcher->LoadAllFromFile(UTF8Decode(FileName));
    EXPECT_EQ(ButtonCaption(Order.get()), "Oeffnen");
}

// A component read before the dispatcher of its own form links in its
// Loaded, while the dispatcher is still being read.
TEST_P(DispatcherFiles, AComponentLinksToTheDispatcherOfItsOwnFormAsTheFormIsRead) {
    AuthorFile(FileName, 3);
    // Local's FileName and ActiveLanguage reach the component linked to it, so the button shows
    // German, and the file's language names replace Local's own.
    auto form = CreateFromFormData<TOrderForm>("object OrderForm: TOrderForm\n"
                                               "  object Button1: TButton\n"
                                               "    Caption = 'Open'\n"
                                               "  end\n"
                                               "  object zxLang1: TzxLang\n"
                                               "    LangDispatcher = Local\n"
                                               "  end\n"
                                               "  object Local: TzxLangDispatcher\n"
                                               "    ActiveLanguage = 2\n"
                                               "    NumOfLanguages = 3\n"
                                               "    FileName = '" +
                                               FileName +
                                               "'\n"
                                               "  end\n"
                                               "end\n");
    auto* local = dynamic_cast<TzxLangDispatcher*>(form->FindComponent("Local"));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetZxLangsCount(), 1);
    EXPECT_EQ(ButtonCaption(form.get()), "Oeffnen");
    EXPECT_EQ(local->LangNames()->CommaText(), "English,Deutsch,Francais");
    local->SetActiveLanguage(3);
    EXPECT_EQ(ButtonCaption(form.get()), "Ouvrir");
}

TEST_P(DispatcherFiles, FreeingAFormUnlinksIt) {
    AuthorFile(FileName, 3);
    CreateOrderForm();
    CreateCustomerForm();
    // Freeing the order form removes its component from the dispatcher's list, leaving only the
    // customer form's component, which still switches.
    Order.reset();
    ASSERT_EQ(Dispatcher->GetZxLangsCount(), 1);
    EXPECT_EQ(Dispatcher->GetZxLangs(0), LangOf(Customer.get()));
    Dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(ButtonCaption(Customer.get()), "Speichern");
}

TEST_P(DispatcherFiles, FreeingTheDispatcherFirstLeavesTheComponentsWorkingAlone) {
    AuthorFile(FileName, 3);
    CreateOrderForm();
    CreateCustomerForm();
    // Deleting the module frees the dispatcher while the forms live on, and the forms' components
    // lose their link.
    delete Module;
    Module = nullptr;
    EXPECT_EQ(LangOf(Order.get())->LangDispatcher(), nullptr);
    // Each component now switches alone: changing the order form's language leaves the customer
    // form's button at its design caption.
    LangOf(Order.get())->SetActLang(3);
    EXPECT_EQ(ButtonCaption(Order.get()), "Ouvrir");
    EXPECT_EQ(ButtonCaption(Customer.get()), "Save");
}

TEST_P(DispatcherFiles, AtDesignTimeALinkingComponentOnlyTakesTheLanguages) {
    AuthorFile(FileName, 3);
    Dispatcher->SetActiveLanguage(2);
    // At design time, with both the module and the form designing, a link copies only the number
    // of languages, their names and the active language.
    Module->SetDesigning(true);
    std::unique_ptr<TOrderForm> form(NewForm<TOrderForm>(nullptr));
    AddControl<TButton>(form.get(), "Button1")->SetCaption("Open");
    auto* lang = NewComponent<TzxLang>(form.get());
    lang->SetName("zxLang1");
    form->SetDesigning(true);

    lang->SetLangDispatcher(Dispatcher);
    EXPECT_EQ(lang->NumOfLanguages(), 3);
    EXPECT_EQ(lang->LangNames()->CommaText(), "English,Deutsch,Francais");
    EXPECT_EQ(lang->ActiveLanguage(), 2);
    // No translations, no string table, no link event and no binary manager come of it.
    EXPECT_EQ(lang->Captions()->Text().find("Oeffnen"), AnsiString::npos) << "no file read";
    EXPECT_EQ(lang->Strings()->Count(), 0);
    EXPECT_TRUE(Linked.empty());
    EXPECT_EQ(Dispatcher->BinaryFileManagerFor(FileName), nullptr);
    Module->SetDesigning(false);
}

TEST_P(DispatcherFiles, WithoutAFileALinkingFormIsSwitchedAlone) {
    // No file has been written in this test, so the link succeeds without translations: the
    // language is taken but the caption stays.
    Dispatcher->SetActiveLanguage(2);
    CreateOrderForm();
    EXPECT_EQ(LangOf(Order.get())->ActiveLanguage(), 2);
    EXPECT_EQ(ButtonCaption(Order.get()), "Open") << "no translation known";
    EXPECT_EQ(Linked.size(), 1u);
    EXPECT_EQ(Dispatcher->BinaryFileManagerFor(FileName), nullptr);
}

// ---------------------------------------------------------------------------
// Files with other languages

TEST_P(DispatcherFiles, AFileWithMoreLanguagesBringsThemToEveryComponent) {
    // The customer form links to a two-language dispatcher with no file, so it gets two languages.
    Dispatcher->SetNumOfLanguages(2);
    Dispatcher->SetFileName("");
    CreateCustomerForm();
    ASSERT_EQ(LangOf(Customer.get())->NumOfLanguages(), 2);

    AuthorFile(FileName, 3);
    // Reading the three-language file through the order form's link raises the dispatcher to three
    // languages and passes that to the customer form too, though that form read no translations.
    Dispatcher->SetFileName(FileName);
    CreateOrderForm();
    EXPECT_EQ(Dispatcher->NumOfLanguages(), 3);
    EXPECT_EQ(Dispatcher->LangNames()->CommaText(), "English,Deutsch,Francais");
    for (TForm* form : {static_cast<TForm*>(Order.get()), static_cast<TForm*>(Customer.get())}) {
        EXPECT_EQ(LangOf(form)->NumOfLanguages(), 3) << form->Name();
        EXPECT_EQ(LangOf(form)->LangNames()->Count(), 3) << form->Name();
    }
    Dispatcher->SetActiveLanguage(3);
    EXPECT_EQ(ButtonCaption(Order.get()), "Ouvrir");
    EXPECT_EQ(LangOf(Customer.get())->ActiveLanguage(), 3);
}

TEST_P(DispatcherFiles, AFileWithFewerLanguagesLeavesNoComponentBeyondItsCount) {
    Dispatcher->SetFileName("");
    // Language 3 is active when the customer form links with no file.
    Dispatcher->SetActiveLanguage(3);
    CreateCustomerForm();

    AuthorFile(FileName, 2);
    // The two-language file lowers the count. Language 3 no longer exists, so the dispatcher and
    // every component fall back to language 1, and selecting 3 afterwards raises.
    Dispatcher->SetFileName(FileName);
    CreateOrderForm();
    EXPECT_EQ(Dispatcher->NumOfLanguages(), 2);
    EXPECT_EQ(Dispatcher->LangNames()->CommaText(), "English,Deutsch");
    EXPECT_EQ(Dispatcher->ActiveLanguage(), 1) << "language 3 is gone";
    EXPECT_EQ(Dispatcher->Language(), u"English");
    for (TForm* form : {static_cast<TForm*>(Order.get()), static_cast<TForm*>(Customer.get())}) {
        EXPECT_EQ(LangOf(form)->NumOfLanguages(), 2) << form->Name();
        EXPECT_EQ(LangOf(form)->ActiveLanguage(), 1) << form->Name();
        EXPECT_EQ(LangOf(form)->Language(), u"English") << form->Name();
    }
    EXPECT_EQ(ButtonCaption(Order.get()), "Open");
    Dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(ButtonCaption(Order.get()), "Oeffnen");
    EXPECT_THROW(Dispatcher->SetActiveLanguage(3), ELanguageError);
}

// ---------------------------------------------------------------------------
// Damaged files

TEST_P(DispatcherFiles, ADamagedFileRaisesWithTheFormLinkedAndSwitchedAsWithoutAFile) {
    // Content neither format can read: for the text file, a section without a valid entry; for the
    // binary file, a short text.
    WriteFileText(FileName,
                  Binary() ? AnsiString("ZXB file: damaged") : "[Captions]\nnot an entry\n");
    Dispatcher->SetActiveLanguage(2);
    std::unique_ptr<TOrderForm> form(NewForm<TOrderForm>(nullptr));
    AddControl<TButton>(form.get(), "Button1")->SetCaption("Open");
    auto* lang = NewComponent<TzxLang>(form.get());
    lang->SetName("zxLang1");
    // The component's own translations, which it keeps and uses when the file fails.
    lang->Captions()->Add(Line({"Button1", "Open", "Auf"}));

    // The failed read raises, yet the link stays, the active language is applied from the
    // component's own captions, the link event is not fired, and freeing the form still unlinks
    // it.
    EXPECT_ANY_THROW(lang->SetLangDispatcher(Dispatcher));
    EXPECT_EQ(Dispatcher->GetZxLangsCount(), 1);
    EXPECT_EQ(lang->ActiveLanguage(), 2);
    EXPECT_EQ(ButtonCaption(form.get()), "Auf") << "its own translations are shown";
    EXPECT_EQ(lang->Captions()->Count(), 1);
    EXPECT_TRUE(Linked.empty());
    form.reset();
    EXPECT_EQ(Dispatcher->GetZxLangsCount(), 0);
}

TEST_P(DispatcherFiles, ADamagedFileMakesCreatingAFormFailWithoutLeavingALink) {
    WriteFileText(FileName,
                  Binary() ? AnsiString("ZXB file: damaged") : "[Captions]\nnot an entry\n");
    // The failure propagates out of creation. CreateFromFormData's unique_ptr frees the form, so
    // Order is never set and the dispatcher holds no link.
    EXPECT_ANY_THROW(CreateOrderForm());
    EXPECT_EQ(Order, nullptr);
    EXPECT_EQ(Dispatcher->GetZxLangsCount(), 0);
}

TEST_P(DispatcherFiles, LoadingADamagedFileChangesNoComponent) {
    AuthorFile(FileName, 3);
    CreateOrderForm();
    CreateCustomerForm();
    Dispatcher->SetActiveLanguage(2);
    const AnsiString damaged = Dir.File(AnsiString("damaged") + GetParam());
    if (Binary()) {
        // The order form's entry is whole, the customer form's record cut
        // short: neither form may change.
        AnsiString bytes = FileText(FileName);
        WriteFileText(damaged, bytes.substr(0, bytes.size() - 40));
    } else {
        // The whole file followed by a broken section, so every form's entries read fine before
        // the error is reached.
        WriteFileText(damaged, FileText(FileName) + "[Hints]\nbroken line\n");
    }
    LangOf(Order.get())->Captions()->Clear();
    // A four-field line set after linking shows whether the load writes anything into the order
    // form.
    LangOf(Order.get())->Captions()->Add(Line({"Button1", "Open", "Auf", "Ouvrir"}));
    const AnsiString orderLines = LangOf(Order.get())->Captions()->Text();

    // The load raises before applying anything: the order form's lines, the customer form's German
    // caption and the count of three all stay.
    EXPECT_ANY_THROW(Dispatcher->LoadAllFromFile(UTF8Decode(damaged)));
    EXPECT_EQ(LangOf(Order.get())->Captions()->Text(), orderLines);
    EXPECT_EQ(ButtonCaption(Customer.get()), "Speichern");
    EXPECT_EQ(Dispatcher->NumOfLanguages(), 3);
}

TEST_P(DispatcherFiles, LoadingAMissingFileChangesNothing) {
    AuthorFile(FileName, 3);
    CreateOrderForm();
    const AnsiString lines = LangOf(Order.get())->Captions()->Text();
    // A file that doesn't exist is not an error: the load returns and nothing changes.
    Dispatcher->LoadAllFromFile(UTF8Decode(Dir.File(AnsiString("missing") + GetParam())));
    EXPECT_EQ(LangOf(Order.get())->Captions()->Text(), lines);
    EXPECT_EQ(Dispatcher->NumOfLanguages(), 3);
}

// ---------------------------------------------------------------------------
// Whole files

TEST_P(DispatcherFiles, SavedFormsLoadBackIntoEveryLinkedForm) {
    AuthorFile(FileName, 3);
    CreateOrderForm();
    CreateCustomerForm();
    const AnsiString copy = Dir.File(AnsiString("copy") + GetParam());
    // Saves in the copy's format. The text copy uses "|" where the authored file used "~!@#", and
    // loading it back still reads it.
    if (Binary())
        Dispatcher->SaveAllToBinaryFile(UTF8Decode(copy));
    else
        Dispatcher->SaveAllToFile(UTF8Decode(copy), u"|");

    // The order form loses its captions and the customer form its string table, so what shows
    // after loading must come from the copy.
    LangOf(Order.get())->Captions()->Clear();
    LangOf(Customer.get())->Strings()->Clear();
    LangOf(Customer.get())->UpdateStrCollections();
    Dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(ButtonCaption(Order.get()), "Open") << "its translations are gone";

    Dispatcher->LoadAllFromFile(UTF8Decode(copy));
    EXPECT_EQ(ButtonCaption(Order.get()), "Oeffnen");
    EXPECT_EQ(ButtonCaption(Customer.get()), "Speichern");
    EXPECT_EQ(LangOf(Customer.get())->GetText(u"Greeting"), u"Hallo");
    EXPECT_EQ(Dispatcher->NumOfLanguages(), 3);
}

TEST_P(DispatcherFiles, SavingAllWritesEveryFormIntoTheOneFile) {
    // No file exists when the forms link, so their captions are added by hand afterwards.
    CreateOrderForm();
    CreateCustomerForm();
    LangOf(Order.get())->Captions()->Add(LineOf("Button1", OrderWords, 3));
    LangOf(Customer.get())->Captions()->Add(LineOf("Button1", CustomerWords, 3));
    Dispatcher->SaveAllToFile(UTF8Decode(FileName), u"~!@#");

    if (Binary()) {
        // In the binary file, each form's entry is named by its owner's class, in link order.
        TZXBFileManager manager(FileName);
        ASSERT_EQ(manager.GetCompCount(), 2);
        EXPECT_EQ(manager.GetOwnerNames(0), "TOrderForm");
        EXPECT_EQ(manager.GetOwnerNames(1), "TCustomerForm");
    } else {
        // In the text file, each key is the class name, a dot and the component name, and the
        // fields are joined by the delimiter given to the save.
        const AnsiString text = FileText(FileName);
        EXPECT_NE(text.find("TOrderForm.Button1=Open~!@#Oeffnen~!@#Ouvrir"), AnsiString::npos)
            << text;
        EXPECT_NE(text.find("TCustomerForm.Button1=Save~!@#Speichern"), AnsiString::npos) << text;
    }
}

// The forms' older keys (by component name) and other forms' entries are
// in the file already.
TEST(DispatcherTextFile, SavingAllGivesTheTextOfEachFormSavedInTurn) {
    // Compares a dispatcher's whole-file save with each form's own save in turn, both starting
    // from the same text.
    InitQzxComp();
    TTempDir dir;
    const AnsiString inTurn = dir.File("in-turn.zxl");
    const AnsiString atOnce = dir.File("at-once.zxl");
    const AnsiString text =
        "[Captions]\nOrderForm.Button1=old\nTOther.Button1=other\n"
        "torderform.button1=older spelling\n\n[Strings]\nCustomerForm.Greeting=x\n";
    WriteFileText(inTurn, text);
    WriteFileText(atOnce, text);
    std::unique_ptr<TOrderForm> order(NewAuthoredForm<TOrderForm>(OrderWords, 3));
    std::unique_ptr<TCustomerForm> customer(NewAuthoredForm<TCustomerForm>(CustomerWords, 3));
    order->SetName("OrderForm");
    customer->SetName("CustomerForm");
    // A second caption line whose key differs from Button1 only in case.
    LangOf(customer.get())->Captions()->Add(LineOf("BUTTON1", CustomerWords, 3));
    TzxLangDispatcher dispatcher(nullptr);
    dispatcher.SetLangNames(Names(LanguageNames).get());
    for (TForm* form : {static_cast<TForm*>(order.get()), static_cast<TForm*>(customer.get())}) {
        LangOf(form)->SaveAllToFile(UTF8Decode(inTurn), u"~!@#");
        // Each form is saved before it links, and the dispatcher has no file name, so linking
        // reads nothing.
        LangOf(form)->SetLangDispatcher(&dispatcher);
    }
    dispatcher.SaveAllToFile(UTF8Decode(atOnce), u"~!@#");
    EXPECT_EQ(FileText(atOnce), FileText(inTurn));
    // Both ways drop the line keyed by the form's name and keep the entry of a form that is not
    // linked.
    EXPECT_EQ(FileText(atOnce).find("\nOrderForm.Button1="), AnsiString::npos);
    EXPECT_NE(FileText(atOnce).find("\nTOther.Button1=other"), AnsiString::npos);
}

TEST(DispatcherTextFile, ASaveThatFailsPartWayLeavesTheFileAsItWas) {
    InitQzxComp();
    TTempDir dir;
    const AnsiString file = dir.File("app.zxl");
    AuthorFile(file, 3);
    const AnsiString before = FileText(file);
    // The words are swapped, so a save that wrote either form's entry before failing would visibly
    // change the file.
    std::unique_ptr<TOrderForm> order(NewAuthoredForm<TOrderForm>(CustomerWords, 3));
    std::unique_ptr<TCustomerForm> customer(NewAuthoredForm<TCustomerForm>(OrderWords, 3));
    // A key holding "=" can't be saved, so the save raises ELanguageError and the file stays byte
    // for byte as before.
    LangOf(customer.get())->Captions()->Add(LineOf("A=B", CustomerWords, 3));
    TzxLangDispatcher dispatcher(nullptr);
    LangOf(order.get())->SetLangDispatcher(&dispatcher);
    LangOf(customer.get())->SetLangDispatcher(&dispatcher);
    EXPECT_THROW(dispatcher.SaveAllToFile(UTF8Decode(file), u"~!@#"), ELanguageError);
    EXPECT_EQ(FileText(file), before);
}

TEST_P(DispatcherFiles, LoadingAllTakesTheFilesLanguagesForEveryComponent) {
    // The forms link before the file exists, with three languages, and language 3 is then made
    // active.
    CreateOrderForm();
    CreateCustomerForm();
    Dispatcher->SetActiveLanguage(3);
    AuthorFile(FileName, 2);

    // Loading a two-language file lowers every count to two and moves the active language, which
    // went with the third language, back to 1.
    Dispatcher->LoadAllFromFile(UTF8Decode(FileName));
    EXPECT_EQ(Dispatcher->NumOfLanguages(), 2);
    EXPECT_EQ(Dispatcher->ActiveLanguage(), 1);
    for (TForm* form : {static_cast<TForm*>(Order.get()), static_cast<TForm*>(Customer.get())}) {
        EXPECT_EQ(LangOf(form)->NumOfLanguages(), 2) << form->Name();
        EXPECT_EQ(LangOf(form)->ActiveLanguage(), 1) << form->Name();
    }
    Dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(ButtonCaption(Customer.get()), "Speichern");
}

// Streams hold the binary format.
class DispatcherStream : public DispatcherFiles {};

INSTANTIATE_TEST_SUITE_P(Binary, DispatcherStream, testing::Values(".ZXB"));

TEST_P(DispatcherStream, LoadingFromAStreamReadsEachFormsEntry) {
    AuthorFile(FileName, 3);
    CreateOrderForm();
    CreateCustomerForm();
    LangOf(Order.get())->Captions()->Clear();
    LangOf(Customer.get())->Captions()->Clear();

    // Written after other data: its positions count from the stream's start.
    TMemoryStream stream;
    // Four bytes come before the file's data, and the load starts at the current position 4.
    stream.WriteBuffer("lead", 4);
    TZXBFileManager(FileName).SaveToStream(stream);
    stream.SetPosition(4);
    Dispatcher->SetActiveLanguage(3);
    Dispatcher->LoadAllFromStream(stream);
    EXPECT_EQ(ButtonCaption(Order.get()), "Ouvrir");
    EXPECT_EQ(ButtonCaption(Customer.get()), "Enregistrer");

    // The order form's entry is whole, the customer form's record cut short.
    TMemoryStream damaged;
    TZXBFileManager(FileName).SaveToStream(damaged);
    damaged.SetSize(damaged.Size() - 40);
    damaged.SetPosition(0);
    LangOf(Order.get())->Captions()->Clear();
    // The cut stream raises and nothing is applied: the order form's captions stay empty even
    // though its entry was whole.
    EXPECT_THROW(Dispatcher->LoadAllFromStream(damaged), Exception);
    EXPECT_EQ(LangOf(Order.get())->Captions()->Count(), 0);
    EXPECT_EQ(ButtonCaption(Customer.get()), "Enregistrer");

    // A stream not in the binary format raises with this message.
    TStringStream foreign("ZXB file: not one");
    EXPECT_EQ(MessageOf<Exception>([&] { Dispatcher->LoadAllFromStream(foreign); }),
              "Unrecognized stream format!");
}

// ---------------------------------------------------------------------------
// Strings by identifier through the dispatcher

TEST_P(DispatcherFiles, StringsOfAnotherLinkedFormAnswerAComponentWithoutItsOwn) {
    AuthorFile(FileName, 3);
    CreateOrderForm();
    // The customer form links with no file name, so its string table is empty and its answers must
    // come from the order form.
    Dispatcher->SetFileName("");
    CreateCustomerForm();
    TzxLang* asker = LangOf(Customer.get());
    ASSERT_EQ(asker->Strings()->Count(), 0);
    // loUseExtUDStrings lets a component without a string of its own look the identifier up in the
    // other linked components.
    asker->SetOptions(TzxLangOptions{loUseExtUDStrings});

    Dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(asker->GetText(u"Greeting"), u"Hallo");
    // The lookup ignores case, and an unknown identifier gives an empty string.
    EXPECT_EQ(asker->GetText(u"greeting"), u"Hallo");
    EXPECT_EQ(asker->GetText(u"Missing"), u"");

    LangOf(Order.get())->Strings()->Put(0, Line({"Greeting", "Hello", "", "Bonjour"}));
    Dispatcher->SetTestMode(true);
    EXPECT_EQ(asker->GetText(u"Greeting"), u"HELLO") << "test mode shows language 1 upper-cased";
    Dispatcher->SetTestMode(false);
    // Out of test mode, the empty language-2 field gives an empty string, while GetTextOrDefault
    // falls back to language 1.
    EXPECT_EQ(asker->GetText(u"Greeting"), u"");
    EXPECT_EQ(asker->GetTextOrDefault(u"Greeting"), u"Hello");
}

} // namespace
