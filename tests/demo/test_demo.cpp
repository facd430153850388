// The demo application end to end: its shipped files load and save
// unchanged and are what the translation table makes; every form renders
// in every language; after each switch every control shows the text of
// that language, read back through the components.
#include "DemoApp.h"
#include "DemoTranslations.h"

#include "../editor/EditorTestSupport.h"
#include "TestSupport.h"

#include "clx/Dialogs.h"
#include "rtl/Filer.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const AnsiString ShippedDir = AnsiString(ZX_DEMO_FORMS_DIR) + "/";

// One QApplication for the program; settings files go to a directory of
// the test's own.
class TDemoEnvironment : public testing::Environment {
public:
    void SetUp() override {
        RegisterDemoClasses();
        Application->Initialize();
        Application->SetExeName(FSettingsDir.File("zxdemo"));
        SetDemoFilesDir(ShippedDir);
    }
    void TearDown() override { DoneApplication(); }

private:
    zxtest::TTempDir FSettingsDir;
};

const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new TDemoEnvironment);

// Reads the whole file in binary mode, so the comparisons are byte for byte with no newline
// translation. A file that cannot be opened records a failure, and the comparison then fails on
// whatever little was read.
std::string FileBytes(const AnsiString& FileName) {
    std::ifstream file(FileName, std::ios::binary);
    EXPECT_TRUE(file) << FileName;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The value of Key (of Kind) in Language, from a translation table.
AnsiString TableText(std::span<const TDemoText> Texts, TStringsType Kind, const AnsiString& Key,
                     Integer Language) {
    // The first entry matching both Kind and Key wins. Values counts from zero while languages
    // count from one, so language 2 (German) reads Values[1]. A key missing from the table records
    // a failure and gives an empty string.
    for (const TDemoText& text : Texts)
        if (text.Kind == Kind && Key == text.Key)
            return text.Values[static_cast<std::size_t>(Language - 1)];
    ADD_FAILURE() << "the table has no " << Key;
    return "";
}

// ---------------------------------------------------------------------------
// The shipped files

const AnsiString ShippedTranslationFile = ShippedDir + "demo.zxl";

// The first test pairs each loaded component with DemoFormFiles() by index, so this relies on
// LoadDemoFormFiles keeping that order. Later tests rely on it too: here forms[1] is the main
// form.
std::vector<std::unique_ptr<TComponent>> LoadShippedFiles() {
    return LoadDemoFormFiles(ShippedDir);
}

// The forms are read as files below: their components load the translation
// file with LoadAllFromFileDNC, which applies no language, so no program
// code runs.

TEST(DemoFiles, EachFormFileAndTheTranslationFileSaveByteIdenticalAfterLoading) {
    // The saved copies go to a temporary directory, so the shipped directory is only ever read.
    zxtest::TTempDir directory;
    std::vector<std::unique_ptr<TComponent>> files = LoadShippedFiles();
    for (std::size_t index = 0; index < files.size(); ++index) {
        const AnsiString& name = DemoFormFiles()[index];
        // Each component is written back as text and must equal the file it came from, which shows
        // that loading loses or reorders nothing.
        SaveComponentToTextFile(directory.File(name), files[index].get());
        EXPECT_EQ(FileBytes(directory.File(name)), FileBytes(ShippedDir + name)) << name;
    }
    // Each form's component reads the shared translation file. All of them are then saved together
    // into one file, which must rebuild the shipped translation file exactly.
    for (TzxCustomLang* lang : DemoFormComponents(files))
        lang->LoadAllFromFileDNC(UTF8Decode(ShippedTranslationFile), true);
    SaveDemoTranslationFile(directory.File("demo.zxl"), DemoFormComponents(files));
    EXPECT_EQ(FileBytes(directory.File("demo.zxl")), FileBytes(ShippedTranslationFile));
}

TEST(DemoFiles, TheTranslationTableMakesTheShippedFiles) {
    zxtest::TTempDir directory;
    // Regenerates every form file and the translation file from the table into the temporary
    // directory. The failure message names the tool to rerun when the table and the shipped files
    // drift apart.
    WriteDemoFiles(ShippedDir, directory.Path());
    std::vector<AnsiString> names = DemoFormFiles();
    names.push_back("demo.zxl");
    for (const AnsiString& name : names)
        EXPECT_EQ(FileBytes(directory.File(name)), FileBytes(ShippedDir + name))
            << name << " is out of date: run zxdemo_make_files apps/demo/forms";
}

TEST(DemoFiles, TheDispatcherNamesTheTranslationFileBesideTheForms) {
    std::vector<std::unique_ptr<TComponent>> files = LoadShippedFiles();
    // In the loaded files the dispatcher holds only the bare name, resolved beside the forms. In
    // the running application it holds a full path to the user's copy instead (see the dispatcher
    // test further down).
    TzxLangDispatcher& dispatcher = DemoDispatcherOf(files);
    EXPECT_EQ(dispatcher.FileName(), "demo.zxl");
    EXPECT_EQ(dispatcher.LangNames()->CommaText(), "English,Deutsch,Русский");
    for (TzxCustomLang* lang : DemoFormComponents(files))
        EXPECT_EQ(lang->LangDispatcher(), &dispatcher) << lang->Owner()->Name();
    // DemoFormComponents puts the main form's component first and the order form's second, unlike
    // LoadShippedFiles. The order form's linked component must name the main form's component as
    // its common container.
    auto* orders = dynamic_cast<TzxLangLinked*>(DemoFormComponents(files)[1]);
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->CommonContainer(), DemoFormComponents(files)[0]);
}

