// The expert window's source conversion: the unit is read through the IDE,
// its literals found and reviewed, and the unit rewritten through the
// IDE's undoable writer as one edit.
#include "ide/QzxLangForm.h"

#include "editor/Q_splash.h"
#include "ide/Q_scan.h"
#include "ide/Q_selunit.h"
#include "ide/QzxLangExp.h"
#include "ide/QzxLangScan.h"
#include "rtl/Scopes.h"
#include "runtime/QzxComp.h"

#include <algorithm>
#include <map>

namespace {

// Converts a unit's string literals, or its string constants, into identifiers of a form's
// translation component. DoScanReplace reads the unit text through the expert and hands it to
// ReplaceLiterals or ReplaceConstants, which scan it and fill a TfrmFound review grid with
// identifier, value, replacement and source line. After the modal review they check that the text
// is unchanged, write span edits through WriteEdits and add the strings to the component. Every
// edit is an offset into the text as it was read, which is why any change made during the review
// cancels the write. The menu handlers at the end choose the form rows or a unit and form, and
// first place a component and, for constants, the needed methods.
const char* const NoStringsFound = "No strings found in the source!";
const char* const SourceTranslated =
    "Source file translated. All string constants added to \"Strings\" property.";
const char* const NoComponent =
    "The form %s has no translation component: the source was not converted.";
const char* const UnitChanged =
    "The unit changed while its strings were reviewed: nothing was converted.";
const char* const NoFormsWithComponent =
    "No forms found with TzxLang! Double click on the form to insert TzxLang.";
const char* const UnitNotInProject = "The unit %s is not one of the project's units.";
const char* const NoConstants = "There are no strings in CONST section!";
const char* const NotInUses =
    "%s does not use %s: the form cannot fill its constants, nothing was converted.";
const char* const NoUpdateStrings =
    "%s has no method UpdateStrings to fill the constants: nothing was converted.";
const char* const MissingHandler = "%s has no method %s: add the call \"UpdateStrings;\" there.";
const char* const UsedInDeclarations = "%s: stands in another declaration";
const char* const NotInInterface = "%s: not in the interface, the form cannot reach it";
const char* const NotEvaluated = "%s: its value cannot be evaluated";
const char* const Conditional = "%s: declared under a compiler condition";
const char* const Titles[] = {
    "String ID:", "String constant:", "Will be replaced by:", "Source line:"};
// Separates identifier from value inside one sorted list item. AddNewStrings splits at its first
// occurrence, so an identifier must not contain it.
constexpr char ItemSeparator = '\1';

// Both message helpers close the splash window before the dialog is shown.
void Inform(const AnsiString& Message) {
    NoSplash();
    MessageDlg(Message, mtInformation, {mbOk}, 0);
}

void Refuse(const AnsiString& Message) {
    NoSplash();
    MessageDlg(Message, mtError, {mbOk}, 0);
}

// The exclusion callback keeps a reference to Expert, so the settings must not be used after the
// expert is gone.
TScanSettings ScanSettingsOf(const TzxLangExpert& Expert) {
    TScanSettings settings;
    settings.HCPrefix = Expert.HCPrefix;
    settings.ReplaceMethod = Expert.ReplaceMethod;
    settings.IgnorableLength = Expert.IgnorableLength;
    settings.SkipLines = Expert.SkipLines.get();
    settings.IsExcluded = [&Expert](const AnsiString& Value) {
        return Expert.IsExcludeString(Value);
    };
    return settings;
}

// Language 1's text for ID, taken from the component's wide strings and encoded as UTF-8.
AnsiString LanguageOneText(TzxCustomLang& Lang, const AnsiString& ID) {
    return UTF8Encode(Lang.GetStringValue(*Lang.Strings(), UTF8Decode(ID), 1));
}

// Identifier by language-1 text (case counts), the first line's.
std::map<AnsiString, AnsiString> IdentifiersByText(TzxCustomLang& Lang) {
    std::map<AnsiString, AnsiString> byText;
    for (Integer index = 0; index < Lang.Strings()->Count(); ++index) {
        const AnsiString id = UTF8Encode(Lang.GetStringID(index));
        // emplace leaves an existing key alone, so the first identifier is kept: lines A and B
        // both holding "OK" map "OK" to A.
        byText.emplace(LanguageOneText(Lang, id), id);
    }
    return byText;
}

// The review's grid filled with the found literals: a text the component
// already holds takes its identifier, a repeated text its first row's, any
// other a new one.
void FillReview(TfrmFound& Review, const std::vector<TFoundLiteral>& Found,
                const TScanSettings& Settings, TzxCustomLang& Lang) {
    TStringList used;
    used.SetSorted(true);
    used.SetCaseSensitive(false);
    for (Integer index = 0; index < Lang.Strings()->Count(); ++index)
        used.Add(UTF8Encode(Lang.GetStringID(index)));
    // A new identifier is also stored in idOf, so a later literal with the same text reuses it.
    // "Yes", "No", "Yes" on an empty component give two new identifiers, with the third row
    // repeating the first. counter and used go to NextStringID for each new one.
    std::map<AnsiString, AnsiString> idOf = IdentifiersByText(Lang);
    Integer counter = -1;
    TStringGrid* grid = Review.sgStrings;
    // Row 0 holds the titles, so the grid has one row per literal plus one.
    grid->SetRowCount(static_cast<Integer>(Found.size()) + 1);
    for (Integer col = 0; col < 4; ++col)
        grid->SetCells(col, 0, Titles[col]);
    Integer row = 1;
    for (const TFoundLiteral& literal : Found) {
        auto known = idOf.find(literal.Value);
        const AnsiString id = known != idOf.end()
                                  ? known->second
                                  : idOf[literal.Value] =
                                        NextStringID(Settings.HCPrefix, counter, used);
        grid->SetCells(0, row, id);
        grid->SetCells(1, row, literal.Value);
        grid->SetCells(2, row, ReplacementText(literal, id, Settings));
        grid->SetCells(3, row, literal.Line);
        // Positions holds the 1-based start of each row's literal. RewritesOf reads line i of
        // Positions for grid row i, so the two must stay aligned.
        Review.Positions->Add(IntToStr(static_cast<Integer>(literal.Start) + 1));
        ++row;
    }
}

// The rows left after the review as edits of the unit: each literal's own
// span replaced.
std::vector<TSpanEdit> RewritesOf(const TfrmFound& Review,
                                  const std::map<Integer, std::size_t>& Spans) {
    std::vector<TSpanEdit> rewrites;
    for (Integer row = 1;
         TfrmFound::HasRows(Review.sgStrings) && row < Review.sgStrings->RowCount(); ++row) {
        // Spans maps each 1-based start to the literal's length, and at() throws for a position
        // that was never scanned. Subtracting 1 turns the position back into a 0-based offset.
        const Integer position = StrToInt(Review.Positions->Get(row));
        rewrites.push_back({static_cast<std::size_t>(position - 1), Spans.at(position),
                            Review.sgStrings->Cells(2, row)});
    }
    return rewrites;
}

// Adds only identifiers the component lacks, each once regardless of case, with the value of the
// first grid row that names it. The sorted list adds them in identifier order, and dupIgnore drops
// a repeat of the exact same item.
void AddNewStrings(const TfrmFound& Review, TzxCustomLang& Lang) {
    TStringList items;
    items.SetSorted(true);
    items.SetDuplicates(dupIgnore);
    std::map<AnsiString, bool> added;
    for (Integer row = 1;
         TfrmFound::HasRows(Review.sgStrings) && row < Review.sgStrings->RowCount(); ++row) {
        const AnsiString id = Review.sgStrings->Cells(0, row);
        if (Lang.GetIDIndex(UTF8Decode(id)) < 0 && !added[UpperCase(id)]) {
            added[UpperCase(id)] = true;
            items.Add(id + ItemSeparator + Review.sgStrings->Cells(1, row));
        }
    }
    for (Integer index = 0; index < items.Count(); ++index) {
        const AnsiString item = items.Get(index);
        const std::size_t split = item.find(ItemSeparator);
        // Only language 1 is given; the split is at the first separator, so the value keeps any
        // later ones.
        Lang.AddString(UTF8Decode(item.substr(0, split)), {UTF8Decode(item.substr(split + 1))});
    }
}

// Returns the name of the method assigned to the event. Default is returned for a null instance, a
// missing property, a property that is not a method, or nothing assigned.
AnsiString AssignedHandler(TPersistent* Instance, const char* Event, const AnsiString& Default) {
    PPropInfo event = Instance ? GetPropInfo(Instance, Event) : nullptr;
    if (!event || event->PropType->Kind != tkMethod)
        return Default;
    const AnsiString name = GetMethodProp(Instance, event).Name;
    return name.empty() ? Default : name;
}

// Why the declaration stays a constant; empty when it may become a
// variable. Declarations that hold no literal are no candidates at all.
AnsiString KeptReason(const TConstDeclaration& Declaration, bool Formless) {
    // A non-string declaration is reported only when its line holds a quote; without a quote it is
    // simply no candidate. The first reason that applies wins.
    if (!Declaration.IsString)
        return Declaration.Line.find('\'') != AnsiString::npos
                   ? Format(NotEvaluated, {Declaration.Name})
                   : AnsiString();
    if (Declaration.UsedInDeclarations)
        return Format(UsedInDeclarations, {Declaration.Name});
    // The interface rule applies only to units without the form; constants in the form's own unit
    // may stay in the implementation.
    if (Formless && !Declaration.InInterface)
        return Format(NotInInterface, {Declaration.Name});
    if (Declaration.Conditional)
        return Format(Conditional, {Declaration.Name});
    return AnsiString();
}

// The identifier's line with the value as language 1 and its other
// languages kept.
void SetLanguageOne(TzxCustomLang& Lang, const AnsiString& ID, const AnsiString& Value) {
    // For an identifier already present, its current texts of languages 2 and up follow the new
    // language 1, so they are kept. A new identifier gets language 1 alone.
    std::vector<WideString> texts{UTF8Decode(Value)};
    const WideString id = UTF8Decode(ID);
    if (Lang.GetIDIndex(id) >= 0)
        for (Integer language = 2; language <= Lang.NumOfLanguages(); ++language)
            texts.push_back(Lang.GetStringValue(*Lang.Strings(), id, language));
    Lang.AddString(id, texts);
}

// The calls of UpdateStrings and its assignments, as edits of the form
// unit. Assignments: one line per converted constant.
std::vector<TSpanEdit> FormUnitEdits(const AnsiString& Text, const AnsiString& ClassName,
                                     const AnsiString& CreateHandler,
                                     const AnsiString& ChangeHandler,
                                     const std::vector<AnsiString>& Assignments,
                                     TStringList& Missing) {
    // Every edit is an insertion (length 0) at an offset of Text, so all of them refer to the
    // unchanged text. A handler that cannot be found goes into Missing for a later message.
    // UpdateStrings itself needs no check, since ReplaceConstants already found it.
    const AnsiString lineEnd = LineEndOf(Text);
    std::vector<TSpanEdit> edits;
    const TMethodBlock create = FindMethodBlock(Text, ClassName, CreateHandler);
    if (!create.Found)
        Missing.Add(CreateHandler);
    else if (!create.CallsUpdateStrings)
        edits.push_back({create.AfterBegin, 0, lineEnd + "  UpdateStrings;"});
    const TMethodBlock change = FindMethodBlock(Text, ClassName, ChangeHandler);
    if (!change.Found) {
        Missing.Add(ChangeHandler);
    } else if (!change.CallsUpdateStrings) {
        // In the change handler the call goes before its end. When end stands alone, as in "
        // end;", "  UpdateStrings;" is put on its own line above; otherwise it goes in front of
        // end on the same line.
        const std::size_t lineStart = Text.rfind('\n', change.EndStart) + 1;
        const bool ownLine = Trim(Text.substr(lineStart, change.EndStart - lineStart)).empty();
        edits.push_back(ownLine ? TSpanEdit{lineStart, 0, "  UpdateStrings;" + lineEnd}
                                : TSpanEdit{change.EndStart, 0, "UpdateStrings; "});
    }
    const TMethodBlock update = FindMethodBlock(Text, ClassName, "UpdateStrings");
    AnsiString lines;
    for (const AnsiString& assignment : Assignments)
        lines += lineEnd + "  " + assignment;
    // Assignments go right after UpdateStrings' begin, each on its own line; with none, the
    // inserted text is empty.
    edits.push_back({update.AfterBegin, 0, lines});
    return edits;
}

} // namespace

