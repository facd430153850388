// zxide with the translation package loaded, on a copy of the example
// project in the test's own directory, its dialogs scripted.
#pragma once

#include "HostTestSupport.h"
#include "IdeWindow.h"
#include "StandardPalette.h"
#include "TestSupport.h"

#include "clx/Dialogs.h"
#include "clx/Forms.h"

#include <QtGui/QPixmap>

#include <filesystem>
#include <memory>
#include <string>

namespace zxidetest {

// Returns the component that Owner finds under Name, as a T. A missing name and a component of
// another class both throw an Exception naming the component and the owner, so a test stops at the
// lookup rather than on a null pointer later.
template <typename T> T& Named(TComponent& Owner, const char* Name) {
    auto* found = dynamic_cast<T*>(Owner.FindComponent(Name));
    if (!found)
        throw Exception(Format("no %s on %s", {AnsiString(Name), Owner.Name()}));
    return *found;
}

// Creates the zxide folder in the test output directory before saving. A failed save is a
// non-fatal expectation that names the file, so the test goes on.
inline void SaveShot(const QPixmap& Shot, const std::string& Name) {
    std::filesystem::create_directories(zxtest::TestOutputDir() + "/zxide");
    EXPECT_TRUE(Shot.save(QString::fromStdString(zxtest::TestOutputDir() + "/zxide/" + Name)))
        << Name;
}

class TZxideExampleTest : public testing::Test {
protected:
    // Members are built in declaration order (Dir, Dialogs, Guard, Host, Window), so Dialogs
    // exists before Guard takes it. The example project is copied recursively into the test's
    // fresh directory, so tests write their own copy, and the program's path is pointed into that
    // directory.
    TZxideExampleTest() : Guard(Dialogs) {
        std::filesystem::copy(ZX_EXAMPLES_DIR, Dir.Path(),
                              std::filesystem::copy_options::recursive);
        Application->SetExeName(Dir.File("zxide"));
    }
    // CloseHost runs before the program's path is cleared, so the window and the host end while
    // the path still points into the test's directory.
    ~TZxideExampleTest() override {
        CloseHost();
        Application->SetExeName("");
    }
    // Order matters: the window takes *Host, so the host comes first. The package is loaded before
    // RebuildPalette so its components reach the palette. A failed ASSERT returns from this helper
    // only, leaving Host and Window set for the destructor.
    void OpenExample() {
        Host = std::make_unique<TDesignHost>();
        RegisterStandardPalette();
        Window = std::make_unique<TIdeWindow>(*Host);
        Window->Window()->resize(1000, 600);
        Window->Show();
        ASSERT_TRUE(Host->LoadPackage(ZX_TZXLANG_PACKAGE_K2));
        Window->RebuildPalette();
        ASSERT_TRUE(Window->OpenProject(Dir.File("Example.dpr")));
        Application->ProcessMessages();
    }
    // The window goes, then the host and the package with it.
    void CloseHost() {
        // The window goes first because it was built on *Host. ProcessMessages then runs whatever
        // the deletions posted.
        Window.reset();
        Host.reset();
        Application->ProcessMessages();
    }

    zxtest::TTempDir Dir;
    TScriptedDialogService Dialogs;
    TDialogServiceGuard Guard;
    std::unique_ptr<TDesignHost> Host;
    std::unique_ptr<TIdeWindow> Window;
};

} // namespace zxidetest
