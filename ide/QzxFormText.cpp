/*
 * Helpers for reading and rewriting form files and the units that declare them. Form bytes become
 * text, with a leading resource mark converting them first. The text is then scanned line by line
 * to find a component of given classes and its language count, the declaration of a class, and
 * that object's own stored properties with the lines each spans. The results feed
 * ClassChangedText, which swaps the class and drops properties. UnitEdits computes the source
 * edits that add a used unit and retype the first matching declaration.
 */
#include "ide/QzxFormText.h"

#include "designide/PascalSource.h"
#include "ide/QzxPasLexer.h"
#include "rtl/FormText.h"
#include "rtl/Streams.h"

#include <algorithm>

namespace {

constexpr unsigned char ResourceMark = 0xFF;
const char* const NumOfLanguagesKey = "NumOfLanguages = ";

// An empty line has indent 0, and a line of only spaces counts its full length.
Integer IndentOf(const AnsiString& Line) {
    return static_cast<Integer>(Line.find_first_not_of(' ') == AnsiString::npos
                                    ? Line.size()
                                    : Line.find_first_not_of(' '));
}

// The closing character of a value that may go on over more lines: a list,
// binary data or a collection.
char ValueCloser(const AnsiString& Value) {
    if (Value.starts_with("(") || Value.starts_with("{") || Value.starts_with("<"))
        return Value[0] == '(' ? ')' : Value[0] == '{' ? '}' : '>';
    return '\0';
}

// Whether a value goes on after Line: a list, binary data or a collection
// up to the line that closes it, a long string written in pieces ("'...' +")
// up to its last piece.
bool ValueGoesOn(const AnsiString& Line, char Closer) {
    const AnsiString text = TrimRight(Line);
    // With a closer, a line continues while it is empty or does not end in the closer, so "Strings
    // = (" goes on until a line ending in ")". Without a closer, only a trailing "+" continues.
    if (Closer)
        return text.empty() || text.back() != Closer;
    return !text.empty() && text.back() == '+';
}

// The entry of ClassNames that ends an object line as its class, or empty.
AnsiString ComponentClassOfLine(const AnsiString& Line, std::span<const char* const> ClassNames) {
    // Both object and inherited headers count. The class must end the line right after ": ", so
    // "object X: TFoo" matches the name TFoo.
    if (Line.find("object ") == AnsiString::npos && Line.find("inherited ") == AnsiString::npos)
        return AnsiString();
    for (const char* name : ClassNames) {
        const AnsiString ending = AnsiString(": ") + name;
        if (Line.ends_with(ending))
            return name;
    }
    return AnsiString();
}

} // namespace

TFormFile FormFileOfBytes(const AnsiString& Bytes) {
    TFormFile form;
    // Only a first byte equal to ResourceMark marks a resource. Anything else, including empty
    // input, is kept as text unchanged.
    form.Resource = !Bytes.empty() && static_cast<unsigned char>(Bytes[0]) == ResourceMark;
    if (!form.Resource) {
        form.Text = Bytes;
        return form;
    }
    TStringStream input(Bytes);
    TStringStream text;
    ObjectResourceToText(input, text);
    form.Text = text.DataString();
    return form;
}

TFormFile ReadFormFile(const AnsiString& FileName) {
    TMemoryStream data;
    data.LoadFromFile(FileName);
    return FormFileOfBytes(AnsiString(reinterpret_cast<const char*>(data.Memory()),
                                      static_cast<std::size_t>(data.Size())));
}

AnsiString FormFileBytes(const TFormFile& Form, const AnsiString& Text) {
    TStringStream text(Text);
    TStringStream binary;
    if (Form.Resource) {
        ObjectTextToResource(text, binary);
        return binary.DataString();
    }
    ObjectTextToBinary(text, binary);
    return Text;
}

std::optional<TClosedFormComponent> ClosedFormComponent(const AnsiString& FormText,
                                                        std::span<const char* const> ClassNames) {
    TStringList lines;
    lines.SetText(FormText);
    Integer componentLine = -1;
    TClosedFormComponent found;
    for (Integer index = 0; index < lines.Count(); ++index) {
        const AnsiString line = lines[index];
        if (const AnsiString name = ComponentClassOfLine(line, ClassNames); !name.empty()) {
            componentLine = index;
            found.ClassName = name;
        }
        const std::size_t key = line.find(NumOfLanguagesKey);
        // The key counts only on a line after the latest matching object line, and the first such
        // key ends the scan. For example, "NumOfLanguages = 3" yields 3.
        if (componentLine >= 0 && componentLine < index && key != AnsiString::npos) {
            found.Languages = StrToInt(line.substr(std::min(line.find('=') + 2, line.size())));
            break;
        }
    }
    // A matching component without the key defaults to one language. With no component the count
    // stays 0 and nullopt is returned.
    if (componentLine >= 0 && found.Languages == 0)
        found.Languages = 1;
    if (found.Languages <= 0)
        return std::nullopt;
    return found;
}

