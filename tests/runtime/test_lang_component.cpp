// The translation component's data model and life cycle: defaults, the
// language setters, positional values, removed and renamed components.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using namespace zxtest;

class TLangTestForm : public TForm {
    ZX_CLASS(TLangTestForm, TForm)
public:
    explicit TLangTestForm(TComponent* AOwner) : TForm(AOwner) {}
};

class LangComponent : public TLangFormTest<TLangTestForm> {
protected:
    // The form is renamed "F1", so its own key is "TF1".
    void SetUp() override {
        TLangFormTest::SetUp();
        Form->SetName("F1");
    }
};

// The component starts with delimiter 1, even though the published default checked below is 9. It
// also starts with 11 dialog caption lines of two fields each and 20 excluded properties.
TEST_F(LangComponent, StartsWithOneLanguageTheDialogTextsAndTheExcludedProperties) {
    EXPECT_EQ(Lang->NumOfLanguages(), 1);
    EXPECT_EQ(Lang->ActiveLanguage(), 1);
    EXPECT_EQ(Lang->LangNames()->Text(), "Language N1\n");
    EXPECT_EQ(Lang->Language(), u"Language N1");
    EXPECT_EQ(Lang->Version(), u"6.0_beta");
    EXPECT_EQ(Lang->LangDelim(), 1);
    ASSERT_EQ(Lang->DlgsCaptions()->Count(), 11);
    EXPECT_EQ(Lang->DlgsCaptions()->Get(0), Line({"Information", "Information"}));
    EXPECT_EQ(Lang->DlgsCaptions()->Get(6), Line({"Yes", "&Yes"}));
    EXPECT_EQ(Lang->DlgsCaptions()->Get(10), Line({"Ignore", "&Ignore"}));
    ASSERT_EQ(Lang->ExcludedProperties()->Count(), 20);
    EXPECT_EQ(Lang->ExcludedProperties()->Get(4), "HelpKeyword");
    EXPECT_EQ(Lang->ExcludedProperties()->Get(19), "MasterFields");
    EXPECT_EQ(Lang->StringsTypes()->CommaText(), "TIB_STRINGLIST,TSTRINGLIST");
}

// LocaleSnapshot is taken at construction. Index 11 holds the short month names as comma text.
// Turning ChangeLocales on fills 15 Locales lines, and turning it off and on again adds none.
TEST_F(LangComponent, TakesTheLocaleSettingsWhenMade) {
    const auto& snapshot = Lang->LocaleSnapshot();
    EXPECT_EQ(UTF8Encode(snapshot[0]), CurrencyString);
    EXPECT_EQ(UTF8Encode(snapshot[2]), AnsiString(1, DecimalSeparator));
    AnsiString months;
    for (const AnsiString& name : ShortMonthNames)
        months += (months.empty() ? "" : ",") + name;
    EXPECT_EQ(UTF8Encode(snapshot[11]), months);

    Lang->SetChangeLocales(true);
    ASSERT_EQ(Lang->Locales()->Count(), 15);
    EXPECT_EQ(Lang->Locales()->Get(11), Line({"Short Month Names", months}));
    Lang->SetChangeLocales(false);
    Lang->SetChangeLocales(true);
    EXPECT_EQ(Lang->Locales()->Count(), 15) << "a list with lines gains nothing";
}

// The second component raises from its constructor and leaves the owner with just the first one.
TEST(LangCreation, RefusesASecondTranslationComponentOnOneOwner) {
    TForm* form = NewForm<TForm>(nullptr);
    NewComponent<TzxLang>(form);
    EXPECT_EQ(zxtest::MessageOf<Exception>([&] { NewComponent<TzxLang>(form); }),
              "Only one TzxCustomLang component per Form/DataModule allowed!");
    EXPECT_EQ(form->ComponentCount(), 1);
    delete form;
}

