// The messages of the lookup benchmarks, the same for every catalogue
// format: 10,000 synthetic identifiers, 5,744 messages of about 50 bytes on
// average, as a real application's catalogue holds, and a real catalogue:
// the Russian messages of the GNU assembler as Debian ships them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct TMessage {
    std::string Id;
    std::string Text;
};

inline const char* const CatalogueContext = "zxbench";

inline std::vector<TMessage> SyntheticMessages() {
    std::vector<TMessage> messages;
    for (int i = 0; i < 10000; ++i)
        messages.push_back(
            {"SID_" + std::to_string(i), "Translated text number " + std::to_string(i)});
    return messages;
}

// Sentences of varied length built from a small vocabulary, each unique by
// its number.
inline std::vector<TMessage> CatalogueMessages() {
    static const char* const words[] = {"open",   "the",     "file",    "could", "not",  "be",
                                        "saved",  "because", "folder",  "is",    "full", "select",
                                        "a",      "printer", "before",  "you",   "go",   "on",
                                        "delete", "all",     "entries", "of",    "this", "list"};
    std::vector<TMessage> messages;
    unsigned seed = 12345;
    for (int i = 0; i < 5744; ++i) {
        std::string id;
        const int count = 3 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 11;
        for (int w = 0; w < count; ++w) {
            seed = seed * 1103515245u + 12345u;
            id += (w ? " " : "") + std::string(words[(seed >> 16) % 24]);
        }
        id += " " + std::to_string(i);
        messages.push_back({id, "Uebersetzt: " + id});
    }
    return messages;
}

// The Russian catalogue that Debian's binutils-common installs with the
// build tools, read with msgunfmt (package gettext).
inline const char* const RussianCatalogueFile = "/usr/share/locale/ru/LC_MESSAGES/gas.mo";

namespace catalogue_detail {

// The text of a quoted PO string line, its escapes resolved.
inline std::string Unquoted(const std::string& Line) {
    const auto open = Line.find('"');
    const auto close = Line.rfind('"');
    std::string text;
    for (auto at = open + 1; open != std::string::npos && at < close; ++at) {
        if (Line[at] != '\\' || at + 1 >= close) {
            text += Line[at];
            continue;
        }
        const char escaped = Line[++at];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
    }
    return text;
}

} // namespace catalogue_detail

// Every message with a text, plural ones by their first form; empty when
// the catalogue or msgunfmt is missing.
inline std::vector<TMessage> RussianMessages() {
    const std::string command = std::string("msgunfmt ") + RussianCatalogueFile + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> po(popen(command.c_str(), "r"), pclose);
    std::vector<TMessage> messages;
    if (!po)
        return messages;
    std::string id;
    std::string text;
    std::string* field = nullptr;
    // Controls other than line feeds and tabs have no place in a Qt
    // translation source.
    auto plain = [](const std::string& S) {
        for (char c : S)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
                return false;
        return true;
    };
    auto finish = [&] {
        if (!id.empty() && !text.empty() && plain(id) && plain(text))
            messages.push_back({id, text});
        id.clear();
        text.clear();
        field = nullptr;
    };
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, po.get())) {
        std::string line(buffer);
        if (line.rfind("msgid ", 0) == 0) {
            finish();
            field = &id;
        } else if (line.rfind("msgid_plural", 0) == 0 || line.rfind("msgstr[1]", 0) == 0 ||
                   line.rfind("msgstr[2]", 0) == 0) {
            field = nullptr;
            continue;
        } else if (line.rfind("msgstr", 0) == 0) {
            field = &text;
        } else if (line.empty() || line[0] != '"') {
            continue;
        }
        if (field)
            *field += catalogue_detail::Unquoted(line);
    }
    finish();
    return messages;
}
