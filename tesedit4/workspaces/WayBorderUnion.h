#pragma once

// Unites the overlapping polygons of a way system's border: every group of
// overlapping polygons becomes one outline, a polygon wholly inside another
// comes back as a hole of the merged outline, polygons that only touch stay
// as they are. The border is written back as one command. UI thread only.

#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "platform/TPtrList.h"

#include <vector>

class wxString;

// Merges pairs, first in index order, until no pair overlaps, or until a
// pass leaves as many polygons as it found (a degenerate pair whose union
// gives both back would otherwise be merged for ever).
void MergeOverlappingPolygons(std::vector<TPointList>& polygons);

// setValue of the border field with every point, separators included.
TEditCommand WayBorderCommand(const TTesObjRef& waySystem, const TPointList& points);

// Reads the way system's border, merges it and writes it back as one
// undoable command, also when nothing was merged. Nothing for an empty
// object.
void UniteWayBorder(const TTesObjRef& waySystem);
