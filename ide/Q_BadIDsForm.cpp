/*
 * Shows a list window of findings, each row carrying its details as sub-item texts.
 * AfterConstruction registers the form's classes and handler names the first time any such window
 * is built, then reads the form data. FormCreate finds the controls by name, sets the storage
 * location and attaches the Delete handler. The column widths kept in a file-level vector pass
 * from one window to the next: BeforeDestruction saves them and FormCreate applies them. The
 * global frmBadIDs may point at the live window and is reset when that window is destroyed.
 */
#include "ide/Q_BadIDsForm.h"

#include "clx/FormData.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxLangForm.h"
#include "rtl/Filer.h"
#include "rtl/SysUtils.h"

#include <vector>

std::string_view FormData_Q_BadIDsForm();

TfrmBadIDs* frmBadIDs = nullptr;

namespace {

// The widths of the last window's columns, given to the next one.
std::vector<Integer> LastColumnWidths;

} // namespace

// Gives the row's sub-item at index Which, or an empty text when the row has fewer sub-items; for
// example, Which 2 on a row with two sub-items gives empty.
AnsiString FindingText(const TListItem* Row, TBadIDText Which) {
    TStrings* subItems = Row->SubItems();
    return Which < subItems->Count() ? subItems->Get(Which) : AnsiString();
}

void TfrmBadIDs::AfterConstruction() {
    RegisterClxClasses();
    // After the first window, GetClass finds the class, so registration and handler naming run
    // once per process.
    if (!GetClass("TfrmBadIDs")) {
        RegisterClass(TfrmBadIDs::StaticClass());
        RegisterClass(TzxFormStorage::StaticClass());
        ZX_METHODS(TfrmBadIDs, FormCreate, FormClose, PopupMenu1Popup, ShowSource1Click);
    }
    ReadFormData(FormData_Q_BadIDsForm(), this);
    TForm::AfterConstruction();
}

void TfrmBadIDs::BeforeDestruction() {
    // The widths are read while the list still exists. Clearing IDsList afterwards means a second
    // call saves nothing and leaves the stored widths as they are.
    if (IDsList) {
        LastColumnWidths.clear();
        for (Integer index = 0; index < IDsList->Columns()->Count(); ++index)
            LastColumnWidths.push_back(IDsList->Columns()->Items(index)->Width());
        IDsList = nullptr;
    }
    TForm::BeforeDestruction();
}

TfrmBadIDs::~TfrmBadIDs() {
    // Reset only when it points at this window, so a newer window stays referenced.
    if (frmBadIDs == this)
        frmBadIDs = nullptr;
}

void TfrmBadIDs::FormCreate(TObject*) {
    IDsList = FormControl<TListView>(this, "IDsList");
    StatusBar1 = FormControl<TStatusBar>(this, "StatusBar1");
    PopupMenu1 = FormControl<TPopupMenu>(this, "PopupMenu1");
    ShowSource1 = FormControl<TMenuItem>(this, "ShowSource1");
    Delete1 = FormControl<TMenuItem>(this, "Delete1");
    FormStorage = FormControl<TzxFormStorage>(this, "FormStorage");
    FormStorage->SetSubKey(UTF8Decode("\\Software\\Talvenko\\TzxLang\\IDForm"));
    // Deleting does nothing while frmzxLang is null.
    Delete1->OnClick = [this](TObject*) {
        if (frmzxLang)
            frmzxLang->DeleteStringByID(IDsList->Selected());
    };
    // Applies only as many widths as both sides have. With four columns and three saved widths,
    // the fourth column keeps its form-data width; the first window has none saved and changes
    // nothing.
    for (Integer index = 0;
         index < std::min<Integer>(IDsList->Columns()->Count(), Integer(LastColumnWidths.size()));
         ++index)
        IDsList->Columns()->Items(index)->SetWidth(LastColumnWidths[std::size_t(index)]);
}

void TfrmBadIDs::FormClose(TObject*, TCloseAction& Action) {
    // The window frees itself on close, which runs the destructor that resets frmBadIDs.
    Action = caFree;
}

void TfrmBadIDs::PopupMenu1Popup(TObject*) {
    const TListItem* row = IDsList->Selected();
    ShowSource1->SetEnabled(row != nullptr);
    // Show Source needs only a selected row; Delete also needs the row's info text to contain
    // IndexInfo.
    Delete1->SetEnabled(row && FindingText(row, btInfo).find(IndexInfo) != AnsiString::npos);
}

void TfrmBadIDs::ShowSource1Click(TObject*) {
    // Acts exactly like a double-click on the list, and does nothing when the list has no
    // double-click handler.
    if (IDsList->OnDblClick)
        IDsList->OnDblClick(IDsList);
}

void TfrmBadIDs::UpdateTotal() {
    // Panel 1 holds the row count; it changes only when this is called after rows change.
    StatusBar1->Panels()->Items(1)->SetText(IntToStr(IDsList->Items()->Count()));
}
