// The expert's dialogs driven through their controls: the options dialog's
// fill, bounds and store, the language dialog's count rules, and opening a
// web address with the desktop's opener.
#include "ClxTestSupport.h"
#include "ExpertTestSupport.h"

#include "editor/QzxTransEditor.h"
#include "ide/Q_about.h"
#include "ide/Q_expopt.h"
#include "ide/Q_langconfig.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QWidget>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

using namespace experttest;

namespace {

// The environment is registered during static initialisation, so the application object exists
// before any test runs. The pointer is kept only to force that registration.
const testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new zxtest::TApplicationEnvironment);

// Finds a child component by name and casts it. The result is null when the name is missing or the
// component is not a T.
template <typename T> T* Control(TCustomForm& Form, const char* Name) {
    return dynamic_cast<T*>(Form.FindComponent(Name));
}

void Click(TCustomForm& Form, const char* Button) {
    Control<TControl>(Form, Button)->Click();
}

class TExpertDialogTest : public TExpertTest {
protected:
    void SetUp() override {
        // Fixed starting settings: the replace method is "Translate(", the default component is
        // empty, 3 languages, and five default language names. The dialog tests compare against
        // these values.
        WriteSettings("ReplaceMethod=Translate(\nDefaultComponent=\nDefNumLang=3\n"
                      "DefaultLangNames.Count=5\nDefaultLangNames.1=English\n"
                      "DefaultLangNames.2=German\nDefaultLangNames.3=French\n"
                      "DefaultLangNames.4=Russian\nDefaultLangNames.5=Greek\n");
        Host.OpenProject(File("Example.dpr"));
        MakeExpert();
    }
    // Returns the stored settings file as text, so a test can check what a dialog actually wrote.
    std::string Settings() { return hosttest::ReadFile(SettingsFile()); }
};

} // namespace

TEST_F(TExpertDialogTest, OptionsShowTheSettingsOnThreePages) {
    Dialogs.AnswerModal(mrCancel, [&](TCustomForm& Form) {
        auto& options = static_cast<TfrmOptions&>(Form);
        // "Translate(" is not one of the listed methods, so the combo box shows "GetText("
        // instead.
        EXPECT_EQ(options.cbReplaceMethod->Text(), "GetText(") << "an unknown method";
        EXPECT_EQ(options.cbMenuItems->Text(), "ToolsMenu");
        EXPECT_EQ(options.cbDefTzxLang->Text(), "TzxLang");
        EXPECT_EQ(options.cbDefTzxLang->Items()->Count(), 5);
        EXPECT_EQ(options.hkInMenu->Text(), "Shift+Ctrl+L");
        EXPECT_EQ(options.lbLangNames->Items()->Count(), 5);
        // With 3 languages, the names at indexes 0 to 2 get the special background and index 3
        // does not. Setting the count to 1 puts index 2 back to clWindow. The colour literal is
        // compared exactly as given.
        EXPECT_EQ(options.NameBackground(2), static_cast<TColor>(0xE0FFFF));
        EXPECT_EQ(options.NameBackground(3), clWindow);
        options.edNLang->SetText("1");
        EXPECT_EQ(options.NameBackground(2), clWindow);
        // The count is set back to 3, and each page is made active and its messages processed
        // before the shot, so the pictures show fully painted pages with the stored count.
        options.edNLang->SetText("3");
        for (Integer page = 0; page < options.PageControl1->PageCount(); ++page) {
            options.PageControl1->SetActivePageIndex(page);
            Application->ProcessMessages();
            Shot(options, "ide/options-page" + std::to_string(page + 1) + ".png");
        }
    });
    EXPECT_EQ(EditExpertOptions(*Expert), mrCancel);
    // Cancel stores none of the dialog's values. Even so, the empty default component has already
    // been written as TzxLang, because that happens before the dialog shows.
    EXPECT_NE(Settings().find("DefaultComponent=TzxLang"), std::string::npos)
        << "an empty default component is set before the dialog shows";
    EXPECT_EQ(Expert->ReplaceMethod, "Translate(") << "cancel stores nothing";
}

TEST_F(TExpertDialogTest, NumberButtonsStopAtTheirBounds) {
    Dialogs.AnswerModal(mrCancel, [&](TCustomForm& Form) {
        auto& options = static_cast<TfrmOptions&>(Form);
        // Each edit is put at its bound before its button is pressed: comments length at 0 going
        // down, ignorable length at 255 going up, language count at 1 going down. The value must
        // not move past the bound, while the opposite button still moves it by one.
        options.edCommentsLength->SetText("0");
        Click(Form, "sbDown3");
        EXPECT_EQ(options.edCommentsLength->Text(), "0");
        options.edIgnorableLength->SetText("255");
        Click(Form, "sbUp1");
        EXPECT_EQ(options.edIgnorableLength->Text(), "255");
        // On this form, the down button for the ignorable length is named "spDown1", not "sb...".
        Click(Form, "spDown1");
        EXPECT_EQ(options.edIgnorableLength->Text(), "254");
        options.edNLang->SetText("1");
        Click(Form, "sbDown2");
        EXPECT_EQ(options.edNLang->Text(), "1");
        Click(Form, "sbUp2");
        EXPECT_EQ(options.edNLang->Text(), "2");
    });
    // The result is not checked here, because all the assertions run inside the dialog callback.
    EditExpertOptions(*Expert);
}

