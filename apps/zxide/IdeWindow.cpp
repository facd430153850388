/*
 * Builds the IDE's main window inside the host's main form: a palette of component buttons, a
 * project tree, the object inspector, tabs of source editors and form designers, and a message
 * list. The host's file notifications only schedule a Sync on a zero-delay timer. Sync drops the
 * tabs whose module closed and adds an editor for each module, plus a designer for each module
 * that has a root form. Menu commands go through Guarded, and every closing command first asks to
 * save the modified modules. The window's place is read when the window is built and written when
 * it closes.
 */
#include "IdeWindow.h"

#include "IdeCommands.h"

#include "designide/DesignEditors.h"
#include "designide/DesignRegistry.h"
#include "designide/PascalSource.h"
#include "designide/ToolIntf.h"

#include "clx/Dialogs.h"
#include "clx/ExtCtrls.h"
#include "clx/Menus.h"

#include <Qsci/qsciscintilla.h>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {

// Keeps a widget the size of the widget it lives in.
class TFillParent : public QObject {
public:
    // The filter is parented to the child, so it is deleted with the child; the first setGeometry
    // sizes the child at once, before any resize arrives.
    TFillParent(QWidget* Parent, QWidget* Child) : QObject(Child), FChild(Child) {
        Parent->installEventFilter(this);
        FChild->setGeometry(Parent->rect());
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Resize)
            FChild->setGeometry(static_cast<QWidget*>(Watched)->rect());
        // Returning false lets the parent handle its own resize as usual.
        return false;
    }

private:
    QWidget* FChild;
};

QString Q(const AnsiString& Text) {
    return QString::fromStdString(Text);
}

// The string-list editor behind a list property's "..." button.
bool EditStringList(const AnsiString& Title, TStrings& Lines) {
    // Modal over the active window: exec blocks until OK or Cancel, and Cancel leaves Lines as
    // they were.
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(Q("String List Editor - " + Title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("Lines"));
    text->setPlainText(Q(Lines.Text()));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(420, 300);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Lines are only written once the dialog is accepted.
    Lines.SetText(text->toPlainText().toStdString());
    return true;
}

// Item data roles of the project tree: FileRole holds the expanded path of the file, and FormRole
// is true only on a unit's form item.
constexpr int FileRole = Qt::UserRole;
constexpr int FormRole = Qt::UserRole + 1;

// Where the main window was left, in zxide.ini beside the program.
AnsiString PlacementFile() {
    return ChangeFileExt(Application->ExeName(), ".ini");
}

// Where the window manager's frame begins and how large the window is
// inside it (menu bar included); Maximized keeps the bounds it goes back to.
struct TPlacement {
    QRect Bounds;
    bool Maximized = false;
};

// The window manager's title bar and borders, which the bounds leave out.
constexpr int FrameRoom = 40;

// Pulled onto the available part of the screen and no larger than it.
QRect FitOnScreen(QRect Bounds, const QRect& Available) {
    // Room height keeps FrameRoom free for the title bar and never drops below 1. Width and height
    // are cut first, so each clamp's upper end is at least its lower end. With Available
    // 0,0,1920x1080 and bounds 2000x1200 at (-50,100): 1920x1040, moved to (0,0).
    const int roomWidth = Available.width();
    const int roomHeight = std::max(Available.height() - FrameRoom, 1);
    Bounds.setWidth(std::min(Bounds.width(), roomWidth));
    Bounds.setHeight(std::min(Bounds.height(), roomHeight));
    Bounds.moveLeft(
        std::clamp(Bounds.left(), Available.left(), Available.left() + roomWidth - Bounds.width()));
    Bounds.moveTop(
        std::clamp(Bounds.top(), Available.top(), Available.top() + roomHeight - Bounds.height()));
    return Bounds;
}

TPlacement ReadPlacement(const QRect& Available) {
    constexpr int Margin = 40;
    TPlacement placement;
    // Default bounds: on 0,0,1920x1080 this gives left 40, top 20, width min(1280,1840)=1280 and
    // height min(860,1000)=860.
    placement.Bounds = QRect(Available.left() + Margin, Available.top() + Margin / 2,
                             std::min(1280, Available.width() - 2 * Margin),
                             std::min(860, Available.height() - FrameRoom - Margin));
    TStringList values;
    // A missing or unreadable file leaves the values empty, so the defaults stand.
    try {
        if (FileExists(PlacementFile()))
            values.LoadFromFile(PlacementFile());
    } catch (const Exception&) {
        values.Clear();
    }
    Integer left = 0, top = 0, width = 0, height = 0;
    // The saved bounds are used only when all four parse and the size is at least 200x150;
    // Maximized is read on its own either way.
    if (TryStrToInt(values.Values("Left"), left) && TryStrToInt(values.Values("Top"), top) &&
        TryStrToInt(values.Values("Width"), width) &&
        TryStrToInt(values.Values("Height"), height) && width >= 200 && height >= 150)
        placement.Bounds = QRect(left, top, width, height);
    placement.Maximized = values.Values("Maximized") == "1";
    // Saved bounds are fitted as well, so a smaller screen than the last one still shows the whole
    // window.
    placement.Bounds = FitOnScreen(placement.Bounds, Available);
    return placement;
}

} // namespace

