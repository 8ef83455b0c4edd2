#pragma once

// One mutex for every streaming step of every voice, and so for every render
// of every bus graph and every use of the sound cache: the busses share the
// process-wide render buffers, and the cache has no lock of its own.

class TMutex;

TMutex& VoiceMutex();
