// Translated message boxes: which buttons a set gives, what the box shows
// and returns, and the package's confirmation picture.
#include "LangTestSupport.h"

#include "TestSupport.h"
#include "runtime/QzxLngLnk.h"

#include <gtest/gtest.h>

namespace {

using namespace zxtest;

// Collects each button's caption in the request's row order, so that a test can compare the whole
// row with a single vector.
std::vector<AnsiString> CaptionsOf(const TMessageBoxRequest& Request) {
    std::vector<AnsiString> captions;
    for (const TMessageBoxButton& button : Request.Buttons)
        captions.push_back(button.Caption);
    return captions;
}

using Buttons = std::vector<TMsgDlgBtn>;

// Each named set expands to its buttons in the order the box shows them, for example mbYesNoCancel
// gives Yes, then No, then Cancel.
TEST(MsgDlgButtons, TheUsualSetsGiveTheirButtonsInTheirOrder) {
    EXPECT_EQ(zxMsgDlgButtons(mbYesNoCancel), (Buttons{mbYes, mbNo, mbCancel}));
    EXPECT_EQ(zxMsgDlgButtons(mbYesNo), (Buttons{mbYes, mbNo}));
    EXPECT_EQ(zxMsgDlgButtons(mbOKCancel), (Buttons{mbOk, mbCancel}));
    EXPECT_EQ(zxMsgDlgButtons(mbAbortRetryIgnore), (Buttons{mbAbort, mbRetry, mbIgnore}));
}

// A set is unordered, so the output order does not follow the braces: {mbIgnore, mbOk, mbNo} comes
// out as No, Ok, Ignore. An empty set still yields the OK button. mbNone is dropped, so {mbNone,
// mbRetry} gives only Retry. All seven real buttons together are accepted.
TEST(MsgDlgButtons, EveryOtherSetGetsItsOwnButtons) {
    EXPECT_EQ(zxMsgDlgButtons(TMsgDlgButtons{mbOk}), (Buttons{mbOk}));
    EXPECT_EQ(zxMsgDlgButtons(TMsgDlgButtons{mbIgnore, mbOk, mbNo}),
              (Buttons{mbNo, mbOk, mbIgnore}));
    EXPECT_EQ(zxMsgDlgButtons(TMsgDlgButtons{}), (Buttons{mbOk})) << "a box can always be closed";
    EXPECT_EQ(zxMsgDlgButtons(TMsgDlgButtons{mbNone, mbRetry}), (Buttons{mbRetry}));
    EXPECT_EQ(
        zxMsgDlgButtons(TMsgDlgButtons{mbOk, mbCancel, mbYes, mbNo, mbAbort, mbRetry, mbIgnore})
            .size(),
        7u);
}

// Adding mbNone to the seven buttons of the test above makes a set of eight values. That set is
// refused with EInvalidOperation carrying STooManyMessageBoxButtons, while the seven alone pass.
TEST(MsgDlgButtons, RefusesTheSetOfEveryValue) {
    TMsgDlgButtons all{mbNone, mbOk, mbCancel, mbYes, mbNo, mbAbort, mbRetry, mbIgnore};
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] { zxMsgDlgButtons(all); }),
              STooManyMessageBoxButtons);
}

// The first list holds dialog captions by dialog type and the second holds button captions by
// button. Each list starts with an empty slot. The tests below show that a custom box takes the
// caller's caption and that mbNone yields no button.
TMsgDlgTexts GermanTexts() {
    return {{"", "Information", "Warnung", "Fehler", "Bestaetigen"},
            {"", "OK", "Abbrechen", "&Ja", "&Nein", "A&bbruch", "&Wiederholen", "&Ignorieren"}};
}

