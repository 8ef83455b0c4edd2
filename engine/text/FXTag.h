#pragma once

// The inline effect tags of displayed texts: colour, sub-font, hover,
// transition and effect. The markup layout of the displayed texts creates
// them (CreateTextTag), sets their ranges and covered text and parses them;
// the TrueType drawing turns them into regions, lets them split the glyphs
// into effect groups and write each group's shader record.

#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct region;

// One effect group's shader record.
struct shaderfxoptions {
    float x = 0, y = 0, sX = 1, sY = 1;
    float r = 0, g = 0, b = 0, a = 1;
    float rZ = 0, cX = 0, cY = 0, spare = 0;
    float cut = -1000, smooth = -1, dirx = 0, diry = 0;
};

// Maps a layout point to the screen: moved by the draw's origin and, when
// there is one, through its 3 × 3 transform.
struct TPointTransform {
    float x = 0;
    float y = 0;
    const float* matrix = nullptr;
    wxPoint operator()(const wxPoint& p) const;
};

struct TTagGlyphRange {
    int32_t first = 0;
    int32_t count = 0;
    int32_t skipped = 0;
    bool valid = false; // first lies within the flags
};

// What a tag finds out while it is drawn, shared with its copies so that a
// copy drawn later (the multi-resolution queue draws copies) reports to the
// tag that the displayed text keeps.
struct TTagOutput {
    TRect hoverRect;
    int32_t lastRevealed = -1;
};

enum TTagKind : uint32_t {
    kTagColour = 0,
    kTagSubfont = 1,
    kTagHover = 2,
    kTagTransition = 3,
    kTagEffect = 4
};

class FXTag {
public:
    explicit FXTag(uint32_t kind) : kind(kind) {}
    virtual ~FXTag();
    FXTag& operator=(const FXTag&) = delete;

    // A copy with the same state that shares this tag's output.
    virtual std::unique_ptr<FXTag> Clone() const = 0;

    virtual void Parse(const std::vector<wxString>& words);
    virtual void Apply(region& target);
    // drawn holds one flag per laid-out character or shaped glyph, positions
    // 8 floats per quad (left, top, right, top, right, bottom, left, bottom).
    virtual void Write(int32_t startIndex, int32_t charCount, std::vector<shaderfxoptions>& records,
                       const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
                       const float* positions, float lineHeight, const TPointTransform& transform);
    virtual void Advance(float seconds);
    virtual std::vector<int32_t> Segment(int32_t startIndex, int32_t flagCount, int32_t quadCount,
                                         const std::vector<uint8_t>& drawn);

    uint32_t kind;
    std::vector<int32_t> lettersPerWord;
    std::vector<int32_t> charsPerWord;
    int32_t startIndex = -1;
    int32_t endIndex = -1;
    int32_t visibleStart = -1;
    int32_t visibleEnd = -1;
    int32_t letterCount = 0;
    wxString name;
    wxString tagText;
    wxString coveredText;
    int32_t unitMode = 0;
    std::shared_ptr<TTagOutput> output = std::make_shared<TTagOutput>();

protected:
    FXTag(const FXTag&) = default;
    void RebuildWords();
    // Calls step(group, unit index, letter index in this draw, unit's first glyph, unit's glyph count)
    // once per unit of the tag's range in this draw.
    template <typename Step>
    void ForEachTagUnit(int32_t startIndex, const std::vector<int32_t>& groupIndex,
                        const std::vector<uint8_t>& drawn, Step step);
};

class ColorTag : public FXTag {
public:
    ColorTag() : FXTag(kTagColour) {}
    std::unique_ptr<FXTag> Clone() const override { return std::unique_ptr<FXTag>(new ColorTag(*this)); }
    void Parse(const std::vector<wxString>& words) override;
    void Apply(region& target) override;
    void Write(int32_t startIndex, int32_t charCount, std::vector<shaderfxoptions>& records,
               const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
               const float* positions, float lineHeight, const TPointTransform& transform) override;
    uint32_t colour = 0;
};