// Hears the host's file notifications: the pages follow once the host is
// done with what it does.
class TIdeWindow::TNotifier : public TIAddInNotifier {
public:
    explicit TNotifier(TIdeWindow* Window) : FWindow(Window) {}
    // Every kind of file notification only schedules a sync. FWindow is nulled by Forget in the
    // destructor, so a late call does not reach the window.
    void FileNotification(TFileNotification, const AnsiString&, bool&) override {
        if (FWindow)
            FWindow->ScheduleSync();
    }
    void EventNotification(TEventNotification, bool&) override {}
    void Forget() { FWindow = nullptr; }

private:
    TIdeWindow* FWindow;
};

// The menu is filled before PlaceWindow, which measures the menu bar as the window's height less
// the form's.
TIdeWindow::TIdeWindow(TDesignHost& Host) : FHost(Host), FMainForm(Host.MainWindow()) {
    BuildMenu();
    PlaceWindow();
    // A borderless client-aligned panel fills the form; its widget hosts the content, and
    // TFillParent keeps the two the same size.
    auto* panel = NewComponent<TPanel>(FMainForm);
    panel->SetBevelOuter(bvNone);
    panel->SetParent(FMainForm);
    panel->SetAlign(alClient);
    QWidget* area = panel->Handle();
    FContent = BuildContent();
    FContent->setParent(area);
    new TFillParent(area, FContent);
    FContent->show();
    // Closing asks through QueryClose; once allowed, the form hides, keeps its place and ends the
    // application.
    FMainForm->OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = QueryClose(); };
    FMainForm->OnClose = [this](TObject*, TCloseAction& Action) {
        Action = caHide;
        SavePlacement();
        Application->Terminate();
    };
    FHost.OnMessage = [this](const AnsiString& Text) { Message(Text); };
    FHost.OnShowFile = [this](const AnsiString& FileName, Integer Line) {
        ShowFile(FileName, Line);
    };
    // Asked from another window (the expert's lists): the keys go to the
    // source from now on.
    FHost.OnEditorShown = [this] {
        FMainForm->Show();
        if (TSourceEditor* editor = CurrentEditor())
            editor->Edit()->setFocus();
    };
    // The notifier is released in the destructor, after it is removed from ToolServices.
    FNotifier = new TNotifier(this);
    ToolServices->AddNotifier(FNotifier);
    SetEditStringListProc(&EditStringList);
    // With no pages yet, CurrentPageChanged disables Undo and Redo and returns.
    RebuildPalette();
    CurrentPageChanged();
}

TIdeWindow::~TIdeWindow() {
    // Forget comes first, so notifications during teardown no longer schedule a sync.
    FNotifier->Forget();
    ToolServices->RemoveNotifier(FNotifier);
    FNotifier->Release();
    FHost.OnMessage = nullptr;
    FHost.OnShowFile = nullptr;
    FHost.OnEditorShown = nullptr;
    SetEditStringListProc(nullptr);
    // The inspector lets go before the pages are deleted, since it may be showing a designer's
    // component.
    FInspector->Inspect(nullptr, nullptr);
    while (FDocuments->count() > 0) {
        QWidget* page = FDocuments->widget(0);
        FDocuments->removeTab(0);
        delete page;
    }
    delete FContent;
    // The menu items live in the host's main menu, so they are deleted here one by one.
    for (TMenuItem* item : FMenuItems)
        delete item;
}