// The caption comes from the dialog type (mtWarning gives "Warnung"), not from the "Title"
// argument. Each button gets a result code: Yes 3, No 4, Cancel 2. DefaultButton is mbNo's index
// in the row, 1. EscapeButton is 2, Cancel's index.
TEST(MessageBoxRequest, TakesCaptionAndButtonTextsFromTheTextsAndGivesEachButtonItsCode) {
    TMessageBoxRequest request = zxMessageBoxRequest(
        "Title", "Sure?", mtWarning, {mbYes, mbNo, mbCancel}, mbNo, nullptr, GermanTexts());
    EXPECT_EQ(request.Caption, "Warnung");
    EXPECT_EQ(request.Text, "Sure?");
    EXPECT_EQ(request.DlgType, mtWarning);
    EXPECT_EQ(CaptionsOf(request), (std::vector<AnsiString>{"&Ja", "&Nein", "Abbrechen"}));
    // ASSERT rather than EXPECT, so that the indexing below cannot run past a shorter row.
    ASSERT_EQ(request.Buttons.size(), 3u);
    EXPECT_EQ(request.Buttons[0].Result, 3);
    EXPECT_EQ(request.Buttons[1].Result, 4);
    EXPECT_EQ(request.Buttons[2].Result, 2);
    EXPECT_EQ(request.DefaultButton, 1);
    EXPECT_EQ(request.EscapeButton, 2);
}

// Only mtCustom keeps the caller's "Title". With OK as the only button, the escape index is 0,
// OK's own position.
TEST(MessageBoxRequest, ACustomBoxTakesTheCallersCaption) {
    TMessageBoxRequest request =
        zxMessageBoxRequest("Title", "Hello", mtCustom, {mbOk}, mbNone, nullptr, GermanTexts());
    EXPECT_EQ(request.Caption, "Title");
    EXPECT_EQ(request.EscapeButton, 0);
}

// The caller's order is kept, so Retry comes before OK, and the mbNone between them leaves no gap.
// The default texts give "Error" for mtError and keep Retry's access key.
TEST(MessageBoxRequest, KeepsTheButtonsInTheOrderGivenAndLeavesOutNone) {
    TMessageBoxRequest request = zxMessageBoxRequest("", "", mtError, {mbRetry, mbNone, mbOk},
                                                     mbNone, nullptr, DefaultMsgDlgTexts());
    EXPECT_EQ(request.Caption, "Error");
    EXPECT_EQ(CaptionsOf(request), (std::vector<AnsiString>{"&Retry", "OK"}));
}

// DefaultButton is -1 in three cases: when the default is mbNone, when the default names a button
// absent from the row (mbIgnore), and when mbNone appears in the list. In the last case the mbNone
// entry is dropped before matching, so it never becomes the default.
TEST(MessageBoxRequest, MakesNoButtonTheDefaultUnlessOneEqualsIt) {
    const std::vector<TMsgDlgBtn> buttons{mbYes, mbNo};
    EXPECT_EQ(
        zxMessageBoxRequest("", "", mtInformation, buttons, mbNone, nullptr, DefaultMsgDlgTexts())
            .DefaultButton,
        -1);
    EXPECT_EQ(
        zxMessageBoxRequest("", "", mtInformation, buttons, mbIgnore, nullptr, DefaultMsgDlgTexts())
            .DefaultButton,
        -1);
    EXPECT_EQ(zxMessageBoxRequest("", "", mtInformation, {mbNone, mbYes}, mbNone, nullptr,
                                  DefaultMsgDlgTexts())
                  .DefaultButton,
              -1);
}

// A confirmation with a picture is turned into mtCustom, so the picture stands alone in place of
// the standard icon. The caption is still chosen from mtConfirmation ("Confirm").
TEST(MessageBoxRequest, AConfirmationWithAPictureShowsThePictureAlone) {
    TBitmap picture(8, 8);
    TMessageBoxRequest request = zxMessageBoxRequest("", "?", mtConfirmation, {mbYes}, mbYes,
                                                     &picture, DefaultMsgDlgTexts());
    EXPECT_EQ(request.Caption, "Confirm");
    EXPECT_EQ(request.DlgType, mtCustom);
    EXPECT_EQ(request.Icon, &picture);
    // Any other type keeps its own type and only carries the picture.
    request = zxMessageBoxRequest("", "!", mtWarning, {mbOk}, mbOk, &picture, DefaultMsgDlgTexts());
    EXPECT_EQ(request.DlgType, mtWarning);
    EXPECT_EQ(request.Icon, &picture);
}

