// zxide on a copy of the example project, used through its windows as a
// user would: the project window, the designer, the inspector, the palette,
// the component menu, the edit window and the File menu's commands.
#include "ClxTestSupport.h"
#include "IdeOptions.h"
#include "IdeWindow.h"
#include "StandardPalette.h"
#include "TestSupport.h"

#include "clx/Dialogs.h"
#include "clx/Menus.h"
#include "clx/StdCtrls.h"

#include <Qsci/qsciscintilla.h>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

using zxtest::ClickAt;
using zxtest::TypeInto;

namespace {

// Registered during static initialization, before the test main runs. The variable only keeps the
// call made.
testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

// Reads the whole file in binary, so comparisons with saved files are byte for byte.
std::string ReadFile(const std::string& Name) {
    std::ifstream file(Name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The button state is Button on press and double-click, but NoButton on release, as no button is
// held once it is released. sendEvent delivers it at once, without the event loop.
void SendMouse(QWidget* Widget, QEvent::Type Type, Qt::MouseButton Button, QPoint At) {
    QMouseEvent event(Type, QPointF(At), QPointF(Widget->mapToGlobal(At)), Button,
                      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Button, Qt::NoModifier);
    QApplication::sendEvent(Widget, &event);
}

// Sends a press and then a release, each delivered at once to Widget.
void PressKey(QWidget* Widget, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers);
    QApplication::sendEvent(Widget, &release);
}

// A failed save stops only this helper, and the message gives the path.
void SaveScreenshot(QWidget* Window, const std::string& Name) {
    std::filesystem::create_directories(zxtest::TestOutputDir() + "/zxide");
    const std::string file = zxtest::TestOutputDir() + "/zxide/" + Name;
    ASSERT_TRUE(Window->grab().save(QString::fromStdString(file))) << file;
}

// Unlike TZxideExampleTest, the host is a plain member that loads no package, and the window is
// created and shown in the constructor. OpenExample only opens the project.
class ZxideTest : public testing::Test {
protected:
    ZxideTest() : Guard(Dialogs) {
        std::filesystem::copy(ZX_EXAMPLES_DIR, Dir.Path(),
                              std::filesystem::copy_options::recursive);
        RegisterStandardPalette();
        Window = std::make_unique<TIdeWindow>(Host);
        Window->Window()->resize(1280, 860);
        Window->Show();
    }
    ~ZxideTest() override {
        // The window is reset explicitly and messages are processed while Host still exists;
        // members are destroyed in reverse order, so Host ends after this.
        Window.reset();
        Application->ProcessMessages();
    }

    std::string File(const std::string& Name) const { return Dir.File(Name); }
    void OpenExample() {
        ASSERT_TRUE(Window->OpenProject(File("Example.dpr")));
        Application->ProcessMessages();
    }
    // Null until OpenExample has opened the project. MainComponent dereferences it, so it needs
    // the project open.
    TFormDesigner* MainDesigner() const { return Window->DesignerOf("MainForm"); }
    TComponent* MainComponent(const char* Name) const {
        return MainDesigner()->Root()->FindComponent(Name);
    }
    // A click on the component where the user sees it.
    void ClickComponent(TFormDesigner* Designer, TComponent* Component,
                        Qt::MouseButton Button = Qt::LeftButton) {
        // (3, 3) lies just inside the widget's corner, so the event reaches the component's own
        // widget.
        QWidget* widget = Designer->WidgetOf(Component);
        ASSERT_NE(widget, nullptr);
        SendMouse(widget, QEvent::MouseButtonPress, Button, QPoint(3, 3));
        SendMouse(widget, QEvent::MouseButtonRelease, Button, QPoint(3, 3));
    }
    // Press, release, double-click, release: the order in which Qt delivers a real double-click.
    void DoubleClickComponent(TFormDesigner* Designer, TComponent* Component) {
        QWidget* widget = Designer->WidgetOf(Component);
        SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(3, 3));
        SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
        SendMouse(widget, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(3, 3));
        SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(3, 3));
    }
    // Types a new value into the inspector's text cell of the property.
    void TypeValue(const AnsiString& Path, const QString& Text) {
        // selectAll makes the typed text replace the old value, and Return commits it to the
        // property.
        auto* edit = qobject_cast<QLineEdit*>(Window->Inspector()->ValueEditor(Path));
        ASSERT_NE(edit, nullptr) << Path;
        edit->selectAll();
        TypeInto(edit, Text);
        PressKey(edit, Qt::Key_Return);
    }
    // setCurrentIndex by itself does not emit activated, which Qt sends only for a user's choice.
    // The signal is emitted by hand so the inspector reacts as it would to a pick.
    void ChooseValue(const AnsiString& Path, const QString& Text) {
        auto* box = qobject_cast<QComboBox*>(Window->Inspector()->ValueEditor(Path));
        ASSERT_NE(box, nullptr) << Path;
        int index = box->findText(Text);
        ASSERT_GE(index, 0) << Text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Drops a component of the palette's class onto the form at Position.
    TComponent* DropFromPalette(const AnsiString& ClassName, TFormDesigner* Designer,
                                QPoint Position) {
        // EXPECT rather than ASSERT, because this function returns a value; a missing button
        // yields nullptr, which callers assert on.
        QToolButton* button = Window->PaletteButton(ClassName);
        EXPECT_NE(button, nullptr) << ClassName;
        if (!button)
            return nullptr;
        // The button click chooses the class. The click then goes to the surface's child at
        // Position, in that child's own coordinates; e.g. (150, 110) on the surface becomes the
        // same point relative to the child.
        button->click();
        ClickAt(Designer->Surface()->childAt(Position),
                Designer->Surface()->childAt(Position)->mapFrom(Designer->Surface(), Position));
        Application->ProcessMessages();
        // After the drop the designer's selection is the new component.
        return Designer->Selection();
    }

    zxtest::TTempDir Dir;
    TScriptedDialogService Dialogs;
    TDialogServiceGuard Guard;
    TDesignHost Host;
    std::unique_ptr<TIdeWindow> Window;
};

} // namespace

