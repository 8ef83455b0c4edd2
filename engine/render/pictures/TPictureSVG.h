#pragma once

// SVG pictures over librsvg, in pixel units at 96 dpi, rasterised at the
// picture's scale. The result is premultiplied whatever the picture asks.
// librsvg parses and draws a game's picture in a child process bounded in
// time and memory (platform/IsolatedRun.h): a document that takes it down
// is a picture not shown, with one line, and the program lives on. The
// program's own data (its skins) is read in its own process.

#include "platform/wxString.h"
#include "render/pictures/TPictureFormat.h"

#include <cstddef>
#include <string>

class TPictureSVG : public TPictureFormat {
public:
    TPictureSVG() : TPictureFormat(kSVG) {}
    ~TPictureSVG() override;
    // The size is the document's, rounded up; false when nothing parses or
    // the size is not a finite one of at most 100000 pixels a side.
    bool ReadHeader(TFile& file, int32_t& width, int32_t& height) override;
    bool Decode(TFile& file, TPictureMEM& picture) override;
    bool Close() override;
    // The reader did not live through the document, now or before: the
    // one line was said.
    bool FailureLogged() const override { return m_refused; }

private:
    std::string m_text;
    wxString m_name;
    size_t m_key = 0;        // the text's, for what its readers told
    bool m_programs = false; // the program's own data, read in place
    bool m_refused = false;
    double m_width = 0;
    double m_height = 0;
};
