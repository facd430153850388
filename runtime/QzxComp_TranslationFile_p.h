// One translation file as the runtime's per-form steps use it: read at most
// once (a text file parsed and checked, a binary file's bytes and directory),
// with the forms' writes merged into it until it is committed, which
// replaces the file on disk at once. A file session keeps one for the
// length of a command; outside sessions, reads share one while the file on
// disk is unchanged.
#pragma once

#include "runtime/QzxComp_Engine_p.h"

#include <exception>
#include <memory>
#include <optional>

class TzxTranslationFile {
public:
    using TTextWrite = TzxCustomLang::TEngine::TTextWrite;

    explicit TzxTranslationFile(const AnsiString& FileName);
    ~TzxTranslationFile();
    TzxTranslationFile(const TzxTranslationFile&) = delete;
    TzxTranslationFile& operator=(const TzxTranslationFile&) = delete;

    // The file a step reads: the file session's for that name, else the
    // one shared while the file on disk keeps its size, time and identity.
    static std::shared_ptr<TzxTranslationFile> ToRead(const AnsiString& FileName);
    // The file session's for that name; nullptr without one.
    static TzxTranslationFile* InSession(const AnsiString& FileName);
    // A session's file serves the steps on that name until it is ended.
    static void BeginSession(const std::shared_ptr<TzxTranslationFile>& File);
    static void EndSession(const TzxTranslationFile* File) noexcept;
    // A shared reading of the file is dropped: the runtime has written it.
    static void Forget(const AnsiString& FileName);

    // Text: the file's entries with the writes so far; raises the file's
    // read error as a fresh read would.
    TMemIniFile& Ini();
    // The file's text as it was read, whether the checks passed or not;
    // empty when the file is missing.
    TMemIniFile& UncheckedIni();
    // Write's steps staged, then merged in when Write returns true; a Write
    // that raises changes nothing.
    void Write(const std::function<bool(TTextWrite&)>& Write);

    // Binary: the file's bytes, or the entries written so far.
    TMemoryStream& Content();
    TZXBDirectoryIndex& Directory();
    // Files a copy of Lang under its owner's class name.
    void PutEntry(TzxCustomLang& Lang);

    // Replaces the file with what was written, once; nothing when nothing
    // was. A failure leaves the file on disk as it was.
    void Commit();

private:
    // What tells one state of a file on disk from another.
    struct TIdentity {
        std::uint64_t Device = 0;
        std::uint64_t Inode = 0;
        std::int64_t Size = -1;
        std::int64_t ModifiedNs = 0;
        std::int64_t ChangedNs = 0;
        bool operator==(const TIdentity&) const = default;
    };
    static std::optional<TIdentity> IdentityOf(const AnsiString& Path);
    // The file's text as read, the entries written since not merged in;
    // raises the file's read error.
    TMemIniFile& CheckedIni();
    // Reads the file through Read, remembering its identity when it did not
    // change meanwhile.
    void ReadFrom(const std::function<void()>& Read);
    bool UnchangedOnDisk() const;

    AnsiString FFileName;
    AnsiString FPath;
    bool FRead = false;
    std::optional<TIdentity> FReadIdentity;
    bool FModified = false;
    // Text
    std::unique_ptr<TMemIniFile> FIni;
    std::exception_ptr FReadError;
    std::unique_ptr<TTextWrite> FWrite;
    // Binary
    std::unique_ptr<TMemoryStream> FContent;
    std::unique_ptr<TZXBDirectoryIndex> FDirectory;
    std::unique_ptr<TZXBFileManager> FEntries;
};
