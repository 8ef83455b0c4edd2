#pragma once

// Registers the game's XML names (ids 100 to 961) after the formats' own
// names, once per process; later calls return at once. Every game data root
// calls it before it declares its tables.
void RegisterXmlNames();
