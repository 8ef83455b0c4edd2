#pragma once

// What the data-object natives need of the checker's class records, kept
// apart from them: the store's field kinds and the checker's type kinds
// share their names, so one file cannot see both.

#include <cstdint>
#include <initializer_list>

class ClassDef;

// A run-time table of slots for objects of the class (objects point at
// slot 0, the word before it holds the class's locator, none for a null
// class); kept for the process.
void** MakeRuntimeTable(ClassDef* owner, std::initializer_list<void*> slots);

enum class TPlainArray { Text, Int, Float, Bool, Point, Rect, Sprite, Record };
// A new array of count default elements (count 1 for the caller); a point,
// rect, sprite or text-record element is the struct's bytes (all zero).
void* NewPlainScriptArray(TPlainArray kind, int64_t count);
// A new array of references of the class (object[] for null).
void* NewObjectScriptArray(ClassDef* element, int64_t count);