// The order form's file keeps its texts in English only: its translations
// travel in the translation file, which holds the main form's too.
TEST(DemoFiles, TheOrderFormIsTranslatedByTheTranslationFileAlone) {
    std::vector<std::unique_ptr<TComponent>> files = LoadShippedFiles();
    TzxCustomLang& orders = *DemoFormComponents(files)[1];
    // Before reading, the order form's component has no caption lines, because its form file holds
    // English only.
    EXPECT_EQ(orders.Captions()->Count(), 0);
    orders.LoadAllFromFileDNC(UTF8Decode(ShippedTranslationFile), true);
    // The language argument counts from one: 2 is German and 3 is Russian.
    EXPECT_EQ(orders.GetStringValue(*orders.Captions(), u"DeleteButton", 2),
              u"Bestellung &löschen");
    EXPECT_EQ(orders.GetStringValue(*orders.Strings(), u"SDeleteOrder", 3), u"Удалить заказ %s?");
    // Exactly seven caption lines after reading shows that the main form's caption lines stayed
    // out, even though the file holds them too.
    EXPECT_EQ(orders.Captions()->Count(), 7) << "no line of the main form";
    // Collection keys take the form component.collection[index].property.
    EXPECT_EQ(orders.GetStringValue(*orders.Collections(), u"LinesList.Columns[1].Caption", 3),
              u"Количество");
}

TEST(DemoFiles, TheMainFormCarriesEveryLanguageInItsFormFile) {
    std::vector<std::unique_ptr<TComponent>> forms = LoadShippedFiles();
    ASSERT_EQ(forms[1]->Name(), "MainForm");
    TzxCustomLang* lang = TranslationComponentOf(forms[1].get());
    ASSERT_NE(lang, nullptr);
    // Unlike the order form, the main form's file holds all three languages and the charset line
    // per language, without any translation file.
    EXPECT_EQ(lang->NumOfLanguages(), 3);
    EXPECT_EQ(lang->LangNames()->CommaText(), "English,Deutsch,Русский");
    EXPECT_EQ(lang->GetStringValue(*lang->Captions(), u"AboutButton", 2), u"&Info...");
    EXPECT_EQ(lang->GetStringValue(*lang->CharSets(), u"TMainForm", 3), u"RUSSIAN_CHARSET");
}