TEST_F(TExpertDialogTest, OkStoresEverySettingAndMovesTheMenuItem) {
    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        auto& options = static_cast<TfrmOptions&>(Form);
        options.cbMenuItems->SetItemIndex(options.cbMenuItems->Items()->IndexOf("EditMenu"));
        options.hkInMenu->SetText("Ctrl+F9");
        options.edHCPfx->SetText("TXT_");
        options.rgCnstPfx->SetItemIndex(1);
        options.memSkipWords->Lines()->SetText("OK\nCancel\n");
        // Greek (index 4) is selected and moved up, so it swaps with Russian. That gives the
        // stored order "...French\nGreek\nRussian\n".
        options.lbLangNames->SetSelected(4, true);
        Click(Form, "btnMoveUp");
    });
    EXPECT_EQ(EditExpertOptions(*Expert), mrOk);
    EXPECT_EQ(Expert->MenuSection, "EditMenu");
    EXPECT_EQ(ShortCutToText(Expert->ShortCut), "Ctrl+F9");
    EXPECT_EQ(Expert->HCPrefix, "TXT_");
    EXPECT_EQ(Expert->CnstPermanent, 1);
    // OK stores the "GetText(" that the combo box showed when the dialog opened, replacing the
    // "Translate(" from the settings.
    EXPECT_EQ(Expert->ReplaceMethod, "GetText(");
    EXPECT_EQ(Expert->SkipWords->Text(), "OK\nCancel\n");
    EXPECT_EQ(Expert->DefaultLangNames, "English\nGerman\nFrench\nGreek\nRussian\n");
    EXPECT_NE(Settings().find("HCPrefix=TXT_"), std::string::npos);
    const auto items = SectionItems("EditMenu");
    EXPECT_NE(std::find(items.begin(), items.end(), "zxLangCLXExpertMenuItem"), items.end());
}

TEST_F(TExpertDialogTest, ARefusedNumberStoresNothingAndNoSectionKeepsTheOldOne) {
    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        auto& options = static_cast<TfrmOptions&>(Form);
        options.hkInMenu->SetText("Ctrl+F9");
        options.edCommentsLength->SetText("x1");
    });
    // This answer closes the error message raised by the refused "x1".
    Dialogs.Answer(mrOk);
    // The refusal cancels the whole store. The shortcut typed before the bad number keeps its old
    // value.
    EXPECT_EQ(EditExpertOptions(*Expert), mrCancel);
    EXPECT_EQ(Dialogs.LastRequest().Text,
              "The comments length must be a number from 0 to 255; \"x1\" is not.");
    EXPECT_EQ(ShortCutToText(Expert->ShortCut), "Shift+Ctrl+L") << "nothing half stored";

    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        // Item index -1 means no menu section is chosen. The expert then keeps ToolsMenu, and its
        // menu item stays in that section.
        static_cast<TfrmOptions&>(Form).cbMenuItems->SetItemIndex(-1);
    });
    EXPECT_EQ(EditExpertOptions(*Expert), mrOk);
    EXPECT_EQ(Expert->MenuSection, "ToolsMenu");
    const auto items = SectionItems("ToolsMenu");
    EXPECT_NE(std::find(items.begin(), items.end(), "zxLangCLXExpertMenuItem"), items.end());
}

