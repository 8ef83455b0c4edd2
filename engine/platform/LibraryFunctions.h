#pragma once

// A large shared library that only a few features need (video and sound
// decoding, SVG pictures, 3D models, web requests), or that a program may
// not need at all (the picture and font libraries, which the script tool
// never calls), is opened the first time one of them is used, not when the
// program starts: linked to the program, those libraries and what they pull
// in were most of the dynamic loader's work before the first frame. The
// feature keeps the functions it calls in a table of pointers typed by the
// library's own headers:
//
//     #define TES_CURL_FUNCTIONS(X) X(curl_easy_init) X(curl_easy_cleanup)
//     struct TCurlFunctions { TES_CURL_FUNCTIONS(TES_FUNCTION_POINTER) };
//
//     const TCurlFunctions* Curl() {
//         static TCurlFunctions table;
//         static const bool opened = OpenLibraryFunctions(
//             {"libcurl.so.4"}, "download files", {TES_CURL_FUNCTIONS(TES_FUNCTION_SLOT)});
//         return opened ? &table : nullptr;
//     }
//
// The feature's entry points test the table for null and fail as they do for
// a file they cannot read; its inner functions then use it freely.

#include <initializer_list>

struct TLibraryFunction {
    const char* name;
    void** address; // the table's pointer that receives the function
};

#define TES_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
#define TES_FUNCTION_SLOT(name) TLibraryFunction{#name, reinterpret_cast<void**>(&table.name)},

// Opens the files (found by name as the dynamic loader finds libraries) and
// fills each function from the first of them that exports it. False when a
// file or a function is missing, with one error line in the log saying what
// cannot be done and why; the files opened stay open.
bool OpenLibraryFunctions(std::initializer_list<const char*> files, const char* feature,
                          std::initializer_list<TLibraryFunction> functions);