TEST(LangCreation, RegistersTzxLangForStreamingOnlyOnce) {
    InitQzxComp();
    EXPECT_EQ(GetClass("TzxLang"), TzxLang::StaticClass());
    InitQzxComp();
    EXPECT_EQ(GetClass("TzxLang"), TzxLang::StaticClass());
    EXPECT_EQ(GetClass("TzxFormStorage"), TzxFormStorage::StaticClass());
}

// LangDelim's published default is 9, while a new component holds 1, so the value is always
// written. Captions is never stored, and DoNotTranslate only once it has a line. GetPropListByType
// returns nullptr for a type with no list.
TEST(LangCreation, PublishesTheDefaultsFormFilesLeaveOut) {
    TForm* form = NewForm<TForm>(nullptr);
    TzxLang* lang = NewComponent<TzxLang>(form);
    EXPECT_EQ(GetPropInfo(lang, "NumOfLanguages")->Default, 1);
    EXPECT_EQ(GetPropInfo(lang, "ActiveLanguage")->Default, 1);
    EXPECT_EQ(GetPropInfo(lang, "LangDelim")->Default, 9);
    EXPECT_EQ(GetPropInfo(lang, "ChangingCursor")->Default, -1);
    EXPECT_FALSE(GetPropInfo(lang, "IsInheritedOwner")->Default.has_value());
    EXPECT_FALSE(IsStoredProp(lang, GetPropInfo(lang, "Captions")));
    EXPECT_FALSE(IsStoredProp(lang, GetPropInfo(lang, "DoNotTranslate")));
    lang->DoNotTranslate()->Add("Button1");
    EXPECT_TRUE(IsStoredProp(lang, GetPropInfo(lang, "DoNotTranslate")));
    EXPECT_TRUE(IsStoredProp(lang, GetPropInfo(lang, "ExcludedProperties")));
    EXPECT_FALSE(IsStoredProp(lang, GetPropInfo(lang, "ExtendedTranslations")));
    EXPECT_EQ(lang->GetPropListByType(stLocales), lang->Locales());
    EXPECT_EQ(lang->GetPropListByType(stListView_TreeView_Items), nullptr);
    delete form;
}

