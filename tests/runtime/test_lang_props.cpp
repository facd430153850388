// The translation component's property helpers, locale switching, stored
// rules and the dispatcher's test-mode settings.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zxtest;

// An object whose "Font" is a number, not a font, and whose "Caption" is no
// string.
class TOddThing : public TComponent {
    ZX_CLASS(TOddThing, TComponent)
public:
    explicit TOddThing(TComponent* AOwner) : TComponent(AOwner) {}
    // Font and Caption are integers and OnClick is an event, so the helpers find these names with
    // the wrong kinds.
    static void PublishedProperties(TPropertyBuilder<TOddThing>& P) {
        P.Property("Font", &TOddThing::Font);
        P.Property("Caption", &TOddThing::Caption);
        P.Property("OnClick", &TOddThing::OnClick);
    }
    Integer Font = 12345;
    // Checked as still 3 at 387 after a failed string write.
    Integer Caption = 3;
    TNotifyEvent OnClick;
};

class TPropsForm : public TForm {
    ZX_CLASS(TPropsForm, TForm)
public:
    explicit TPropsForm(TComponent* AOwner) : TForm(AOwner) {
        SetName("PropsForm");
        Button1 = NewComponent<TButton>(this);
        Button1->SetName("Button1");
        Button1->SetParent(this);
        Button1->SetCaption("OK");
        // The name and charset differ from the values the helpers return when there is no font, so
        // the test at 334 sees the button's own font.
        Button1->Font()->SetName("Serif");
        Button1->Font()->SetCharset(GREEK_CHARSET);
        Odd = NewComponent<TOddThing>(this);
        Odd->SetName("Odd");
    }
    TButton* Button1;
    TOddThing* Odd;
};

using LangProps = TLangFormTest<TPropsForm>;

TEST_F(LangProps, FontHelpersReadTheFontHeldByFont) {
    EXPECT_EQ(TzxCustomLang::GetObjectFontCharset(Form->Button1), GREEK_CHARSET);
    EXPECT_EQ(TzxCustomLang::GetObjectFontName(Form->Button1), "Serif");
}

TEST_F(LangProps, FontHelpersGiveTheirDefaultsWithoutAFont) {
    // Covers a null object, a component with no Font (Lang), and one whose Font is an integer
    // (Odd). All three give the charset 23 and an empty name.
    for (TObject* object : {static_cast<TObject*>(nullptr), static_cast<TObject*>(Lang),
                            static_cast<TObject*>(Form->Odd)}) {
        EXPECT_EQ(TzxCustomLang::GetObjectFontCharset(object), 23);
        EXPECT_EQ(TzxCustomLang::GetObjectFontName(object), "");
    }
}

TEST_F(LangProps, StringPropertiesByNameAreReadAndWrittenWhenTheyExist) {
    EXPECT_EQ(TzxCustomLang::GetObjectStrProperty(Form->Button1, "Caption"), "OK");
    // Property names match regardless of case.
    EXPECT_EQ(TzxCustomLang::GetObjectStrProperty(Form->Button1, "caption"), "OK");
    TzxCustomLang::SetObjectStrProperty(Form->Button1, "Caption", "Go");
    EXPECT_EQ(Form->Button1->Caption(), "Go");

    // A missing property, a null object and an event all read as empty. Writes to a null object or
    // a missing name do nothing and throw nothing, leaving "Go".
    EXPECT_EQ(TzxCustomLang::GetObjectStrProperty(Form->Button1, "Nothing"), "");
    EXPECT_EQ(TzxCustomLang::GetObjectStrProperty(nullptr, "Caption"), "");
    EXPECT_EQ(TzxCustomLang::GetObjectStrProperty(Form->Odd, "OnClick"), "")
        << "an event is no property here";
    EXPECT_NO_THROW(TzxCustomLang::SetObjectStrProperty(nullptr, "Caption", "x"));
    EXPECT_NO_THROW(TzxCustomLang::SetObjectStrProperty(Form->Button1, "Nothing", "x"));
    EXPECT_EQ(Form->Button1->Caption(), "Go");
}