TEST(ZxideOptions, CommandLineAndThePackageBesideTheProgram) {
    const char* plain[] = {"zxide", "Example.dpr"};
    // With only a project file, the version defaults to ideK2 and the package to that version's
    // default file.
    TIdeOptions options = ParseIdeOptions(2, plain);
    EXPECT_EQ(options.ProjectFile, "Example.dpr");
    EXPECT_EQ(options.Version, ideK2);
    EXPECT_EQ(options.PackageFile, DefaultPackageFile(ideK2));
    const char* full[] = {"zxide", "--ide=K3D", "--package", "/tmp/p.so", "A.dpr"};
    options = ParseIdeOptions(5, full);
    EXPECT_EQ(options.Version, ideK3D);
    EXPECT_EQ(options.PackageFile, "/tmp/p.so");
    EXPECT_EQ(options.ProjectFile, "A.dpr");
    const char* missing[] = {"zxide", "--package"};
    const char* unknown[] = {"zxide", "--bogus"};
    const char* two[] = {"zxide", "A.dpr", "B.dpr"};
    // A --package with no value, an unknown option and a second project file each throw
    // EConvertError.
    EXPECT_THROW(ParseIdeOptions(2, missing), EConvertError);
    EXPECT_THROW(ParseIdeOptions(2, unknown), EConvertError);
    EXPECT_THROW(ParseIdeOptions(3, two), EConvertError);

    // The build puts the packages beside the program, where it looks.
    const AnsiString testProgram = ParamStr(0);
    // DefaultPackageFile looks beside the program's path, so the path is pointed at ZX_PROGRAM
    // just for that call and restored before any expectation runs.
    Application->SetExeName(ZX_PROGRAM);
    const AnsiString beside = DefaultPackageFile(ideK3D);
    Application->SetExeName(testProgram);
    EXPECT_EQ(beside, ExtractFilePath(ZX_PROGRAM) + "bplTZxLang_K3D.so");
    EXPECT_TRUE(FileExists(beside));
}

