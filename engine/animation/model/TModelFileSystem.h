#pragma once

// The files the importer reads for one model: the model itself, served from
// the bytes already read, and its side files (a glTF's buffers, an OBJ's
// material library) through the engine's file layer, named relative to the
// model's folder. So they are found inside the game's composed files and
// wherever the game runs from, never against the working directory.

#include <cstdint>
#include <string>

struct aiFile;
struct aiFileIO;

class TModelFileSystem {
public:
    // modelPath: the normalised path the model was read from, as UTF-8;
    // image: its bytes, which must outlive the file system.
    TModelFileSystem(const std::string& modelPath, const uint8_t* image, size_t size);
    ~TModelFileSystem();
    TModelFileSystem(const TModelFileSystem&) = delete;
    TModelFileSystem& operator=(const TModelFileSystem&) = delete;

    // The name to import: the model's file name, whose extension tells the
    // importer the format.
    const std::string& ImportName() const { return m_importName; }
    aiFileIO* Io() { return m_io; }

private:
    static aiFile* Open(aiFileIO* io, const char* name, const char* mode);
    static void Close(aiFileIO* io, aiFile* file);

    std::string m_folder; // up to and including the last '/'; empty without one
    std::string m_importName;
    const uint8_t* m_image;
    size_t m_size;
    aiFileIO* m_io;
};

// The model file's name as the importer should see it: the last path part
// without the suffix a container's entry name carries ("hero.glb#c#001#00004#"
// gives "hero.glb").
std::string ModelFileName(const std::string& modelPath);
