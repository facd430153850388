// Changing the class of a form's translation component from the expert
// window's submenu: the form file as form text and back, the unit's field
// and uses clause, refusals and the warning about properties that go.
#include "ClxTestSupport.h"
#include "ExpertTestSupport.h"

#include "clx/FormData.h"
#include "designide/DesignIntf.h"
#include "editor/QzxLangRT.h"
#include "ide/QzxLangForm.h"
#include "runtime/QzxComp.h"
#include "runtime/QzxLngLnk.h"
#include "runtime/QzxLngTLV.h"
#include "runtime/ZxLangRuntime.h"

using namespace experttest;

namespace {

// The same registration idiom as in the editor tests. gtest owns the environment and sets it up
// before any test.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

// SetUp maps each translation class to the unit that declares it, so a change of class can name
// the right unit in a uses clause. It then opens the example project and the expert window. The
// ASSERT ends the test if the window failed to appear.
class TChangeClassTest : public TExpertTest {
protected:
    void SetUp() override {
        InitZxLangRuntime();
        InitQzxLangRT();
        // The package names the units of its classes.
        RegisterUnitClasses("QzxComp", {TzxLang::StaticClass()});
        RegisterUnitClasses("QzxLngLnk", {TzxLangLinked::StaticClass()});
        RegisterUnitClasses("QzxLngTLV", {TzxLangTLV::StaticClass()});
        RegisterUnitClasses("QzxLangRT", {TzxLangRT::StaticClass()});
        OpenExample();
        OpenExpertWindow();
        ASSERT_TRUE(frmzxLang);
    }
    void TearDown() override { Application->ProcessMessages(); }

    // Places a component of the class on OrdersForm with two caption lines,
    // saves the form and selects its row.
    void Place(TClass LangClass) {
        auto* lang =
            dynamic_cast<TzxCustomLang*>(frmzxLang->InsertComponentOnForm("OrdersForm", LangClass));
        // One of the two caption lines has an empty German field, so a conversion must keep empty
        // fields.
        lang->Captions()->Add("CustomerLabel.Caption\1Customer:\1Kunde:\1");
        lang->Captions()->Add("OrdersForm.Caption\1Orders\1\1");
        EXPECT_TRUE(Host.SaveFile(File("Orders.pas")));
        Expert->RunItemClick(nullptr);
        // Selecting the OrdersForm row makes ChangeTo act on that form's component.
        frmzxLang->lvFormNames->SetSelected(frmzxLang->FormRow("OrdersForm"));
    }
    void ChangeTo(const char* ClassName) {
        // Clicks each ChangeType1 item whose caption ends with a space and the class name, so only
        // an item whose last word is exactly ClassName matches.
        for (Integer index = 0; index < frmzxLang->ChangeType1->Count(); ++index)
            if (frmzxLang->ChangeType1->Items(index)->Caption().ends_with(AnsiString(" ") +
                                                                          ClassName))
                frmzxLang->ChangeType1->Items(index)->Click();
    }
    TzxCustomLang* OrdersLang() { return FirstLangOf(Host.FormOf(File("Orders.pas"))); }
    std::string UnitText() { return hosttest::ReadFile(File("Orders.pas")); }
};

} // namespace

TEST_F(TChangeClassTest, EachConversionKeepsTheLinesAndTheFormLoads) {
    Place(TzxLang::StaticClass());
    const AnsiString lines = OrdersLang()->Captions()->Text();
    // Each step converts from the previous target, ending back at TzxLang. The same two lines must
    // survive all four changes.
    for (const char* target : {"TzxLangRT", "TzxLangLinked", "TzxLangTLV", "TzxLang"}) {
        ChangeTo(target);
        ASSERT_TRUE(Expert->IsFileOpen(File("Orders.pas"))) << "opened again: " << target;
        TzxCustomLang* lang = OrdersLang();
        ASSERT_TRUE(lang) << target;
        EXPECT_EQ(lang->ClassName(), target);
        EXPECT_EQ(lang->Captions()->Text(), lines) << target;
        EXPECT_EQ(RowText(frmzxLang->FormRow("OrdersForm"), rtComponentClass), target);
        ASSERT_TRUE(Host.SaveFile(File("Orders.pas")));
        // The unit's field must be declared with the new class, as ": TzxLangRT;".
        EXPECT_NE(UnitText().find(AnsiString(": ") + target + ";"), std::string::npos) << target;
    }
    for (const char* unit : {"QzxLangRT", "QzxLngLnk", "QzxLngTLV"})
        EXPECT_NE(UnitText().find(unit), std::string::npos) << "the uses clause names " << unit;
    EXPECT_TRUE(FileExists(File("Orders.~xfm")));
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);

    const std::string form = hosttest::ReadFile(File("Orders.xfm"));
    Dialogs.Answer(mrOk);
    // TzxLangRTSE is refused with an error, and the form file stays byte for byte as it was.
    ChangeTo("TzxLangRTSE");
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError);
    EXPECT_EQ(hosttest::ReadFile(File("Orders.xfm")), form);
}