TEST_F(LangProps, ClearTranslationsEmptiesEveryListButKeepsNamesAndExtendedItems) {
    Lang->SetNumLang(2);
    TStringList names;
    names.SetText("English\nDeutsch\n");
    Lang->SetLangNames(&names);
    // BuildList fills Captions and Fonts from the form's components, as the asserts below require.
    Lang->BuildList();
    Lang->AddString(u"Greeting", {u"Hello", u"Hallo"});
    Lang->ExtendedTranslations()->Add()->SetIdentifier("Button1.Caption");
    ASSERT_GT(Lang->Captions()->Count(), 0);
    ASSERT_GT(Lang->Fonts()->Count(), 0);
    ASSERT_EQ(Lang->GetText(u"Greeting"), u"Hello");

    // Every kept list is emptied, and so is the run-time string table, since GetText now returns
    // "". ExtendedTranslations items and LangNames are left as they were.
    Lang->ClearTranslations();
    Lang->ForEachKeptList([](TStringsType Kind, TStrings& List) {
        EXPECT_EQ(List.Count(), 0) << GetEnumName(TypeInfoOf(Kind), Kind);
    });
    EXPECT_EQ(Lang->GetText(u"Greeting"), u"") << "the string table follows at run time";
    EXPECT_EQ(Lang->ExtendedTranslations()->Count(), 1);
    EXPECT_EQ(Lang->LangNames()->Text(), "English\nDeutsch\n");
}

TEST_F(LangProps, StringAccessToAPropertyOfAnotherKindReportsThePlatformsError) {
    // The property exists but holds an integer, so string access throws, and the failed write
    // leaves the value unchanged.
    EXPECT_THROW(TzxCustomLang::GetObjectStrProperty(Form->Odd, "Caption"), EPropertyConvertError);
    EXPECT_THROW(TzxCustomLang::SetObjectStrProperty(Form->Odd, "Caption", "x"),
                 EPropertyConvertError);
    EXPECT_EQ(Form->Odd->Caption, 3);
}

TEST_F(LangProps, ObjectHasPropertyChecksKindAndTypeName) {
    // An empty type name matches any type, and the name is compared regardless of case ("tfont").
    // The kind must match: Odd's Font passes only with tkInteger. A null object fails even with
    // tkAny.
    EXPECT_TRUE(TzxCustomLang::ObjectHasProperty(Form, "Font", "", TTypeKinds{tkClass}));
    EXPECT_TRUE(TzxCustomLang::ObjectHasProperty(Form, "Font", "tfont", TTypeKinds{tkClass}));
    EXPECT_FALSE(TzxCustomLang::ObjectHasProperty(Form, "Font", "TBrush", TTypeKinds{tkClass}));
    EXPECT_FALSE(TzxCustomLang::ObjectHasProperty(Form->Odd, "Font", "", TTypeKinds{tkClass}));
    EXPECT_TRUE(TzxCustomLang::ObjectHasProperty(Form->Odd, "Font", "", TTypeKinds{tkInteger}));
    EXPECT_FALSE(TzxCustomLang::ObjectHasProperty(nullptr, "Font", "", tkAny));
}

// ---------------------------------------------------------------------------
// Locale switching

class LangLocales : public TLangFormTest<TForm> {};

TEST_F(LangLocales, SwitchingOnFillsTheFifteenLocaleLinesFromTheSnapshot) {
    ASSERT_EQ(Lang->Locales()->Count(), 0);
    // Switching on an empty list adds one line per locale setting. Each line pairs its LocaleKeys
    // entry with the UTF-8 form of the matching LocaleSnapshot value: index 0 is the currency
    // string and index 2 the decimal separator.
    Lang->SetChangeLocales(true);
    EXPECT_TRUE(Lang->ChangeLocales());
    ASSERT_EQ(Lang->Locales()->Count(), LocaleSettingCount);
    for (Integer index = 0; index < LocaleSettingCount; ++index)
        EXPECT_EQ(Lang->Locales()->Get(index),
                  Line({LocaleKeys[static_cast<std::size_t>(index)],
                        UTF8Encode(Lang->LocaleSnapshot()[static_cast<std::size_t>(index)])}));
    EXPECT_EQ(Lang->Locales()->Get(0), Line({"Currency String", CurrencyString}));
    EXPECT_EQ(Lang->Locales()->Get(2),
              Line({"Decimal Separator", AnsiString(1, DecimalSeparator)}));
}

TEST_F(LangLocales, SwitchingOnAgainAddsNothingToLinesThatAreThere) {
    Lang->Locales()->Add(Line({"Currency String", "EUR"}));
    // With one line already present, switching on adds nothing, so the list stays at one line.
    Lang->SetChangeLocales(true);
    EXPECT_EQ(Lang->Locales()->Count(), 1);
    Lang->SetChangeLocales(false);
    EXPECT_FALSE(Lang->ChangeLocales());
    EXPECT_EQ(Lang->Locales()->Count(), 1) << "switching off keeps the lines";
    Lang->Locales()->Clear();
    // Only an off-to-on change fills the list. After the second Clear at 428 the flag is already
    // on, so nothing is added.
    Lang->SetChangeLocales(true);
    EXPECT_EQ(Lang->Locales()->Count(), LocaleSettingCount);
    Lang->Locales()->Clear();
    Lang->SetChangeLocales(true);
    EXPECT_EQ(Lang->Locales()->Count(), 0) << "an unchanged value does nothing";
}

