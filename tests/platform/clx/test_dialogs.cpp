// Message boxes and input queries: the mapping of types and buttons, the
// platform's routines, and the scripted service that answers them.
#include "clx/Dialogs.h"
#include "clx/Forms.h"

#include <gtest/gtest.h>

namespace {

// Checks how MessageDlgRequest turns a dialog type and a button set into a request: its caption,
// its ordered buttons with their captions and modal results, and the indexes of its default and
// escape buttons. Checks how the dialog routines reach the active dialog service. The scripted
// service, installed for a scope by TDialogServiceGuard, answers from a queue of prepared answers
// and records each request, and a missing or wrong kind of answer raises EDialogScriptError.
// Guards nest and restore the previous service, and the Qt service is the default. File, input and
// find dialogs go through the same service, including the rules for filter text and added
// extensions.
std::vector<TMsgDlgBtn> ButtonsOf(const TMessageBoxRequest& Request) {
    std::vector<TMsgDlgBtn> buttons;
    for (const TMessageBoxButton& button : Request.Buttons)
        buttons.push_back(button.Button);
    return buttons;
}

// For a non-custom type the given title is ignored. The buttons come out as Yes, No, Cancel, with
// "&" accelerators on all but Cancel. The default is the first button and Escape maps to Cancel. X
// is -1 for a box given no position, unlike MessageDlgPos below.
TEST(MessageDlgRequest, ButtonsCaptionsAndResults) {
    TMessageBoxRequest request =
        MessageDlgRequest("ignored", "Save changes?", mtConfirmation, mbYesNoCancel);
    EXPECT_EQ(request.Caption, "Confirm");
    EXPECT_EQ(request.Text, "Save changes?");
    EXPECT_EQ(ButtonsOf(request), (std::vector<TMsgDlgBtn>{mbYes, mbNo, mbCancel}));
    EXPECT_EQ(request.Buttons[0].Caption, "&Yes");
    EXPECT_EQ(request.Buttons[1].Caption, "&No");
    EXPECT_EQ(request.Buttons[2].Caption, "Cancel");
    EXPECT_EQ(request.Buttons[0].Result, mrYes);
    EXPECT_EQ(request.Buttons[1].Result, mrNo);
    EXPECT_EQ(request.Buttons[2].Result, mrCancel);
    EXPECT_EQ(request.DefaultButton, 0);
    EXPECT_EQ(request.EscapeButton, 2);
    EXPECT_EQ(request.X, -1);
}

TEST(MessageDlgRequest, CaptionsByDialogType) {
    // Only mtCustom keeps the caller's title; the other types use their own caption.
    EXPECT_EQ(MessageDlgRequest("Mine", "", mtCustom, {mbOk}).Caption, "Mine");
    EXPECT_EQ(MessageDlgRequest("Mine", "", mtInformation, {mbOk}).Caption, "Information");
    EXPECT_EQ(MessageDlgRequest("Mine", "", mtWarning, {mbOk}).Caption, "Warning");
    EXPECT_EQ(MessageDlgRequest("Mine", "", mtError, {mbOk}).Caption, "Error");
}

TEST(MessageDlgRequest, ModalResultsAreTheButtonOrdinals) {
    EXPECT_EQ(mrNone, 0);
    EXPECT_EQ(mrOk, 1);
    EXPECT_EQ(mrCancel, 2);
    EXPECT_EQ(mrYes, 3);
    EXPECT_EQ(mrNo, 4);
    EXPECT_EQ(mrAbort, 5);
    EXPECT_EQ(mrRetry, 6);
    EXPECT_EQ(mrIgnore, 7);
    EXPECT_EQ(mrAll, 8);
    // mbOk is added to the set last but still comes first, so the order follows the ordinals, and
    // each result equals its button's ordinal, e.g. mbRetry gives 6.
    TMessageBoxRequest request =
        MessageDlgRequest("", "", mtWarning, mbAbortRetryIgnore + TMsgDlgButtons{mbOk});
    EXPECT_EQ(ButtonsOf(request), (std::vector<TMsgDlgBtn>{mbOk, mbAbort, mbRetry, mbIgnore}));
    for (const TMessageBoxButton& button : request.Buttons)
        EXPECT_EQ(button.Result, static_cast<Integer>(button.Button));
}

TEST(MessageDlgRequest, DefaultAndEscapeButtons) {
    // A default button in the set becomes its index. A default not in the set, such as mbIgnore,
    // falls back to index 0. Escape goes to Cancel, or to No without Cancel, and is -1 when
    // neither exists. A set of only mbNone yields a single OK button that is also the escape
    // button.
    EXPECT_EQ(MessageDlgRequest("", "", mtWarning, mbYesNo, mbNo).DefaultButton, 1);
    EXPECT_EQ(MessageDlgRequest("", "", mtWarning, mbYesNo).EscapeButton, 1);
    TMessageBoxRequest okCancel = MessageDlgRequest("", "", mtWarning, mbOKCancel, mbIgnore);
    EXPECT_EQ(ButtonsOf(okCancel), (std::vector<TMsgDlgBtn>{mbOk, mbCancel}));
    EXPECT_EQ(okCancel.DefaultButton, 0);
    EXPECT_EQ(okCancel.EscapeButton, 1);
    TMessageBoxRequest retry = MessageDlgRequest("", "", mtError, {mbAbort, mbRetry});
    EXPECT_EQ(retry.DefaultButton, 0);
    EXPECT_EQ(retry.EscapeButton, -1);
    TMessageBoxRequest none = MessageDlgRequest("", "", mtError, {mbNone});
    EXPECT_EQ(ButtonsOf(none), (std::vector<TMsgDlgBtn>{mbOk}));
    EXPECT_EQ(none.EscapeButton, 0);
}

TEST(MessageDlgRequest, TakesTheTextsItIsGiven) {
    // Starts from the default texts and overrides one caption and two button captions; the
    // overrides must reach the request.
    TMsgDlgTexts german = DefaultMsgDlgTexts();
    german.Captions[mtConfirmation] = "Bestätigen";
    german.ButtonCaptions[mbYes] = "&Ja";
    german.ButtonCaptions[mbNo] = "&Nein";
    TMessageBoxRequest request =
        MessageDlgRequest("", "?", mtConfirmation, mbYesNo, mbNone, german);
    EXPECT_EQ(request.Caption, "Bestätigen");
    EXPECT_EQ(request.Buttons[0].Caption, "&Ja");
    EXPECT_EQ(request.Buttons[1].Caption, "&Nein");
}

// ---------------------------------------------------------------------------

class DialogsTest : public testing::Test {
protected:
    // The title is the caption expected from ShowMessage, and it is cleared afterwards so the
    // global application carries none into other tests.
    void SetUp() override { Application->SetTitle("Demo"); }
    void TearDown() override { Application->SetTitle(""); }