TEST_F(ZxideTest, DesignerSelectsAndTheInspectorChangesTheLiveForm) {
    // The host's main window is the program's window, and it shows.
    EXPECT_TRUE(Window->Window()->isVisible());
    EXPECT_TRUE(Window->Window()->isWindow());
    OpenExample();
    // The project window lists the units and forms; the main form opens.
    QTreeWidgetItem* project = Window->ProjectTree()->topLevelItem(0);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->text(0), "Example.dpr");
    // The tree holds three entries, and the third one's first child is the data module.
    ASSERT_EQ(project->childCount(), 3);
    EXPECT_EQ(project->child(2)->child(0)->text(0), "DataModule1");
    ASSERT_NE(MainDesigner(), nullptr);
    EXPECT_EQ(Window->Documents()->currentWidget(), MainDesigner());

    // Choosing the value a property has changes nothing.
    ChooseValue("Enabled", "True");
    EXPECT_FALSE(MainDesigner()->Module()->GetModified());

    // A click selects the button instead of pressing it.
    auto* button = dynamic_cast<TButton*>(MainComponent("OrdersButton"));
    bool clicked = false;
    // Records any click, to show that a click in the designer selects the button and never presses
    // it.
    button->OnClick = [&clicked](TObject*) { clicked = true; };
    ClickComponent(MainDesigner(), button);
    EXPECT_FALSE(clicked);
    EXPECT_EQ(MainDesigner()->Selection(), button);
    EXPECT_EQ(Window->Inspector()->Instance(), button);
    EXPECT_EQ(MainDesigner()->ComponentTree()->currentItem()->text(0), "OrdersButton: TButton");
    EXPECT_EQ(Window->Inspector()->Title(), "OrdersButton: TButton");

    TypeValue("Caption", "Show orders");
    EXPECT_EQ(qobject_cast<QPushButton*>(button->Handle())->text(), "Show orders");
    Application->ProcessMessages();
    // The form changed, its unit did not.
    EXPECT_EQ(Window->Documents()->tabText(Window->Documents()->currentIndex()), "MainForm*");
    EXPECT_EQ(Window->Documents()->tabText(Window->Documents()->currentIndex() - 1), "Main.pas");
    // A rename does reach the unit: the field declaration takes the new name.
    TypeValue("Name", "ShowButton");
    EXPECT_EQ(Window->Inspector()->Title(), "ShowButton: TButton");
    EXPECT_NE(Window->EditorOf(File("Main.pas"))->Text().find("ShowButton: TButton;"),
              std::string::npos);
    ChooseValue("Enabled", "False");
    EXPECT_FALSE(button->Handle()->isEnabled());
    ASSERT_NE(Window->Inspector()->Row("Font.Size"), nullptr);
    TypeValue("Font.Size", "14");
    EXPECT_EQ(button->Font()->Size(), 14);
    // A value the property refuses is reported and shown as it was.
    Dialogs.Answer(mrOk);
    TypeValue("Width", "wide");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Window->Inspector()->ValueEditor("Width"))->text(),
              QString::number(button->Width()));
    EXPECT_EQ(Dialogs.Requests().size(), 1u);

    // The event of the default editor: double-clicking the form's label
    // writes its handler and shows it in the edit window.
    DoubleClickComponent(MainDesigner(), MainComponent("TitleLabel"));
    TSourceEditor* editor = Window->EditorOf(File("Main.pas"));
    EXPECT_EQ(Window->Documents()->currentWidget(), editor);
    EXPECT_NE(
        editor->Text().find("procedure TMainForm.TitleLabelClick(Sender: TObject);\nbegin\n\nend;"),
        std::string::npos);
    // CurrentLine counts from 1 (GoToLine "10" gives 10 below) and text() from 0, so this reads
    // the cursor's own line, which must be the empty line between begin and end.
    EXPECT_EQ(editor->Edit()->text(editor->CurrentLine() - 1).toStdString(), "\n");

    // The button is selected again on the designer, so the screenshot shows the form together with
    // the button's properties.
    Window->Documents()->setCurrentWidget(MainDesigner());
    ClickComponent(MainDesigner(), button);
    Application->ProcessMessages();
    SaveScreenshot(Window->Window(), "designer-and-inspector.png");
}

