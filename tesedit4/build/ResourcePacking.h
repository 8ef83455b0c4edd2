#pragma once

// Packing one object of a build rule: every file its fields name goes into
// the rule's container, once per build however often it is named, and the
// fields are rewritten to the entry names the player will read. Pictures go
// through the picture conversion, skeleton models are merged with their
// atlas into one ".m.json" entry, "tespath:" references in texts are
// stored and replaced, speech files go per language in a texts rule.

#include "files/TComposedFile.h"
#include "platform/wxString.h"

#include <cstdint>
#include <map>
#include <string>

class ContainerMap;
class TTesObjRef;

struct PackingJob {
    ContainerMap* containers = nullptr;
    FileEntryMap* entries = nullptr;
    // Language object id → the language's name, for per-language containers.
    const std::map<int32_t, std::string>* languages = nullptr;
    std::string containerName;
    std::string nameTemplate;
    std::string selection;
    bool textsRule = false;
    float ratioX = 1.0f;
    float ratioY = 1.0f;
    bool convertWebp = false;
    bool keepJpeg = false;
};

void PackObjectResources(const PackingJob& job, const TTesObjRef& object);
// True when at least one reference was replaced.
bool RewriteGamePathsInText(std::string& text, TComposedFile& container, FileEntryMap& entries);
// The merged model's entry name, or empty when nothing was stored.
wxString MergeModel(const wxString& modelPath, TComposedFile& container, ContainerMap& containers,
                    FileEntryMap& entries);