    // Declared before the guard, which refers to it; members are destroyed in reverse order, so
    // the guard restores the previous service while this one still exists.
    TScriptedDialogService Dialogs;
    TDialogServiceGuard Guard{Dialogs};
};

TEST_F(DialogsTest, MessageDlgReturnsTheAnsweredButtonAndIsRecorded) {
    Dialogs.Answer(mrNo);
    // The answer is queued before the call. The record keeps the default as the button kind mbNo,
    // not as an index.
    EXPECT_EQ(MessageDlg("Delete the file?", mtConfirmation, mbYesNo, 0, mbNo), mrNo);
    const TDialogRecord& record = Dialogs.LastRequest();
    EXPECT_EQ(record.Kind, dkMessageBox);
    EXPECT_EQ(record.Caption, "Confirm");
    EXPECT_EQ(record.Text, "Delete the file?");
    EXPECT_EQ(record.DlgType, mtConfirmation);
    EXPECT_EQ(record.Buttons, mbYesNo);
    EXPECT_EQ(record.ButtonCaptions, (std::vector<AnsiString>{"&Yes", "&No"}));
    EXPECT_EQ(record.DefaultButton, mbNo);
}

TEST_F(DialogsTest, CustomBoxesCarryTheApplicationTitleOrTheirCaption) {
    // One answer is queued for each of the three calls below, and each call uses one.
    Dialogs.Answer(mrOk);
    Dialogs.Answer(mrOk);
    Dialogs.Answer(mrOk);
    ShowMessage("Saved");
    EXPECT_EQ(Dialogs.LastRequest().Caption, "Demo");
    EXPECT_EQ(Dialogs.LastRequest().Buttons, TMsgDlgButtons{mbOk});
    ShowMessageFmt("%d lines in %s", {3, "a.zxl"});
    EXPECT_EQ(Dialogs.LastRequest().Text, "3 lines in a.zxl");
    MessageDlg("Title", "Text", mtCustom, {mbOk}, 0);
    EXPECT_EQ(Dialogs.LastRequest().Caption, "Title");
}

TEST_F(DialogsTest, PositionedBoxesRecordTheirPlace) {
    Dialogs.Answer(mrOk);
    Dialogs.Answer(mrOk);
    // The position is carried in the record as X and Y.
    MessageDlgPos("Here", mtInformation, {mbOk}, 0, 40, 50);
    EXPECT_EQ(Dialogs.LastRequest().X, 40);
    EXPECT_EQ(Dialogs.LastRequest().Y, 50);
    ShowMessagePos("There", 7, 8);
    EXPECT_EQ(Dialogs.LastRequest().X, 7);
    EXPECT_EQ(Dialogs.LastRequest().Caption, "Demo");
}

TEST_F(DialogsTest, InputQueryAndInputBox) {
    Dialogs.AnswerInput("French");
    AnsiString value = "English";
    // The record keeps the value passed in, while the variable receives the answer.
    EXPECT_TRUE(InputQuery("Language", "Name of the language:", value));
    EXPECT_EQ(value, "French");
    EXPECT_EQ(Dialogs.LastRequest().Kind, dkInputQuery);
    EXPECT_EQ(Dialogs.LastRequest().Caption, "Language");
    EXPECT_EQ(Dialogs.LastRequest().Text, "Name of the language:");
    EXPECT_EQ(Dialogs.LastRequest().Value, "English");

    Dialogs.CancelInput();
    // A cancelled query returns false and leaves the variable untouched.
    EXPECT_FALSE(InputQuery("Language", "Name:", value));
    EXPECT_EQ(value, "French");

    Dialogs.CancelInput();
    // A cancelled InputBox returns its default text.
    EXPECT_EQ(InputBox("Language", "Name:", "German"), "German");
    Dialogs.AnswerInput("Dutch");
    EXPECT_EQ(InputBox("Language", "Name:", "German"), "Dutch");
}

TEST_F(DialogsTest, AnswersThatDoNotFitAreErrors) {
    // Each mismatch throws, yet its request is still recorded and the wrong answer is used up, so
    // four requests remain and no answer is pending.
    EXPECT_THROW(ShowMessage("nobody answers"), EDialogScriptError);
    Dialogs.Answer(mrYes);
    EXPECT_THROW(MessageDlg("Continue?", mtWarning, mbOKCancel, 0), EDialogScriptError);
    Dialogs.AnswerInput("text");
    EXPECT_THROW(ShowMessage("a box, not a query"), EDialogScriptError);
    Dialogs.Answer(mrOk);
    AnsiString value;
    EXPECT_THROW(InputQuery("a query", "not a box", value), EDialogScriptError);
    EXPECT_EQ(Dialogs.Requests().size(), 4U);
    EXPECT_EQ(Dialogs.PendingAnswers(), 0);
}

TEST_F(DialogsTest, GuardsNestAndRestore) {
    {
        TScriptedDialogService inner;
        TDialogServiceGuard innerGuard(inner);
        inner.Answer(mrOk);
        ShowMessage("inner");
        EXPECT_EQ(inner.Requests().size(), 1U);
    }
    Dialogs.Answer(mrOk);
    ShowMessage("outer");
    EXPECT_EQ(Dialogs.Requests().size(), 1U);
    EXPECT_EQ(&DialogService(), &Dialogs);
}

TEST(DialogService, TheQtServiceIsTheDefault) {
    // No guard is installed here, so the default service is in place.
    EXPECT_NE(dynamic_cast<TQtDialogService*>(&DialogService()), nullptr);
}

TEST(FileDialogs, ShowEachFiltersPatternsOnceAndAddTheChosenFiltersExtension) {
    // A label that already ends with its patterns in parentheses is not given them twice. For
    // example, "Binary (*.ZXB)" with "*.ZXB;*.zxb" becomes "Binary (*.ZXB *.zxb)".
    EXPECT_EQ(FileDialogFilters("Texts (*.zxl)|*.zxl|Binary (*.ZXB)|*.ZXB;*.zxb|All (*.*)|*.*"),
              (std::vector<AnsiString>{"Texts (*.zxl)", "Binary (*.ZXB *.zxb)", "All (*.*)"}));
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard{dialogs};
    TSaveDialog save(nullptr);
    save.SetFilter("Texts (*.zxl)|*.zxl|Binary (*.ZXB)|*.ZXB;*.zxb|All (*.*)|*.*");
    save.SetDefaultExt("zxl");
    // Filter index 2 is the second filter, so the extension comes from its first pattern, ZXB.
    // Index 3 is "*.*", which names no extension, so DefaultExt is used instead.
    dialogs.AnswerFile("/tmp/names", 2);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/names.ZXB");
    dialogs.AnswerFile("/tmp/names", 3);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/names.zxl") << "no extension in \"*.*\"";
}

TEST(FileDialogs, AskThroughTheServiceAndAddTheDefaultExtension) {
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard{dialogs};
    // A label without parentheses gets its patterns appended, and an empty filter string yields no
    // filters.
    EXPECT_EQ(FileDialogFilters("Text|*.zxl;*.txt|All files|*.*"),
              (std::vector<AnsiString>{"Text (*.zxl *.txt)", "All files (*.*)"}));
    EXPECT_TRUE(FileDialogFilters("").empty());
    TOpenDialog open(nullptr);
    open.SetTitle("Open translation");
    open.SetFilter("Text|*.zxl|All|*.*");
    open.SetDefaultExt("zxl");
    open.SetOptions(TOpenOptions{ofFileMustExist});
    // Index 2 is "All" with "*.*", so DefaultExt is added and the chosen index is kept in
    // FilterIndex.
    dialogs.AnswerFile("/tmp/names", 2);
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), "/tmp/names.zxl");
    EXPECT_EQ(open.FilterIndex(), 2);
    EXPECT_EQ(dialogs.LastRequest().Kind, dkOpenDialog);
    EXPECT_EQ(dialogs.LastRequest().Caption, "Open translation");
    EXPECT_TRUE(dialogs.LastRequest().File.Options.Contains(ofFileMustExist));
    TSaveDialog save(nullptr);
    save.SetFileName("kept.zxl");
    // A cancelled save dialog returns false and keeps the previous file name.
    dialogs.CancelFile();
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), "kept.zxl");
    EXPECT_EQ(dialogs.LastRequest().Kind, dkSaveDialog);
    dialogs.Answer(mrOk);
    EXPECT_THROW(save.Execute(), EDialogScriptError) << "a message-box answer for a file dialog";
}

