// Which editor a registration gives a property or a component.
#include "designide/DesignEditors.h"
#include "designide/DesignRegistry.h"

#include "clx/ActnList.h"
#include "clx/Forms.h"
#include "clx/StdCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// TBase publishes two TStrings properties backed by one list, plus a wide-string and an 8-bit
// string property, so tests can check how an editor is chosen by type, class and name.
class TBase : public TComponent {
    ZX_CLASS(TBase, TComponent)
public:
    using TComponent::TComponent;
    static void PublishedProperties(TPropertyBuilder<TBase>& P) {
        P.Property("Lines", &TBase::Lines, &TBase::SetLines);
        P.Property("Items", &TBase::Items, &TBase::SetLines);
        P.Property("Language", &TBase::FLanguage);
        P.Property("Title", &TBase::FTitle);
    }
    TStrings* Lines() const { return FLines.get(); }
    TStrings* Items() const { return FLines.get(); }
    // SetLines copies the given strings into the owned list rather than keeping the pointer, and
    // it serves both Lines and Items.
    void SetLines(TStrings* Value) { FLines->Assign(Value); }

private:
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    WideString FLanguage;
    AnsiString FTitle;
};

class TDerived : public TBase {
    ZX_CLASS(TDerived, TBase)
public:
    using TBase::TBase;
};

// Editors that say who they are.
template <int N> class TNamedEditor : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    // The value names the editor, so a test can tell which registration was chosen.
    AnsiString GetValue() override { return "editor " + IntToStr(N); }
};

template <int N> class TNamedComponentEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    Integer GetVerbCount() override { return 2; }
    // A verb is N*10 plus its index, so editor 2 gives "20" and "21".
    AnsiString GetVerb(Integer Index) override { return IntToStr(N * 10 + Index); }
    void ExecuteVerb(Integer Index) override { Executed.push_back(Index); }
    // This is shared by every editor with the same N and is never cleared between tests.
    static inline std::vector<Integer> Executed;
};

// Returns the value shown by the chosen editor, with no designer.
AnsiString EditorOf(TPersistent* Instance, const char* Property) {
    return GetPropertyEditor(Instance, GetPropInfo(Instance, Property), nullptr)->GetValue();
}

class RegistrationTest : public testing::Test {
protected:
    // Registrations made while this fixture lives belong to the address of Module, so the
    // destructor can remove them all at once.
    RegistrationTest() { SetRegisteringModule(&Module); }
    ~RegistrationTest() override {
        UnRegisterModuleEditors(&Module);
        SetRegisteringModule(nullptr);
    }
    int Module = 0;
};

} // namespace

TEST_F(RegistrationTest, TheMostSpecificPropertyEditorWins) {
    TDerived derived(nullptr);
    TBase base(nullptr);
    // Before any registration, a TStrings property gets the built-in string list editor.
    EXPECT_NE(dynamic_cast<TStringListProperty*>(
                  GetPropertyEditor(&base, GetPropInfo(&base, "Lines"), nullptr).get()),
              nullptr);
    RegisterPropertyEditor(TypeInfo<TPersistent*>(), nullptr, "",
                           PropertyEditorOf<TNamedEditor<1>>());
    RegisterPropertyEditor(TypeInfo<TStrings*>(), TBase::StaticClass(), "Lines",
                           PropertyEditorOf<TNamedEditor<2>>());
    RegisterPropertyEditor(TypeInfo<TStrings*>(), nullptr, "", PropertyEditorOf<TNamedEditor<3>>());
    RegisterPropertyEditor(TypeInfo<TStrings*>(), TDerived::StaticClass(), "",
                           PropertyEditorOf<TNamedEditor<4>>());
    // TBase's Lines matches editor 2 on both class and name, the closest registration.
    EXPECT_EQ(EditorOf(&base, "Lines"), "editor 2");
    // For TDerived, the registration on its ancestor by property name beats the class-only
    // registration on TDerived itself.
    EXPECT_EQ(EditorOf(&derived, "Lines"), "editor 2");
    // On TBase, editor 4 is for another class and editor 2 for another name; the exact type of
    // editor 3 beats the TPersistent* ancestor type of editor 1.
    EXPECT_EQ(EditorOf(&base, "Items"), "editor 3");
    // On TDerived, the registration for its own class beats the one for any class.
    EXPECT_EQ(EditorOf(&derived, "Items"), "editor 4");
    // The 8-bit string type serves the wide-string property of that name too.
    RegisterPropertyEditor(TypeInfo<AnsiString>(), TBase::StaticClass(), "Language",
                           PropertyEditorOf<TNamedEditor<5>>());
    EXPECT_EQ(EditorOf(&derived, "Language"), "editor 5");
    // Title is an 8-bit string, but editor 5 is registered for the name Language only, so the
    // default editor shows Title's empty value.
    EXPECT_EQ(EditorOf(&derived, "Title"), "");
    UnRegisterModuleEditors(&Module);
    // Once this module's registrations are gone, the default editor shows the list's class in
    // brackets.
    EXPECT_EQ(EditorOf(&derived, "Items"), "(TStringList)");
}

