// What the translation-file fuzz targets compare before and after a refused
// load: everything of a translation component that a load may change.
#pragma once

#include "runtime/QzxComp.h"

#include <string>

// A translation file keeps its keys sorted: what went through one compares
// with SortedLines.
inline std::string LangStateOf(TzxCustomLang* Lang, bool SortedLines = false) {
    std::string state;
    for (Integer kind = stCaptions; kind < StringsTypeCount; ++kind)
        if (TStrings* list = Lang->GetPropListByType(static_cast<TStringsType>(kind))) {
            TStringList lines;
            lines.Assign(list);
            if (SortedLines)
                lines.Sort();
            state += lines.Text() + "|";
        }
    state += Lang->LangNames()->Text() + "|" + IntToStr(Lang->NumOfLanguages()) + "|" +
             IntToStr(Lang->ComponentCount());
    for (Integer index = 0; index < Lang->ExtendedTranslations()->Count(); ++index) {
        TzxExtendedItem* item = Lang->ExtendedTranslations()->Items(index);
        state += "|" + item->GetIdentifier() + "=" + item->Values();
    }
    return state;
}