TEST_F(ZxideTest, PaletteDropsAComponentWithItsFieldAndTheFormIsSavedAndReopened) {
    OpenExample();
    TComponent* dropped = DropFromPalette("TButton", MainDesigner(), QPoint(150, 110));
    ASSERT_NE(dropped, nullptr);
    // Button1 is the name the designer gives the dropped button, and Left is the x of the drop
    // point.
    EXPECT_EQ(dropped->Name(), "Button1");
    auto* control = dynamic_cast<TControl*>(dropped);
    EXPECT_EQ(control->Left(), 150);
    EXPECT_TRUE(control->HandleAllocated());
    // After the drop the palette button is released, so the next click selects instead of
    // dropping.
    EXPECT_FALSE(Window->PaletteButton("TButton")->isChecked());
    // Without a class chosen a click selects again.
    ClickComponent(MainDesigner(), MainComponent("TitleLabel"));
    EXPECT_EQ(MainDesigner()->ComponentTree()->topLevelItem(0)->childCount(), 3);
    TSourceEditor* editor = Window->EditorOf(File("Main.pas"));
    EXPECT_NE(editor->Text().find("    Button1: TButton;\n"), std::string::npos);

    // Ending the program asks first; Cancel keeps the project open.
    Dialogs.Answer(mrCancel);
    // Cancel on the question before closing keeps the program running and the unit open.
    EXPECT_FALSE(Window->QueryClose());
    EXPECT_TRUE(Host.IsFileOpen(File("Main.pas")));
    ASSERT_TRUE(Window->SaveAll());
    EXPECT_NE(ReadFile(File("Main.pas")).find("Button1: TButton;"), std::string::npos);
    // Closing the project file closes the whole project: no documents and an empty project tree.
    Window->Documents()->setCurrentWidget(Window->EditorOf(File("Example.dpr")));
    ASSERT_TRUE(Window->CloseCurrent());
    EXPECT_EQ(Window->Documents()->count(), 0);
    EXPECT_EQ(Window->ProjectTree()->topLevelItemCount(), 0);
    OpenExample();
    ASSERT_NE(MainComponent("Button1"), nullptr);
    // Top 110, the drop's y, survived saving and reopening.
    EXPECT_EQ(dynamic_cast<TControl*>(MainComponent("Button1"))->Top(), 110);
}

// A component that shows no control lies on the form where it was
// dropped, also when the click hits another one's tile.
TEST_F(ZxideTest, AComponentWithoutControlLandsWhereTheFormIsClicked) {
    OpenExample();
    TComponent* actions = DropFromPalette("TActionList", MainDesigner(), QPoint(250, 150));
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->ClassName(), "TActionList");
    QWidget* tile = MainDesigner()->WidgetOf(actions);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisible());
    // A component without a control gets a tile whose top-left corner is the clicked point.
    EXPECT_EQ(tile->mapTo(MainDesigner()->Surface(), QPoint(0, 0)), QPoint(250, 150));
    // (260, 160) lies inside the first tile at (250, 150), so this click hits that tile. The new
    // component still lands at the clicked point, and the first does not move.
    TComponent* menu = DropFromPalette("TPopupMenu", MainDesigner(), QPoint(260, 160));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->ClassName(), "TPopupMenu");
    EXPECT_EQ(MainDesigner()->WidgetOf(menu)->mapTo(MainDesigner()->Surface(), QPoint(0, 0)),
              QPoint(260, 160));
    EXPECT_EQ(MainDesigner()->WidgetOf(actions)->mapTo(MainDesigner()->Surface(), QPoint(0, 0)),
              QPoint(250, 150))
        << "the first stays where it was";
    SaveScreenshot(Window->Window(), "designer-dropped-tiles.png");
}

