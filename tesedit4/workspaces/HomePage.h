#pragma once

// The editor's start page (workspace -2): the logo, the program's version,
// the open project's file type and revision, the new and open actions and
// the recently opened projects, each loaded by one click. Built anew on
// every visit; it reads the settings and the project only then. UI thread
// only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <string>
#include <vector>

class AlignSizer;
class Bitmap;
class EmptySpace;
class Label;
class TConfigFile;
class wxString;

class HomePage : public Container, public CssSkinnedObject {
public:
    HomePage();

    void Draw() override;
    void UpdateSize() override;

    // "filetype: %s revision: %d" with "[master]" (0), "[team]" (1) or
    // "[default]".
    static std::string FileTypeLine(int32_t fileType, int32_t revision);
    // The part after the last '\' or, failing that, the last '/'.
    static std::string RecentName(const std::string& path);
    // The recent entries' names, in order: a name that more than one entry
    // has is followed by as many of its folders, in brackets, as tell it
    // from the others ("adv.ked (garden)").
    static std::vector<std::string> RecentLabels(const std::vector<std::string>& paths);
    // "dd.mm.yyyy, hh:mm" of the file's modification, "file is missing".
    static std::string RecentTime(const wxString& path);

    Label* GetVersion() const { return version; }
    Label* GetFileType() const { return fileType; }
    Bitmap* GetLogo() const { return logo; }
    // The recent entries' name labels, most recent first.
    const std::vector<Label*>& GetRecentNames() const { return recentNames; }

private:
    EmptySpace* topSpace = nullptr;
    EmptySpace* middleSpace = nullptr;
    Bitmap* logo = nullptr;
    Label* version = nullptr;
    Label* fileType = nullptr;
    std::vector<Label*> recentNames;
    // The right column's one-line rows: the open action, the recent list's
    // heading and its entries.
    std::vector<Label*> rightRows;

    void FitSpaces();
    static void SetSpaceHeight(EmptySpace& space, float spaceHeight);
    // The row's least height with its skin margins (0 when it sets none).
    static float MinHeight(Component& row);
    float PaddingHeight() const;
    void AddRecentEntries(AlignSizer& column, const TConfigFile* settings);
    // The last depth folders above the file, "/" between them.
    static std::string TrailingFolders(const std::string& path, size_t depth);
    static constexpr size_t kMostFolders = 8;
};

// The tab's content for the home workspace: a plain container that the page
// fills.
Container* CreateHomePage();
