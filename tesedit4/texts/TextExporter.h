// What the text export formats share: which texts go into which file, in
// which order, with which source and translation language, and which texts
// the speech filter lets through. A format says how a file starts, how one
// text is written and how a file ends; the exporter never changes the project.
#pragma once

#include <cstdint>
#include <string>

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"

class TTessarline;

enum TSpeechFilter : int32_t {
    kSpeechAll = 0,
    kSpeechWithout = 1,
    kSpeechWith = 2,
    kSpeechAllWithEmpty = 3,
};

class TextExporter {
public:
    virtual ~TextExporter() = default;

    // Writes every file of the chosen mode (single file, per scene, or else
    // per character) and returns the number of texts handed to ExportText;
    // -1 (logged) when a file could not be written.
    int32_t Export(TTessarline& root, const wxString& basePath, const TTesObjRef& activeLanguage,
                   const TTesObjRef& translationLanguage, bool singleFile, bool perScene, int32_t speechFilter,
                   wchar_t separator);

    virtual std::string GetExtension() const = 0;
    virtual void Prepare(const TObjectVector& texts) { (void)texts; }
    // A file is built in memory and put in place whole when it is done.
    virtual void WriteHeader(std::string& file, const TTesObjRef& activeLanguage,
                             const TTesObjRef& translationLanguage, const TTesObjRef& character,
                             bool characterFile) = 0;
    // The texts are UTF-8 as stored.
    virtual void WriteEntry(std::string& file, const TTesObjRef& text, const std::string& active,
                            const std::string& activeSpeech, const std::string& translated,
                            const std::string& translatedSpeech) = 0;
    virtual void WriteFooter(std::string& file) { (void)file; }
    virtual void WriteIndex(TTessarline& root, const wxString& basePath) {
        (void)root;
        (void)basePath;
    }

    void ExportText(std::string& file, const TTesObjRef& text);
    // Ancestors' names from the top down, joined by ": ".
    static std::string GetTextContext(const TTesObjRef& text);
    wxString GetCharacterFilePath(const TTesObjRef& character, const wxString& basePath) const {
        return CharacterFilePath(character, basePath, GetExtension());
    }
    // The file of a character (the current character for an empty one)
    // beside the base path, with the extension given.
    static wxString CharacterFilePath(const TTesObjRef& character, const wxString& basePath,
                                      const std::string& extension);

protected:
    TTesObjRef m_activeLanguage;
    TTesObjRef m_translationLanguage;
    bool m_singleFile = false;
    int32_t m_speechFilter = kSpeechAll;
    std::string m_separator;

    // A format skips the texts of disabled action parts; they still count.
    static bool IsOfDisabledPart(const TTesObjRef& text);
private:
    int32_t ExportSingleFile(const wxString& basePath, const TObjectVector& texts);
    int32_t ExportPerScene(TTessarline& root, const wxString& basePath, const TObjectVector& texts);
    int32_t ExportPerCharacter(TTessarline& root, const wxString& basePath, const TObjectVector& texts);
    // One file with the texts the predicate picks; false when it could not be
    // written (logged when asked).
    template <class Pick>
    int32_t WriteFile(const wxString& path, const TObjectVector& texts, const TTesObjRef& character,
                      bool characterFile, bool logFailure, Pick pick);
};

// The object id of a handle; -1 for an empty one.
inline int32_t ObjectIdOf(const TTesObjRef& object) { return object.IsEmpty() ? -1 : object.GetRef().objectId; }

// The table of a handle; -2 for an empty one.
inline int32_t ObjectTableOf(const TTesObjRef& object) { return object.IsEmpty() ? -2 : object.GetRef().tableIndex; }

// The path with its separators normalised and its name part (between the
// last '/' and the last '.') replaced; an empty extension keeps the path's.
wxString ReplaceFileName(const wxString& path, const std::string& name, const std::string& extension);
// The path's name part without directory and extension.
std::string FileBaseName(const wxString& path);
// The name fit to stand in a file name inside the output folder: no
// separator, and not a name made only of dots.
std::string FileNamePart(const std::string& name);
// Writes the bytes as the whole new content of the file, the old one kept
// until the new one is complete; false (logged) when that fails.
bool WriteWholeFile(const wxString& path, const std::string& bytes);
