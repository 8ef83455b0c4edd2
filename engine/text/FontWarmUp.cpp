// TFreetypeFont::WarmUp: a sample measured once per file, size and settings;
// later fonts alike take over what it left instead of rasterising it again.

#include "text/FontWarmUp.h"

#include "render/backend/TGraphicsSubSystem.h"
#include "text/FaceCache.h"
#include "text/FreetypeSupport.h"
#include "text/TFreetypeFont.h"

#include <memory>

// Only a font that nothing was measured with yet: its tables, atlas and
// metrics are what Load left, as they were when the warm-up was made.
bool TFreetypeFont::IsFreshlyLoaded() const {
    return m_loaded && m_face != nullptr && m_face->size != nullptr && m_faceEntry != nullptr &&
           m_characters.Size() == 0 && m_glyphs.Size() == 0 && !m_fallback && m_atlas.GetUsedArea() == 0 &&
           !m_atlasFull && !metricsLocked;
}

namespace {

TFontWarmUp::Key WarmUpKey(TFreetypeFont& font, const std::string& sample) {
    const FT_Size_Metrics& metrics = font.GetFace()->size->metrics;
    TFontWarmUp::Key key;
    key.sample = sample;
    key.size = font.GetSize();
    key.xScale = int64_t(metrics.x_scale);
    key.yScale = int64_t(metrics.y_scale);
    key.xPpem = metrics.x_ppem;
    key.yPpem = metrics.y_ppem;
    key.lcdMode = font.lcdMode;
    key.border = font.HasBorder();
    key.borderSize = font.GetBorderSize();
    key.atlasWidth = font.GetAtlas().GetWidth();
    key.atlasHeight = font.GetAtlas().GetHeight();
    return key;
}

} // namespace

// True when every character of the sample found a glyph of this font: a
// missing one makes a fallback and a report, which a take-over would skip.
bool TFreetypeFont::SampleFound(const std::string& sample) {
    if (m_fallback) return false;
    const char* end = sample.data() + sample.size();
    for (const char* p = sample.data(); p < end;)
        if (m_characters.Find(NextUtf8Char(&p, end)) == nullptr) return false;
    return true;
}

void TFreetypeFont::TakeOver(const TFontWarmUp& warmUp) {
    // As the first character the sample loads would.
    if (!m_atlas.IsCreated() && GetGraphicsSubSystem() != nullptr) m_atlas.Create(kAtlasSize, kAtlasSize);
    for (const TAtlasPicture& picture : warmUp.pictures)
        m_atlas.Insert(picture.width, picture.height, picture.rgba.data());
    for (const auto& [ch, index] : warmUp.characters)
        m_characters.Set(ch, index);
    for (const auto& [index, record] : warmUp.glyphs)
        m_glyphs.Set(index, record);
    m_lineHeight = warmUp.lineHeight;
    m_maximumAscent = warmUp.maximumAscent;
    m_atlasFull = warmUp.atlasFull;
}

void TFreetypeFont::WarmUp(const std::string& sample) {
    if (sample.empty() || !IsFreshlyLoaded()) {
        TextWidth(sample);
        return;
    }
    auto made = std::make_unique<TFontWarmUp>();
    made->key = WarmUpKey(*this, sample);
    std::vector<std::unique_ptr<TFontWarmUp>>& kept = FaceEntryWarmUps(m_faceEntry);
    for (const std::unique_ptr<TFontWarmUp>& warmUp : kept)
        if (warmUp->key == made->key) return TakeOver(*warmUp);
    m_atlas.RecordInserts(&made->pictures);
    TextWidth(sample);
    m_atlas.RecordInserts(nullptr);
    if (!SampleFound(sample)) return;
    m_characters.ForEach([&](uint32_t ch, int32_t index) { made->characters.emplace_back(ch, index); });
    m_glyphs.ForEach(
        [&](uint32_t index, const GlyphRecord& record) { made->glyphs.emplace_back(index, record); });
    made->lineHeight = m_lineHeight;
    made->maximumAscent = m_maximumAscent;
    made->atlasFull = m_atlasFull;
    kept.push_back(std::move(made));
}
