#pragma once

// For the start-up benchmark: once armed (after the project named on the
// command line has opened), the first frame drawn afterwards is followed by
// one byte on the file descriptor that TES_FIRST_FRAME_FD names. Without the
// variable nothing is written.

void ArmFirstFrameSignal();
// Called at the start of every frame: the frame before it has been presented.
void NoteFrameStart();
