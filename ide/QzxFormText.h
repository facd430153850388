// What the expert reads in the files of forms that are not open, and how it
// changes them when a form's translation component changes class: the form
// file as form text (a binary form resource converted), the component's
// object block in it, and the edits of the form's unit. Plain text in, plain
// text out: the files are read and written, and the user asked, by the
// callers.
#pragma once

#include "rtl/Lists.h"

#include <optional>
#include <span>
#include <vector>

// A form file as form text, and whether it was a binary form resource (the
// format it is written back in).
struct TFormFile {
    AnsiString Text;
    bool Resource = false;
};
// EReadError (or EParserError) for a resource that does not convert.
TFormFile FormFileOfBytes(const AnsiString& Bytes);
TFormFile ReadFormFile(const AnsiString& FileName);
// The file's bytes for Text in Form's format; EParserError when the text
// does not load.
AnsiString FormFileBytes(const TFormFile& Form, const AnsiString& Text);

// The translation component a form's text declares: an object line ending
// in one of ClassNames and the first "NumOfLanguages = " line after it (the
// last such object line before that count; a component without the line has
// the one default language). Nothing when no object line names one of the
// classes or the count is not positive; EConvertError for a count that is
// no number.
struct TClosedFormComponent {
    AnsiString ClassName;
    Integer Languages = 0;
};
std::optional<TClosedFormComponent> ClosedFormComponent(const AnsiString& FormText,
                                                        std::span<const char* const> ClassNames);

// The line (0-based) of "object Name: ClassName" with the whole class name,
// -1 when there is none; and the component's name on it.
Integer DeclarationLine(const TStringList& Lines, const AnsiString& ClassName);
AnsiString DeclaredName(const AnsiString& Line);

// One property of a component's block: its name and its lines.
struct TStoredProperty {
    AnsiString Name;
    Integer First;
    Integer Last;
};
// The properties of the object declared on line Declaration, up to its end.
std::vector<TStoredProperty> StoredProperties(const TStringList& Lines, Integer Declaration);
// The form text with the Dropped properties' lines taken out and the
// declaration naming NewClass.
AnsiString ClassChangedText(const TStringList& Lines, Integer Declaration,
                            const std::vector<TStoredProperty>& Dropped,
                            const AnsiString& NewClass);

// One replacement in the unit text; the edits come in text order and do
// not overlap.
struct TUnitEdit {
    std::size_t Start;
    std::size_t Length;
    AnsiString Text;
};
// The first field typed with the old class ("Name: OldClass"), as code, and
// the uses clause gaining the new class's unit. EParserError for a unit
// with no place for the unit's name.
std::vector<TUnitEdit> UnitEdits(const AnsiString& Source, const AnsiString& OldClass,
                                 const AnsiString& NewClass, const AnsiString& NewUnit);
