#pragma once

// Serialises every opening and closing of FFmpeg contexts in the process: the
// decoders' and the video player's.

class TMutex;

TMutex& FFmpegCodecMutex();