// Every text a component collects from its form has its translations once
// the translation file is read: nothing the user reads stays English.
TEST(DemoFiles, EveryTextEachFormShowsIsTranslated) {
    std::vector<std::unique_ptr<TComponent>> files = LoadShippedFiles();
    const std::vector<std::span<const TDemoText>> tables = {MainFormTexts(), OrdersFormTexts()};
    for (std::size_t form = 0; form < tables.size(); ++form) {
        TzxCustomLang* lang = DemoFormComponents(files)[form];
        // Each component must read the file before BuildList; otherwise its lists would hold only
        // what the form file carries.
        lang->LoadAllFromFileDNC(UTF8Decode(ShippedTranslationFile), true);
        lang->BuildList();
        // Each list line is split on this delimiter. Field 0 is the key and field n is language n,
        // so field 1 is English.
        const char delim = static_cast<char>(lang->LangDelim());
        Integer texts = 0;
        for (Integer kind = 0; kind < StringsTypeCount; ++kind) {
            TStrings* list = lang->GetPropListByType(static_cast<TStringsType>(kind));
            // Some kinds have no list, and then GetPropListByType gives null, which the loop
            // condition stops on.
            for (Integer line = 0; list && line < list->Count(); ++line) {
                const AnsiString text = list->Get(line);
                // Lines without an English text carry nothing the user reads. They are neither
                // checked nor counted.
                if (GetLineField(text, 1, delim).empty())
                    continue;
                ++texts;
                for (Integer language = 2; language <= DemoLanguageCount; ++language)
                    EXPECT_FALSE(GetLineField(text, language, delim).empty())
                        << lang->Owner()->Name() << " "
                        << UTF8Encode(IniNames[static_cast<std::size_t>(kind)]) << " "
                        << GetLineField(text, 0, delim) << " has no text in language " << language;
            }
        }
        // The count of non-empty lines must equal the table's size. So the form collects no text
        // the table lacks, and, in number, none is missing.
        EXPECT_EQ(texts, Integer(tables[form].size())) << lang->Owner()->Name();
    }
}

// ---------------------------------------------------------------------------
// The running application

class DemoApplication : public testing::Test {
protected:
    void SetUp() override {
        // Each test builds its own application. The fixed shown date makes the status bar's date
        // text the same on every run.
        Demo = std::make_unique<TDemoApplication>();
        Main = Demo->MainForm();
        Main->SetShownDate(EncodeDate(2026, 12, 8));
    }
    // Each test starts from the shipped translations: the user's copy of
    // the translation file goes.
    void TearDown() override {
        // The application is destroyed first, so the user's copy is deleted only after nothing of
        // the application remains to use it.
        Demo.reset();
        Application->ProcessMessages();
        DeleteFile(ExtractFilePath(Application->ExeName()) + "demo.zxl");
    }

    // The text a translation line of Form's component stands for, as the
    // form shows it now.
    AnsiString ShownText(TForm* Form, const TDemoText& Text) {
        // A key is a component name, optionally followed by a dot and a property path. For
        // "LinesList.Columns[1].Caption" the name is "LinesList" and the path is
        // "Columns[1].Caption".
        AnsiString key = Text.Key;
        auto component = [&](const AnsiString& Name) -> TObject* {
            // A key equal to the form's class name, such as "TMainForm", stands for the form
            // itself.
            if (Name == Form->ClassName())
                return Form;
            TComponent* found = Form->FindComponent(Name);
            EXPECT_NE(found, nullptr) << Name;
            return found;
        };
        AnsiString name = key.substr(0, key.find('.'));
        AnsiString path = key.find('.') == AnsiString::npos ? "" : key.substr(key.find('.') + 1);
        switch (Text.Kind) {
        case stCaptions:
        case stHints:
        case stDisplayLabels:
            // Captions, hints and display labels use the whole key as the component name. The
            // property read is chosen by the kind.
            return GetStrProp(component(key), Text.Kind == stCaptions ? "Caption"
                                              : Text.Kind == stHints  ? "Hint"
                                                                      : "DisplayLabel");
        case stFonts:
            // Font and charset lines are checked against the form's own font, whatever their key
            // says.
            return Form->Font()->Name();
        case stCharSets:
            return GetEnumName(TypeInfoOf(TFontCharSet{}), Form->Font()->Charset());
        case stMultiLines:
            // A multi-line property is compared as comma text, the form in which the table holds
            // it.
            return dynamic_cast<TStrings*>(GetObjectProp(component(name), path))->CommaText();
        case stOtherStrings:
            return GetStrProp(component(name), path);
        case stCollections: {
            // For "Columns[1].Caption": open is 7 and close is 9. That gives the collection
            // "Columns" and the index "1". The item property starts at close + 2, skipping "].",
            // which gives "Caption".
            std::size_t open = path.find('['), close = path.find(']');
            auto* collection =
                dynamic_cast<TCollection*>(GetObjectProp(component(name), path.substr(0, open)));
            Integer index = StrToInt(path.substr(open + 1, close - open - 1));
            return GetStrProp(collection->Items(index), path.substr(close + 2));
        }
        default:
            ADD_FAILURE() << "no reading for " << key;
            return "";
        }
    }