// A value is excluded when SkipWords holds it or when every character is in ExcludeChars. The
// second test also holds for an empty value, because all_of over nothing is true.
bool TzxLangExpert::IsExcludeString(const AnsiString& Value) const {
    if (SkipWords->IndexOf(Value) >= 0)
        return true;
    return std::all_of(Value.begin(), Value.end(),
                       [this](char Ch) { return ExcludeChars.find(Ch) != AnsiString::npos; });
}

// An empty UnitFile means the form's own unit, which is opened here; the callers open any other
// unit themselves. An empty source ends the command silently.
void TfrmzxLang::DoScanReplace(const AnsiString& FormName, const AnsiString& UnitFile,
                               bool ConstMode) {
    TListItem* row = FormRow(FormName);
    if (!FzxLangExpert || !row)
        return;
    const AnsiString fileName = UnitFile.empty() ? RowText(row, rtFileName) : UnitFile;
    if (UnitFile.empty() && !FzxLangExpert->OpenFile(fileName))
        return;
    TzxCustomLang* lang = GetzxLang(FormName);
    if (!lang) {
        Refuse(Format(NoComponent, {FormName}));
        return;
    }
    const AnsiString text = FzxLangExpert->GetUnitSource(fileName);
    if (text.empty())
        return;
    // The replacing shows the splash window; it goes however the work ends.
    TFinally noSplash([] { NoSplash(); });
    if (ConstMode)
        ReplaceConstants(FormName, fileName, text, *lang);
    else
        ReplaceLiterals(FormName, fileName, text, *lang);
}