TEST(FindDialog, StaysOpenAndFiresOnFindForEachFindNext) {
    TScriptedDialogService dialogs;
    TDialogServiceGuard guard{dialogs};
    TFindDialog find(nullptr);
    std::vector<AnsiString> found;
    find.OnFind = [&](TObject*) {
        found.push_back(find.FindText() + (find.Options().Contains(frMatchCase) ? "/case" : ""));
    };
    Integer closes = 0;
    find.OnClose = [&](TObject*) { ++closes; };
    // With no find dialog shown, there is nothing to press. Execute returns true at once and the
    // dialog stays shown. Each FindNext fires OnFind with the text and options already set, and
    // CloseDialog fires OnClose once and clears the shown dialog.
    EXPECT_THROW(dialogs.PressFindNext("x", {}), EDialogScriptError);
    EXPECT_TRUE(find.Execute());
    EXPECT_EQ(dialogs.ShownFindDialog(), &find);
    dialogs.PressFindNext("Hallo", TFindOptions{frDown});
    dialogs.PressFindNext("hallo", TFindOptions{frDown, frMatchCase});
    EXPECT_EQ(found, (std::vector<AnsiString>{"Hallo", "hallo/case"}));
    find.CloseDialog();
    EXPECT_FALSE(find.Shown());
    EXPECT_EQ(dialogs.ShownFindDialog(), nullptr);
    EXPECT_EQ(closes, 1);
}

} // namespace
