// A file session: one translation file shared by the per-form steps of one
// command, such as saving, loading or merging every form of a project
// through its own translation component.
#pragma once

#include "rtl/Classes.h"

#include <memory>

class TMemIniFile;
class TzxTranslationFile;

// While the session lives, every file operation of the translation
// components on its file name reads the file at most once, and saves go
// into the session instead of the file; Commit writes them, replacing the
// file at once. The result is the file that saving the forms one after the
// other would give; a form whose save raises leaves its entries as they
// were. Writes not committed are dropped when the session ends.
//
//     TzxFileSession session(FileName);
//     for (TzxCustomLang* lang : langs)
//         lang->SaveAllToFile(UTF8Decode(FileName), Delim);
//     session.Commit();
class TzxFileSession {
public:
    explicit TzxFileSession(const AnsiString& FileName);
    ~TzxFileSession();
    TzxFileSession(const TzxFileSession&) = delete;
    TzxFileSession& operator=(const TzxFileSession&) = delete;

    // The text file's entries as the file holds them, for a setting such as
    // its delimiter; empty when the file is missing.
    TMemIniFile& Text();
    // Writes what the forms saved, replacing the file at once; nothing when
    // none saved. A failure raises and leaves the file as it was.
    void Commit();

private:
    std::shared_ptr<TzxTranslationFile> FFile;
};