void TfrmzxLang::ReplaceLiterals(const AnsiString& FormName, const AnsiString& FileName,
                                 const AnsiString& Text, TzxCustomLang& Lang) {
    Splash("Scanning...", 0);
    const TScanSettings settings = ScanSettingsOf(*FzxLangExpert);
    TScanTarget target;
    target.FormName = FormName;
    TComponent* root = FormRootByName(FormName);
    // Without a form root, the class name is "T" plus the form name, so Form1 gives TForm1.
    target.FormClassName = root ? root->ClassName() : "T" + FormName;
    target.FormUnitName = RowText(FormRow(FormName), rtUnitName);
    target.ComponentName = Lang.Name();
    target.AddFormName = FzxLangExpert->AddFormName;
    std::vector<TFoundLiteral> found;
    TStringList skipped;
    std::map<Integer, std::size_t> spans;
    // Skipped literals only fill the review's skipped list. The others are recorded by their
    // 1-based start, so each grid row's position can find its length again.
    for (TFoundLiteral& literal : ScanLiterals(Text, settings, target)) {
        if (literal.Skipped()) {
            skipped.Add(Trim(literal.Line));
            continue;
        }
        spans[static_cast<Integer>(literal.Start) + 1] = literal.Length;
        found.push_back(std::move(literal));
    }
    if (found.empty()) {
        Inform(NoStringsFound);
        return;
    }
    Splash("Verifying found strings...", 0);
    TStringList positions;
    // Title line, so line i of positions matches grid row i.
    positions.Add("Position:");
    std::unique_ptr<TfrmFound> review(NewForm<TfrmFound>(Application));
    review->Positions = &positions;
    // The review asks through this whether an identifier exists and what its language-1 text is.
    // It refers to Lang, which outlives the review form that is destroyed when this method
    // returns.
    review->ExistingText = [&Lang](const AnsiString& ID, AnsiString& Value) {
        if (Lang.GetIDIndex(UTF8Decode(ID)) < 0)
            return false;
        Value = LanguageOneText(Lang, ID);
        return true;
    };
    FillReview(*review, found, settings, Lang);
    review->SetSkipped(skipped);
    NoSplash();
    if (review->ShowModal() != mrOk)
        return;
    // The review is modal but the IDE is not: what was read must still be
    // what is written over.
    if (FzxLangExpert->GetUnitSource(FileName) != Text) {
        Refuse(UnitChanged);
        return;
    }
    Splash("Modifying source...", 1);
    // The source is written before the new strings are added, so an exception while writing leaves
    // the component unchanged.
    FzxLangExpert->WriteEdits(FileName, RewritesOf(*review, spans));
    AddNewStrings(*review, Lang);
    FzxLangExpert->MarkModifiedForm(FormName);
    Inform(SourceTranslated);
}

