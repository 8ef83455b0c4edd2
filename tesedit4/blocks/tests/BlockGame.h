#pragma once

// The block fixture for tests that include the checker's headers, which the
// object store's clash with: the game, its containers and blocks behind
// plain handles (BlockGame.cpp holds the object store's side).

#include "blocks/BlockEditor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace blocktest {

constexpr int32_t kCodeField = 903;
constexpr int32_t kSourceField = 904;

class BlockGame {
public:
    BlockGame();
    ~BlockGame();
    BlockGame(const BlockGame&) = delete;
    BlockGame& operator=(const BlockGame&) = delete;

    TTessarlineObject* Container() const;
    TTessarlineObject* NewContainer();
    // A block of the kind in the owner (the first container by default).
    size_t Add(int32_t kind, const std::string& className = "", const std::string& funcName = "",
               int32_t count = 0, TTessarlineObject* owner = nullptr);
    void Connect(size_t from, int32_t output, size_t to, int32_t input);
    void WriteAll();
    BlockModel& Model(size_t index);
    TTessarlineObject* Object(size_t index) const;
    int32_t Id(size_t index) const;
    std::string Text(TTessarlineObject* object, int32_t field) const;
    void SetText(TTessarlineObject* object, int32_t field, const std::string& text);
    // The container's stored view: its zoom and scroll point.
    void SetView(TTessarlineObject* container, float zoom, int32_t x, int32_t y);
    void SetModified(bool on);
    bool IsModified() const;
    std::string LogText() const;
    // The editor's command queue: the index of the last command, undo and
    // redo of one step, and the number of blocks the container holds.
    int32_t CommandIndex() const;
    bool Undo();
    bool Redo();
    size_t ContainerBlockCount() const;
    // The kind and position stored on a block object.
    int32_t StoredKind(TTessarlineObject* block) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

} // namespace blocktest
