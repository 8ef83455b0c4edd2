/*
 * Serves the importer's file callbacks from memory. Open hands out an aiFile whose UserData is a
 * TOpenModelFile, the callbacks reach bytes and position through State, and Close frees both. The
 * model itself is matched by name and read from the caller's image without a copy, while any other
 * name is loaded whole from the model's folder.
 */
#include "animation/model/TModelFileSystem.h"

#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/wxFileName.h"

#include <assimp/cfileio.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <vector>

namespace {

// One open file: its bytes (owned for a side file, borrowed for the model)
// and the read position.
struct TOpenModelFile {
    // Filled only for a side file; bytes then points into it, so it must not be resized
    // afterwards.
    std::vector<uint8_t> owned;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t position = 0;
};

TOpenModelFile* State(aiFile* file) {
    return reinterpret_cast<TOpenModelFile*>(file->UserData);
}

// Whole elements only, as fread counts them.
size_t Read(aiFile* file, char* buffer, size_t size, size_t count) {
    TOpenModelFile& state = *State(file);
    if (size == 0) return 0;
    // Position never exceeds size, so the subtraction cannot wrap. With 10 bytes left, size 4 and
    // count 3, two elements (8 bytes) are copied and the last 2 bytes stay unread.
    const size_t whole = std::min(count, (state.size - state.position) / size);
    std::memcpy(buffer, state.bytes + state.position, whole * size);
    state.position += whole * size;
    return whole;
}

size_t Write(aiFile*, const char*, size_t, size_t) {
    return 0;
}

size_t Tell(aiFile* file) {
    return State(file)->position;
}

size_t FileSize(aiFile* file) {
    return State(file)->size;
}

// The offset is unsigned: a step back from the position or the end arrives
// wrapped around, and the same wrapping arithmetic undoes it.
aiReturn Seek(aiFile* file, size_t offset, aiOrigin origin) {
    TOpenModelFile& state = *State(file);
    size_t base = 0;
    if (origin == aiOrigin_CUR) base = state.position;
    if (origin == aiOrigin_END) base = state.size;
    const size_t target = base + offset;
    // With size 100, an offset of -4 from the end gives 96. A step before the start wraps to a
    // huge target and fails here, leaving the position as it was; the end itself is a valid
    // target.
    if (target > state.size) return aiReturn_FAILURE;
    state.position = target;
    return aiReturn_SUCCESS;
}

void Flush(aiFile*) {}

// Read whole through the file layer, which looks in the game's containers
// before the game's folder.
bool ReadSideFile(const std::string& path, std::vector<uint8_t>& bytes) {
    TFile file;
    if (!file.Open(NormalizePathCopy(wxString::FromUtf8(path.data(), path.size())))) return false;
    TMemoryBuffer buffer;
    if (file.ReadAll(buffer, 0) < 0) return false;
    bytes.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    return true;
}

std::string WithoutDotSlash(std::string name) {
    while (name.starts_with("./"))
        name.erase(0, 2);
    return name;
}

} // namespace

std::string ModelFileName(const std::string& modelPath) {
    static const std::regex kEntrySuffix("#[A-Za-z]#-?[0-9]+#[0-9]+#$");
    // Without a '/' find_last_of gives npos, and npos + 1 is 0, so the whole path is the name.
    const std::string name = modelPath.substr(modelPath.find_last_of('/') + 1);
    return std::regex_replace(name, kEntrySuffix, "");
}

// The aiFileIO carries this object's address for Open, so the object must stay in place while the
// importer uses it.
TModelFileSystem::TModelFileSystem(const std::string& modelPath, const uint8_t* image, size_t size)
    : m_folder(modelPath.substr(0, modelPath.find_last_of('/') + 1)), m_importName(ModelFileName(modelPath)),
      m_image(image), m_size(size),
      m_io(new aiFileIO{&TModelFileSystem::Open, &TModelFileSystem::Close, reinterpret_cast<char*>(this)}) {}

TModelFileSystem::~TModelFileSystem() {
    delete m_io;
}

aiFile* TModelFileSystem::Open(aiFileIO* io, const char* name, const char* mode) {
    const auto* self = reinterpret_cast<const TModelFileSystem*>(io->UserData);
    if (name == nullptr || mode == nullptr || std::strchr(mode, 'w') != nullptr ||
        std::strchr(mode, 'a') != nullptr)
        return nullptr;
    auto state = std::make_unique<TOpenModelFile>();
    std::string wanted(name);
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    wanted = WithoutDotSlash(wanted);
    // Compared after the slashes are turned and "./" is dropped, so ".\hero.glb" still finds the
    // model's own bytes.
    if (wanted == self->m_importName) {
        state->bytes = self->m_image;
        state->size = self->m_size;
    } else {
        if (!ReadSideFile(self->m_folder + wanted, state->owned)) return nullptr;
        state->bytes = state->owned.data();
        state->size = state->owned.size();
    }
    // Tell and FileSize have the same signature, so swapping them here would compile unnoticed.
    return new aiFile{
        &Read, &Write, &Tell, &FileSize, &Seek, &Flush, reinterpret_cast<char*>(state.release())};
}

void TModelFileSystem::Close(aiFileIO*, aiFile* file) {
    if (file == nullptr) return;
    // The state goes first, as State reads it out of file.
    delete State(file);
    delete file;
}
