#pragma once

// The statistics overlay over the running game: a header with the average
// frame time and memory figures, a line per sound item, a column of the
// memory figures, a column splitting the video-memory estimate and a graph
// of the recent frame times. The text console draws it every frame while its
// diagnostics flag is set. Main thread only, inside the frame's drawing.

namespace RenderStats {

void DrawOverlay();

} // namespace RenderStats