void TfrmzxLang::ReplaceConstants(const AnsiString& FormName, const AnsiString& FileName,
                                  const AnsiString& Text, TzxCustomLang& Lang) {
    Splash("Scanning...", 0);
    const AnsiString formFile = RowText(FormRow(FormName), rtFileName);
    // A unit other than the form's own is formless. Its constants are filled from the form unit,
    // which must use it, and they must be in its interface.
    const bool formless = !SameFileName(FileName, formFile);
    const AnsiString formText = formless ? FzxLangExpert->GetUnitSource(formFile) : Text;
    // The unit name is the file name without folder or extension, so Consts.pas gives Consts.
    const AnsiString unitName = ChangeFileExt(ExtractFileName(FileName), "");
    if (formless && !UnitUses(formText, unitName)) {
        Refuse(Format(NotInUses, {ExtractFileName(formFile), unitName}));
        return;
    }
    const std::vector<TConstSection> sections = ScanConstSections(Text);
    std::vector<const TConstDeclaration*> entries;
    TStringList kept;
    // Only string constants longer than IgnorableLength characters are offered, with a floor of 1.
    // IgnorableLength 3 offers "Hello" but not "abc", and 0 or less still skips single characters.
    const auto shortest = static_cast<std::size_t>(std::max(1, FzxLangExpert->IgnorableLength));
    for (const TConstSection& section : sections)
        for (const TConstDeclaration& declaration : section.Declarations) {
            const AnsiString reason = KeptReason(declaration, formless);
            if (!reason.empty())
                kept.Add(reason);
            else if (declaration.IsString && CharacterCount(declaration.Value) > shortest)
                entries.push_back(&declaration);
        }
    if (entries.empty()) {
        Inform(NoConstants);
        return;
    }
    TComponent* root = FormRootByName(FormName);
    const AnsiString className = root ? root->ClassName() : "T" + FormName;
    // Everything that may fail is known before the review: nothing is
    // written unless all of it can be.
    const AnsiString createHandler =
        AssignedHandler(root, "OnCreate",
                        FzxLangExpert->IsDataModule(FormName) ? "DataModuleCreate" : "FormCreate");
    const AnsiString changeHandler =
        AssignedHandler(&Lang, "OnChangeLanguage", Lang.Name() + "ChangeLanguage");
    if (!FindMethodBlock(formText, className, "UpdateStrings").Found) {
        Refuse(Format(NoUpdateStrings, {ExtractFileName(formFile)}));
        return;
    }
    std::unique_ptr<TfrmFound> review(NewForm<TfrmFound>(Application));
    review->ConstMode = true;
    TStringGrid* grid = review->sgStrings;
    grid->SetRowCount(static_cast<Integer>(entries.size()) + 1);
    const Integer extra[] = {10, 20, 50, 100};
    for (Integer col = 0; col < 4; ++col) {
        grid->SetCells(col, 0, Titles[col]);
        grid->SetColWidths(col, grid->Canvas()->TextWidth(Titles[col]) + extra[col]);
    }
    Integer row = 1;
    for (const TConstDeclaration* entry : entries) {
        // The identifier is CnstPrefix plus the constant's name, upper-cased when CnstPermanent is
        // 1. Prefix S_ and name Caption give S_CAPTION, or S_Caption otherwise.
        const AnsiString id =
            FzxLangExpert->CnstPrefix +
            (FzxLangExpert->CnstPermanent == 1 ? UpperCase(entry->Name) : entry->Name);
        grid->SetCells(0, row, id);
        grid->SetCells(1, row, entry->Name);
        grid->SetCells(2, row, Lang.Name() + "." + FzxLangExpert->ReplaceMethod + "'" + id + "');");
        grid->SetCells(3, row, Trim(entry->Line));
        ++row;
    }
    review->SetSkipped(kept);
    NoSplash();
    if (review->ShowModal() != mrOk)
        return;
    // convert marks, per section and declaration, which constants become variables.
    std::vector<std::vector<bool>> convert;
    for (const TConstSection& section : sections)
        convert.emplace_back(section.Declarations.size(), false);
    std::vector<AnsiString> assignments;
    std::vector<std::pair<AnsiString, AnsiString>> strings;
    // A grid row converts every not-yet-converted declaration with its name, each adding one
    // assignment and one string. The flag keeps a declaration from being taken twice when its name
    // appears on several rows.
    for (Integer each = 1; TfrmFound::HasRows(grid) && each < grid->RowCount(); ++each) {
        const AnsiString name = grid->Cells(1, each);
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (std::size_t d = 0; d < sections[s].Declarations.size(); ++d)
                if (sections[s].Declarations[d].Name == name && !convert[s][d]) {
                    convert[s][d] = true;
                    assignments.push_back(name + " := " + grid->Cells(2, each));
                    strings.emplace_back(grid->Cells(0, each), sections[s].Declarations[d].Value);
                }
    }
    TStringList missing;
    std::vector<TSpanEdit> formEdits =
        FormUnitEdits(formText, className, createHandler, changeHandler, assignments, missing);
    // For the form's own unit both edit lists refer to the same text, so they are merged and
    // written in one call, and unitEdits is left empty.
    std::vector<TSpanEdit> unitEdits = ConstantEdits(sections, convert);
    if (!formless) {
        formEdits.insert(formEdits.end(), unitEdits.begin(), unitEdits.end());
        unitEdits.clear();
    }
    // Both texts are read again, because the edit offsets refer to them as they were first read.
    if (FzxLangExpert->GetUnitSource(FileName) != Text ||
        (formless && FzxLangExpert->GetUnitSource(formFile) != formText)) {
        Refuse(UnitChanged);
        return;
    }
    Splash("Modifying source...", 1);
    // For the form's own unit this call gets no edits, and the call below writes them all.
    FzxLangExpert->WriteEdits(FileName, unitEdits);
    FzxLangExpert->WriteEdits(formFile, formEdits);
    for (const auto& [id, value] : strings)
        SetLanguageOne(Lang, id, value);
    FzxLangExpert->MarkModifiedForm(FormName);
    // Missing handlers are reported after the write: the constants are already converted, but
    // UpdateStrings is not yet called from that handler.
    for (Integer index = 0; index < missing.Count(); ++index)
        Refuse(Format(MissingHandler, {ExtractFileName(formFile), missing.Get(index)}));
    Inform(SourceTranslated);
}