TEST_F(LangLocales, StoredRulesFollowWhetherTheListsHoldAnything) {
    // DoNotTranslate, SmartExcludeProps and ExtendedTranslations are stored only once they hold
    // something. ExcludedProperties is stored on a fresh component but not after it is cleared.
    EXPECT_FALSE(Lang->DoStoreDNT());
    EXPECT_FALSE(Lang->DoStoreSmart());
    EXPECT_FALSE(Lang->DoStoreExtended());
    EXPECT_TRUE(Lang->DoStoreExcluded());
    Lang->DoNotTranslate()->Add("Button1");
    Lang->SmartExcludeProps()->Add("Button1.Caption");
    Lang->ExtendedTranslations()->Add();
    Lang->ExcludedProperties()->Clear();
    EXPECT_TRUE(Lang->DoStoreDNT());
    EXPECT_TRUE(Lang->DoStoreSmart());
    EXPECT_TRUE(Lang->DoStoreExtended());
    EXPECT_FALSE(Lang->DoStoreExcluded());
    // IsStoredProp reaches the same stored rule through the property info.
    EXPECT_TRUE(IsStoredProp(Lang, GetPropInfo(Lang, "ExtendedTranslations")));
}

// ---------------------------------------------------------------------------
// Test-mode settings

class TSettingsHolder : public TComponent {
    ZX_CLASS(TSettingsHolder, TComponent)
public:
    explicit TSettingsHolder(TComponent* AOwner) : TComponent(AOwner) {}
    static void PublishedProperties(TPropertyBuilder<TSettingsHolder>& P) {
        // The settings object is published read-only, so its fields stream as dotted
        // "TestModeInfo.X" lines (checked at 495).
        P.ReadOnly("TestModeInfo", &TSettingsHolder::TestModeInfo);
    }
    TTestModeInfo* TestModeInfo() { return &FInfo; }

private:
    TTestModeInfo FInfo;
};

std::unique_ptr<TSettingsHolder> ReadHolder(const AnsiString& Text) {
    auto holder = std::make_unique<TSettingsHolder>(nullptr);
    // Reads the form text into the holder that has already been created, then hands over
    // ownership.
    ReadFormText(Text, holder.get());
    return holder;
}

TEST(TestModeInfo, DefaultsAreLeftOutOfFormFilesAndComeBackWhenOmitted) {
    TSettingsHolder holder(nullptr);
    holder.SetName("Holder");
    // With every setting at its default, nothing named TestModeInfo is written. Reading a file
    // that omits it gives the defaults checked below.
    EXPECT_EQ(FormText(&holder).find("TestModeInfo"), AnsiString::npos);

    std::unique_ptr<TSettingsHolder> read = ReadHolder("object Holder: TSettingsHolder\nend\n");
    const TTestModeInfo& info = *read->TestModeInfo();
    EXPECT_FALSE(info.Active);
    EXPECT_EQ(info.PaddingChar, '*');
    EXPECT_EQ(info.ExpandWidthPercent, 100);
    EXPECT_EQ(info.ExpandCharsPercent, 100);
    EXPECT_EQ(info.Kind, tmkExpandWidth);
}

TEST(TestModeInfo, ChangedSettingsTravelThroughFormFiles) {
    TSettingsHolder holder(nullptr);
    holder.SetName("Holder");
    TTestModeInfo& info = *holder.TestModeInfo();
    info.Active = true;
    info.PaddingChar = '#';
    info.ExpandWidthPercent = 130;
    info.ExpandCharsPercent = 150;
    info.Kind = tmkFlipCase;
    AnsiString text = FormText(&holder);
    // PaddingChar is checked only by name; how its value is spelled in the text is not checked.
    for (const char* written :
         {"TestModeInfo.Active = True", "TestModeInfo.Kind = tmkFlipCase",
          "TestModeInfo.ExpandWidthPercent = 130", "TestModeInfo.ExpandCharsPercent = 150",
          "TestModeInfo.PaddingChar"})
        EXPECT_NE(text.find(written), AnsiString::npos) << written << "\n" << text;

    std::unique_ptr<TSettingsHolder> read = ReadHolder(text);
    const TTestModeInfo& back = *read->TestModeInfo();
    EXPECT_TRUE(back.Active);
    EXPECT_EQ(back.PaddingChar, '#');
    EXPECT_EQ(back.ExpandWidthPercent, 130);
    EXPECT_EQ(back.ExpandCharsPercent, 150);
    EXPECT_EQ(back.Kind, tmkFlipCase);
}

} // namespace
