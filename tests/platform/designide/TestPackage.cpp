// A design-time package for the loading tests: one component, its component
// editor and a property editor, an expert, and a log of what its units did
// (the file $ZX_TEST_PACKAGE_LOG names).
#include "package/PackageUnits.h"

#include "designide/DesignEditors.h"
#include "designide/ExptIntf.h"

#include <cstdlib>
#include <fstream>

namespace {

// Appends one line to the file named by ZX_TEST_PACKAGE_LOG, reopening it in append mode on every
// call so earlier lines are kept; when the variable is unset nothing is written and the package
// behaves the same apart from the log.
void Log(const char* Line) {
    if (const char* file = std::getenv("ZX_TEST_PACKAGE_LOG"))
        std::ofstream(file, std::ios::app) << Line << "\n";
}

// The package's only component; its one published property, Caption, is backed by FCaption and is
// the property that both the component editor and the property editor below act on.
class TZxTestWidget : public TComponent {
    ZX_CLASS(TZxTestWidget, TComponent)
public:
    using TComponent::TComponent;
    static void PublishedProperties(TPropertyBuilder<TZxTestWidget>& P) {
        P.Property("Caption", &TZxTestWidget::FCaption);
    }

private:
    AnsiString FCaption;
};

class TZxTestWidgetEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    Integer GetVerbCount() override { return 1; }
    AnsiString GetVerb(Integer) override { return "Say hello"; }
    // The index is ignored because GetVerbCount reports a single verb; the caption is set first
    // and the designer told afterwards through Modified, so the change reaches the host as an edit
    // of the form.
    void ExecuteVerb(Integer) override {
        SetStrProp(Component(), "Caption", "Hello");
        Designer()->Modified();
    }
};

class TZxTestCaptionProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    // Adding paValueList to the plain string editor's attributes is what makes the two values from
    // GetValues be offered as a list.
    TPropertyAttributes GetAttributes() override {
        return TStringProperty::GetAttributes() + TPropertyAttributes{paValueList};
    }
    void GetValues(const TGetStrProc& Proc) override {
        Proc("Hello");
        Proc("Goodbye");
    }
};

// The destructor logs "expert destroyed", so a test can read from the log when the expert handed
// to RegisterLibraryExpert is freed.
class TZxTestExpert : public TIExpert {
public:
    ~TZxTestExpert() override { Log("expert destroyed"); }
    AnsiString GetName() override { return "Test expert"; }
    AnsiString GetAuthor() override { return "Tests"; }
    AnsiString GetComment() override { return AnsiString(); }
    AnsiString GetPage() override { return AnsiString(); }
    std::intptr_t GetGlyph() override { return 0; }
    TExpertStyle GetStyle() override { return esAddIn; }
    TExpertState GetState() override { return TExpertState(); }
    AnsiString GetIDString() override { return "Tests.TestExpert"; }
    AnsiString GetMenuText() override { return AnsiString(); }
    void Execute() override {}
};

// Logs before registering, so the log shows this unit's initialization even if registration fails;
// the class is registered on its own and also recorded as a class of unit ZxTestWidgets.
void InitializeWidgets() {
    Log("initialization ZxTestWidgets");
    RegisterClass(TZxTestWidget::StaticClass());
    RegisterUnitClasses("ZxTestWidgets", {TZxTestWidget::StaticClass()});
}

void FinalizeWidgets() {
    Log("finalization ZxTestWidgets");
}

void InitializeReg() {
    Log("initialization ZxTestReg");
}

void FinalizeReg() {
    Log("finalization ZxTestReg");
}

#ifdef ZX_TEST_REGISTER_RAISES
// An error class of the package's own: its code goes when the package is
// unloaded.
class ERegistrationRefused : public Exception {
public:
    using Exception::Exception;
};
#endif

// With ZX_TEST_REGISTER_RAISES defined, the throw comes after the component, its editor and the
// expert are registered but before the property editor, so a failing Register leaves part of its
// registrations made and the expert already handed over.
void Register() {
    Log("Register");
    RegisterComponents("Tests", {TZxTestWidget::StaticClass()});
    RegisterComponentEditor(TZxTestWidget::StaticClass(), ComponentEditorOf<TZxTestWidgetEditor>());
    RegisterLibraryExpert(new TZxTestExpert);
#ifdef ZX_TEST_REGISTER_RAISES
    throw ERegistrationRefused("registration refused");
#endif
    RegisterPropertyEditor(TypeInfo<AnsiString>(), TZxTestWidget::StaticClass(), "Caption",
                           PropertyEditorOf<TZxTestCaptionProperty>());
}

} // namespace

// A function-local static, built on the first call and returned by reference; the units are listed
// widgets first, then ZxTestReg, and only ZxTestReg carries a register procedure, the widgets
// unit's last field being null.
const std::vector<TPackageUnit>& PackageUnits() {
    static const std::vector<TPackageUnit> units{
        {"ZxTestWidgets", &InitializeWidgets, &FinalizeWidgets, nullptr},
        {"ZxTestReg", &InitializeReg, &FinalizeReg, &Register},
    };
    return units;
}