QWidget* TIdeWindow::Window() const {
    return FMainForm->Handle();
}

void TIdeWindow::PlaceWindow() {
    QWidget* window = FMainForm->Handle();
    const TPlacement placement = ReadPlacement(window->screen()->availableGeometry());
    // The form's height is its client area, below the menu bar.
    const int menuBar = window->height() - FMainForm->Height();
    FMainForm->SetBounds(placement.Bounds.left(), placement.Bounds.top(), placement.Bounds.width(),
                         placement.Bounds.height() - menuBar);
    FMainForm->SetWindowState(placement.Maximized ? wsMaximized : wsNormal);
}

void TIdeWindow::SavePlacement() {
    QWidget* window = FMainForm->Handle();
    const bool maximized = window->isMaximized();
    // Moving a window places its frame; its geometry leaves the frame out.
    const QPoint frame = window->geometry().topLeft() - window->pos();
    // A maximized window keeps its normal bounds, so it comes back to that size when restored.
    QRect bounds = maximized ? window->normalGeometry() : window->geometry();
    bounds.moveTopLeft(bounds.topLeft() - frame);
    TStringList values;
    values.Add("Left=" + IntToStr(bounds.left()));
    values.Add("Top=" + IntToStr(bounds.top()));
    values.Add("Width=" + IntToStr(bounds.width()));
    values.Add("Height=" + IntToStr(bounds.height()));
    values.Add(AnsiString("Maximized=") + (maximized ? "1" : "0"));
    try {
        values.SaveToFile(PlacementFile());
    } catch (const Exception& error) {
        Message("The window's place was not kept: " + error.Message());
    }
}

void TIdeWindow::Show() {
    FMainForm->Show();
}

void TIdeWindow::BuildMenu() {
    // Section must be the Name of an item of the host's main menu; the new item goes at the end of
    // that section.
    auto add = [this](const char* Section, const char* Caption, const char* Keys,
                      std::function<void()> Command) -> TMenuItem* {
        TMenuItem* sections = FHost.MainMenu()->Items();
        TMenuItem* section = nullptr;
        for (Integer index = 0; index < sections->Count() && !section; ++index)
            if (sections->Items(index)->Name() == Section)
                section = sections->Items(index);
        auto* item = NewComponent<TMenuItem>(FMainForm);
        item->SetCaption(Caption);
        // An empty Keys string gives the item no shortcut.
        if (*Keys)
            item->SetShortCut(TextToShortCut(Keys));
        item->OnClick = [Command](TObject*) { Guarded(Command); };
        section->Add(item);
        // Kept so the destructor can delete the items it added to the host's menu.
        FMenuItems.push_back(item);
        return item;
    };
    add("FileMenu", "&Open Project...", "Ctrl+F11", [this] { OpenProjectDialog(); });
    add("FileMenu", "&Save", "Ctrl+S", [this] { Save(); });
    add("FileMenu", "Save A&ll", "Shift+Ctrl+S", [this] { SaveAll(); });
    add("FileMenu", "&Close", "", [this] { CloseCurrent(); });
    // As the close button: asks to save first.
    add("FileMenu", "E&xit", "", [this] { FMainForm->Close(); });
    // Undo and Redo are kept so CurrentPageChanged can enable them per page.
    FUndoItem = add("EditMenu", "&Undo", "Ctrl+Z", [this] { Undo(); });
    FRedoItem = add("EditMenu", "&Redo", "Shift+Ctrl+Z", [this] { Redo(); });
    add("SearchMenu", "&Go to Line Number...", "Alt+G", [this] { GoToLine(); });
}

