// Arbitrary bytes as the files of a form that is not open: up to a NUL byte
// the form file (a binary form resource when it starts with 0xFF, form
// text otherwise), after it the form's unit. The expert reads the form's
// row from them and changes its translation component's class:
// - the component and its language count, refused with the library's
//   errors only;
// - the declaration and its stored properties, which lie after it, in
//   order and apart; with the class changed and all those properties taken
//   out, a form file as the designer writes it still loads, one edited by
//   hand loads or is refused, and either keeps its format;
// - the unit's edits, which lie inside the unit in order and apart, are
//   refused with EParserError only, and give a unit that uses the new
//   class's unit.
#include "ide/QzxFormText.h"

#include "FuzzCheck.h"
#include "designide/PascalSource.h"
#include "ide/QzxLangScan.h"
#include "rtl/Classes.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::array<const char*, 3> LangClasses{"TzxLang", "TzxLangLinked", "TzxLangTLV"};

// The text the platform's form writer gives for Text; empty when Text does
// not load.
AnsiString Written(const AnsiString& Text) {
    TStringStream text(Text);
    TMemoryStream binary;
    try {
        ObjectTextToBinary(text, binary);
    } catch (const Exception&) {
        return AnsiString();
    }
    binary.SetPosition(0);
    TStringStream written;
    ObjectBinaryToText(binary, written);
    return written.DataString();
}

void CheckRow(const AnsiString& Text) {
    try {
        if (const auto found = ClosedFormComponent(Text, LangClasses))
            Check(found->Languages > 0 && !found->ClassName.empty());
    } catch (const EConvertError&) {
    }
}

void CheckClassChange(const TFormFile& Form, const AnsiString& Current) {
    TStringList lines;
    lines.SetText(Form.Text);
    const Integer declaration = DeclarationLine(lines, Current);
    if (declaration < 0)
        return;
    Check(declaration < lines.Count());
    (void)DeclaredName(lines[declaration]);
    const std::vector<TStoredProperty> stored = StoredProperties(lines, declaration);
    Integer next = declaration + 1;
    for (const TStoredProperty& property : stored) {
        Check(property.First >= next && property.Last >= property.First &&
              property.Last < lines.Count());
        next = property.Last + 1;
    }
    const AnsiString changed = ClassChangedText(lines, declaration, stored, "TzxLangLinked");
    const AnsiString written = Written(Form.Text);
    if (written.empty())
        return;
    // As the designer writes it, the form changes; edited by hand, it may
    // be refused instead, but nothing that does not load is written.
    if (written == Form.Text)
        Check(!Written(changed).empty());
    AnsiString bytes;
    try {
        bytes = FormFileBytes(Form, changed);
    } catch (const EParserError&) {
        return;
    }
    const TFormFile again = FormFileOfBytes(bytes);
    Check(again.Resource == Form.Resource && !Written(again.Text).empty());
}

void CheckUnitEdits(const AnsiString& Source, const AnsiString& Current) {
    std::vector<TUnitEdit> edits;
    try {
        edits = UnitEdits(Source, Current, "TzxLangLinked", "QzxLngLnk");
    } catch (const EParserError&) {
        return;
    }
    std::size_t end = 0;
    std::vector<TSpanEdit> spans;
    for (const TUnitEdit& edit : edits) {
        Check(edit.Start >= end && edit.Start + edit.Length <= Source.size());
        end = edit.Start + edit.Length;
        spans.push_back({edit.Start, edit.Length, edit.Text});
    }
    Check(PascalSource::UsesUnit(ApplyEdits(Source, spans), "QzxLngLnk"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const AnsiString formBytes(input.substr(0, split));
    const AnsiString source(input.substr(std::min(split + 1, input.size())));
    TFormFile form;
    try {
        form = FormFileOfBytes(formBytes);
    } catch (const Exception&) {
        return 0;
    }
    CheckRow(form.Text);
    for (const char* current : LangClasses)
        CheckClassChange(form, current);
    CheckUnitEdits(source, "TzxLang");
    return 0;
}
