// A load into a data root is all or nothing. Before the load starts, the
// guard takes out of the root everything a load can change: the objects of
// every table and the game object (neither removed nor told), the
// back-reference index, the pending parents, the header numbers, the file
// names, the modified flag and the declared field layout. The load then works
// on stand-ins: empty tables and a copy of the game object for a project read
// in one pass, copies of every object for a savegame laid over the game or a
// second pass. Commit keeps what was loaded and moves the values of every
// copy the load kept into its original object, so handles held elsewhere (the
// running game's) see the loaded values on the objects they already hold.
// RollBack, or leaving the scope without Commit, throws the stand-ins away
// and puts the root back exactly as it was, its layout included.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "platform/wxString.h"

class TRootLoadGuard {
public:
    // overlay: the load finds the objects it reads and updates them (a
    // savegame, or any pass that does not empty the root first).
    TRootLoadGuard(TTessarline* root, bool overlay);
    ~TRootLoadGuard();
    TRootLoadGuard(const TRootLoadGuard&) = delete;
    TRootLoadGuard& operator=(const TRootLoadGuard&) = delete;

    void Commit();
    void RollBack();

private:
    struct TStash {
        TTable* table;
        TTableContents originals;
        std::vector<TTessarlineObject*> copies; // by original, one reference each
    };

    void DiscardQuietly(TTessarlineObject* object);
    void FreeOriginalsOutOfLine();
    void ReleaseCopies();

    TTessarline* m_root;
    bool m_overlay;
    bool m_open = true;
    TTessarlineObject* m_game; // the root's reference
    std::vector<TStash> m_tables;
    std::vector<TBackRef> m_backRefs;
    int64_t m_sortedPrefix;
    std::vector<TPendingParent> m_pendingParents;
    int32_t m_declaredVersion;
    int32_t m_projectType;
    int32_t m_revision;
    wxString m_fileName;
    wxString m_projectPath;
    bool m_modified;
};