QWidget* TIdeWindow::BuildContent() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    FPalette = new QTabWidget;
    FPalette->setMaximumHeight(70);
    layout->addWidget(FPalette);

    auto* rows = new QSplitter(Qt::Vertical);
    layout->addWidget(rows, 1);
    auto* columns = new QSplitter(Qt::Horizontal);
    rows->addWidget(columns);
    auto* tools = new QSplitter(Qt::Vertical);
    columns->addWidget(tools);
    auto* projectBox = new QGroupBox(QStringLiteral("Project"));
    auto* projectLayout = new QVBoxLayout(projectBox);
    FProjectTree = new QTreeWidget;
    FProjectTree->setHeaderHidden(true);
    projectLayout->addWidget(FProjectTree);
    tools->addWidget(projectBox);
    auto* inspectorBox = new QGroupBox(QStringLiteral("Object Inspector"));
    auto* inspectorLayout = new QVBoxLayout(inspectorBox);
    FInspector = new TPropertyPane(inspectorBox);
    inspectorLayout->addWidget(FInspector);
    tools->addWidget(inspectorBox);
    tools->setStretchFactor(1, 2);
    FDocuments = new QTabWidget;
    columns->addWidget(FDocuments);
    columns->setStretchFactor(1, 1);
    columns->setSizes({340, 900});
    FMessages = new QListWidget;
    rows->addWidget(FMessages);
    rows->setStretchFactor(0, 1);
    rows->setSizes({700, 110});

    // Double-click or Enter.
    QObject::connect(
        FProjectTree, &QTreeWidget::itemActivated, content,
        [this](QTreeWidgetItem* Item, int) { Guarded([&] { OpenProjectItem(Item); }); });
    QObject::connect(FDocuments, &QTabWidget::currentChanged, content,
                     [this](int) { CurrentPageChanged(); });
    return content;
}

void TIdeWindow::RebuildPalette() {
    // Rebuilding drops every button, so any class held ready to drop is forgotten.
    FPalette->clear();
    FPaletteButtons.clear();
    FDropClass = nullptr;
    std::vector<std::pair<AnsiString, QHBoxLayout*>> pages;
    for (const TPaletteEntry& entry : GetPaletteEntries()) {
        // Tabs follow the order in which each page name first appears in the entries.
        auto page = std::find_if(pages.begin(), pages.end(),
                                 [&](const auto& P) { return P.first == entry.Page; });
        if (page == pages.end()) {
            auto* widget = new QWidget;
            auto* row = new QHBoxLayout(widget);
            row->setContentsMargins(2, 2, 2, 2);
            row->addStretch();
            FPalette->addTab(widget, Q(entry.Page));
            pages.emplace_back(entry.Page, row);
            page = pages.end() - 1;
        }
        auto* button = new QToolButton;
        AnsiString name = entry.ComponentClass->Name;
        // A leading T is dropped for the caption: TButton shows as Button, while a bare "T" stays
        // as it is.
        button->setText(Q(name.size() > 1 && name[0] == 'T' ? name.substr(1) : name));
        button->setToolTip(Q(name));
        button->setCheckable(true);
        // Each row ends with a stretch, and buttons go in before it, so they pack to the left.
        page->second->insertWidget(page->second->count() - 1, button);
        TClass componentClass = entry.ComponentClass;
        // At most one button stays checked. Checking one sets FDropClass and unchecks the rest;
        // their own handlers then see On false, and they leave FDropClass alone because it now
        // holds the new class.
        QObject::connect(button, &QToolButton::toggled, button,
                         [this, button, componentClass](bool On) {
                             if (!On) {
                                 if (FDropClass == componentClass)
                                     FDropClass = nullptr;
                                 return;
                             }
                             FDropClass = componentClass;
                             for (auto& [other, otherClass] : FPaletteButtons)
                                 if (other != button)
                                     other->setChecked(false);
                         });
        FPaletteButtons.emplace_back(button, componentClass);
    }
}

QToolButton* TIdeWindow::PaletteButton(const AnsiString& ClassName) const {
    for (const auto& [button, componentClass] : FPaletteButtons)
        if (SameText(componentClass->Name, ClassName))
            return button;
    return nullptr;
}

TClass TIdeWindow::TakeDropClass() {
    // The class is handed over once and cleared, so the next click on the form drops nothing.
    TClass taken = std::exchange(FDropClass, nullptr);
    for (auto& [button, componentClass] : FPaletteButtons) {
        // Signals are blocked, so unchecking does not run the toggled handler again.
        QSignalBlocker quiet(button);
        button->setChecked(false);
    }
    return taken;
}

void TIdeWindow::Message(const AnsiString& Text) {
    FMessages->addItem(Q(Text));
    FMessages->scrollToBottom();
}

// ---------------------------------------------------------------------------
// Pages

template <typename TPage> TPage* TIdeWindow::PageOf(TDesignModule* Module) const {
    // A module can have both an editor and a designer; the cast picks the page of the kind asked
    // for.
    for (int index = 0; index < FDocuments->count(); ++index)
        if (auto* page = dynamic_cast<TPage*>(FDocuments->widget(index));
            page && page->Module() == Module)
            return page;
    return nullptr;
}

