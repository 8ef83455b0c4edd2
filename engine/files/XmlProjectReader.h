#pragma once

// Turns the parsed element tree of an XML project, savegame or clipboard
// document into objects and field values of a data root. The walk is depth
// first, one sibling list per call, with its position kept in a state record;
// every problem is logged and sets the error flag, which the entry points turn
// into the load's result.

#include "files/XmlDocument.h"

#include <cstdint>
#include <vector>

class TTessarline;
class TTable;
class TTypeGroup;
class TTessarlineObject;
class TProgressReceiver;
class TSprite;

struct TXmlReadState {
    enum State { kRoot = 0, kGame = 1, kTables = 2, kObjects = 3, kFields = 4, kSprite = 5 };
    int state = kRoot;
    TTessarline* root = nullptr;
    bool savegame = false;
    int expectedRootId = 100;
    // 0: game element and "Loadings" only; 1: all but "Loadings", game fields
    // skipped; 2: everything.
    int tableFilter = 2;
    bool loadingsDone = false;
    int* versionOut = nullptr;
    TTessarlineObject* object = nullptr;
    TTable* table = nullptr;
    const TTypeGroup* typeGroup = nullptr;
    bool skip = false;
    int tableCount = -1;
    int tableElementId = -1;
    int objectElementId = -1;
    int fieldId = -1;
    int fieldType = -1;
    void* fieldStorage = nullptr;
    int spriteElementId = -1;
    bool error = false;
    const char* textStart = nullptr;
    const char* textEnd = nullptr;
    TSprite* sprite = nullptr;
    TProgressReceiver* progress = nullptr;
    // Where the open field's list entries go (the list itself is the field's slot).
    void* listTarget = nullptr;
    int depth = 0;
};

void ReadXmlNodes(TXmlNode* node, TXmlReadState& state);
