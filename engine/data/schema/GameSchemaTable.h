// The game schema as plain rows: each type group with its table names, storage
// and version ranges, and each field declaration. The data root builds its
// type groups from these rows; the handlers that fill new objects are code
// (GameSchemaHandlers.cpp). Keep this header free of the object store.
#pragma once

#include <cstdint>
#include <span>

#include "data/schema/GameTables.h"

namespace gameschema {

// Field type codes of the object store.
enum Type : int8_t {
    Bool = 0,
    Int = 1,
    String = 2,
    Path = 3,
    Float = 4,
    RectList = 6,
    SpriteList = 7,
    PointList = 8,
    StringList = 9,
    IntList = 10,
    PathList = 11,
    FloatList = 12,
    Point = 13,
    Rect = 14,
    Sprite = 15,
    Link = 16,
    LinkList = 17,
    RecordList = 18,
    BoolList = 20,
};

// Where a table's objects or a field's values are stored.
enum Storage : int8_t { Project = 0, Savegame = 1, Both = 2 };

// Link target of a field that names no table.
constexpr int8_t NoTable = -2;

struct FieldRow {
    int16_t id; // also the field's XML name id
    const char* name;
    Type type;
    int8_t target; // table index of linked objects, NoTable for none
    Storage storage;
    int16_t projectFirst, projectEnd;
    int16_t savegameFirst, savegameEnd;
    const char* defaultText;
};

struct GroupRow {
    const char* tableName; // "e" and the plural; empty for the game object
    int16_t tableXmlId;    // plural name id (table element); -1 for the game object
    int16_t objectXmlId;   // singular name id (object element)
    int8_t tableIndex;
    int16_t activeLinkField; // -1 when the table holds no active objects
    Storage storage;
    int16_t projectFirst, projectEnd;
    int16_t savegameFirst, savegameEnd;
    std::span<const FieldRow> fields;
};

// The game object's group first, then the 44 tables in creation order.
std::span<const GroupRow> Groups();

// The game's XML names: ids kFirstXmlId to kLastXmlId, in id order.
constexpr int kFirstXmlId = 100;
constexpr int kLastXmlId = 961;
std::span<const char* const> XmlNames();

} // namespace gameschema