TSourceEditor* TIdeWindow::EditorOf(TDesignModule* Module) const {
    return PageOf<TSourceEditor>(Module);
}

TFormDesigner* TIdeWindow::DesignerOf(TDesignModule* Module) const {
    return PageOf<TFormDesigner>(Module);
}

// Found through the host by file name; a file the host has not opened gives nullptr.
TSourceEditor* TIdeWindow::EditorOf(const AnsiString& FileName) const {
    TDesignModule* module = FHost.FindModule(FileName);
    return module ? EditorOf(module) : nullptr;
}

TFormDesigner* TIdeWindow::DesignerOf(const AnsiString& FormName) const {
    TDesignModule* module = FHost.FindFormModule(FormName);
    return module ? DesignerOf(module) : nullptr;
}

TDesignModule* TIdeWindow::CurrentModule() const {
    QWidget* page = FDocuments->currentWidget();
    if (auto* editor = dynamic_cast<TSourceEditor*>(page))
        return editor->Module();
    if (auto* designer = dynamic_cast<TFormDesigner*>(page))
        return designer->Module();
    return nullptr;
}

TSourceEditor* TIdeWindow::CurrentEditor() const {
    TDesignModule* module = CurrentModule();
    return module ? EditorOf(module) : nullptr;
}

void TIdeWindow::AddDesigner(TDesignModule* Module) {
    // Created without a parent; the tab widget takes it. It goes right after the module's editor,
    // and at index 0 when there is none, since indexOf then gives -1.
    auto* designer = new TFormDesigner(_di_TDesignModule(Module), nullptr);
    designer->TakeDropClass = [this] { return TakeDropClass(); };
    designer->OnChange = [this] { UpdateTitles(); };
    // A null selection clears the inspector only when it shows this designer. The same component
    // again is only refreshed; any other one is inspected with the module's form designer.
    designer->OnSelect = [this, designer](TComponent* Selected) {
        if (!Selected) {
            if (FInspected == designer) {
                FInspector->Inspect(nullptr, nullptr);
                FInspected = nullptr;
            }
            return;
        }
        if (FInspected == designer && FInspector->Instance() == Selected) {
            FInspector->Refresh();
            return;
        }
        FInspected = designer;
        FInspector->Inspect(Selected, designer->Module()->GetFormDesigner());
    };
    FDocuments->insertTab(FDocuments->indexOf(EditorOf(Module)) + 1, designer, QString());
    // Each property the module skipped while loading is reported under the form file's name.
    for (const AnsiString& skipped : Module->SkippedProperties())
        Message(ChangeFileExt(ExtractFileName(Module->GetFileName()), ".xfm") + ": " + skipped);
}

void TIdeWindow::ScheduleSync() {
    // Notifications that come before the event loop runs again share one Sync.
    if (FSyncPending)
        return;
    FSyncPending = true;
    // FContent is the timer's context, so the sync is dropped if the content is gone.
    QTimer::singleShot(0, FContent, [this] { Sync(); });
}

void TIdeWindow::Sync() {
    FSyncPending = false;
    // Going backwards, removing a tab does not shift the tabs still to be visited. Every tab is
    // taken to be an editor or a designer.
    for (int index = FDocuments->count() - 1; index >= 0; --index) {
        QWidget* page = FDocuments->widget(index);
        auto* editor = dynamic_cast<TSourceEditor*>(page);
        auto* designer = dynamic_cast<TFormDesigner*>(page);
        TDesignModule* module = editor ? editor->Module() : designer->Module();
        // An editor stays while its module is open; a designer also needs its root to still be
        // there.
        if (module->IsOpen() && (editor || designer->Root()))
            continue;
        // The inspector must let go of a designer before that designer is deleted.
        if (designer == FInspected) {
            FInspector->Inspect(nullptr, nullptr);
            FInspected = nullptr;
        }
        FDocuments->removeTab(index);
        delete page;
    }
    // Editors are added at the end, and AddDesigner puts each designer right after its module's
    // editor.
    for (TDesignModule* module : FHost.Modules()) {
        if (!EditorOf(module)) {
            auto* editor = new TSourceEditor(_di_TDesignModule(module), nullptr);
            editor->OnChange = [this] { UpdateTitles(); };
            FDocuments->addTab(editor, QString());
        }
        if (module->GetRoot() && !DesignerOf(module))
            AddDesigner(module);
    }
    UpdateTitles();
    RebuildProjectTree();
}

