/*
 * Checks the global class registry: lookup and creation of components by class name, refusal of
 * classes that cannot be built from a class reference, class lineage, and handler lookup by name.
 * The widget pair sets Kind in each constructor, so the value left in it shows which constructor
 * ran. A second TFancyWidget in another namespace shares the class name but is a different class.
 * The abstract and two-argument classes cannot be made from a class reference alone.
 */
#include "rtl/Classes.h"
#include "rtl/Filer.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace {

class TWidgetBase : public TComponent {
    ZX_CLASS(TWidgetBase, TComponent)
public:
    explicit TWidgetBase(TComponent* AOwner) : TComponent(AOwner) { Kind = "base"; }
    AnsiString Kind;
};

class TFancyWidget : public TWidgetBase {
    ZX_CLASS(TFancyWidget, TWidgetBase)
public:
    // Runs after the base constructor, so a Kind of "fancy" shows that this constructor ran and
    // not only the base one.
    explicit TFancyWidget(TComponent* AOwner) : TWidgetBase(AOwner) { Kind = "fancy"; }
};

// Same class name as TFancyWidget, in another scope.
namespace other {
class TFancyWidget : public TComponent {
    ZX_CLASS(TFancyWidget, TComponent)
public:
    explicit TFancyWidget(TComponent* AOwner) : TComponent(AOwner) {}
};
} // namespace other

class TAbstractWidget : public TComponent {
    ZX_CLASS(TAbstractWidget, TComponent)
public:
    explicit TAbstractWidget(TComponent* AOwner) : TComponent(AOwner) {}
    // The pure virtual function makes the class abstract, so there is nothing CreateComponent
    // could instantiate.
    virtual void Paint() = 0;
};

class TNeedsMore : public TComponent {
    ZX_CLASS(TNeedsMore, TComponent)
public:
    // The only constructor needs a second argument, so a class reference holding just an owner
    // cannot build it.
    TNeedsMore(TComponent* AOwner, Integer Size) : TComponent(AOwner), FSize(Size) {}
    Integer FSize;
};

TEST(ClassRegistry, RegistrationIsIdempotentAndCoversAncestors) {
    RegisterClass(TFancyWidget::StaticClass());
    // Registering the same class twice changes nothing, and a later class with the same name does
    // not replace the first one at lookup.
    RegisterClass(TFancyWidget::StaticClass());
    RegisterClass(other::TFancyWidget::StaticClass());
    EXPECT_EQ(GetClass("TFancyWidget"), TFancyWidget::StaticClass());
    // Lookup ignores case.
    EXPECT_EQ(GetClass("tfancywidget"), TFancyWidget::StaticClass());
    EXPECT_EQ(GetClass("TWidgetBase"), TWidgetBase::StaticClass());
    EXPECT_EQ(GetClass("TComponent"), TComponent::StaticClass());
    EXPECT_EQ(GetClass("TPersistent"), TPersistent::StaticClass());
    // Registering a class also registers its ancestors, but TObject is never among them.
    EXPECT_EQ(GetClass("TObject"), nullptr);
}

TEST(ClassRegistry, UnknownNames) {
    EXPECT_EQ(GetClass("TNeverRegistered"), nullptr);
    try {
        // GetClass answers null for an unknown name, while FindClass and CreateComponent raise
        // EClassNotFound.
        FindClass("TNeverRegistered");
        FAIL() << "no exception";
    } catch (const EClassNotFound& error) {
        EXPECT_EQ(error.Message(), "Class TNeverRegistered not found");
    }
    EXPECT_THROW(CreateComponent("TNeverRegistered", nullptr), EClassNotFound);
}

TEST(ClassRegistry, CreatingByNameRunsTheClassOwnConstructor) {
    RegisterClasses({TFancyWidget::StaticClass()});
    TComponent owner(nullptr);
    TComponent* created = CreateComponent("TFancyWidget", &owner);
    auto* widget = dynamic_cast<TFancyWidget*>(created);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Kind, "fancy");
    EXPECT_EQ(created->Owner(), &owner);
    EXPECT_EQ(owner.Components(0), created);

    TComponent* base = CreateComponent(TWidgetBase::StaticClass(), &owner);
    EXPECT_EQ(base->ClassType(), TWidgetBase::StaticClass());
    EXPECT_EQ(static_cast<TWidgetBase*>(base)->Kind, "base");
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(ClassRegistry, OnlyConstructibleComponentClassesAreCreated) {
    TComponent owner(nullptr);
    // Each refusal raises EComponentError and adds nothing to the owner. The two-argument class
    // can still be made directly.
    EXPECT_THROW(CreateComponent(TAbstractWidget::StaticClass(), &owner), EComponentError);
    EXPECT_THROW(CreateComponent(TNeedsMore::StaticClass(), &owner), EComponentError);
    EXPECT_THROW(CreateComponent(TPersistent::StaticClass(), &owner), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(NewComponent<TNeedsMore>(&owner, 3)->FSize, 3);
}

TEST(ClassRegistry, ClassReferencesKnowTheirLineage) {
    TFancyWidget widget(nullptr);
    EXPECT_EQ(widget.ClassName(), "TFancyWidget");
    EXPECT_TRUE(widget.InheritsFrom(TWidgetBase::StaticClass()));
    EXPECT_TRUE(widget.InheritsFrom(TObject::StaticClass()));
    // A class of the same name but a different lineage is not an ancestor.
    EXPECT_FALSE(widget.InheritsFrom(other::TFancyWidget::StaticClass()));
    EXPECT_EQ(TFancyWidget::StaticClass()->Parent, TWidgetBase::StaticClass());
}

// A form's handlers, offered to form files in one statement.
class THandlerForm : public TComponent {
    ZX_CLASS(THandlerForm, TComponent)
public:
    explicit THandlerForm(TComponent* AOwner) : TComponent(AOwner) {}
    void FormCreate(TObject*) { Calls.push_back("FormCreate"); }
    void OkClick(TObject*) { Calls.push_back("OkClick"); }
    void NameChanging(TObject*, bool& Allow) {
        Calls.push_back("NameChanging");
        // Clearing Allow shows that the handler received the caller's bool by reference.
        Allow = false;
    }
    std::vector<std::string> Calls;
};

TEST(PublishedMethods, EachHandlerIsFoundUnderItsOwnNameAndCallsItself) {
    // Publishes the three handlers under their own names. MethodAddress returns an empty std::any
    // for a name that was not published.
    ZX_METHODS(THandlerForm, FormCreate, OkClick, NameChanging);
    THandlerForm form(nullptr);
    for (const char* name : {"OkClick", "FormCreate"}) {
        const std::any handler = MethodAddress(&form, name);
        ASSERT_TRUE(handler.has_value()) << name;
        // std::any_cast raises if the stored handler type does not match this signature. The
        // recorded order of Calls proves each name reached its own method.
        std::any_cast<std::function<void(TObject*)>>(handler)(&form);
    }
    bool allow = true;
    std::any_cast<std::function<void(TObject*, bool&)>>(MethodAddress(&form, "NameChanging"))(
        &form, allow);
    EXPECT_FALSE(allow);
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"OkClick", "FormCreate", "NameChanging"}));
    EXPECT_FALSE(MethodAddress(&form, "Missing").has_value());
}

} // namespace
