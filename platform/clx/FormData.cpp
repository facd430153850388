/*
 * Converts the form text to the binary stream format, then reads that stream into Instance.
 */
#include "clx/FormData.h"

#include "rtl/Filer.h"
#include "rtl/FormText.h"

void ReadFormData(std::string_view Text, TComponent* Instance) {
    TStringStream text{AnsiString(Text)};
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    ReadComponent(binary, Instance);
}
