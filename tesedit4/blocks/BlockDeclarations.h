#pragma once

// What every block container of the game declares, for the others: the
// declaration blocks of each container and the classes and enums of its
// stored code, entered in the script compiler's game class and enum tables
// and checked together. A load replaces only what the previous load entered;
// the engine's own entries stay.

#include "blocks/BlockEditor.h"

#include <memory>
#include <string>
#include <vector>

struct BlockContainerInput {
    std::unique_ptr<BlocksEditor> editor;
    std::string code;
    // The container's object id, -1 when unknown.
    int32_t containerId = -1;
};

// Every container of the game but the given one (both handles may be empty);
// a block with the excluded block's object id is left out. Declares the
// engine API and the built-in library first (once per process).
void LoadBlockDeclarations(TTessarlineObject* container, TTessarlineObject* excludedBlock);

// The same from containers read already (the object store's side gathers
// them); the messages of the check, one per line.
std::string RegisterBlockDeclarations(const std::vector<BlockContainerInput>& containers);
// Takes out and frees what the last load entered.
void ClearBlockDeclarations();
// Counts the clears (every load starts with one), from 1: whatever was made
// of the game class table's entries is made again once it moved on.
uint32_t BlockDeclarationsRevision();
// Whether the last load entered exactly this class or enum from the given
// container: what the container itself declared when the project loaded.
bool EnteredFromContainer(const void* declaration, int32_t containerId);
// The class symbols the last load entered, in order.
std::vector<int16_t> LoadedBlockClasses();
// The events and "Raise" functions the last load hung on its classes.
size_t BlockEventMembersHeld();
