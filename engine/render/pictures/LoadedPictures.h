#pragma once

// The pictures whose load was attempted, kept (not owned) so that their
// failures can be forgotten together; guarded by a mutex of its own, taken
// alone.

class TPictureIO;

void AddToLoadedPictures(TPictureIO* picture);
void RemoveFromLoadedPictures(TPictureIO* picture);