TEST_F(TChangeClassTest, PropertiesTheTargetLacksAreListedAndKeptUnlessTheUserAgrees) {
    Place(TzxLangRT::StaticClass());
    const std::string form = hosttest::ReadFile(File("Orders.xfm"));
    const std::string unit = UnitText();

    // No answers the warning, which must name StorageDelimiter, a property TzxLangRT has and
    // TzxLang lacks. Both files and the class stay as they were.
    Dialogs.Answer(mrNo);
    ChangeTo("TzxLang");
    EXPECT_NE(Dialogs.LastRequest().Text.find("StorageDelimiter"), AnsiString::npos);
    EXPECT_EQ(hosttest::ReadFile(File("Orders.xfm")), form);
    EXPECT_EQ(UnitText(), unit);
    ASSERT_TRUE(OrdersLang());
    EXPECT_EQ(OrdersLang()->ClassName(), "TzxLangRT");

    // With Yes the property is dropped from the form, and the form loads as a TzxLang.
    Dialogs.Answer(mrYes);
    ChangeTo("TzxLang");
    ASSERT_TRUE(OrdersLang()) << "the form loads without the dropped property";
    EXPECT_EQ(OrdersLang()->ClassName(), "TzxLang");
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

TEST_F(TChangeClassTest, UnsavedEditsAreSavedBeforeTheUnitCloses) {
    Place(TzxLang::StaticClass());
    OrdersLang()->Captions()->Add("Edited.Caption\1Edited\1\1");
    // Marks the form modified so its unsaved line is pending when the unit is closed for the
    // change.
    Expert->MarkModifiedForm("OrdersForm");
    ChangeTo("TzxLangTLV");
    ASSERT_TRUE(OrdersLang());
    EXPECT_EQ(OrdersLang()->ClassName(), "TzxLangTLV");
    EXPECT_NE(OrdersLang()->Captions()->Text().find("Edited.Caption"), AnsiString::npos);
}

TEST_F(TChangeClassTest, AClosedUnitChangesOnlyTheFieldTypeAndIsSavedAndClosedAgain) {
    Place(TzxLang::StaticClass());
    ASSERT_TRUE(Expert->CloseFile(File("Orders.pas")));
    std::string unit = UnitText();
    // A commented-out declaration and another field of a different class. Both must come through
    // unchanged, and only zxLang1's type may be changed.
    const AnsiString decoys = "  { Lang: TzxLang } Hint: TzxLangDispatcher;\n";
    unit.insert(unit.find("    CustomerLabel"), "  // Old: TzxLang\n" + decoys);
    hosttest::WriteFile(File("Orders.pas"), unit);
    ChangeTo("TzxLangLinked");
    // The unit was closed before the change, so it is closed again afterwards.
    EXPECT_FALSE(Expert->IsFileOpen(File("Orders.pas")));
    const std::string changed = UnitText();
    EXPECT_NE(changed.find("// Old: TzxLang\n" + decoys), std::string::npos);
    EXPECT_NE(changed.find("zxLang1: TzxLangLinked;"), std::string::npos);
    EXPECT_NE(changed.find("QzxLngLnk"), std::string::npos);
    EXPECT_NE(hosttest::ReadFile(File("Orders.xfm")).find("zxLang1: TzxLangLinked"),
              std::string::npos);
}

TEST_F(TChangeClassTest, AUnitWithoutPlaceForTheNewUnitIsLeftToTheUserWithAMessage) {
    Place(TzxLang::StaticClass());
    ASSERT_TRUE(Expert->CloseFile(File("Orders.pas")));
    // Edited by hand: no interface section whose uses clause could name
    // the target's unit.
    std::string unit = UnitText();
    const std::size_t interface = unit.find("interface");
    // Removes everything from "interface" up to "type", uses clause included, so there is no
    // clause to add the new unit to.
    unit.erase(interface, unit.find("type", interface) - interface);
    hosttest::WriteFile(File("Orders.pas"), unit);
    Dialogs.Answer(mrOk);
    EXPECT_NO_THROW(ChangeTo("TzxLangLinked"));
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
    EXPECT_EQ(Dialogs.LastRequest().DlgType, mtError);
    EXPECT_NE(Dialogs.LastRequest().Text.find("QzxLngLnk"), AnsiString::npos)
        << Dialogs.LastRequest().Text;
    // The unit text is left unchanged. The error names QzxLngLnk for the user to add.
    EXPECT_EQ(UnitText(), unit);
    EXPECT_FALSE(Expert->IsFileOpen(File("Orders.pas"))) << "closed again as it was";
    // The form file and the row still show the new class. Only the uses clause is left to the
    // user.
    EXPECT_EQ(RowText(frmzxLang->FormRow("OrdersForm"), rtComponentClass), "TzxLangLinked");
    EXPECT_NE(hosttest::ReadFile(File("Orders.xfm")).find("zxLang1: TzxLangLinked"),
              std::string::npos);
}
