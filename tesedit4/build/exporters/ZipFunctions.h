#pragma once

// libzip, opened the first time an archive is opened
// (platform/LibraryFunctions.h): mapped at the start with the libraries it
// pulls in, it held up the editor's first frame for the few who build or
// pack objects. Every other call is made on an open archive, which only an
// opened library gives.

#include "platform/LibraryFunctions.h"

#include <zip.h>

// clang-format off
#define TES_ZIP_FUNCTIONS(X)                      \
    X(zip_open)                                   \
    X(zip_close)                                  \
    X(zip_discard)                                \
    X(zip_strerror)                               \
    X(zip_error_init_with_code)                   \
    X(zip_error_strerror)                         \
    X(zip_error_fini)                             \
    X(zip_get_num_entries)                        \
    X(zip_stat_init)                              \
    X(zip_stat_index)                             \
    X(zip_fopen_index)                            \
    X(zip_fread)                                  \
    X(zip_fclose)                                 \
    X(zip_source_buffer)                          \
    X(zip_source_file)                            \
    X(zip_source_free)                            \
    X(zip_file_add)                               \
    X(zip_set_file_compression)                   \
    X(zip_file_get_comment)                       \
    X(zip_file_set_comment)                       \
    X(zip_file_get_external_attributes)           \
    X(zip_file_set_external_attributes)           \
    X(zip_file_set_mtime)                         \
    X(zip_register_progress_callback_with_state)  \
    X(zip_register_cancel_callback_with_state)
// clang-format on

struct TZipFunctions {
    TES_ZIP_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null, with one error line in the log, when libzip cannot be opened.
const TZipFunctions* ZipFunctions();

// For code that holds an open archive.
inline const TZipFunctions& Zip() {
    return *ZipFunctions();
}

// zip_open through the opened library; null, the error code ZIP_ER_OPEN,
// without it.
zip_t* OpenZip(const char* path, int flags, int* error);
