#include "game/scenes/THInterface.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "lua/geometry/PolygonGeometry.h"
#include "render/pictures/TPictureIO.h"

TGInterface::TGInterface(const TTesObjRef& interface)
    : m_interface(interface), m_entity(TEntityRegistry::Get().Create()) {
    TEntityRegistry::Get().Emplace(m_entity, RTransform());
    TPointList border;
    interface.GetPoints(xn::InterfaceBorder, border);
    if (!border.empty()) {
        SplitPolygonList(border, m_border);
        m_rect = PolygonsBoundingRect(m_border);
        return;
    }
    TPictureIO background(interface.GetSprite(xn::InterfaceSprite), false);
    if (!background.IsPathEmpty()) background.ReadSize();
    m_rect = TRect(0, 0, background.GetWidth(), background.GetHeight());
}

TGInterface::~TGInterface() {
    TEntityRegistry::Get().Destroy(m_entity);
}

bool TGInterface::ContainsPoint(const wxPoint& point) const {
    if (!m_active || m_border.Count() == 0 || !m_interface.GetBool(xn::InterfaceVisible)) return false;
    const wxPoint local(point.x - m_position.x, point.y - m_position.y);
    return m_rect.Contains(local) && IsPointInsidePolygons(local, m_border);
}
