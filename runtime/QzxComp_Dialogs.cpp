// Message boxes that speak the active language: their caption and button
// texts come from DlgsCaptions.
#include "runtime/QzxComp_Engine_p.h"
#include "runtime/QzxConsts.h"

#include "clx/Forms.h"

namespace {

// Membership of button values 0 to 7 is counted, and a set holding all of them is refused.
constexpr Integer ButtonValueCount = 8;
// DialogTexts entries: the caption of dialog type T is entry T - 1, the
// caption of button B entry ButtonTextOffset + B.
constexpr Integer ButtonTextOffset = 3;
// A message box result for "nothing was shown".
constexpr Integer NotShown = -1;

// The package's confirmation picture, made transparent.
std::unique_ptr<TBitmap> ConfirmationBitmap() {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromResourceName("MSGDLG_CONFIRM");
    bitmap->SetTransparent(true);
    return bitmap;
}

} // namespace

// Turns a button set into the list the box shows. The order comes from MsgDlgButtonOrder, not from
// the set. For example, {mbCancel, mbOk} comes out in MsgDlgButtonOrder's order. A full set raises
// EInvalidOperation before anything is shown. An empty set yields OK alone, so a box always has a
// button to close it.
std::vector<TMsgDlgBtn> zxMsgDlgButtons(const TMsgDlgButtons& Buttons) {
    Integer members = 0;
    for (Integer value = 0; value < ButtonValueCount; ++value)
        members += Buttons.Contains(static_cast<TMsgDlgBtn>(value)) ? 1 : 0;
    if (members == ButtonValueCount)
        throw EInvalidOperation(STooManyMessageBoxButtons);
    std::vector<TMsgDlgBtn> offered;
    for (TMsgDlgBtn button : MsgDlgButtonOrder)
        if (Buttons.Contains(button))
            offered.push_back(button);
    if (offered.empty())
        offered.push_back(mbOk);
    return offered;
}

// Builds the request that DialogService receives, with captions taken from Texts rather than from
// the platform.
TMessageBoxRequest zxMessageBoxRequest(const AnsiString& Caption, const AnsiString& Msg,
                                       TMsgDlgType DlgType, const std::vector<TMsgDlgBtn>& Buttons,
                                       TMsgDlgBtn DefaultButton, const TGraphic* Icon,
                                       const TMsgDlgTexts& Texts) {
    TMessageBoxRequest request;
    // Only mtCustom keeps the caller's caption; every other type shows its translated caption,
    // indexed by the type.
    request.Caption = DlgType == mtCustom ? Caption : Texts.Captions[DlgType];
    request.Text = Msg;
    // A confirmation that carries an icon is sent as mtCustom with that icon.
    request.DlgType = DlgType == mtConfirmation && Icon ? mtCustom : DlgType;
    request.Icon = Icon;
    // mbNone entries are skipped, so the three-button MessageDlg can leave unused slots as mbNone.
    for (TMsgDlgBtn button : Buttons)
        if (button != mbNone)
            request.Buttons.push_back(
                {button, Texts.ButtonCaptions[button], ModalResultOf(button)});
    // DefaultButton is turned into a position in the filtered list, so skipped mbNone slots do not
    // shift it.
    request.DefaultButton =
        DefaultButton == mbNone ? -1 : IndexOfButton(request.Buttons, DefaultButton);
    request.EscapeButton = EscapeButtonOf(request.Buttons);
    return request;
}

// ---------------------------------------------------------------------------
// The component's texts

// The entry's translation (its key is the text without the first "&"); a
// language without one shows the entry itself rather than an empty text.
AnsiString TzxCustomLang::TEngine::TranslatedDlgText(const TzxCustomLang& L, Integer Entry) {
    // Entry indexes DialogTexts following the layout described at ButtonTextOffset.
    AnsiString text = DialogTexts[static_cast<std::size_t>(Entry)];
    AnsiString key = StringReplace(text, "&", "", {});
    AnsiString translated = UTF8Encode(L.GetTextFrom(*L.FDlgsCaptions, UTF8Decode(key), true));
    return translated.empty() ? text : translated;
}

TMsgDlgTexts TzxCustomLang::TEngine::TranslatedDlgTexts(const TzxCustomLang& L) {
    TMsgDlgTexts texts;
    // Dialog types from mtInformation to mtConfirmation take the entries just before their own
    // value. Button texts for mbOk through mbIgnore start ButtonTextOffset entries further on.
    for (Integer type = mtInformation; type <= mtConfirmation; ++type)
        texts.Captions[static_cast<std::size_t>(type)] = TranslatedDlgText(L, type - 1);
    for (Integer button = mbOk; button <= mbIgnore; ++button)
        texts.ButtonCaptions[static_cast<std::size_t>(button)] =
            TranslatedDlgText(L, ButtonTextOffset + button);
    return texts;
}

// ---------------------------------------------------------------------------
// The message boxes