// Only properties that differ from their defaults, or are always stored, appear in the form text.
// Reading it back restores the count, the active number, the names and the delimiter.
TEST(LangStreaming, FormFilesLeaveOutDefaultsAndReadTheLanguagesBack) {
    InitQzxComp();
    TForm* form = NewForm<TForm>(nullptr);
    form->SetName("Form1");
    TzxLang* lang = NewComponent<TzxLang>(form);
    lang->SetName("zxLang1");
    TStringList names;
    names.SetCommaText("English,Deutsch,Francais");
    lang->SetLangNames(&names);
    lang->SetActLang(2);
    lang->Captions()->Add(Line({"Label1", "a", "b", "c"}));

    TMemoryStream stream;
    WriteComponent(stream, form);
    AnsiString text = FormText(form);
    for (const char* written :
         {"object zxLang1: TzxLang", "Version = ", "IsInheritedOwner = False", "NumOfLanguages = 3",
          "ActiveLanguage = 2", "LangDelim = 1", "LangNames.Strings",
          "Language = ", "StringsTypes.Strings", "ExcludedProperties.Strings"})
        EXPECT_NE(text.find(written), AnsiString::npos) << written;
    for (const char* omitted :
         {"Captions", "TranslateType", "ChangingCursor", "DoRaiseExceptions", "ChangeLocales",
          "UseInheritedData", "TranslateExtendedFirst", "DoNotTranslate", "SmartExcludeProps",
          "ExtendedTranslations", "Options", "LangDispatcher"})
        EXPECT_EQ(text.find(omitted), AnsiString::npos) << omitted;

    TForm* copy = NewForm<TForm>(nullptr);
    stream.SetPosition(0);
    ReadComponent(stream, copy);
    auto* read = dynamic_cast<TzxLang*>(copy->FindComponent("zxLang1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->NumOfLanguages(), 3);
    EXPECT_EQ(read->ActiveLanguage(), 2);
    EXPECT_EQ(read->Language(), u"Deutsch");
    EXPECT_EQ(read->LangNames()->CommaText(), "English,Deutsch,Francais");
    EXPECT_EQ(read->LangDelim(), 1);
    EXPECT_EQ(read->ExcludedProperties()->Count(), 20);
    delete copy;
    delete form;
}

// A rejected value raises ELanguageError and leaves the old active language (1) and count (2) in
// place. A language name has to be one of LangNames.
TEST_F(LangComponent, RaisesForLanguagesOutsideTheRange) {
    Lang->SetNumLang(2);
    EXPECT_EQ(zxtest::MessageOf<ELanguageError>([&] { Lang->SetActLang(3); }),
              "3 - is not a valid property value!\rValue must be within [1..2]!");
    EXPECT_EQ(zxtest::MessageOf<ELanguageError>([&] { Lang->SetActLang(0); }),
              "0 - is not a valid property value!\rValue must be within [1..2]!");
    EXPECT_EQ(Lang->ActiveLanguage(), 1);
    EXPECT_EQ(zxtest::MessageOf<ELanguageError>([&] { Lang->SetNumLang(0); }),
              "0 - is not a valid property value !\rValue must be more than ZERO !");
    EXPECT_EQ(Lang->NumOfLanguages(), 2);
    EXPECT_EQ(zxtest::MessageOf<ELanguageError>([&] { Lang->SetLanguage(u"Klingon"); }),
              "Language name shall be included in LangNames property!");
}

// The name is matched ignoring case, but Language returns the spelling that LangNames uses.
TEST_F(LangComponent, LanguageByNameIgnoresCaseAndActivatesItsNumber) {
    Lang->SetNumLang(3);
    Lang->SetLanguage(u"language n3");
    EXPECT_EQ(Lang->ActiveLanguage(), 3);
    EXPECT_EQ(Lang->Language(), u"Language N3") << "the name as LangNames spells it";
    Lang->SetActLang(2);
    EXPECT_EQ(Lang->Language(), u"Language N2");
}

// Growing from 1 to 3 adds default names and leaves stored lines as they are. Lists made on
// demand, such as the dialog captions, come back padded to three values.
TEST_F(LangComponent, GrowingAddsLanguageNamesAndLeavesLinesAlone) {
    Lang->Captions()->Add(Line({"Label1", "a"}));
    Lang->SetNumLang(3);
    EXPECT_EQ(Lang->LangNames()->CommaText(), "\"Language N1\",\"Language N2\",\"Language N3\"");
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"Label1", "a"}));
    EXPECT_EQ(Lang->DlgsCaptions()->Get(0), Line({"Information", "Information", "", ""}))
        << "the lists read on demand are padded";
}

// Going from 3 to 2 languages cuts each line after its second value. Values never shift down, and
// a line with fewer values, like N's, is left as it is.
TEST_F(LangComponent, ShrinkingCutsEveryLineAfterTheLastKeptValue) {
    Lang->SetNumLang(3);
    Lang->Captions()->Add(Line({"K", "a", "b", "c"}));
    Lang->Captions()->Add(Line({"L", "a", "", ""}));
    Lang->Captions()->Add(Line({"M", "", "", "c"}));
    Lang->Hints()->Add(Line({"N", "a"}));
    Lang->SetNumLang(2);
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"K", "a", "b"}));
    EXPECT_EQ(Lang->Captions()->Get(1), Line({"L", "a", ""}));
    EXPECT_EQ(Lang->Captions()->Get(2), Line({"M", "", ""}))
        << "language 3's value does not move into language 2";
    EXPECT_EQ(Lang->Hints()->Get(0), Line({"N", "a"}));
    EXPECT_EQ(Lang->LangNames()->Count(), 2);
}

