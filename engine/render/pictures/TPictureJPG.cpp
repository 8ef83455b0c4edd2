/*
 * Both calls rewind the file and wrap it in a fresh decoder stream, so neither needs the other to
 * run first or a particular file position.
 */
#include "render/pictures/TPictureJPG.h"

#include "files/TFile.h"
#include "render/pictures/JpegDecoder.h"

bool TPictureJPG::ReadHeader(TFile& file, int32_t& width, int32_t& height) {
    file.Seek(0, 0);
    jpgd::jpeg_decoder_wxfile_stream stream(&file);
    int32_t components = 0;
    return jpgd::read_header(stream, width, height, components);
}

bool TPictureJPG::Decode(TFile& file, TPictureMEM& picture) {
    file.Seek(0, 0);
    jpgd::jpeg_decoder_wxfile_stream stream(&file);
    return jpgd::decompress_into(stream, picture);
}