// After InitQzxComp the resource "msgdlg_confirm" loads as a 32x32 bitmap. Its corner pixel is the
// transparent colour and its centre pixel differs from it. An unknown name throws EResNotFound
// with the name in the message.
TEST(PackagePictures, TheConfirmationPictureIsRegisteredAtStartUp) {
    InitQzxComp();
    TBitmap bitmap;
    bitmap.LoadFromResourceName("msgdlg_confirm");
    EXPECT_EQ(bitmap.Width(), 32);
    EXPECT_EQ(bitmap.Height(), 32);
    EXPECT_EQ(bitmap.Pixel(0, 0), bitmap.TransparentColor()) << "the corners lie outside the disc";
    EXPECT_NE(bitmap.Pixel(16, 16), bitmap.Pixel(0, 0));
    EXPECT_EQ(MessageOf<EResNotFound>([&] { bitmap.LoadFromResourceName("MSGDLG_NONE"); }),
              "Resource MSGDLG_NONE not found");
    // The failed load left the 32-pixel picture from the first load in place.
    EXPECT_EQ(bitmap.Width(), 32) << "a failed load keeps the picture";
}

// ---------------------------------------------------------------------------
// The component's message boxes

class LangDialogs : public TLangFormTest<TForm> {
protected:
    // Each dialog line holds a key followed by the language 1 text and the language 2 text.
    // Switching to language 2 last makes the German texts the active ones for every test. The
    // "Demo" title is what ShowMessage shows as its caption.
    void SetUp() override {
        TLangFormTest::SetUp();
        InitQzxComp();
        Application->SetTitle("Demo");
        Lang->SetNumLang(2);
        TStringList dialogs;
        dialogs.Add(Line({"Confirm", "Confirm", "Bestaetigen"}));
        dialogs.Add(Line({"Warning", "Warning", "Warnung"}));
        dialogs.Add(Line({"OK", "OK", "Gut"}));
        dialogs.Add(Line({"Cancel", "Cancel", "Abbrechen"}));
        dialogs.Add(Line({"Yes", "&Yes", "&Ja"}));
        dialogs.Add(Line({"No", "&No", "&Nein"}));
        Lang->SetDlgsCaptions(&dialogs);
        Lang->SetActLang(2);
    }

    // Service records each request and answers with the scripted result. Guard is declared after
    // it, so it is built after Service and destroyed before it.
    TScriptedDialogService Service;
    TDialogServiceGuard Guard{Service};
};

// The scripted mrNo comes back as the result. The caption and buttons use language 2. The default
// is reported as the button value mbNo. The confirmation is shown as mtCustom with the 32-pixel
// package picture. The plain MessageDlg leaves X at -1.
TEST_F(LangDialogs, AConfirmationSpeaksTheActiveLanguageAndReturnsThePressedButton) {
    Service.Answer(mrNo);
    EXPECT_EQ(
        Lang->MessageDlg(u"Delete the file?", mtConfirmation, mbYesNoCancel, 0, mbNo, nullptr),
        mrNo);
    const TDialogRecord& box = Service.LastRequest();
    EXPECT_EQ(box.Caption, "Bestaetigen");
    EXPECT_EQ(box.Text, "Delete the file?");
    EXPECT_EQ(box.ButtonCaptions, (std::vector<AnsiString>{"&Ja", "&Nein", "Abbrechen"}));
    EXPECT_EQ(box.DefaultButton, mbNo);
    EXPECT_EQ(box.DlgType, mtCustom) << "the picture stands for the confirmation icon";
    ASSERT_NE(box.Icon, nullptr);
    EXPECT_EQ(box.Icon->Width(), 32);
    EXPECT_EQ(box.X, -1);

    // A second call with a new answer shows that each call returns its own answer, not the first
    // one.
    Service.Answer(mrYes);
    EXPECT_EQ(Lang->MessageDlg(u"Again?", mtConfirmation, mbYesNoCancel, 0, mbNo, nullptr), mrYes);
}

