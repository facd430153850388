// Changing the class of a form's translation component: the form file is
// rewritten as form text and back, the unit's field type and uses clause
// through the IDE's undoable writer.
#include "ide/QzxLangForm.h"

#include "designide/HostModule.h"
#include "ide/QzxFormText.h"
#include "ide/QzxLangExp.h"
#include "rtl/Streams.h"
#include "runtime/QzxComp.h"

#include <optional>
#include <vector>

namespace {

// Shown when the open unit could not be saved or closed before the conversion.
const char* const FileMustClose =
    "For changing component type file should be closed!\nAction aborted.";
const char* const NotConvertible =
    "%s is not a registered translation component class whose unit is known: nothing was "
    "changed.";
const char* const NoDeclaration = "The form file %s declares no %s component: nothing was changed.";
const char* const PropertiesDropped =
    "%s does not have these properties of %s.%s, which will be lost:\n%s\nContinue?";
const char* const BackupExtension = ".~xfm";
const char* const UnitNotChanged =
    "%s changed while its form was converted: change its field of type %s to %s and add %s to "
    "its uses clause.";
const char* const UnitNotUnderstood =
    "%s was not changed (%s): change its field of type %s to %s and add %s to its uses clause.";

// Bytes are written in one buffer as the file's whole content; the length is cast to Integer for
// WriteBuffer.
void WriteBytes(const AnsiString& FileName, const AnsiString& Bytes) {
    ReplaceFileAtomically(FileName, [&Bytes](TStream& Stream) {
        Stream.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    });
}

// The first segment of a stored property the target class does not
// publish, though the current class does (defined properties every
// translation component writes are kept).
bool IsDropped(const AnsiString& Name, TClass Current, TClass Target) {
    // The segment before the first dot. For example, "Font.Name" gives "Font", and a name without
    // a dot is taken whole.
    const AnsiString top = Name.substr(0, Name.find('.'));
    // With no current class, no property counts as dropped.
    return Current && GetPropInfo(Current, top) && !GetPropInfo(Target, top);
}

void ShowError(const AnsiString& Message) {
    MessageDlg(Message, mtError, {mbOk}, 0);
}

// The unit's edits for the new class; a unit whose text leaves no place for
// them is left as it is, and the user is told what to change by hand.
std::optional<std::vector<TUnitEdit>>
UnitEditsOrTell(const AnsiString& UnitFile, const AnsiString& Source, const AnsiString& Current,
                const AnsiString& Target, const AnsiString& TargetUnit) {
    // Only parser errors are turned into the message and nullopt; any other exception goes on to
    // the caller.
    try {
        return UnitEdits(Source, Current, Target, TargetUnit);
    } catch (const EParserError& Error) {
        ShowError(Format(UnitNotUnderstood, {ExtractFileName(UnitFile), Error.Message(), Current,
                                             Target, TargetUnit}));
        return std::nullopt;
    }
}

} // namespace

void TfrmzxLang::ToTzxLang1Click(TObject* Sender) {
    // FormCreate appended the entries in NamesArray order, so the submenu position is the array
    // index; a position outside the array is ignored.
    const Integer index = ChangeType1->IndexOf(dynamic_cast<TMenuItem*>(Sender));
    if (!FzxLangExpert || index < 0 || index >= static_cast<Integer>(NamesArray.size()))
        return;
    // Rows without a component are skipped, and the first failed conversion stops the rest.
    for (TListItem* row : SelectedRows())
        if (RowHasComponent(row) && !ChangeComponentClass(row, NamesArray[index]))
            break;
    UpdateStatusBar();
}