// Designer tabs show the form name and editor tabs the file name, with * when modified, e.g.
// Unit1.pas*.
void TIdeWindow::UpdateTitles() {
    for (int index = 0; index < FDocuments->count(); ++index) {
        QWidget* page = FDocuments->widget(index);
        auto* designer = dynamic_cast<TFormDesigner*>(page);
        TDesignModule* module =
            designer ? designer->Module() : static_cast<TSourceEditor*>(page)->Module();
        AnsiString title = designer ? module->FormName() : ExtractFileName(module->GetFileName());
        bool modified = designer ? module->FormModified() : module->Source().Modified();
        FDocuments->setTabText(index, Q(modified ? title + "*" : title));
    }
}

void TIdeWindow::RebuildProjectTree() {
    FProjectTree->clear();
    TDesignModule* project = FHost.ProjectModule();
    if (!project)
        return;
    // The project is the top item, with one child per unit and a form item under each unit that
    // names one; each carries the file path in FileRole.
    auto* top = new QTreeWidgetItem(FProjectTree, {Q(ExtractFileName(project->GetFileName()))});
    top->setData(0, FileRole, Q(project->GetFileName()));
    for (const auto& unit : PascalSource::ProjectUnits(project->Source().Text(), true)) {
        const AnsiString file = FHost.ExpandName(unit.FileName);
        auto* item = new QTreeWidgetItem(top, {Q(unit.UnitName + " (" + unit.FileName + ")")});
        item->setData(0, FileRole, Q(file));
        if (!unit.FormName.empty()) {
            auto* form = new QTreeWidgetItem(item, {Q(unit.FormName)});
            form->setData(0, FileRole, Q(file));
            form->setData(0, FormRole, true);
        }
    }
    FProjectTree->expandAll();
}

void TIdeWindow::OpenProjectItem(QTreeWidgetItem* Item) {
    if (!Item)
        return;
    // Unit items have no FormRole, which reads as false, so they open only the source.
    OpenUnit(Item->data(0, FileRole).toString().toStdString(), Item->data(0, FormRole).toBool());
}

void TIdeWindow::CurrentPageChanged() {
    // Only an edit window keeps undo steps: a designer offers none.
    const bool editing = dynamic_cast<TSourceEditor*>(FDocuments->currentWidget()) != nullptr;
    FUndoItem->SetEnabled(editing);
    FRedoItem->SetEnabled(editing);
    TDesignModule* module = CurrentModule();
    if (!module)
        return;
    // While the flag is set, ShowFile returns at once, so a call back from the host does not
    // change the current page.
    FSettingCurrent = true;
    FHost.SetCurrentFile(module->GetFileName());
    FSettingCurrent = false;
    if (auto* designer = dynamic_cast<TFormDesigner*>(FDocuments->currentWidget());
        designer && designer->Selection())
        designer->Select(designer->Selection());
}

void TIdeWindow::ShowFile(const AnsiString& FileName, Integer Line) {
    if (FSettingCurrent || FileName.empty())
        return;
    // Sync first, so a file the host has just opened already has an editor.
    Sync();
    if (TSourceEditor* editor = EditorOf(FileName)) {
        FDocuments->setCurrentWidget(editor);
        // A line of 0 or less only brings the editor to the front.
        if (Line > 0)
            editor->GoToLine(Line);
    }
}

// ---------------------------------------------------------------------------
// Commands

bool TIdeWindow::OpenUnit(const AnsiString& FileName, bool ShowDesigner) {
    if (!FHost.OpenFile(FileName))
        return false;
    Sync();
    TDesignModule* module = FHost.FindModule(FileName);
    // The designer is brought forward only when asked for and when the module has one; otherwise
    // the page stays as Sync left it.
    if (TFormDesigner* designer = ShowDesigner && module ? DesignerOf(module) : nullptr)
        FDocuments->setCurrentWidget(designer);
    return true;
}

