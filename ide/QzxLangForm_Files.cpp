// The expert window's save, load and merge commands: the translations of
// the selected forms or of the whole project to and from one ".zxl" text
// file or ".ZXB" binary file.
#include "ide/QzxLangForm.h"

#include "ide/QzxLangExp.h"
#include "ide/QzxOpenedForm.h"
#include "runtime/DOriDaz.h"
#include "runtime/QzxComp.h"

namespace {

// Turns a toolbar command's tag into a load, merge or save, run on the whole project or on the
// selection. It then calls the per-form reader or writer once for each chosen row, all inside one
// TzxFileSession on the chosen file. The extension picks the format: .ZXB in any case goes through
// the component's binary load and save, and any other name goes through the text calls. Only the
// text calls take a delimiter on save, and only they can merge. Failures of single forms are
// collected in a TFormFailures and shown together at the end; whole-project runs carry on past a
// failure, while selection runs stop at the first one.
const char* const NotTranslated = "Project or file is not translated!";
const char* const DefaultDelimiter = "~!@#";
const char* const EmptyDelimiter = "You cannot use empty delimiter!";
const char* const DelimiterDiffers =
    "The existing delimiter in file differs from new one.\r\n"
    "This may cause errors in future reading translation information\r\nContinue?";
const char* const DelimiterInTranslations =
    "The delimiter %s occurs in the translations of %s: a text holding it would split when "
    "the file is read. Choose another delimiter.";
const char* const NoBinaryMerge =
    "A binary translation file (.ZXB) cannot be merged: choose a text translation file.";
const char* const NothingMerged = "the file was not merged";

// The extension is upper-cased before the comparison, so "a.zxb" and "a.ZXB" are both binary; a
// name with no extension gives an empty extension and counts as text.
bool IsBinaryFile(const AnsiString& FileName) {
    return AnsiUpperCase(ExtractFileExt(FileName)) == ".ZXB";
}

void ShowError(const AnsiString& Message) {
    MessageDlg(Message, mtError, {mbOk}, 0);
}

// Whether any list line or language name of the component holds Delimiter.
bool HoldsDelimiter(const TzxCustomLang& Lang, const AnsiString& Delimiter) {
    // The search starts with the language names and then goes through each kept list. Once found
    // is true, each inner loop ends at once, so the lists that ForEachKeptList still hands over
    // are not searched.
    bool found = Lang.LangNames()->Text().find(Delimiter) != AnsiString::npos;
    Lang.ForEachKeptList([&](TStringsType, TStrings& List) {
        for (Integer index = 0; !found && index < List.Count(); ++index)
            found = List.Get(index).find(Delimiter) != AnsiString::npos;
    });
    return found;
}

} // namespace

// ---------------------------------------------------------------------------
// One form

void TfrmzxLang::SaveFormToFile(const AnsiString& FormName, const AnsiString& FileName,
                                const AnsiString& Delimiter) {
    // Returns without a word when there is no row, its component class text is empty or the expert
    // is gone, so the caller cannot tell a skipped form from a saved one.
    TListItem* row = FormRow(FormName);
    if (!row || RowText(row, rtComponentClass).empty() || !FzxLangExpert)
        return;
    TOpenedForm form(row);
    // The list is rebuilt before either kind of save. The binary save takes the file name as it
    // is, while the text save takes the name and the delimiter decoded from UTF-8.
    form.Lang().BuildList();
    form.Changed();
    if (IsBinaryFile(FileName))
        form.Lang().SaveAllToBinaryFile(FileName);
    else
        form.Lang().SaveAllToFile(UTF8Decode(FileName), UTF8Decode(Delimiter));
}

// Shared body of load and merge. A merge refuses .ZXB and turns a false result from
// MergeAllFromFile into an exception, which sbLoadAllClick records as a failure of this form. A
// load instead writes the component's language count back to the row, so the row shows the count
// that was read from the file.
void TfrmzxLang::ReadFormFromFile(const AnsiString& FormName, const AnsiString& FileName,
                                  bool Merge) {
    TListItem* row = FormRow(FormName);
    if (!row || !FzxLangExpert)
        return;
    TOpenedForm form(row);
    if (Merge) {
        if (IsBinaryFile(FileName))
            throw Exception(NoBinaryMerge);
        if (!form.Lang().MergeAllFromFile(UTF8Decode(FileName)))
            throw Exception(NothingMerged);
    } else {
        if (IsBinaryFile(FileName))
            form.Lang().LoadAllFromBinaryFile(FileName);
        else
            form.Lang().LoadAllFromFile(UTF8Decode(FileName), true);
        SetRowText(row, rtLanguages, IntToStr(form.Lang().NumOfLanguages()));
    }
    form.Changed();
}

void TfrmzxLang::LoadFormFromFile(const AnsiString& FormName, const AnsiString& FileName) {
    ReadFormFromFile(FormName, FileName, false);
}

void TfrmzxLang::MergeFormFromFile(const AnsiString& FormName, const AnsiString& FileName) {
    ReadFormFromFile(FormName, FileName, true);
}

// ---------------------------------------------------------------------------
// The commands

bool TfrmzxLang::CheckTranslated(bool WholeProject) {
    // A whole-project run needs a component on some row, and a one-row selection needs one on that
    // row. Selections of two or more rows pass here unchecked and are handled row by row later.
    if ((WholeProject || lvFormNames->SelCount() == 1) &&
        !CheckTzxLang(WholeProject, SelectionWalk().empty() ? nullptr : SelectionWalk().front())) {
        ShowError(NotTranslated);
        return false;
    }
    return true;
}

