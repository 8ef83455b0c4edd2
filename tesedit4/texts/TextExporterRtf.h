// Recording scripts as RTF: every spoken or shown text as a block with the
// speaker's name on a colour of its own, the text id and the text in bold,
// under headings that show where the game uses it. One file per character
// (what the character says, wherever), per scene, or per dialog.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"

class TTessarline;

class TextExporterRtf {
public:
    // The walk's path from its top down to the current object, each with
    // whether its heading is in the file yet.
    using TBreadcrumbs = std::vector<std::pair<TTesObjRef, bool>>;
    enum TSpeakerKind : int32_t { kAnswer = 0, kSaid = 1, kNarration = 2 };

    virtual ~TextExporterRtf() = default;

    // The number of text blocks written into all files; -1 (logged) when a
    // file could not be written.
    int32_t Export(TTessarline& root, const wxString& path, const TTesObjRef& activeLanguage,
                   const TTesObjRef& character, const TTesObjRef& dialog, int32_t speechFilter, bool perCharacter,
                   bool perScene);
    void WriteTextBlock(std::string& file, const TTesObjRef& text, const TTesObjRef& speaker, int32_t kind,
                        TBreadcrumbs* breadcrumbs, bool unfiltered);

private:
    // Puts the file in place; a failure is logged and fails the export.
    void Write(const wxString& path, const std::string& rtf);
    void ExportPerCharacter(TTessarline& root, const wxString& path, const TTesObjRef& selected);
    void ExportPerScene(TTessarline& root, const wxString& path);
    void ExportPerDialog(TTessarline& root, const wxString& path, const TTesObjRef& selectedCharacter,
                         const TTesObjRef& selectedDialog);
    void WalkObject(std::string& file, TBreadcrumbs& breadcrumbs, const TTesObjRef& object);
    void WalkLinks(std::string& file, TBreadcrumbs& breadcrumbs, const TTesObjRef& object);
    void WalkAction(std::string& file, const TTesObjRef& action, std::vector<int32_t>& callStack,
                    TBreadcrumbs* breadcrumbs);
    void WalkDialog(std::string& file, const TTesObjRef& dialog, const TTesObjRef& optionSpeaker,
                    const TTesObjRef& answerSpeaker, std::vector<int32_t>& dialogPath);
    // Whether the parts hold a line of the file character (or, for the first
    // character, a narration or a line without speaker).
    bool SpeaksIn(const TObjectVector& parts) const;
    bool IsFileCharacter(const TTesObjRef& speaker) const;
    int32_t ColourSlot(const TTesObjRef& speaker);
    void WriteHeadings(std::string& file, TBreadcrumbs& breadcrumbs) const;

    TTessarline* m_root = nullptr;
    int32_t m_speechFilter = 0;
    TTesObjRef m_activeLanguage;
    std::string m_currentCharacterCaption;
    std::string m_speakerCaption;
    bool m_fileCharacterIsFirst = false;
    TTesObjRef m_fileCharacter;
    std::map<int32_t, int32_t> m_speakerColours;
    std::map<int32_t, bool> m_usedSlots;
    std::set<int32_t> m_writtenActions;
    std::set<std::pair<int32_t, int32_t>> m_visitedObjects;
    int32_t m_blockCount = 0;
    bool m_failed = false;
};

// The UTF-8 text as RTF: a line feed as "\line ", { } \ escaped, a character
// from 128 up as "\uN ?" in signed 16-bit units (a surrogate pair beyond
// U+FFFF); the result is ASCII.
std::string RtfEscape(const std::string& text);
// "<br/>" as a line feed; formatting tags (<b>, </i>, <#…>, <0…> …) dropped.
std::string StripTextTags(const std::string& text);
// The document start with its colour and font tables and the title.
void AppendRtfStart(std::string& file, const std::string& title);