bool TIdeWindow::OpenProject(const AnsiString& FileName) {
    bool discard = false;
    // Pages of the old project are dropped by the first Sync, before the new project opens.
    if (!AskToSave(FHost.Modules(), discard) || !FHost.CloseProject(discard))
        return false;
    Sync();
    if (!FHost.OpenProject(FileName))
        return false;
    Sync();
    // The main form (the first of the project) opens with the project.
    for (const auto& unit :
         PascalSource::ProjectUnits(FHost.ProjectModule()->Source().Text(), true))
        if (!unit.FormName.empty())
            return OpenUnit(FHost.ExpandName(unit.FileName), true);
    // A project that names no form unit ends here with only its own pages.
    return true;
}

void TIdeWindow::OpenProjectDialog() {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Open Project");
    dialog.SetFilter("Projects|*.dpr|All files|*");
    if (dialog.Execute())
        OpenProject(dialog.FileName());
}

bool TIdeWindow::Save() {
    TDesignModule* module = CurrentModule();
    if (!module)
        return false;
    bool saved = FHost.SaveFile(module->GetFileName());
    // A failed save is reported in the message list, and the titles still update.
    if (!saved)
        Message(ExtractFileName(module->GetFileName()) + " was not saved.");
    UpdateTitles();
    return saved;
}

bool TIdeWindow::SaveAll() {
    bool saved = FHost.SaveAll();
    if (!saved)
        Message("Not every file was saved.");
    UpdateTitles();
    return saved;
}

// Returns false to stop the caller. Yes saves every modified module, No sets Discard so the caller
// closes without saving, and Cancel stops.
bool TIdeWindow::AskToSave(const std::vector<TDesignModule*>& Modules, bool& Discard) {
    std::vector<TDesignModule*> modified;
    for (TDesignModule* module : Modules)
        if (module->GetModified())
            modified.push_back(module);
    Discard = false;
    if (modified.empty())
        return true;
    AnsiString names;
    for (TDesignModule* module : modified)
        names += (names.empty() ? "" : ", ") + ExtractFileName(module->GetFileName());
    switch (MessageDlg("Save changes to " + names + "?", mtConfirmation, mbYesNoCancel, 0)) {
    case mrYes:
        if (FHost.SaveModules(modified))
            return true;
        // After a failed save, each module still modified is named in the messages.
        for (TDesignModule* module : modified)
            if (module->GetModified())
                Message(ExtractFileName(module->GetFileName()) + " was not saved.");
        UpdateTitles();
        return false;
    case mrNo:
        Discard = true;
        return true;
    default:
        return false;
    }
}

bool TIdeWindow::CloseCurrent() {
    TDesignModule* module = CurrentModule();
    if (!module)
        return false;
    bool discard = false;
    bool closed;
    // Closing the project's own module closes the whole project, so every module is asked about.
    if (module == FHost.ProjectModule())
        closed = AskToSave(FHost.Modules(), discard) && FHost.CloseProject(discard);
    else
        closed = AskToSave({module}, discard) && FHost.CloseFile(module->GetFileName(), discard);
    // Sync runs even when nothing closed; it only drops pages whose module is no longer open.
    Sync();
    return closed;
}

bool TIdeWindow::QueryClose() {
    bool discard = false;
    if (!AskToSave(FHost.Modules(), discard))
        return false;
    // Closing is allowed once the user has answered, even if the project did not close.
    if (FHost.CloseProject(discard))
        Sync();
    return true;
}

void TIdeWindow::Undo() {
    // Undo and Redo reach only a source editor; on a designer page they do nothing.
    if (auto* editor = dynamic_cast<TSourceEditor*>(FDocuments->currentWidget()))
        editor->Edit()->undo();
}

void TIdeWindow::Redo() {
    if (auto* editor = dynamic_cast<TSourceEditor*>(FDocuments->currentWidget()))
        editor->Edit()->redo();
}

void TIdeWindow::GoToLine() {
    TSourceEditor* editor = CurrentEditor();
    if (!editor)
        return;
    AnsiString value = IntToStr(editor->CurrentLine());
    if (!InputQuery("Go to Line Number", "Enter new line number:", value))
        return;
    // Text that is not a number becomes 0 and is refused like any line outside 1 to LineCount.
    Integer line = StrToIntDef(Trim(value), 0);
    if (line < 1 || line > editor->LineCount()) {
        ShowMessage(Format("%s is not a line number from 1 to %d", {value, editor->LineCount()}));
        return;
    }
    // The current page may be the designer, so the module's editor is brought forward first.
    FDocuments->setCurrentWidget(editor);
    editor->GoToLine(line);
}