// The menu command of that caption, as a click on it runs it.
void ClickMenuCommand(const QString& Caption) {
    // Searches every QMenu among all widgets and triggers the first action whose text matches
    // exactly, including the & before the shortcut letter; later matches are never reached.
    // Messages are processed before returning.
    for (QWidget* widget : QApplication::allWidgets())
        for (QAction* action : qobject_cast<QMenu*>(widget) ? widget->actions() : QList<QAction*>())
            if (action->text() == Caption) {
                action->trigger();
                Application->ProcessMessages();
                return;
            }
    ADD_FAILURE() << "no menu command " << Caption.toStdString();
}

TEST_F(ZxideTest, TheOrderFormOpensQuietlyAndSaveAllAsksBeforeWritingAnyFile) {
    std::string form = ReadFile(File("Orders.xfm"));
    // Inserts an unknown property before the OldCreateOrder line. form keeps the edited text,
    // which the file must still hold after the refused save.
    form.insert(form.find("  OldCreateOrder"), "  LegacyLayout = True\n");
    std::ofstream(File("Orders.xfm"), std::ios::binary) << form;
    OpenExample();
    QTreeWidgetItem* ordersForm = Window->ProjectTree()->topLevelItem(0)->child(1)->child(0);
    ASSERT_EQ(ordersForm->text(0), "OrdersForm");
    Window->ProjectTree()->setCurrentItem(ordersForm);
    // Return on the form's entry opens its designer, as Enter would for a user.
    PressKey(Window->ProjectTree(), Qt::Key_Return);
    TFormDesigner* designer = Window->DesignerOf("OrdersForm");
    ASSERT_NE(designer, nullptr);
    QStringList messages;
    for (int row = 0; row < Window->Messages()->count(); ++row)
        messages << Window->Messages()->item(row)->text();
    // Opening reports the unknown LegacyLayout once and says nothing of OldCreateOrder.
    EXPECT_EQ(messages.filter("OldCreateOrder").size(), 0) << messages.join("\n").toStdString();
    EXPECT_EQ(messages.filter("LegacyLayout").size(), 1) << messages.join("\n").toStdString();

    // A new button changes the unit and the form; No to dropping the unknown
    // property leaves both files as they were.
    ASSERT_NE(DropFromPalette("TButton", designer, QPoint(200, 120)), nullptr);
    // The drop changed only the open module, so this is still the unit as on disk before any save.
    const std::string unit = ReadFile(File("Orders.pas"));
    // No to dropping LegacyLayout writes neither file, so both compare equal to their earlier
    // bytes. Yes then writes both, and both gain the button.
    Dialogs.Answer(mrNo);
    ClickMenuCommand("Save A&ll");
    EXPECT_NE(Dialogs.LastRequest().Text.find("LegacyLayout"), std::string::npos);
    EXPECT_EQ(ReadFile(File("Orders.pas")), unit);
    EXPECT_EQ(ReadFile(File("Orders.xfm")), form);
    Dialogs.Answer(mrYes);
    ClickMenuCommand("Save A&ll");
    EXPECT_NE(ReadFile(File("Orders.pas")).find("Button1: TButton;"), std::string::npos);
    EXPECT_NE(ReadFile(File("Orders.xfm")).find("Button1: TButton"), std::string::npos);
}

