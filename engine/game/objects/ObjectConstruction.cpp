#include "game/objects/ObjectConstruction.h"

namespace {

TObjectTextHost* g_textHost = nullptr;
TObject* g_underConstruction = nullptr;

} // namespace

void SetObjectTextHost(TObjectTextHost* host) {
    g_textHost = host;
}

TObjectTextHost* GetObjectTextHost() {
    return g_textHost;
}

TObject* ObjectUnderConstruction() {
    return g_underConstruction;
}

TUnderConstruction::TUnderConstruction(TObject* object) : m_previous(g_underConstruction) {
    g_underConstruction = object;
}

TUnderConstruction::~TUnderConstruction() {
    g_underConstruction = m_previous;
}