// Language 1's texts keep their '&' access keys. mtWarning has no package picture, so Icon stays
// null and the type is unchanged.
TEST_F(LangDialogs, TheFirstLanguageShowsTheTextsWithTheirAccessKeys) {
    Lang->SetActLang(1);
    Service.Answer(mrYes);
    Lang->MessageDlg(u"Sure?", mtWarning, mbYesNo, 0, mbYes, nullptr);
    EXPECT_EQ(Service.LastRequest().Caption, "Warning");
    EXPECT_EQ(Service.LastRequest().ButtonCaptions, (std::vector<AnsiString>{"&Yes", "&No"}));
    EXPECT_EQ(Service.LastRequest().Icon, nullptr);
    EXPECT_EQ(Service.LastRequest().DlgType, mtWarning);
}

// The "Error" caption and the Abort, Retry and Ignore captions are not in the dialog list, so the
// default texts appear. The default button is still reported.
TEST_F(LangDialogs, ATextWithoutTranslationShowsTheUntranslatedText) {
    Service.Answer(mrAbort);
    Lang->MessageDlg(u"Failed", mtError, mbAbortRetryIgnore, 0, mbRetry, nullptr);
    EXPECT_EQ(Service.LastRequest().Caption, "Error");
    EXPECT_EQ(Service.LastRequest().ButtonCaptions,
              (std::vector<AnsiString>{"&Abort", "&Retry", "&Ignore"}));
    EXPECT_EQ(Service.LastRequest().DefaultButton, mbRetry);
}

// ShowMessage uses the application title as its caption. It shows an mtCustom box with a single OK
// button translated as "Gut" and no default button.
TEST_F(LangDialogs, ShowMessageOffersItsOKButtonUnderTheApplicationsTitle) {
    Service.Answer(mrOk);
    Lang->ShowMessage(u"Saved");
    const TDialogRecord& box = Service.LastRequest();
    EXPECT_EQ(box.Caption, "Demo");
    EXPECT_EQ(box.Text, "Saved");
    EXPECT_EQ(box.DlgType, mtCustom);
    EXPECT_EQ(box.ButtonCaptions, (std::vector<AnsiString>{"Gut"}));
    EXPECT_EQ(box.DefaultButton, mbNone);
}

// The given coordinates reach the request unchanged, and the title caption still applies.
TEST_F(LangDialogs, ShowMessagePosPlacesTheBox) {
    Service.Answer(mrOk);
    Lang->ShowMessagePos(u"Here", 40, 50);
    EXPECT_EQ(Service.LastRequest().X, 40);
    EXPECT_EQ(Service.LastRequest().Y, 50);
    EXPECT_EQ(Service.LastRequest().Caption, "Demo");
}

// Only the arguments are formatted, so the "%s" inside "100%s" is copied literally. A missing
// argument or an argument of the wrong type throws EConvertError before any box is requested. That
// is why the request count stays at the two boxes shown.
TEST_F(LangDialogs, FormattedMessagesReadOnlyTheirArguments) {
    Service.Answer(mrOk);
    Lang->ShowMessageFmt(u"%s of %d done", {"100%s", 3});
    EXPECT_EQ(Service.LastRequest().Text, "100%s of 3 done");
    Service.Answer(mrOk);
    Lang->ShowMessage(u"%d files", {7});
    EXPECT_EQ(Service.LastRequest().Text, "7 files");

    EXPECT_THROW(Lang->ShowMessageFmt(u"%s and %s", {"one"}), EConvertError);
    EXPECT_THROW(Lang->ShowMessageFmt(u"%d", {"text"}), EConvertError);
    EXPECT_EQ(Service.Requests().size(), 2u) << "no box for a message that cannot be formatted";
}