// Setting LangNames sets the count to its three lines and the language to the first name, with
// lines untouched.
TEST_F(LangComponent, LangNamesSetTheCountWithoutTouchingLines) {
    Lang->Captions()->Add(Line({"K", "a"}));
    TStringList names;
    names.SetCommaText("English,Deutsch,Francais");
    Lang->SetLangNames(&names);
    EXPECT_EQ(Lang->NumOfLanguages(), 3);
    EXPECT_EQ(Lang->Language(), u"English");
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"K", "a"}));
}

// Keys match ignoring case ("KEY" finds "key"), and values are found by their position. A missing
// key or an empty field gives an empty string, and replacing a value keeps the other fields.
TEST_F(LangComponent, ReadsAndReplacesValuesByPosition) {
    TStringList list;
    list.Add(Line({"key", "a", "b"}));
    list.Add(Line({"gap", "", "b"}));
    EXPECT_EQ(Lang->GetStringValue(list, u"KEY", 2), u"b");
    EXPECT_EQ(Lang->GetStringValue(list, u"missing", 1), u"");
    EXPECT_EQ(Lang->GetStringValue(list, u"gap", 1), u"") << "an empty value keeps its place";
    EXPECT_EQ(Lang->GetStringValue(list, u"gap", 2), u"b");

    Lang->ReplaceStringValue(list, u"X", u"key", 1);
    EXPECT_EQ(list.Get(0), Line({"key", "X", "b"}));
    Lang->ReplaceStringValue(list, u"Y", u"Key", 2);
    EXPECT_EQ(list.Get(0), Line({"key", "X", "Y"}));
    Lang->ReplaceStringValue(list, u"Z", u"gap", 1);
    EXPECT_EQ(list.Get(1), Line({"gap", "Z", "b"}));
}

// Replacing value 3 of a line with one value first adds an empty value 2.
TEST_F(LangComponent, ReplacingAValueOfAShortLinePadsItFirst) {
    TStringList list;
    list.Add(Line({"key", "a"}));
    Lang->ReplaceStringValue(list, u"c", u"key", 3);
    EXPECT_EQ(list.Get(0), Line({"key", "a", "", "c"}));
}

// The form's key is "T" plus its name, so F1 to F2 turns "TF1" into "TF2". E1 renames "E1.Text"
// and its DoNotTranslate entry, but not "E10.Text". Renaming to an empty name changes nothing.
TEST_F(LangComponent, RenamingTheFormAndAComponentRenamesTheirKeys) {
    Lang->Captions()->Add(Line({"TF1", "Main"}));
    Lang->OtherStrings()->Add(Line({"E1.Text", "x"}));
    Lang->OtherStrings()->Add(Line({"E10.Text", "y"}));
    Lang->DoNotTranslate()->Add("E1");
    Lang->ComponentRenamed(u"F1", u"F2");
    EXPECT_EQ(Lang->Captions()->Get(0), Line({"TF2", "Main"}));
    Lang->ComponentRenamed(u"E1", u"E2");
    EXPECT_EQ(Lang->OtherStrings()->Get(0), Line({"E2.Text", "x"}));
    EXPECT_EQ(Lang->OtherStrings()->Get(1), Line({"E10.Text", "y"}));
    EXPECT_EQ(Lang->DoNotTranslate()->Get(0), "E2");
    Lang->ComponentRenamed(u"E2", u"");
    EXPECT_EQ(Lang->OtherStrings()->Get(0), Line({"E2.Text", "x"}));
}

// Extended identifiers starting with "E1." are renamed along with the list lines.
TEST_F(LangComponent, RenamingMovesExtendedIdentifiers) {
    TzxExtendedItem* item = Lang->ExtendedTranslations()->Add();
    item->SetIdentifier("E1.Font.Name");
    Lang->ComponentRenamed(u"E1", u"E2");
    EXPECT_EQ(item->GetIdentifier(), "E2.Font.Name");
}

