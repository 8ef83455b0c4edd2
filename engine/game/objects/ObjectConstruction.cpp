/*
 * Holds the registered host and the object being built in two globals. Nested TUnderConstruction
 * guards form a stack through m_previous, so they must end in the reverse order of their creation.
 */
#include "game/objects/ObjectConstruction.h"

namespace {

TObjectHost* g_textHost = nullptr;
TObject* g_underConstruction = nullptr;

} // namespace

void SetObjectHost(TObjectHost* host) {
    g_textHost = host;
}

TObjectHost* GetObjectHost() {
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