// ---------------------------------------------------------------------------
// The commands

std::vector<TListItem*> TfrmzxLang::SelectedRows() const {
    std::vector<TListItem*> selected;
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; index < rows->Count(); ++index)
        if (rows->Item(index)->Selected())
            selected.push_back(rows->Item(index));
    return selected;
}

void TfrmzxLang::Translatesource1Click(TObject*) {
    for (TListItem* row : SelectedRows()) {
        try {
            InsertTzxLang(row);
        } catch (const Exception&) {
            // The form keeps the component it has; the scan tells when none.
        }
        // Runs for every selected row, each with its own review dialog.
        DoScanReplace(row->Caption(), AnsiString(), false);
    }
}

// FileName is the entry of ProjectUnitFiles at the index of the chosen name in ProjectUnitNames.
// FormName comes from the form box, which lists only rows with a component. Returns false when
// there is no such form, on cancel, or when the name is not in the list.
bool TfrmzxLang::ChooseUnit(AnsiString& FileName, AnsiString& FormName) {
    if (!FzxLangExpert)
        return false;
    std::unique_ptr<TfrmTranslUnits> chooser(NewForm<TfrmTranslUnits>(Application));
    chooser->lbUnits->Items()->Assign(FzxLangExpert->ProjectUnitNames.get());
    TListItems* rows = lvFormNames->Items();
    for (Integer index = 0; index < rows->Count(); ++index)
        if (RowHasComponent(rows->Item(index)))
            chooser->cbFormNames->Items()->Add(rows->Item(index)->Caption());
    if (chooser->cbFormNames->Items()->Count() == 0) {
        Refuse(NoFormsWithComponent);
        return false;
    }
    if (chooser->ShowModal() != mrOk)
        return false;
    const Integer unit = FzxLangExpert->ProjectUnitNames->IndexOf(chooser->UnitName);
    if (unit < 0 || unit >= FzxLangExpert->ProjectUnitFiles->Count()) {
        Refuse(Format(UnitNotInProject, {chooser->UnitName}));
        return false;
    }
    FileName = FzxLangExpert->ProjectUnitFiles->Get(unit);
    FormName = chooser->FormName;
    return true;
}