// At design time, deleting B1 removes every line keyed "B1" or "B1." plus a path, along with its
// DoNotTranslate entry and its extended item, while B10's lines stay.
TEST_F(LangComponent, RemovingAComponentAtDesignTimeDeletesExactlyItsLines) {
    auto* b1 = NewComponent<TButton>(Form);
    b1->SetName("B1");
    auto* b10 = NewComponent<TButton>(Form);
    b10->SetName("B10");
    Form->SetDesigning(true);
    Lang->Captions()->Add(Line({"B1", "One"}));
    Lang->Captions()->Add(Line({"B10", "Ten"}));
    Lang->MultiLines()->Add(Line({"B1.Items", "a"}));
    Lang->MultiLines()->Add(Line({"B10.Items", "b"}));
    Lang->CharSets()->Add(Line({"B1", "ANSI_CHARSET"}));
    Lang->DoNotTranslate()->Add("B1");
    TzxExtendedItem* item = Lang->ExtendedTranslations()->Add();
    item->SetIdentifier("B1.Caption");
    delete b1;
    EXPECT_EQ(Lang->Captions()->Text(), Line({"B10", "Ten"}) + "\n");
    EXPECT_EQ(Lang->MultiLines()->Text(), Line({"B10.Items", "b"}) + "\n");
    EXPECT_EQ(Lang->CharSets()->Count(), 0);
    EXPECT_EQ(Lang->DoNotTranslate()->Count(), 0);
    EXPECT_EQ(Lang->ExtendedTranslations()->Count(), 0);
}

// Outside design mode, deleting a component leaves its lines in place.
TEST_F(LangComponent, RemovingAComponentAtRunTimeKeepsItsLines) {
    auto* b1 = NewComponent<TButton>(Form);
    b1->SetName("B1");
    Lang->Captions()->Add(Line({"B1", "One"}));
    delete b1;
    EXPECT_EQ(Lang->Captions()->Count(), 1);
}

// With removals ignored, a design-time deletion keeps the lines.
TEST_F(LangComponent, IgnoresRemovalsWhileTheEditorWorks) {
    auto* b1 = NewComponent<TButton>(Form);
    b1->SetName("B1");
    Form->SetDesigning(true);
    Lang->Captions()->Add(Line({"B1", "One"}));
    Lang->SetIgnoreRemovals(true);
    delete b1;
    EXPECT_EQ(Lang->Captions()->Count(), 1);
}

// Every line is rewritten with a tab after the key and after each value, the default dialog
// captions included.
TEST_F(LangComponent, DelimiterChangesRewriteEveryLine) {
    Lang->Captions()->Add(Line({"K", "a"}));
    Lang->SetLangDelim(9);
    EXPECT_EQ(Lang->Captions()->Get(0), "K\ta\t");
    EXPECT_EQ(Lang->DlgsCaptions()->Get(6), "Yes\t&Yes\t");
}

// A translation component that a test can put through form loading.
class TLoadableLang : public TzxLang {
    ZX_CLASS(TLoadableLang, TzxLang)
public:
    using TzxLang::TzxLang;
    // BeginLoading marks the component as loading, and EndLoading calls Loaded, which runs the
    // conversions that the tests below check.
    void BeginLoading() { SetComponentState(csLoading, true); }
    void EndLoading() { Loaded(); }
};

// While loading, an out-of-range active language is ignored, and a valid one sets only the number,
// so Language keeps the first name. After Loaded, the range check applies again.
TEST(LangLoading, IgnoresAnActiveLanguageOutOfRangeWhileLoading) {
    TForm* form = NewForm<TForm>(nullptr);
    auto* lang = NewComponent<TLoadableLang>(form);
    lang->BeginLoading();
    lang->SetNumLang(2);
    lang->SetActLang(3);
    EXPECT_EQ(lang->ActiveLanguage(), 1);
    lang->SetActLang(2);
    EXPECT_EQ(lang->ActiveLanguage(), 2);
    EXPECT_EQ(lang->Language(), u"Language N1") << "loading sets the number only";
    lang->EndLoading();
    EXPECT_EQ(zxtest::MessageOf<ELanguageError>([&] { lang->SetActLang(3); }),
              "3 - is not a valid property value!\rValue must be within [1..2]!");
    delete form;
}