// Colours and cursors show by name and are chosen among their names; a
// value without one still shows and can be typed.
TEST_F(RegistrationTest, ColoursAndCursorsAreEditedByName) {
    // The button's defaults, clBtnFace and crDefault, are shown by name.
    TButton button(nullptr);
    auto color = GetPropertyEditor(&button, GetPropInfo(&button, "Color"), nullptr);
    auto cursor = GetPropertyEditor(&button, GetPropInfo(&button, "Cursor"), nullptr);
    EXPECT_EQ(color->GetValue(), "clBtnFace");
    EXPECT_EQ(cursor->GetValue(), "crDefault");
    std::vector<AnsiString> names;
    color->GetValues([&](const AnsiString& Name) { names.push_back(Name); });
    EXPECT_NE(std::find(names.begin(), names.end(), "clRed"), names.end());
    // A second name of a value is never the one shown, so it is not offered.
    EXPECT_EQ(std::find(names.begin(), names.end(), "clHighlightedText"), names.end());
    // Names are matched without regard to case.
    color->SetValue("clred");
    EXPECT_EQ(button.Color(), clRed);
    // A value with no name is typed and shown in hex.
    color->SetValue("$00123456");
    EXPECT_EQ(color->GetValue(), "$00123456");
    // Text that is neither a name nor a number raises and leaves the colour as it was.
    EXPECT_THROW(color->SetValue("reddish"), EConvertError);
    EXPECT_EQ(button.Color(), 0x123456);
    cursor->SetValue("crHourGlass");
    EXPECT_EQ(button.Cursor(), crHourGlass);
    // A cursor value with no name is set and shown as a plain number.
    cursor->SetValue("7");
    EXPECT_EQ(cursor->GetValue(), "7");
    // crWait is not among the known cursor names here, so setting it raises.
    EXPECT_THROW(cursor->SetValue("crWait"), EConvertError);
}

TEST_F(RegistrationTest, ComponentEditorOfTheNearestClassAndVerbZeroOnDoubleClick) {
    TDerived derived(nullptr);
    // Without a registration, a component gets the default editor.
    EXPECT_NE(dynamic_cast<TDefaultEditor*>(GetComponentEditor(&derived, nullptr).get()), nullptr);
    RegisterComponentEditor(TDerived::StaticClass(), ComponentEditorOf<TNamedComponentEditor<2>>());
    // TBase is registered after TDerived, yet TDerived keeps its own editor: the nearest class
    // wins, not the latest registration.
    RegisterComponentEditor(TBase::StaticClass(), ComponentEditorOf<TNamedComponentEditor<1>>());
    std::unique_ptr<TComponentEditor> editor = GetComponentEditor(&derived, nullptr);
    EXPECT_EQ(editor->GetVerb(1), "21");
    TBase base(nullptr);
    EXPECT_EQ(GetComponentEditor(&base, nullptr)->GetVerb(0), "10");
    // Edit, as on a double-click, runs verb 0.
    editor->Edit();
    EXPECT_EQ(TNamedComponentEditor<2>::Executed, std::vector<Integer>{0});
}

TEST_F(RegistrationTest, PaletteAndActionsRegisterTheirClassesForStreaming) {
    // Registering a class for the palette also registers it and its ancestor TBase for streaming
    // by name.
    RegisterComponents("Samples", {TDerived::StaticClass()});
    RegisterActions("Things", {TAction::StaticClass()}, nullptr);
    EXPECT_EQ(GetClass("TDerived"), TDerived::StaticClass());
    EXPECT_EQ(GetClass("TBase"), TBase::StaticClass());
    ASSERT_EQ(GetPaletteEntries().size(), 1u);
    EXPECT_EQ(GetPaletteEntries()[0].Page, "Samples");
    EXPECT_EQ(GetRegisteredActions()[0].Category, "Things");
    // Unregistering the module empties the palette but leaves the classes registered until
    // UnRegisterClass removes one.
    UnRegisterModuleEditors(&Module);
    EXPECT_TRUE(GetPaletteEntries().empty());
    UnRegisterClass(TDerived::StaticClass());
    EXPECT_EQ(GetClass("TDerived"), nullptr);
}

TEST(ClassGroups, AnActiveGroupFindsItsOwnClassOfAName) {
    class TOther : public TComponent {
        ZX_CLASS(TOther, TComponent)
    public:
        using TComponent::TComponent;
    };
    RegisterClass(TButton::StaticClass());
    // Classes registered after StartClassGroup go into TOther's group, which is not active, so
    // GetClass does not find TOther.
    StartClassGroup(TOther::StaticClass());
    RegisterClass(TOther::StaticClass());
    EXPECT_EQ(ClassGroupOf(TOther::StaticClass()), TOther::StaticClass());
    EXPECT_EQ(ClassGroupOf(TButton::StaticClass()), TPersistent::StaticClass());
    EXPECT_EQ(GetClass("TOther"), nullptr);
    // Activating a group returns the group that was active before; while TOther's group is active,
    // TButton is still found.
    EXPECT_EQ(ActivateClassGroup(TOther::StaticClass()), TPersistent::StaticClass());
    EXPECT_EQ(GetClass("TOther"), TOther::StaticClass());
    EXPECT_EQ(GetClass("TButton"), TButton::StaticClass());
    // Going back to TPersistent's group hides TOther again.
    EXPECT_EQ(ActivateClassGroup(TButton::StaticClass()), TOther::StaticClass());
    EXPECT_EQ(GetClass("TOther"), nullptr);
}
