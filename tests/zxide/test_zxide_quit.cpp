// zxide's event loop as the program runs it: closing the main window ends
// the program also while the expert's window is open, and the expert's Exit
// closes only the expert.
#include "ClxTestSupport.h"
#include "ZxideTestSupport.h"

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <fstream>

namespace {

testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

const QString ExpertTitle = QStringLiteral("TzxLang Expert (CLX Edition)");

QWidget* ExpertWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == ExpertTitle)
            return widget;
    return nullptr;
}

void OpenExpertFromToolsMenu() {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->title() == "&Tools")
            menu->actions().value(0)->trigger();
    Application->ProcessMessages();
}

QToolButton* ToolButton(QWidget* Window, const QString& Text) {
    for (QToolButton* button : Window->findChildren<QToolButton*>())
        if (button->text() == Text)
            return button;
    return nullptr;
}

using ZxideQuit = zxidetest::TZxideExampleTest;

} // namespace

// One test: the loop runs once per process, as in the program. The window
// opens on the screen, wherever it was left, and keeps its place when it
// closes.
TEST_F(ZxideQuit, TheMainWindowsCloseButtonEndsTheLoopWhileTheExpertIsOpen) {
    const AnsiString placement = Dir.File("zxide.ini");
    std::ofstream(placement) << "Left=-900\nTop=5000\nWidth=700\nHeight=500\nMaximized=0\n";
    OpenExample();
    const QRect screen = Window->Window()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(Window->Window()->pos())) << "pulled onto the screen";
    Window->Window()->move(screen.left() + 30, screen.top() + 20);
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    QTimer::singleShot(0, Window->Window(), [this] {
        OpenExpertFromToolsMenu();
        QWidget* expert = ExpertWindow();
        ASSERT_NE(expert, nullptr);
        QToolButton* exitButton = ToolButton(expert, "Exit");
        ASSERT_NE(exitButton, nullptr);
        exitButton->click();
        Application->ProcessMessages();
        EXPECT_EQ(ExpertWindow(), nullptr);
        EXPECT_TRUE(Window->Window()->isVisible()) << "the expert's Exit leaves zxide running";
        EXPECT_FALSE(Application->Terminated());

        OpenExpertFromToolsMenu();
        ASSERT_NE(ExpertWindow(), nullptr);
        // What the window manager's close button and Alt+F4 send.
        Window->Window()->close();
    });
    watchdog.start(10000);
    Application->Run();
    EXPECT_FALSE(stuck) << "the event loop kept running after the main window closed";
    EXPECT_TRUE(Application->Terminated());
    TStringList kept;
    kept.LoadFromFile(placement);
    EXPECT_EQ(kept.Values("Left"), IntToStr(screen.left() + 30));
    EXPECT_EQ(kept.Values("Top"), IntToStr(screen.top() + 20));
    EXPECT_EQ(kept.Values("Width"), "1000") << "the test's size";
    EXPECT_EQ(kept.Values("Maximized"), "0");
}