TEST_F(ZxideTest, EditWindowUndoesRedoesGoesToALineAndSavesOnlyWhenAsked) {
    // With no project open there is nothing to undo.
    EXPECT_FALSE(Window->UndoItem()->Enabled());
    OpenExample();
    Window->OpenUnit(File("Orders.pas"), false);
    Application->ProcessMessages();
    TSourceEditor* editor = Window->EditorOf(File("Orders.pas"));
    ASSERT_EQ(Window->Documents()->currentWidget(), editor);
    const AnsiString original = editor->Text();
    Dialogs.AnswerInput("10");
    Window->GoToLine();
    EXPECT_EQ(editor->CurrentLine(), 10);
    editor->Edit()->setCursorPosition(9, 4);
    TypeInto(editor->Edit(), "{ note } ");
    TDesignModule* module = editor->Module();
    EXPECT_NE(module->Source().Text().find("    { note } CustomerLabel"), std::string::npos);
    EXPECT_TRUE(module->GetModified());
    Window->Undo();
    // One undo brings the text back to exactly the original, so the typed text was a single step.
    EXPECT_EQ(module->Source().Text(), original);
    Window->Redo();
    EXPECT_NE(module->Source().Text().find("{ note } CustomerLabel"), std::string::npos);
    SaveScreenshot(Window->Window(), "source-editor.png");

    EXPECT_TRUE(Window->UndoItem()->Enabled());

    // What the host writes (a component's field) is one step of the window.
    // A designer has no undo steps: Undo and Redo say so.
    Window->Documents()->setCurrentWidget(Window->DesignerOf("OrdersForm"));
    EXPECT_FALSE(Window->UndoItem()->Enabled());
    EXPECT_FALSE(Window->RedoItem()->Enabled());
    // Dropping into OrdersForm makes the host write the field into the open unit. Back in the edit
    // window, that write is undone and redone as one step.
    DropFromPalette("TCheckBox", Window->DesignerOf("OrdersForm"), QPoint(20, 60));
    EXPECT_NE(editor->Text().find("CheckBox1: TCheckBox;"), std::string::npos);
    Window->Documents()->setCurrentWidget(editor);
    Window->Undo();
    EXPECT_EQ(editor->Text().find("CheckBox1"), std::string::npos);
    Window->Redo();

    // Closing asks: Cancel keeps everything, No gives the changes up.
    Window->Documents()->setCurrentWidget(editor);
    // Cancel keeps the unit open. No then closes it, its form's designer too, and discards the
    // changes, so the file on disk still equals the example's copy.
    Dialogs.Answer(mrCancel);
    EXPECT_FALSE(Window->CloseCurrent());
    EXPECT_TRUE(Host.IsFileOpen(File("Orders.pas")));
    Dialogs.Answer(mrNo);
    EXPECT_TRUE(Window->CloseCurrent());
    EXPECT_FALSE(Host.IsFileOpen(File("Orders.pas")));
    EXPECT_EQ(Window->EditorOf(File("Orders.pas")), nullptr);
    EXPECT_EQ(Window->DesignerOf("OrdersForm"), nullptr);
    EXPECT_EQ(ReadFile(File("Orders.pas")), ReadFile(ZX_EXAMPLES_DIR "/Orders.pas"));
}