void TfrmzxLang::TranslateUnit1Click(TObject*) {
    AnsiString fileName;
    AnsiString formName;
    if (!ChooseUnit(fileName, formName))
        return;
    // A .DPR file is scanned without being opened.
    if (UpperCase(ExtractFileExt(fileName)) == ".DPR" || FzxLangExpert->OpenFile(fileName))
        DoScanReplace(formName, fileName, false);
}

// Makes sure the form unit has the create handler, the component's ChangeLanguage handler and an
// UpdateStrings method before ReplaceConstants looks for them. Here the create default is always
// FormCreate.
void TfrmzxLang::InsertConstMethods(TListItem* Row) {
    const AnsiString fileName = RowText(Row, rtFileName);
    const AnsiString createHandler =
        AssignedHandler(FormRootByName(Row->Caption()), "OnCreate", "FormCreate");
    FzxLangExpert->InsertFormEvent(fileName, createHandler, false);
    FzxLangExpert->InsertzxLangEvent(fileName, "ChangeLanguage", false);
    FzxLangExpert->InsertFormMethod(fileName, "UpdateStrings", false);
}

void TfrmzxLang::Const1Click(TObject*) {
    if (!FzxLangExpert)
        return;
    // Unlike Translatesource1Click, a row that already has a component is not passed to
    // InsertTzxLang.
    for (TListItem* row : SelectedRows()) {
        if (!RowHasComponent(row))
            try {
                InsertTzxLang(row);
            } catch (const Exception&) {
                // The scan tells when the form still has no component.
            }
        InsertConstMethods(row);
        DoScanReplace(row->Caption(), AnsiString(), true);
    }
}

// Both the chosen unit and the form's own unit must open before the methods are inserted; a
// failure of either ends the command silently.
void TfrmzxLang::WithoutForm1Click(TObject*) {
    AnsiString fileName;
    AnsiString formName;
    if (!ChooseUnit(fileName, formName) || !FzxLangExpert->OpenFile(fileName))
        return;
    TListItem* row = FormRow(formName);
    if (!row || !FzxLangExpert->OpenFile(RowText(row, rtFileName)))
        return;
    InsertConstMethods(row);
    DoScanReplace(formName, fileName, true);
}
