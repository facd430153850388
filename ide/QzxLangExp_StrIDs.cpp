// The rename of a string identifier in the project's sources, asked for by
// the Translation Editor when the user changed an identifier.
#include "ide/Q_stridrepl.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxLangForm.h"
#include "runtime/QzxComp.h"

#include <algorithm>

namespace {

const char* const NoUnitSource = "Couldn't retrieve unit source.\rUnit skipped!";
const char* const UpdateFailed = "There was an error occured during source update!";

// "|" is added to the extension so that only whole entries match: ".pas" becomes ".PAS|" and is
// found, while ".PA|" is not. The empty check is needed because "|" alone would be found.
bool IsScannedFile(const AnsiString& FileName) {
    const AnsiString extension = UpperCase(ExtractFileExt(FileName));
    return !extension.empty() && AnsiString(".PAS|.DPR|").find(extension + "|") != AnsiString::npos;
}

// The component the editor renamed in: the one being edited, else the
// owner's first.
TzxCustomLang* RenamedLang(const AnsiString& OwnerName) {
    TzxCustomLang* lang = TEditedForm::Lang();
    // The owner name is compared without regard to case.
    if (lang && lang->Owner() && AnsiSameText(lang->Owner()->Name(), OwnerName))
        return lang;
    return FirstLangOf(FormRootByName(OwnerName));
}

} // namespace

TChangeStrIDEvent ExpertChangeStrID() {
    // No expert gives an empty event. The handler checks FzxLangExpert again when it is called,
    // since the expert may be gone by then.
    if (!FzxLangExpert)
        return {};
    return [](const AnsiString& OwnerName, const WideString& FromID, WideString& ToID) {
        if (FzxLangExpert)
            FzxLangExpert->OnChangeStrID(OwnerName, FromID, ToID);
    };
}

// The result is false only when there is no source editor. Offsets refer to the unedited buffer,
// and the writer only moves forward: CopyTo keeps text up to Start, DeleteTo drops Length
// characters, and Insert writes the new text. Edits at 10 with length 3 and at 40 with length 2
// copy to 10, skip to 13, insert, copy to 40, skip to 42 and insert. The stable sort keeps equal
// starts in the order given.
bool TzxLangExpert::WriteEdits(const AnsiString& FileName, std::vector<TSpanEdit> Edits) {
    _di_IOTASourceEditor editor = GetSourceEditorFromFileName(FileName);
    if (!editor)
        return false;
    if (Edits.empty())
        return true;
    std::stable_sort(Edits.begin(), Edits.end(),
                     [](const TSpanEdit& A, const TSpanEdit& B) { return A.Start < B.Start; });
    _di_IOTAEditWriter writer = editor->CreateUndoableWriter();
    for (const TSpanEdit& edit : Edits) {
        writer->CopyTo(static_cast<Integer>(edit.Start));
        writer->DeleteTo(static_cast<Integer>(edit.Start + edit.Length));
        writer->Insert(edit.Text.c_str());
    }
    return true;
}

void TzxLangExpert::OnChangeStrID(const AnsiString& OwnerName, const WideString& FromID,
                                  WideString& ToID) {
    TzxCustomLang* lang = RenamedLang(OwnerName);
    TRenamedComponent renamed{OwnerName, lang ? lang->Name() : AnsiString(), false};
    const AnsiString ownUnit = UnitFileOfForm(OwnerName);
    const AnsiString oldID = UTF8Encode(FromID);
    const AnsiString newID = UTF8Encode(ToID);
    // Units are keyed by file name without path, so a later module with the same name replaces the
    // earlier one. The project file is always included, and modules only when they are .pas or
    // .dpr files.
    std::map<AnsiString, AnsiString> units;
    if (_di_IOTAProject project = GetActiveProject()) {
        units[ExtractFileName(project->GetFileName())] = project->GetFileName();
        for (Integer index = 0; index < project->GetModuleCount(); ++index)
            if (_di_IOTAModuleInfo info = project->GetModule(index);
                info && IsScannedFile(info->GetFileName()))
                units[ExtractFileName(info->GetFileName())] = info->GetFileName();
    }
    std::unique_ptr<TfrmStrReplace> dialog(NewForm<TfrmStrReplace>(Application));
    dialog->SetUnits(units);
    // The lambda captures locals by reference and is only valid while the dialog runs inside this
    // call. OwnUnit is set for each file read, so RenamedLines knows whether that file is the
    // owner's unit.
    dialog->ReadLines = [&](const AnsiString& FileName, std::vector<TRenamedLine>& Lines) {
        if (!GetSourceEditorFromFileName(FileName)) {
            MessageDlg(NoUnitSource, mtError, {mbOk}, 0);
            return false;
        }
        renamed.OwnUnit = SameFileName(FileName, ownUnit);
        Lines = RenamedLines(GetUnitSource(FileName), oldID, newID, renamed);
        return true;
    };
    // Anything but OK leaves every source unchanged.
    if (dialog->ShowModal() != mrOk)
        return;
    for (const auto& [fileName, lines] : dialog->Changes) {
        std::vector<TSpanEdit> edits;
        for (const TRenamedLine& line : lines)
            edits.push_back({line.Start, line.Length, line.Result});
        // Each file is written on its own; a refused write or a std::exception reports that file
        // and moves on to the next.
        try {
            if (WriteEdits(fileName, edits))
                continue;
        } catch (const std::exception&) {
            // Told below, as a refused write is.
        }
        MessageDlg(UpdateFailed, mtError, {mbOk}, 0);
    }
}