TEST_F(TExpertDialogTest, LanguageCountAddsNamesAndNeverRemovesOrPassesTheBound) {
    TStringList names;
    Dialogs.AnswerModal(mrCancel, [&](TCustomForm& Form) {
        auto* count = Control<TEdit>(Form, "edLangCount");
        // With no names passed in, the count starts at 0 and OK is disabled until there is at
        // least one language.
        EXPECT_EQ(count->Text(), "0");
        EXPECT_FALSE(Control<TButton>(Form, "btnOK")->Enabled());
        Click(Form, "sbDown2");
        EXPECT_EQ(count->Text(), "0") << "below 1 is ignored";
        Click(Form, "sbUp2");
        EXPECT_TRUE(Control<TButton>(Form, "btnOK")->Enabled());
        // Raising the count to 1 adds a numbered default name.
        EXPECT_EQ(Control<TListBox>(Form, "lbLangNames")->Items()->Text(), "Language N1\n");
        count->SetText("999");
        // Typed 999 is clamped to 255, and the list is filled to 255 names. A further up click
        // leaves the count at 255.
        EXPECT_EQ(count->Text(), "255");
        EXPECT_EQ(Control<TListBox>(Form, "lbLangNames")->Items()->Count(), 255);
        Click(Form, "sbUp2");
        EXPECT_EQ(count->Text(), "255");
    });
    EXPECT_EQ(ConfigureLanguages(&names), mrCancel);
    EXPECT_EQ(names.Count(), 0);

    names.SetText("English\nGerman\nFrench\nRussian\n");
    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        // The count is lowered to 2, yet the result still holds all four names, so lowering the
        // count never removes names. Moving English down swaps it with German.
        Control<TEdit>(Form, "edLangCount")->SetText("2");
        Control<TListBox>(Form, "lbLangNames")->SetSelected(0, true);
        Click(Form, "btnMoveDown");
        Shot(Form, "ide/language-configuration.png");
        // The up and down buttons show their signs whole.
        for (const char* name : {"sbUp2", "sbDown2"}) {
            QWidget* button = Control<TControl>(Form, name)->Handle();
            const QFontMetrics metrics(button->font());
            // The sign on each button must fit: its height must be at least the font height plus
            // 4, and its width at least the text advance plus 8.
            EXPECT_GE(button->height(), metrics.height() + 4) << name;
            EXPECT_GE(button->width(),
                      metrics.horizontalAdvance(button->property("text").toString()) + 8)
                << name;
        }
    });
    EXPECT_EQ(ConfigureLanguages(&names), mrOk);
    EXPECT_EQ(names.Text(), "German\nEnglish\nFrench\nRussian\n");

    // Adding a name at the bound is refused too.
    while (names.Count() < 255)
        names.Add("L" + IntToStr(names.Count()));
    // The list already has 255 names, so pressing Add brings up a refusal message. That message is
    // answered with OK, and the count stays at 255.
    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) { Click(Form, "btnAdd"); });
    Dialogs.Answer(mrOk);
    EXPECT_EQ(ConfigureLanguages(&names), mrOk);
    EXPECT_EQ(names.Count(), 255);
    EXPECT_EQ(Dialogs.LastRequest().Text, "A translation component holds at most 255 languages.");
}

TEST_F(TExpertDialogTest, TheEditorsAboutHookShowsTheAboutBoxWithItsLinks) {
    Dialogs.AnswerModal(mrOk, [&](TCustomForm& Form) {
        const std::vector<TLabel*> links = static_cast<TfrmAbout&>(Form).LinkLabels();
        ASSERT_EQ(links.size(), 2u);
        for (TLabel* link : links)
            EXPECT_EQ(link->Cursor(), crHandPoint);
        Shot(Form, "ide/about.png");
    });
    // ShowAboutBox is a hook pointer. It must be set before it can be called.
    ASSERT_TRUE(ShowAboutBox);
    ShowAboutBox(nullptr);
    // The last recorded request of a modal form is its class name.
    EXPECT_EQ(Dialogs.LastRequest().Text, "TfrmAbout");
}

// The stub opener records its argument; the test's process is left with no
// child to reap.
TEST(OpenURL, RunsTheOpenerOnPathAndLeavesNoZombie) {
    zxtest::TTempDir dir;
    // The stub writes its first argument to the file "opened". Putting its folder first in PATH
    // makes OpenURL find this script before any real opener, and owner_all makes the script
    // executable.
    hosttest::WriteFile(dir.File("xdg-open"),
                        "#!/bin/sh\necho \"$1\" > \"" + dir.File("opened") + "\"\n");
    std::filesystem::permissions(dir.File("xdg-open"), std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.Path() + ":" + path).c_str(), 1);
    // The URL contains a space and must arrive as a single argument, which the "$1" in the script
    // checks.
    EXPECT_TRUE(OpenURL("https://example.org/a b"));
    // The opener runs apart from the test, so the file is polled up to 100 times at 20 ms, about 2
    // seconds in all.
    for (int wait = 0; wait < 100 && hosttest::ReadFile(dir.File("opened")).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(hosttest::ReadFile(dir.File("opened")), "https://example.org/a b\n");
    // waitpid(-1, ..., WNOHANG) fails with ECHILD only when the process has no children at all.
    // That proves the opener's process was already reaped and left no zombie.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    TScriptedDialogService dialogs;
    TDialogServiceGuard guard(dialogs);
    // PATH now points to a folder that does not exist, so no opener can be found. The call fails,
    // and the message it shows names xdg-open.
    setenv("PATH", dir.File("nothing-here").c_str(), 1);
    dialogs.Answer(mrOk);
    EXPECT_FALSE(OpenURL("https://example.org/"));
    EXPECT_NE(dialogs.LastRequest().Text.find("xdg-open"), AnsiString::npos);
    // The original PATH is restored so later tests find their programs.
    setenv("PATH", path.c_str(), 1);
}