    // Every text of the table a control shows itself (not the program's
    // strings, dialog texts and locale settings).
    void ExpectTextsOf(TForm* Form, std::span<const TDemoText> Texts, Integer Language) {
        for (const TDemoText& text : Texts)
            if (text.Kind != stStrings && text.Kind != stDlgsCaptions && text.Kind != stLocales) {
                // Values[Language - 1] follows the same one-based language numbering as TableText.
                EXPECT_EQ(ShownText(Form, text), text.Values[Language - 1])
                    << Form->Name() << " " << text.Key << " in language " << Language;
            }
    }

    std::unique_ptr<TDemoApplication> Demo;
    TMainForm* Main = nullptr;
};

TEST_F(DemoApplication, EveryControlShowsTheTextsOfEachLanguage) {
    // English comes last, so the test checks a real switch back to language 1 and not just the
    // state the application started in.
    for (Integer language : {2, 3, 1}) {
        Demo->SwitchLanguage(language);
        ExpectTextsOf(Main, MainFormTexts(), language);
        ExpectTextsOf(Demo->OrdersForm(), OrdersFormTexts(), language);
    }
}

// What program code and extended translations make of a switch; the texts
// of the table are checked above.
TEST_F(DemoApplication, SwitchingToGermanChangesWhatTheUserReads) {
    Demo->SwitchLanguage(2);
    // Column 0 of the orders list must have width 95, which the failure message puts down to an
    // extended translation.
    EXPECT_EQ(static_cast<TListColumn*>(Main->OrdersList->Columns()->Items(0))->Width(), 95)
        << "an extended translation widens the column for the longer title";
    EXPECT_EQ(Main->ShippingCombo->ItemIndex(), 0) << "the choice stays";
    EXPECT_EQ(Main->FieldLabel->Caption(), "Kundenname:");
    // Program code formats the amounts and the date by the language's locale.
    EXPECT_EQ(Main->OrdersList->Items()->Item(0)->SubItems()->Get(1), "1.249,50");
    // The four orders add up to the total shown in every language. Deleting order 1001 later
    // lowers that total by 1,249.50.
    EXPECT_EQ(Main->StatusBar->Panels()->Items(0)->Text(), "4 Bestellungen, insgesamt 3.688,25");
    EXPECT_EQ(Main->StatusBar->Panels()->Items(1)->Text(), "Heute ist Dienstag, 8. Dezember 2026");

    Demo->SwitchLanguage(3);
    EXPECT_EQ(Main->OrdersList->Items()->Item(3)->SubItems()->Get(1), "2 040,00");
    EXPECT_EQ(Main->StatusBar->Panels()->Items(0)->Text(), "Заказов: 4, на сумму 3 688,25");
    EXPECT_EQ(Main->StatusBar->Panels()->Items(1)->Text(), "Сегодня вторник, 8 декабря 2026");

    Demo->SwitchLanguage(1);
    EXPECT_EQ(Main->StatusBar->Panels()->Items(0)->Text(), "4 orders, 3,688.25 in total");
    EXPECT_EQ(Main->StatusBar->Panels()->Items(1)->Text(), "Today is Tuesday, December 8, 2026");
    EXPECT_EQ(Main->OrdersList->Items()->Item(0)->SubItems()->Get(1), "1,249.50");
}

TEST_F(DemoApplication, TheCustomerLabelKeepsItsAccessKeyInEveryLanguage) {
    // The form is shown and messages are processed, so its widgets have their final setup before
    // their Qt state is read.
    Main->Show();
    Application->ProcessMessages();
    auto* nameLabel = static_cast<QLabel*>(RequiredComponent<TLabel>(Main, "NameLabel")->Handle());
    // From the start, before any switch.
    EXPECT_EQ(nameLabel->buddy(), Main->NameEdit->Handle());
    EXPECT_EQ(nameLabel->text().toStdString(), "&Customer:");
    QApplication::setActiveWindow(Main->Handle());
    Main->LanguageCombo->SetFocus();
    QTest::keyClick(Main->Handle(), Qt::Key_C, Qt::AltModifier);
    Application->ProcessMessages();
    EXPECT_TRUE(Main->NameEdit->Focused()) << "Alt+C";
    const std::pair<Integer, const char*> shown[] = {{2, "&Kunde:"}, {3, "&Клиент:"}};
    for (const auto& [language, text] : shown) {
        Demo->SwitchLanguage(language);
        // After each switch the buddy must still be set, and the translated text must keep its
        // access-key ampersand.
        EXPECT_EQ(nameLabel->buddy(), Main->NameEdit->Handle());
        EXPECT_EQ(nameLabel->text().toStdString(), text);
    }
}