// Nothing is written before every check passed: the target class, the
// unit saved and closed, the declaration found, the user's consent to the
// properties lost.
bool TfrmzxLang::ChangeComponentClass(TListItem* Row, const AnsiString& Target) {
    const AnsiString current = RowText(Row, rtComponentClass);
    // Class names are compared ignoring case; the same class succeeds without touching any file.
    if (AnsiSameText(current, Target))
        return true;
    TClass targetClass = GetClass(Target);
    // The unit name is needed for the uses clause, so a class without one is refused like an
    // unregistered one.
    const AnsiString targetUnit = targetClass ? ClassUnitName(targetClass) : AnsiString();
    if (!targetClass || !ClassInheritsFrom(targetClass, TzxCustomLang::StaticClass()) ||
        targetUnit.empty()) {
        ShowError(Format(NotConvertible, {Target}));
        return false;
    }
    const AnsiString unitFile = RowText(Row, rtFileName);
    const AnsiString formFile = ChangeFileExt(unitFile, ".xfm");
    // Remembered so the unit ends up open or closed as it was found.
    const bool wasOpen = FzxLangExpert->IsFileOpen(unitFile);
    if (wasOpen) {
        _di_IOTAModule module = FzxLangExpert->GetModuleFromFileName(unitFile);
        // A modified unit is saved first. A failed save or close aborts before the form file is
        // touched.
        if ((module && module->GetModified() && !FzxLangExpert->SaveFile(unitFile)) ||
            !FzxLangExpert->CloseFile(unitFile)) {
            MessageDlg(FileMustClose, mtInformation, {mbOk}, 0);
            return false;
        }
    }
    bool converted = false;
    try {
        // Errors while rewriting are shown, and converted stays false.
        converted = RewriteFormFile(formFile, current, Target, targetClass);
    } catch (const Exception& error) {
        ShowError(error.Message());
    }
    if (converted) {
        const AnsiString source = ReadFileBytes(unitFile);
        FzxLangExpert->OpenFile(unitFile);
        // The editor is used only when the IDE's text equals the bytes on disk. Otherwise the unit
        // changed meanwhile, and the user is told what to edit by hand.
        _di_IOTASourceEditor editor = FzxLangExpert->GetUnitSource(unitFile) == source
                                          ? FzxLangExpert->GetSourceEditorFromFileName(unitFile)
                                          : nullptr;
        if (!editor)
            ShowError(
                Format(UnitNotChanged, {ExtractFileName(unitFile), current, Target, targetUnit}));
        else if (const auto edits =
                     UnitEditsOrTell(unitFile, source, current, Target, targetUnit)) {
            _di_IOTAEditWriter writer = editor->CreateUndoableWriter();
            // Each edit copies the text up to Start, deletes Length bytes and inserts the new
            // text. For example, Start 10 and Length 7 keep bytes 0-9 and replace bytes 10-16.
            for (const TUnitEdit& edit : *edits) {
                writer->CopyTo(static_cast<Integer>(edit.Start));
                writer->DeleteTo(static_cast<Integer>(edit.Start + edit.Length));
                writer->Insert(edit.Text.c_str());
            }
        }
        // Set even when the unit edits were not made, because the form file already names the
        // target class.
        SetRowText(Row, rtComponentClass, Target);
        // A unit opened only for the edit is saved and closed again.
        if (!wasOpen) {
            FzxLangExpert->SaveFile(unitFile);
            FzxLangExpert->CloseFile(unitFile);
        }
    } else if (wasOpen)
        FzxLangExpert->OpenFile(unitFile);
    return converted;
}

bool TfrmzxLang::RewriteFormFile(const AnsiString& FormFile, const AnsiString& Current,
                                 const AnsiString& Target, TClass TargetClass) {
    const TFormFile form = ReadFormFile(FormFile);
    TStringList lines;
    lines.SetText(form.Text);
    // A negative line means the form text has no declaration of the current class.
    const Integer declaration = DeclarationLine(lines, Current);
    if (declaration < 0) {
        ShowError(Format(NoDeclaration, {ExtractFileName(FormFile), Current}));
        return false;
    }
    const AnsiString componentName = DeclaredName(lines[declaration]);
    std::vector<TStoredProperty> dropped = StoredProperties(lines, declaration);
    // Keeps only the properties the current class publishes and the target does not.
    std::erase_if(dropped, [&](const TStoredProperty& Each) {
        return !IsDropped(Each.Name, GetClass(Current), TargetClass);
    });
    if (!dropped.empty()) {
        AnsiString names;
        for (const TStoredProperty& each : dropped)
            names += (names.empty() ? "" : ", ") + each.Name;
        // Any answer but Yes aborts before anything is written.
        if (MessageDlg(Format(PropertiesDropped,
                              {Target, ExtractFileName(FormFile), componentName, names}),
                       mtWarning, mbYesNo, 0) != mrYes)
            return false;
    }
    const AnsiString bytes =
        FormFileBytes(form, ClassChangedText(lines, declaration, dropped, Target));
    // The old bytes go to the backup before the form file is overwritten, and the new bytes were
    // built above before either write.
    WriteBytes(ChangeFileExt(FormFile, BackupExtension), ReadFileBytes(FormFile));
    WriteBytes(FormFile, bytes);
    return true;
}