TEST_F(ZxideTest, PackageEditorsMenuVerbsValueListsAndDialogs) {
    ASSERT_TRUE(Host.LoadPackage(ZX_TEST_PACKAGE_K2));
    Dialogs.Answer(mrOk);
    // A package built for K1 is refused. mrOk answers the dialog that reports it, and the reason
    // appears first in the messages.
    EXPECT_FALSE(Host.LoadPackage(ZX_TEST_PACKAGE_K1));
    EXPECT_NE(
        Window->Messages()->item(0)->text().toStdString().find("was built for IDE version K1"),
        std::string::npos);
    // The palette is rebuilt so the K2 package's TZxTestWidget can be dropped.
    Window->RebuildPalette();
    OpenExample();
    TComponent* widget = DropFromPalette("TZxTestWidget", MainDesigner(), QPoint(200, 20));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Name(), "ZxTestWidget1");

    // A right-click opens the component menu, which holds the package's single verb; triggering it
    // sets the caption to "Hello".
    ClickComponent(MainDesigner(), widget, Qt::RightButton);
    QMenu* menu = MainDesigner()->ComponentMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Say hello");
    menu->actions()[0]->trigger();
    EXPECT_EQ(GetStrProp(widget, "Caption"), "Hello");
    Application->ProcessMessages();

    // The package offers "Goodbye" in Caption's list of values. A double-click then runs the
    // component's default editor, which sets "Hello" again.
    ChooseValue("Caption", "Goodbye");
    EXPECT_EQ(GetStrProp(widget, "Caption"), "Goodbye");
    DoubleClickComponent(MainDesigner(), widget);
    EXPECT_EQ(GetStrProp(widget, "Caption"), "Hello");

    // A list property's "..." opens the lines dialog.
    auto* memo = dynamic_cast<TMemo*>(DropFromPalette("TMemo", MainDesigner(), QPoint(20, 80)));
    ASSERT_NE(memo, nullptr);
    QWidget* linesCell =
        Window->Inspector()->Rows()->itemWidget(Window->Inspector()->Row("Lines"), 1);
    auto* more = linesCell->findChild<QToolButton*>();
    ASSERT_NE(more, nullptr);
    // click() blocks in the dialog's modal loop, so the zero timer fires only once that loop runs;
    // it fills the dialog's "Lines" text box and accepts it. A failed ASSERT ends only the lambda.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPlainTextEdit*>("Lines")->setPlainText("first\nsecond");
        dialog->accept();
    });
    more->click();
    // Two lines typed give Count 2, and Get counts from 0.
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Get(1), "second");
}

TEST_F(ZxideTest, KeysAndTheWheelActWhereTheUserIs) {
    OpenExample();
    // The window is made active so that keyClick events reach the focused widget as they would for
    // a user.
    QApplication::setActiveWindow(Window->Window());
    TFormDesigner* designer = MainDesigner();
    auto* button = dynamic_cast<TButton*>(MainComponent("OrdersButton"));
    bool clicked = false;
    button->OnClick = [&clicked](TObject*) { clicked = true; };

    // The arrow keys in the component tree select, as the mouse does.
    designer->ComponentTree()->setFocus();
    // Two steps down from the tree's start land on OrdersButton in the example form.
    QTest::keyClick(designer->ComponentTree(), Qt::Key_Down);
    QTest::keyClick(designer->ComponentTree(), Qt::Key_Down);
    EXPECT_EQ(designer->Selection(), button);
    EXPECT_EQ(Window->Inspector()->Title(), "OrdersButton: TButton");

    // The wheel over a drop-down scrolls the inspector and leaves the value.
    QWidget* align = Window->Inspector()->ValueEditor("Align");
    // A delta of -120 is one notch of the wheel downward, sent to the Align drop-down.
    QWheelEvent wheel(QPointF(5, 5), align->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(align, &wheel);
    // The value stays alNone while the inspector's list scrolls.
    EXPECT_EQ(GetOrdProp(button, "Align"), alNone);
    EXPECT_GT(Window->Inspector()->Rows()->verticalScrollBar()->value(), 0);

    // The form's default button takes no Enter meant for the inspector.
    ChooseValue("Default", "True");
    Application->ProcessMessages();
    auto* caption = qobject_cast<QLineEdit*>(Window->Inspector()->ValueEditor("Caption"));
    caption->setFocus();
    caption->selectAll();
    QTest::keyClicks(caption, "Go");
    // This Return commits the caption and must not reach the default button, so clicked stays
    // false.
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_EQ(button->Caption(), "Go");
    EXPECT_FALSE(clicked);

    // Enter in the project window opens what it names.
    QTreeWidgetItem* ordersForm = Window->ProjectTree()->topLevelItem(0)->child(1)->child(0);
    Window->ProjectTree()->setFocus();
    Window->ProjectTree()->setCurrentItem(ordersForm);
    // Return in the project tree opens OrdersForm and makes its designer current.
    QTest::keyClick(Window->ProjectTree(), Qt::Key_Return);
    Application->ProcessMessages();
    ASSERT_NE(Window->DesignerOf("OrdersForm"), nullptr);
    EXPECT_EQ(Window->Documents()->currentWidget(), Window->DesignerOf("OrdersForm"));
}