// What the user types is data, not a text of the form: a switch of the
// language leaves it alone while the label beside it is translated.
TEST_F(DemoApplication, ANameTheUserTypedStaysWhenTheLanguageChanges) {
    Main->Show();
    Application->ProcessMessages();
    QApplication::setActiveWindow(Main->Handle());
    QTest::keyClick(Main->Handle(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(Main->NameEdit->Focused()) << "Alt+C";
    QWidget* edit = Main->NameEdit->Handle();
    // Ctrl+A selects any text already in the edit, so the typed name replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "Zoe Meier");
    ASSERT_EQ(Main->NameEdit->Text(), "Zoe Meier");
    TLabel* nameLabel = RequiredComponent<TLabel>(Main, "NameLabel");

    const char* const items[] = {"EnglishItem", "GermanItem", "RussianItem"};
    for (Integer language : {2, 3, 1}) {
        // The items array is indexed by language minus one, the order of the languages.
        RequiredComponent<TMenuItem>(Main, items[language - 1])->Click();
        EXPECT_EQ(Main->NameEdit->Text(), "Zoe Meier") << "in language " << language;
        // The typed name must stay unchanged while the label beside it takes the table's caption
        // for the new language.
        EXPECT_EQ(nameLabel->Caption(),
                  TableText(MainFormTexts(), stCaptions, "NameLabel", language));
    }
}

// The status bar's texts keep their descenders in every language.
TEST_F(DemoApplication, TheStatusBarShowsItsTextsWhole) {
    Main->Show();
    for (Integer language : {1, 2, 3}) {
        Demo->SwitchLanguage(language);
        // Messages are processed after each switch so that layout is redone before anything is
        // measured.
        Application->ProcessMessages();
        QWidget* bar = Main->StatusBar->Handle();
        // The bar's bottom-left corner is mapped into window coordinates. Its y value must equal
        // the window's height, so no part of the bar is cut off below.
        EXPECT_EQ(bar->mapTo(Main->Handle(), QPoint(0, bar->height())).y(),
                  Main->Handle()->height())
            << "the bar ends at the window's bottom";
        for (QLabel* label : bar->findChildren<QLabel*>()) {
            const QRect ink = label->fontMetrics().boundingRect(label->text());
            // Each label must be as tall as both the ink of its text and the font's line height,
            // and must end inside the bar.
            EXPECT_GE(label->height(), std::max(ink.height(), label->fontMetrics().height()))
                << label->text().toStdString();
            EXPECT_LE(label->y() + label->height(), bar->height());
        }
    }
}

TEST_F(DemoApplication, BothFormsReadTheDispatchersTranslationFileWhenTheyLink) {
    TzxLangDispatcher* dispatcher = Demo->Data()->LangDispatcher;
    // The user's copy beside the program's settings, made from the shipped file.
    EXPECT_EQ(dispatcher->FileName(), ExtractFilePath(Application->ExeName()) + "demo.zxl");
    EXPECT_EQ(Main->Lang->StorageFile, dispatcher->FileName());
    EXPECT_EQ(FileBytes(dispatcher->FileName()), FileBytes(ShippedTranslationFile));
    ASSERT_EQ(dispatcher->GetZxLangsCount(), 2);
    // Components are linked in order: the main form's component at index 0 and the order form's at
    // index 1.
    EXPECT_EQ(dispatcher->GetZxLangs(0), Main->Lang);
    EXPECT_EQ(dispatcher->GetZxLangs(1), Demo->OrdersForm()->Lang);
    // Saving what both forms read gives the shipped file back.
    zxtest::TTempDir directory;
    SaveDemoTranslationFile(directory.File("demo.zxl"), {Main->Lang, Demo->OrdersForm()->Lang});
    EXPECT_EQ(FileBytes(directory.File("demo.zxl")), FileBytes(ShippedTranslationFile));
}

// Each form shows its caption in the language; the dispatcher names it.
void ExpectEveryFormIn(TDemoApplication& Demo, Integer Language) {
    // The dispatcher keeps both the language number and its name. The name is compared after UTF-8
    // decoding, so "Русский" matches.
    EXPECT_EQ(Demo.Data()->LangDispatcher->ActiveLanguage(), Language);
    EXPECT_EQ(Demo.Data()->LangDispatcher->Language(), UTF8Decode(Demo.LanguageName(Language)));
    for (TForm* form : Demo.Forms())
        EXPECT_EQ(TranslationComponentOf(form)->ActiveLanguage(), Language) << form->Name();
    EXPECT_EQ(Demo.MainForm()->Caption(),
              TableText(MainFormTexts(), stCaptions, "TMainForm", Language));
    EXPECT_EQ(Demo.OrdersForm()->Caption(),
              TableText(OrdersFormTexts(), stCaptions, "TOrdersForm", Language));
}

TEST_F(DemoApplication, TheLanguageMenuSwitchesEveryFormAndIsCheckedForItsLanguage) {
    const char* const items[] = {"EnglishItem", "GermanItem", "RussianItem"};
    for (Integer language : {2, 3, 1}) {
        // Clicking a menu item must switch every form, not just the main form.
        RequiredComponent<TMenuItem>(Main, items[language - 1])->Click();
        ExpectEveryFormIn(*Demo, language);
        EXPECT_EQ(Main->LanguageCombo->ItemIndex(), language - 1) << "the combo follows";
        // Checked is read only after UpdateActions has run.
        Main->UpdateActions();
        for (Integer item = 1; item <= 3; ++item)
            EXPECT_EQ(RequiredComponent<TMenuItem>(Main, items[item - 1])->Checked(),
                      item == language)
                << items[item - 1] << " after switching to " << language;
    }
    // German is not the last language switched to, yet its item still reads "Deutsch", because the
    // language names are not translated.
    EXPECT_EQ(RequiredComponent<TMenuItem>(Main, "GermanItem")->Caption(), "Deutsch")
        << "each language keeps its own name";
}

TEST_F(DemoApplication, ChoosingInTheComboSwitchesEveryForm) {
    ASSERT_EQ(Main->LanguageCombo->Items()->CommaText(), "English,Deutsch,Русский");
    EXPECT_EQ(Main->LanguageCombo->ItemIndex(), 0);
    // The handler must come from the form file. It is asserted before being called, so a missing
    // handler fails here and is never called.
    ASSERT_TRUE(Main->LanguageCombo->OnChange) << "the form file names the handler";
    for (Integer language : {3, 2, 1}) {
        Main->LanguageCombo->SetItemIndex(language - 1);
        // The handler is called directly after the index is set, so the test does not depend on
        // SetItemIndex raising the change event.
        Main->LanguageCombo->OnChange(Main->LanguageCombo);
        ExpectEveryFormIn(*Demo, language);
    }
}

TEST_F(DemoApplication, HoveringAControlShowsItsHintInTheActiveLanguage) {
    Main->Show();
    Demo->OrdersForm()->Show();
    Application->ProcessMessages();
    for (Integer language : {2, 3, 1}) {
        Demo->SwitchLanguage(language);
        for (auto [form, texts] :
             {std::pair<TForm*, std::span<const TDemoText>>{Main, MainFormTexts()},
              {Demo->OrdersForm(), OrdersFormTexts()}})
            for (const TDemoText& text : texts) {
                if (text.Kind != stHints)
                    continue;
                // Each hint key names a control on its form. The tooltip on that control's Qt
                // widget must equal the table's hint for the active language.
                auto* control = RequiredComponent<TControl>(form, text.Key);
                EXPECT_EQ(static_cast<QWidget*>(control->Handle())->toolTip().toStdString(),
                          text.Values[language - 1])
                    << text.Key << " in language " << language;
            }
    }
}

TEST_F(DemoApplication, AboutSpeaksTheActiveLanguage) {
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    for (Integer language : {2, 3, 1}) {
        Demo->SwitchLanguage(language);
        // A fresh answer is queued before each click, so each About box is answered by its own
        // answer.
        dialogs.Answer(mrOk);
        RequiredComponent<TButton>(Main, "AboutButton")->Click();
        const TDialogRecord& box = dialogs.LastRequest();
        EXPECT_EQ(box.Caption, TableText(MainFormTexts(), stDlgsCaptions, "Information", language));
        EXPECT_EQ(box.Text, TableText(MainFormTexts(), stStrings, "SAboutText", language));
        EXPECT_EQ(box.ButtonCaptions, std::vector<AnsiString>{TableText(
                                          MainFormTexts(), stDlgsCaptions, "OK", language)});
    }
    // Requests()[1] is the second box. With the order 2, 3, 1 that is the Russian one.
    EXPECT_EQ(dialogs.Requests()[1].ButtonCaptions, std::vector<AnsiString>{"ОК"})
        << "Cyrillic letters, not Latin ones";
}

// The order form's question comes from the translation file, its caption and
// buttons from the main form's component.
TEST_F(DemoApplication, DeletingAnOrderAsksInTheActiveLanguage) {
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    TOrdersForm* orders = Demo->OrdersForm();
    const std::pair<Integer, const char*> questions[] = {
        {1, "Delete order 1001?"}, {2, "Bestellung 1001 löschen?"}, {3, "Удалить заказ 1001?"}};
    for (const auto& [language, question] : questions) {
        Demo->SwitchLanguage(language);
        // No is answered in every language, so the order, its number and its lines must all stay.
        dialogs.Answer(mrNo);
        RequiredComponent<TButton>(orders, "DeleteButton")->Click();
        const TDialogRecord& box = dialogs.LastRequest();
        EXPECT_EQ(box.Caption, TableText(MainFormTexts(), stDlgsCaptions, "Confirm", language));
        EXPECT_EQ(box.Text, question);
        EXPECT_EQ(
            box.ButtonCaptions,
            (std::vector<AnsiString>{TableText(MainFormTexts(), stDlgsCaptions, "Yes", language),
                                     TableText(MainFormTexts(), stDlgsCaptions, "No", language)}));
        // The default button must be No.
        EXPECT_EQ(box.DefaultButton, mbNo);
        EXPECT_EQ(orders->OrderEdit->Text(), "1001") << "No keeps the order";
        EXPECT_EQ(orders->LinesList->Items()->Count(), Integer(DemoOrderLines().size()));
    }

    // Yes, clicked on the button the user sees: the order leaves the order
    // form, the main list, the tree and the status bar's count.
    Demo->SwitchLanguage(1);
    dialogs.Answer(mrYes);
    // The click goes to the Qt push button itself, the way a user presses it, rather than through
    // the component's Click.
    auto* deleteButton =
        qobject_cast<QPushButton*>(RequiredComponent<TButton>(orders, "DeleteButton")->Handle());
    ASSERT_NE(deleteButton, nullptr);
    deleteButton->click();
    EXPECT_EQ(orders->OrderEdit->Text(), "");
    EXPECT_EQ(orders->CustomerEdit->Text(), "");
    EXPECT_EQ(orders->LinesList->Items()->Count(), 0);
    EXPECT_FALSE(deleteButton->isEnabled()) << "no order left to delete";
    ASSERT_EQ(Main->OrdersList->Items()->Count(), 3);
    for (Integer row = 0; row < 3; ++row)
        EXPECT_NE(Main->OrdersList->Items()->Item(row)->Caption(), "1001");
    // 3,688.25 minus the deleted order's 1,249.50 gives 2,438.75.
    EXPECT_EQ(Main->StatusBar->Panels()->Items(0)->Text(), "3 orders, 2,438.75 in total");
    // The loop walks the top-level customer nodes until it finds the customer whose order was
    // deleted. Only that customer's remaining order may be left under the node.
    const TTreeNode* anna = Main->CustomersTree->Items()->GetFirstNode();
    while (anna && anna->Text() != "Anna Schmidt")
        anna = anna->GetNextSibling();
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->Count(), 1) << "only #1003 is left";
    Demo->SwitchLanguage(2);
    // The switch refills the list, and the deleted order must not come back.
    EXPECT_EQ(Main->OrdersList->Items()->Count(), 3) << "a switch fills the list from what is left";
}

TEST_F(DemoApplication, ScreenshotsShowEveryFormInEveryLanguage) {
    const std::string dir = zxtest::TestOutputDir() + "/demo";
    std::filesystem::remove_all(dir);
    // Records are laid out language by language. With two forms, the Russian picture of the second
    // form is at 2 * 2 + 1 = 5.
    std::vector<TSwitchRecord> records = Demo->WriteScreenshots(dir);
    const std::size_t forms = Demo->Forms().size();
    ASSERT_EQ(records.size(), forms * 3);
    for (std::size_t form = 0; form < forms; ++form) {
        std::vector<QImage> pictures;
        for (std::size_t language = 0; language < 3; ++language) {
            const TSwitchRecord& record = records[language * forms + form];
            EXPECT_EQ(record.Language, Demo->LanguageName(Integer(language) + 1));
            EXPECT_GT(record.Texts, 0) << record.Form;
            EXPECT_TRUE(std::filesystem::exists(record.Picture)) << record.Picture;
            pictures.emplace_back(QString::fromStdString(record.Picture));
            ASSERT_FALSE(pictures.back().isNull()) << record.Picture;
        }
        // The three languages must produce three different pictures of each form.
        EXPECT_NE(pictures[0], pictures[1]) << records[form].Form;
        EXPECT_NE(pictures[1], pictures[2]) << records[form].Form;
        EXPECT_NE(pictures[0], pictures[2]) << records[form].Form;
    }
    EXPECT_EQ(Main->Lang->ActiveLanguage(), 3) << "the last language stays";
}

TEST_F(DemoApplication, TheTableListsEachFormAndLanguage) {
    std::vector<TSwitchRecord> records = {{"MainForm", "Deutsch", 42, 1.5, "MainForm-2.png"}};
    std::ostringstream table;
    PrintSwitchTable(table, records);
    // The form and language columns are padded, and the switch time is printed with three
    // decimals.
    EXPECT_EQ(table.str(), "form        language     texts   switch (ms)\n"
                           "MainForm    Deutsch         42         1.500\n");
}

// The user corrects a caption in the Translation Editor of the File menu:
// the form shows it at once and again after a restart, from the user's copy
// of the translation file; the shipped file stays as it was.
TEST_F(DemoApplication, ACaptionCorrectedInTheTranslationEditorShowsAndSurvivesARestart) {
    // The shipped file's bytes are kept first, so the test can prove at the end that editing did
    // not touch it.
    const std::string shipped = FileBytes(ShippedTranslationFile);
    const AnsiString corrected = "&Orders and invoices...";
    TScriptedDialogService dialogs;
    {
        TDialogServiceGuard guard(dialogs);
        // The callback runs while the editor is shown modally. It edits the caption of
        // "OrdersButton" and saves two pictures. It then queues Yes before miClose, so the
        // question asked on closing is answered.
        dialogs.AnswerModal(mrNone, [&](TCustomForm& Form) {
            auto& editor = dynamic_cast<TzxTransEditFrm&>(Form);
            zxtest::SelectNode(editor, "Captions");
            const std::vector<AnsiString> keys = zxtest::ColumnOf(*editor.Grid1);
            // The grid row is the key's position in the key column plus one.
            const auto row = std::find(keys.begin(), keys.end(), "OrdersButton") - keys.begin() + 1;
            zxtest::EditCell(*editor.Grid1, 1, static_cast<Integer>(row), corrected);
            for (auto [widget, name] : {std::pair{Main->Handle(), "/demo_main_form.png"},
                                        std::pair{editor.Handle(), "/demo_translation_editor.png"}})
                EXPECT_TRUE(
                    widget->grab().save(QString::fromStdString(zxtest::TestOutputDir() + name)));
            dialogs.Answer(mrYes);
            zxtest::ClickItem(editor, "miClose");
        });
        // The guard's scope ends after the click, so the scripted dialogs are active only while
        // the editor runs.
        zxtest::ClickItem(*Main, "TranslateItem");
    }
    // No answer is left over, so both queued answers were used.
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
    EXPECT_EQ(GetStrProp(Main->FindComponent("OrdersButton"), "Caption"), corrected);
    EXPECT_EQ(FileBytes(ShippedTranslationFile), shipped);

    // The application is destroyed and built again, and it reads the user's copy. The corrected
    // caption shows again while the uncorrected About button keeps its English caption.
    Demo.reset();
    Demo = std::make_unique<TDemoApplication>();
    Main = Demo->MainForm();
    EXPECT_EQ(GetStrProp(Main->FindComponent("OrdersButton"), "Caption"), corrected);
    EXPECT_EQ(GetStrProp(Main->FindComponent("AboutButton"), "Caption"), "&About...");
}

} // namespace