class SubfontTag : public FXTag {
public:
    explicit SubfontTag(int32_t index) : FXTag(kTagSubfont), subfont(index) {}
    std::unique_ptr<FXTag> Clone() const override { return std::unique_ptr<FXTag>(new SubfontTag(*this)); }
    void Apply(region& target) override;
    int32_t subfont;
};

class HoverTag : public FXTag {
public:
    HoverTag() : FXTag(kTagHover) {}
    std::unique_ptr<FXTag> Clone() const override;
    // The screen rectangle of its glyphs, as the last draw while not hovered left it.
    const TRect& GetRect() const { return output->hoverRect; }
    void Parse(const std::vector<wxString>& words) override;
    void Apply(region& target) override;
    void Write(int32_t startIndex, int32_t charCount, std::vector<shaderfxoptions>& records,
               const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
               const float* positions, float lineHeight, const TPointTransform& transform) override;
    void Advance(float seconds) override;
    std::vector<int32_t> Segment(int32_t startIndex, int32_t flagCount, int32_t quadCount,
                                 const std::vector<uint8_t>& drawn) override;
    bool hovered = false;
    std::unique_ptr<FXTag> inner; // owned
    std::string link;
    std::string command;

private:
    HoverTag(const HoverTag& other);
};

class TransitionTag : public FXTag {
public:
    TransitionTag() : FXTag(kTagTransition) {}
    std::unique_ptr<FXTag> Clone() const override { return std::unique_ptr<FXTag>(new TransitionTag(*this)); }
    void Parse(const std::vector<wxString>& words) override;
    void Apply(region& target) override;
    void Write(int32_t startIndex, int32_t charCount, std::vector<shaderfxoptions>& records,
               const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
               const float* positions, float lineHeight, const TPointTransform& transform) override;
    void Advance(float seconds) override { elapsed += seconds; }
    float elapsed = 0;
    float duration = 1.0f;
    float stagger = 0;
    float delay = 0;
    bool reverse = false;
    int32_t easing = 0;
    int32_t transition = 10; // Fade
};

class EffectTag : public FXTag {
public:
    explicit EffectTag(int32_t effect) : FXTag(kTagEffect), effect(effect) {}
    std::unique_ptr<FXTag> Clone() const override { return std::unique_ptr<FXTag>(new EffectTag(*this)); }
    void Parse(const std::vector<wxString>& words) override;
    void Apply(region& target) override;
    void Write(int32_t startIndex, int32_t charCount, std::vector<shaderfxoptions>& records,
               const std::vector<int32_t>& groupIndex, const std::vector<uint8_t>& drawn,
               const float* positions, float lineHeight, const TPointTransform& transform) override;
    void Advance(float seconds) override { time += seconds; }
    float xStrength = 2.0f;
    float yStrength = 2.0f;
    float timeScale = 1.0f;
    float time = 0;
    float waveLength = 12.0f;
    int32_t effect; // 0 tilt, 1 wiggle, 2 pulse, 3 rainbow
};

// The tag's glyphs in one draw: first glyph, glyph count, characters of the
// tag before the draw's start.
TTagGlyphRange TagGlyphRange(const FXTag& tag, int32_t startIndex, const std::vector<uint8_t>& drawn);
// A tween of the easing from first to second over 1, advanced to t (clamped).
float EvaluateEasing(int32_t code, float first, float second, float t);
// "#" for a colour tag, "h" for a hover tag, else the text up to the first blank.
wxString GetTextTagName(const wxString& tagText);
// The tag that the text between "<" and ">" stands for; null (logged) for an
// unknown name.
std::unique_ptr<FXTag> CreateTextTag(const wxString& tagText);
// The tag text split at blanks.
std::vector<wxString> SplitTagWords(const wxString& tagText);
