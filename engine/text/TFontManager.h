#pragma once

// The registry of the running game's fonts: one TCFont per object of the
// Fonts table, found by object id. Callers select a font, then draw, measure
// or wrap with it; the selection persists between calls. The video player
// draws subtitles by sending it signal 8196.

#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TCFont;
class TTesObjRef;
class FXTag;

struct SignalRecord {
    int32_t code = 0;
    wxString text;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t fontId = 0;
};

class TFontManager {
public:
    TFontManager();
    virtual ~TFontManager();
    TFontManager(const TFontManager&) = delete;
    TFontManager& operator=(const TFontManager&) = delete;

    void LoadFonts(const std::vector<TTesObjRef>& fonts);
    TCFont* FindFont(const TTesObjRef& font) const;
    void SelectFont(const TTesObjRef& font, bool create);
    void SelectFontByIndex(int32_t& index);
    TCFont* GetCurrentFont() const { return m_current; }
    int64_t GetFontCount() const { return int64_t(m_fonts.size()); }
    // The per-frame walk of the main loop visits them in this order.
    const std::vector<std::unique_ptr<TCFont>>& GetFonts() const { return m_fonts; }

    void DrawText(const float* matrix, const wxString& text, int32_t alignment, wxPoint position,
                  bool useMatrix, float alpha);
    void DrawLines(const float* matrix, const std::vector<wxString>& lines,
                   const std::vector<int32_t>& widths, int32_t alignment, wxPoint position, float alpha,
                   bool clamp, bool useMatrix, const std::vector<FXTag*>* tags,
                   const std::vector<int32_t>* lineStarts, int32_t lineIndex);
    void MeasureText(const wxString& text, wxSize& size);
    void MeasureLines(const std::vector<wxString>& lines, wxSize& size);
    int32_t GetLineHeight();
    void WrapText(const wxString& text, std::vector<wxString>& lines, bool keepSpace);
    void WrapLines(std::vector<wxString>& lines, int32_t width);
    virtual void OnSignal(const SignalRecord& signal, int32_t& handled);

private:
    struct Node {
        uint32_t id;
        int32_t index;
        std::unique_ptr<Node> next;
    };
    static constexpr uint32_t kBuckets = 128;

    std::array<std::unique_ptr<Node>, kBuckets> m_buckets;
    int64_t m_nodeCount = 0;
    std::vector<std::unique_ptr<TCFont>> m_fonts;
    TCFont* m_current = nullptr;

    void Register(const TTesObjRef& font);
    int32_t IndexOf(uint32_t id) const;
};
