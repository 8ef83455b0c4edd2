#pragma once

// Rewrites the beginning of texts of several objects at once with a live
// preview: DlgRelocate the file paths of the objects and of every object
// they own (paths, path lists), DlgRename the names of the given objects.
// Nothing is written before OK; OK writes one undoable command group.

#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "ui/toolkit/Dialog.h"

#include <optional>
#include <string>
#include <vector>

class ListBox;
class TFieldDef;
class StringVecDataProvider;
class TextBox;

// The common beginning the boxes start with: the first non-empty entry, cut
// at the first byte where a later entry differs (a difference at byte 0, or
// none within the shorter text, leaves it as it is).
std::string StartingPrefix(const std::vector<std::string>& entries);
// replace followed by the rest of text when text begins with search (bytes,
// case-sensitive; an empty search matches everything); otherwise text.
std::string ReplacePrefix(const std::string& text, const std::string& search, const std::string& replace);
// The same over a whole list into out, whose strings keep their buffers.
void ReplacePrefixes(const std::vector<std::string>& entries, const std::string& search,
                     const std::string& replace, std::vector<std::string>& out);

class DlgPrefixReplace : public Dialog {
public:
    explicit DlgPrefixReplace(const std::string& title);

    void SetObjects(const std::vector<TTesObjRef>& selection);
    void UpdatePreview();
    std::string ReplacePrefix(const std::string& text) const;
    void Apply();

    StringVecDataProvider* sourceItems;
    StringVecDataProvider* previewItems;
    TextBox* searchBox;
    TextBox* replaceBox;
    ListBox* sourceList;
    ListBox* previewList;
    std::vector<TTesObjRef> objects;
    std::vector<std::string> entries;

protected:
    virtual void Collect() = 0;
    // Runs the commands of the change, inside the one undo step of Apply.
    virtual void Write() = 0;
    virtual const char* CaptionKey() const = 0;

private:
    std::vector<std::string> preview;
    void CreateControls();
};

class DlgRelocate : public DlgPrefixReplace {
public:
    DlgRelocate();

protected:
    void Collect() override;
    void Write() override;
    const char* CaptionKey() const override { return "Relocate"; }

private:
    // The stored path with the prefix replaced, normalised; empty stays empty.
    std::string Moved(const TUtf8String& path);
    std::optional<TCommandValue> MovedPictures(const TTesObjRef& object, const TFieldDef& field);
};

class DlgRename : public DlgPrefixReplace {
public:
    DlgRename();

protected:
    void Collect() override;
    void Write() override;
    const char* CaptionKey() const override { return "BatchRename"; }
};
