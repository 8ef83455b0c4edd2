// The game's XML name ids (100 to 961) by name. Field ids are XML name ids,
// so code addresses fields as xn::GameWindowResolution and so on. The names
// live in a namespace because many of them (Text, Dialog, Component...) are
// also class names elsewhere.
#pragma once

namespace xn {

enum eXMLNamesTessarline : int {
#define GAME_XML_NAME(id, name) name = id,
#include "data/schema/GameXmlNames.inc"
#undef GAME_XML_NAME
};

} // namespace xn