// Loaded turns lines written with tabs into lines with delimiter 1. This includes a Hints line
// that mixes a tab after its key with \1 between values, and LangDelim ends as 1.
TEST(LangLoading, ConvertsLinesWrittenWithTheOldDelimiter) {
    TForm* form = NewForm<TForm>(nullptr);
    auto* lang = NewComponent<TLoadableLang>(form);
    lang->BeginLoading();
    lang->SetNumLang(2);
    lang->Captions()->Add("K\ta\tb\t");
    lang->Hints()->Add("H\ta\1b\1");
    lang->EndLoading();
    EXPECT_EQ(lang->Captions()->Get(0), Line({"K", "a", "b"}));
    EXPECT_EQ(lang->Hints()->Get(0), Line({"H", "a", "b"})) << "mixed lists are unified";
    EXPECT_EQ(lang->LangDelim(), 1);
    delete form;
}

// Locales and dialog lines are kept byte for byte. A caption line that already holds as many \1
// delimiters as it needs keeps the tabs inside its values.
TEST(LangLoading, KeepsTabsInValuesOfLinesThatHoldTheirDelimiters) {
    TForm* form = NewForm<TForm>(nullptr);
    auto* lang = NewComponent<TLoadableLang>(form);
    lang->BeginLoading();
    lang->SetNumLang(2);
    const AnsiString locale = Line({"Currency String", "a\tb"}) + "\t";
    const AnsiString dialog = Line({"Information", "In\tfo", "x"});
    const AnsiString caption = Line({"K", "a\t\t", "\tb"});
    lang->Locales()->Insert(0, locale);
    lang->DlgsCaptions()->Insert(0, dialog);
    lang->Captions()->Add(caption);
    lang->EndLoading();
    EXPECT_EQ(lang->Locales()->Get(0), locale);
    EXPECT_EQ(lang->DlgsCaptions()->Get(0), dialog);
    EXPECT_EQ(lang->Captions()->Get(0), caption) << "as many tabs as an old line has delimiters";
    delete form;
}

// A delimiter of 9 set while loading is converted to 1 along with its tab-separated lines.
TEST(LangLoading, ADelimiterOf9BecomesTheNewDelimiter) {
    TForm* form = NewForm<TForm>(nullptr);
    auto* lang = NewComponent<TLoadableLang>(form);
    lang->BeginLoading();
    lang->SetLangDelim(9);
    lang->Captions()->Clear();
    lang->Captions()->Add("K\ta\t");
    lang->EndLoading();
    EXPECT_EQ(lang->LangDelim(), 1);
    EXPECT_EQ(lang->Captions()->Get(0), Line({"K", "a"}));
    delete form;
}

// A Locales list of exactly 11 lines gets four more from LocaleSnapshot, up to 15. A full list
// with one line deleted, leaving 14, is not completed.
TEST(LangLoading, CompletesALocalesListFromBeforeTheNameLists) {
    TForm* form = NewForm<TForm>(nullptr);
    auto* lang = NewComponent<TLoadableLang>(form);
    lang->BeginLoading();
    for (Integer index = 0; index < 11; ++index)
        lang->Locales()->Add(Line({LocaleKeys[static_cast<std::size_t>(index)], "x"}));
    lang->EndLoading();
    ASSERT_EQ(lang->Locales()->Count(), 15);
    EXPECT_EQ(lang->Locales()->Get(14),
              Line({"Long Day Names", UTF8Encode(lang->LocaleSnapshot()[14])}));

    // The second form is owned by the first, so deleting form also removes it and its component.
    auto* full = NewComponent<TLoadableLang>(NewForm<TForm>(form));
    full->BeginLoading();
    full->SetChangeLocales(true);
    full->Locales()->Delete(0);
    full->EndLoading();
    EXPECT_EQ(full->Locales()->Count(), 14) << "only a list of 11 lines is completed";
    delete form;
}

} // namespace