void TfrmzxLang::sbLoadAllClick(TObject* Sender) {
    // The sender's Tag chooses the mode: TagWholeProject loads all rows, TagMergeSelected merges
    // into the selection, TagWholeProjectAlways merges into all rows, and any other tag loads into
    // the selection.
    const Integer tag = static_cast<TComponent*>(Sender)->Tag();
    const bool wholeProject = tag == TagWholeProject || tag == TagWholeProjectAlways;
    const bool merge = tag == TagMergeSelected || tag == TagWholeProjectAlways;
    if (!FzxLangExpert || (!wholeProject && lvFormNames->SelCount() == 0) ||
        !CheckTranslated(wholeProject) || !odLoad->Execute())
        return;
    const AnsiString fileName = odLoad->FileName();
    // Checked once before any form is touched, so a binary file chosen for a merge gives one
    // message instead of one failure line per form, even though ReadFormFromFile refuses it too.
    if (merge && IsBinaryFile(fileName)) {
        ShowError(NoBinaryMerge);
        return;
    }
    // Every form reads the file's one parse.
    TzxFileSession file(fileName);
    TFormFailures failures;
    if (wholeProject) {
        TListItems* rows = lvFormNames->Items();
        // A whole-project load skips rows without a component and never places one; a form that
        // fails is recorded and the loop goes on.
        for (Integer index = 0; index < rows->Count(); ++index)
            if (TListItem* row = rows->Item(index); RowHasComponent(row)) {
                try {
                    ReadFormFromFile(row->Caption(), fileName, merge);
                } catch (const Exception& error) {
                    failures.Add(row->Caption(), error.Message());
                }
            }
    } else
        for (TListItem* row : SelectionWalk()) {
            try {
                if (!InsertTzxLang(row))
                    break;
                ReadFormFromFile(row->Caption(), fileName, merge);
            } catch (const Exception& error) {
                failures.Add(row->Caption(), error.Message());
                break;
            }
        }
    failures.Report();
    UpdateStatusBar();
    BringToFront();
}

// Asks for the text file's delimiter, offering the one stored under Options/Delimiter of an
// existing file, or the default for a new file. Returns empty when the user cancels, enters
// nothing, declines to change an existing file's delimiter, or when some chosen form's strings or
// language names contain the delimiter. The caller treats an empty result as a reason to stop
// before anything is written.
AnsiString TfrmzxLang::AskDelimiter(const AnsiString& FileName, TMemIniFile& FileText,
                                    const std::vector<TListItem*>& Rows) {
    const bool exists = FileExists(FileName);
    const AnsiString inFile = exists ? FileText.ReadString("Options", "Delimiter", DefaultDelimiter)
                                     : AnsiString(DefaultDelimiter);
    AnsiString delimiter = inFile;
    if (!InputQuery("Saving to file", "Input delimeter:", delimiter))
        return AnsiString();
    if (delimiter.empty()) {
        ShowError(EmptyDelimiter);
        return AnsiString();
    }
    if (exists && delimiter != inFile &&
        MessageDlg(DelimiterDiffers, mtWarning, mbYesNo, 0) != mrYes)
        return AnsiString();
    // Each form's list is rebuilt before it is searched, as SaveFormToFile does again before
    // writing. The first form that holds the delimiter is named in the message and stops the save.
    for (TListItem* row : Rows) {
        if (!RowHasComponent(row))
            continue;
        TOpenedForm form(row);
        form.Lang().BuildList();
        form.Changed();
        if (HoldsDelimiter(form.Lang(), delimiter)) {
            ShowError(Format(DelimiterInTranslations, {delimiter, row->Caption()}));
            return AnsiString();
        }
    }
    return delimiter;
}

void TfrmzxLang::sbSaveAllClick(TObject* Sender) {
    // Only TagWholeProject saves every row; any other tag saves the selection.
    const bool wholeProject = static_cast<TComponent*>(Sender)->Tag() == TagWholeProject;
    if (!FzxLangExpert || (!wholeProject && lvFormNames->SelCount() == 0) ||
        !CheckTranslated(wholeProject) || !sdSave->Execute())
        return;
    const AnsiString fileName = sdSave->FileName();
    std::vector<TListItem*> rows;
    TListItems* items = lvFormNames->Items();
    // The rows are fixed before the session and the dialogs. A whole-project save takes the rows
    // with a component, and a selection save takes the selected rows in list order rather than the
    // focus-first order of SelectionWalk.
    for (Integer index = 0; index < items->Count(); ++index)
        if (TListItem* row = items->Item(index);
            wholeProject ? RowHasComponent(row) : row->Selected())
            rows.push_back(row);
    // The file is read once and written once, when every form has saved;
    // a form that fails leaves its entries as the file held them.
    TzxFileSession file(fileName);
    AnsiString delimiter;
    try {
        // Binary files skip the question and leave delimiter empty. The try turns an exception
        // raised inside AskDelimiter into a message, and the save then ends.
        if (!IsBinaryFile(fileName) &&
            (delimiter = AskDelimiter(fileName, file.Text(), rows)).empty())
            return;
    } catch (const Exception& error) {
        ShowError(error.Message());
        return;
    }
    TFormFailures failures;
    for (TListItem* row : rows) {
        try {
            // A selection save places a component where it is missing; a whole-project save covers
            // only the rows that already have one.
            if (!wholeProject && !InsertTzxLang(row))
                break;
            SaveFormToFile(row->Caption(), fileName, delimiter);
        } catch (const Exception& error) {
            failures.Add(row->Caption(), error.Message());
            if (!wholeProject)
                break;
        }
    }
    try {
        // Commit runs even after form failures, so the forms that did save are written. A commit
        // failure is listed under the file name.
        file.Commit();
    } catch (const Exception& error) {
        failures.Add(fileName, error.Message());
    }
    failures.Report();
    UpdateStatusBar();
    BringToFront();
}