// The full form takes the caption, text, type and three button slots (mbRetry, mbNone, mbOk), then
// further arguments including X 5 and Y 6. The mbNone slot produces no button, and the mbNone
// default marks no button.
TEST_F(LangDialogs, TheFullFormTakesItsThreeButtonsInItsOrder) {
    Service.Answer(mrRetry);
    EXPECT_EQ(
        Lang->MessageDlg(u"Box", u"Try", mtCustom, mbRetry, mbNone, mbOk, 0, 5, 6, mbNone, nullptr),
        mrRetry);
    const TDialogRecord& box = Service.LastRequest();
    EXPECT_EQ(box.Caption, "Box");
    EXPECT_EQ(box.ButtonCaptions, (std::vector<AnsiString>{"&Retry", "Gut"}));
    EXPECT_EQ(box.DefaultButton, mbNone);
    EXPECT_EQ(box.X, 5);
    EXPECT_EQ(box.Y, 6);
}

// The caller's 4x6 bitmap replaces the icon, as its height of 6 shows. Unlike a confirmation,
// mtInformation keeps its type.
TEST_F(LangDialogs, ACallersBitmapReplacesTheIcon) {
    TBitmap picture(4, 6);
    Service.Answer(mrOk);
    Lang->MessageDlg(u"Title", u"Look", mtInformation, TMsgDlgButtons{mbOk}, 0, mbOk, &picture);
    ASSERT_NE(Service.LastRequest().Icon, nullptr);
    EXPECT_EQ(Service.LastRequest().Icon->Height(), 6);
    EXPECT_EQ(Service.LastRequest().DlgType, mtInformation);
}

// The same eight-value set that zxMsgDlgButtons refuses also makes MessageDlgPos throw before
// anything reaches the service.
TEST_F(LangDialogs, ASetOfEveryButtonShowsNothing) {
    TMsgDlgButtons all{mbNone, mbOk, mbCancel, mbYes, mbNo, mbAbort, mbRetry, mbIgnore};
    EXPECT_THROW(Lang->MessageDlgPos(u"Too many", mtInformation, all, 0, 1, 1, mbOk, nullptr),
                 EInvalidOperation);
    EXPECT_TRUE(Service.Requests().empty());
}

// After Terminate, MessageDlg returns -1 and ShowMessage shows nothing. The service records no
// request at all.
TEST_F(LangDialogs, NothingIsShownOnceTheApplicationTerminates) {
    Application->Terminate();
    EXPECT_EQ(Lang->MessageDlg(u"Late", mtWarning, mbOKCancel, 0, mbOk, nullptr), -1);
    Lang->ShowMessage(u"Late");
    EXPECT_TRUE(Service.Requests().empty());
    DoneApplication();
}

// The linked component has only its own language number, set to 2. Its caption and buttons still
// come from the dialog texts of the container Lang. Deleting second, the owner of linked, ends the
// test.
TEST_F(LangDialogs, ALinkedComponentSpeaksWithItsContainersTexts) {
    InitQzxLngLnk();
    TForm* second = NewForm<TForm>(nullptr);
    auto* linked = NewComponent<TzxLangLinked>(second);
    linked->SetNumLang(2);
    linked->SetCommonContainer(Lang);
    linked->SetActLang(2);
    Service.Answer(mrYes);
    linked->MessageDlg(u"Go on?", mtConfirmation, mbYesNo, 0, mbYes, nullptr);
    EXPECT_EQ(Service.LastRequest().Caption, "Bestaetigen");
    EXPECT_EQ(Service.LastRequest().ButtonCaptions, (std::vector<AnsiString>{"&Ja", "&Nein"}));
    delete second;
}

} // namespace