Integer TzxCustomLang::TEngine::ShowMessageBox(TzxCustomLang& L, const WideString& Caption,
                                               const WideString& Msg, TMsgDlgType DlgType,
                                               const std::vector<TMsgDlgBtn>& Buttons, Integer X,
                                               Integer Y, TMsgDlgBtn DefaultButton,
                                               TBitmap* Bitmap) {
    // Once the application is terminating, no box is shown and NotShown (-1) is returned.
    if (Application->Terminated())
        return NotShown;
    std::unique_ptr<TBitmap> confirmation;
    // A confirmation without its own bitmap gets the package picture. Because Icon is then set,
    // zxMessageBoxRequest sends it as mtCustom. The unique_ptr keeps the bitmap alive until
    // MessageBox returns, since the request holds only a raw pointer.
    if (DlgType == mtConfirmation && !Bitmap) {
        confirmation = ConfirmationBitmap();
        Bitmap = confirmation.get();
    }
    // The texts are translated again on every call, so a language switch shows in the next box.
    TMessageBoxRequest request =
        zxMessageBoxRequest(UTF8Encode(Caption), UTF8Encode(Msg), DlgType, Buttons, DefaultButton,
                            Bitmap, TranslatedDlgTexts(L));
    request.X = X;
    request.Y = Y;
    return DialogService().MessageBox(request);
}

Integer TzxCustomLang::MessageDlg(const WideString& Caption, const WideString& Msg,
                                  TMsgDlgType DlgType, TMsgDlgBtn Button1, TMsgDlgBtn Button2,
                                  TMsgDlgBtn Button3, Integer, Integer X, Integer Y,
                                  TMsgDlgBtn DefaultButton, TBitmap* Bitmap) {
    // The three buttons go through unfiltered; mbNone slots are dropped in zxMessageBoxRequest.
    return TEngine::ShowMessageBox(*this, Caption, Msg, DlgType, {Button1, Button2, Button3}, X, Y,
                                   DefaultButton, Bitmap);
}

Integer TzxCustomLang::MessageDlg(const WideString& Caption, const WideString& Msg,
                                  TMsgDlgType DlgType, const TMsgDlgButtons& Buttons, Integer,
                                  Integer X, Integer Y, TMsgDlgBtn DefaultButton, TBitmap* Bitmap) {
    // zxMsgDlgButtons runs before anything else, so a full set raises before the termination check
    // and before any bitmap is loaded.
    return TEngine::ShowMessageBox(*this, Caption, Msg, DlgType, zxMsgDlgButtons(Buttons), X, Y,
                                   DefaultButton, Bitmap);
}

Integer TzxCustomLang::MessageDlg(const WideString& Caption, const WideString& Msg,
                                  TMsgDlgType DlgType, const TMsgDlgButtons& Buttons,
                                  Integer HelpCtx, TMsgDlgBtn DefaultButton, TBitmap* Bitmap) {
    // This overload has no position, so it passes -1 for both X and Y.
    return MessageDlg(Caption, Msg, DlgType, Buttons, HelpCtx, -1, -1, DefaultButton, Bitmap);
}

Integer TzxCustomLang::MessageDlg(const WideString& Msg, TMsgDlgType DlgType,
                                  const TMsgDlgButtons& Buttons, Integer HelpCtx,
                                  TMsgDlgBtn DefaultButton, TBitmap* Bitmap) {
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1, DefaultButton, Bitmap);
}

Integer TzxCustomLang::MessageDlgPos(const WideString& Msg, TMsgDlgType DlgType,
                                     const TMsgDlgButtons& Buttons, Integer HelpCtx, Integer X,
                                     Integer Y, TMsgDlgBtn DefaultButton, TBitmap* Bitmap) {
    // The caption is the application title. Box types other than mtCustom replace it with their
    // translated caption.
    return MessageDlg(UTF8Decode(Application->Title()), Msg, DlgType, Buttons, HelpCtx, X, Y,
                      DefaultButton, Bitmap);
}

void TzxCustomLang::ShowMessage(const WideString& Msg) {
    // Because mtCustom is used, the application title stays as the caption. With mbNone,
    // zxMessageBoxRequest gives the request a DefaultButton of -1.
    MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOk}, 0, mbNone, nullptr);
}

void TzxCustomLang::ShowMessage(const WideString& Msg, std::initializer_list<TVarRec> Params) {
    ShowMessageFmt(Msg, Params);
}

void TzxCustomLang::ShowMessageFmt(const WideString& Msg, std::initializer_list<TVarRec> Params) {
    // Msg is formatted in its UTF-8 form and then decoded back before it is shown.
    ShowMessage(UTF8Decode(Format(UTF8Encode(Msg), Params)));
}

void TzxCustomLang::ShowMessagePos(const WideString& Msg, Integer X, Integer Y) {
    // This is like ShowMessage, except that X and Y are passed on instead of -1.
    MessageDlgPos(Msg, mtCustom, TMsgDlgButtons{mbOk}, 0, X, Y, mbNone, nullptr);
}