Integer DeclarationLine(const TStringList& Lines, const AnsiString& ClassName) {
    for (Integer index = 0; index < Lines.Count(); ++index) {
        const AnsiString line = TrimRight(Lines[index]);
        // The last ": " separates name from class, and the class is compared ignoring case.
        // Returns -1 when no line declares the class.
        const std::size_t colon = line.rfind(": ");
        if (colon != AnsiString::npos && AnsiSameText(line.substr(colon + 2), ClassName))
            return index;
    }
    return -1;
}

AnsiString DeclaredName(const AnsiString& Line) {
    const AnsiString declared = TrimRight(Line);
    // Takes the text between the first space and the last ": ". For an unindented "object Form1:
    // TForm1" this gives "Form1".
    return Trim(declared.substr(declared.find(' '), declared.rfind(": ") - declared.find(' ')));
}

std::vector<TStoredProperty> StoredProperties(const TStringList& Lines, Integer Declaration) {
    std::vector<TStoredProperty> found;
    // Own properties sit two spaces deeper than the declaration. Deeper lines are skipped, and a
    // shallower line or an "end" line stops the scan.
    const Integer own = IndentOf(Lines[Declaration]) + 2;
    for (Integer index = Declaration + 1; index < Lines.Count(); ++index) {
        const AnsiString line = Lines[index];
        if (IndentOf(line) < own || Trim(line) == "end")
            break;
        const std::size_t equals = line.find(" = ");
        if (IndentOf(line) != own || equals == AnsiString::npos)
            continue;
        TStoredProperty property{Trim(line.substr(0, equals)), index, index};
        const char closer = ValueCloser(Trim(line.substr(equals + 3)));
        while (property.Last + 1 < Lines.Count() && ValueGoesOn(Lines[property.Last], closer))
            ++property.Last;
        found.push_back(property);
        index = property.Last;
    }
    return found;
}

AnsiString ClassChangedText(const TStringList& Lines, Integer Declaration,
                            const std::vector<TStoredProperty>& Dropped,
                            const AnsiString& NewClass) {
    TStringList lines;
    lines.Assign(&Lines);
    const AnsiString declared = TrimRight(lines[Declaration]);
    lines.Put(Declaration, declared.substr(0, declared.rfind(": ") + 2) + NewClass);
    // Deletes from the last property backwards and from each one's last line, so the line numbers
    // still to be deleted stay valid. Dropped must be in ascending order.
    for (auto each = Dropped.rbegin(); each != Dropped.rend(); ++each)
        for (Integer line = each->Last; line >= each->First; --line)
            lines.Delete(line);
    return lines.Text();
}

std::vector<TUnitEdit> UnitEdits(const AnsiString& Source, const AnsiString& OldClass,
                                 const AnsiString& NewClass, const AnsiString& NewUnit) {
    std::vector<TUnitEdit> edits;
    // The insertion becomes one replacement, bounded by the common prefix and suffix of the old
    // and new source.
    if (!PascalSource::UsesUnit(Source, NewUnit)) {
        const AnsiString added = PascalSource::AddUsedUnit(Source, NewUnit);
        std::size_t start = 0;
        while (start < Source.size() && Source[start] == added[start])
            ++start;
        std::size_t tail = 0;
        // The suffix is limited to the old text left after the prefix, so the two never overlap.
        // For example, "abc" to "abXc" gives start 2 and tail 1, so 0 characters at offset 2 are
        // replaced by "X".
        while (tail < Source.size() - start &&
               Source[Source.size() - 1 - tail] == added[added.size() - 1 - tail])
            ++tail;
        edits.push_back({start, Source.size() - tail - start,
                         added.substr(start, added.size() - tail - start)});
    }
    const std::vector<TPasToken> tokens = TokenizePascal(Source);
    // Only the first identifier equal to OldClass that follows a ":" token is retyped, as in
    // "Lang: TOld".
    for (std::size_t index = 1; index < tokens.size(); ++index)
        if (tokens[index].Kind == TPasTokenKind::Identifier &&
            AnsiSameText(TokenText(Source, tokens[index]), OldClass) &&
            TokenText(Source, tokens[index - 1]) == ":") {
            edits.push_back({tokens[index].Start, tokens[index].Length, NewClass});
            break;
        }
    // All offsets refer to the unchanged Source, and sorting puts the edits in source order.
    std::sort(edits.begin(), edits.end(),
              [](const TUnitEdit& A, const TUnitEdit& B) { return A.Start < B.Start; });
    return edits;
}
