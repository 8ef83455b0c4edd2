// The tag classes' parsing, region application, clocks and glyph grouping;
// what they write into the shader records is in TextTagEffects.cpp.

#include "text/FXTag.h"

#include "platform/CStringUtil.h"
#include "platform/Log.h"
#include "render/math/Matrix3.h"
#include "text/TextRegion.h"
#include "tween/TTween.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsTagBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

bool IsLineBreak(wchar_t c) {
    return c == L'\n' || c == L'\r';
}

// The position in this table is the number stored in TransitionTag::transition, so the order must
// stay: Fade is at 10, the member's default.
const wchar_t* const kTransitionKinds[] = {
    L"MoveUp",    L"MoveDown",   L"MoveLeft",    L"MoveRight", L"MoveRandom", L"SlideUp", L"SlideDown",
    L"SlideLeft", L"SlideRight", L"SlideRandom", L"Fade",      L"Wipe",       L"Scale"};

// The position is the easing code, the same number that "ease=" accepts. Names come in threes (In,
// Out, InOut), so QuadOut is 22.
const wchar_t* const kEasingNames[] = {
    L"BackIn",    L"BackOut",    L"BackInOut",    L"BounceIn", L"BounceOut", L"BounceInOut",
    L"CircIn",    L"CircOut",    L"CircInOut",    L"CubicIn",  L"CubicOut",  L"CubicInOut",
    L"ElasticIn", L"ElasticOut", L"ElasticInOut", L"LinearIn", L"LinearOut", L"LinearInOut",
    L"NoneIn",    L"NoneOut",    L"NoneInOut",    L"QuadIn",   L"QuadOut",   L"QuadInOut",
    L"QuartIn",   L"QuartOut",   L"QuartInOut",   L"QuintIn",  L"QuintOut",  L"QuintInOut",
    L"SineIn",    L"SineOut",    L"SineInOut"};

template <size_t N> int32_t IndexIn(const wchar_t* const (&names)[N], const wxString& word) {
    for (size_t i = 0; i < N; ++i)
        if (word == wxString(names[i])) return int32_t(i);
    return -1;
}

// "key=value": true with the key and the value read as a decimal number.
bool SplitSetting(const wxString& word, wxString& key, float& value) {
    const int at = word.Find(wxString(L"="));
    // Rejects a word without "=" and one that starts with it, since the key would be empty.
    if (at <= 0) return false;
    key = word.Left(at);
    value = ParseFloatWide(word.Mid(at + 1).wc_str());
    return true;
}

// The modes are those Segment tests: 0 keeps the tag's range as one group, 1 makes a group per
// word, 2 one per character. -1 means the word is no mode, so parsers can go on to their next
// test.
int32_t UnitModeOf(const wxString& word) {
    if (word == wxString(L"ww")) return 1;
    if (word == wxString(L"lw")) return 2;
    if (word == wxString(L"wt")) return 0;
    return -1;
}

int32_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

wxPoint TPointTransform::operator()(const wxPoint& p) const {
    // The origin is added before the matrix is applied, so the matrix works on already moved
    // points. Both return paths cut the fraction off towards zero.
    const float px = float(p.x) + x;
    const float py = float(p.y) + y;
    if (matrix == nullptr) return wxPoint(int32_t(px), int32_t(py));
    const Vec3 out = Matrix3TransformPoint(matrix, Vec3{px, py, 1.0f});
    return wxPoint(int32_t(out.x), int32_t(out.y));
}

FXTag::~FXTag() = default;
void FXTag::Parse(const std::vector<wxString>&) {}
void FXTag::Apply(region&) {}
void FXTag::Write(int32_t, int32_t, std::vector<shaderfxoptions>&, const std::vector<int32_t>&,
                  const std::vector<uint8_t>&, const float*, float, const TPointTransform&) {}
void FXTag::Advance(float) {}

// Splits coveredText into words, each holding its trailing blanks: "ab cd" gives letters 2 2 and
// characters 3 2. Leading blanks join the first word. Line breaks are counted in neither list but
// still end a word.
void FXTag::RebuildWords() {
    lettersPerWord.clear();
    charsPerWord.clear();
    bool afterBlank = false;
    for (size_t i = 0; i < coveredText.Len(); ++i) {
        const wchar_t c = coveredText.wc_str()[i];
        if (IsLineBreak(c)) {
            if (!lettersPerWord.empty() && lettersPerWord.back() > 0) afterBlank = true;
            continue;
        }
        const bool blank = IsTagBlank(c);
        // A new word begins only at a letter after a blank, so a run of several blanks stays with
        // the word before it.
        if (lettersPerWord.empty() || (!blank && afterBlank)) {
            lettersPerWord.push_back(0);
            charsPerWord.push_back(0);
            afterBlank = false;
        }
        ++charsPerWord.back();
        if (blank) {
            if (lettersPerWord.back() > 0) afterBlank = true;
        } else {
            ++lettersPerWord.back();
        }
    }
}

// S is the draw's first character, n its flag count and q its quad count. Sizes are first
// collected in characters and then reduced to quads. They may add up to less than q;
// BuildEffectGroups lets the remainder form its own group.
std::vector<int32_t> FXTag::Segment(int32_t S, int32_t n, int32_t q, const std::vector<uint8_t>& drawn) {
    std::vector<int32_t> groups;
    // Characters of the draw that come before the tag form a leading group, so that the tag's own
    // groups start at the right place.
    if (startIndex > S) groups.push_back(startIndex - S);
    const int32_t span = endIndex - startIndex;
    if (unitMode == 0) {
        groups.push_back(std::min(span, S + n));
    } else if (unitMode == 1) {
        RebuildWords();
        int32_t skip = std::max(0, S - startIndex);
        // Words that ended before the draw are passed over: with words of 3 and 2 characters and 3
        // already behind, grouping starts at the second.
        size_t word = 0;
        while (word < charsPerWord.size() && skip >= charsPerWord[word])
            skip -= charsPerWord[word++];
        for (; word < charsPerWord.size(); ++word)
            groups.push_back(charsPerWord[word]);
    } else if (unitMode == 2) {
        // letterCount leaves blanks out, while the groups below include them with size 1; the pass
        // over the flags then brings a blank's group to 0.
        letterCount = 0;
        for (size_t i = 0; i < coveredText.Len(); ++i)
            if (!IsTagBlank(coveredText.wc_str()[i])) ++letterCount;
        groups.insert(groups.end(), size_t(std::max(0, std::min(S + n, span))), 1);
    }
    if (S + q > endIndex) groups.push_back(S + n - endIndex);
    // Blanks have no quad: each takes one from the group it falls in.
    std::vector<int32_t> quads = groups;
    // The walk needs the character sizes unchanged to find the group ends, hence the separate copy
    // that shrinks. For a tag over 2 to 5 in letter mode and flags 1 1 1 0 1 1, sizes 2 1 1 1
    // become 2 1 0 1.
    const int32_t flags = std::min<int32_t>(n, int32_t(drawn.size()));
    size_t group = 0;
    int32_t groupEnd = groups.empty() ? 0 : groups[0];
    for (int32_t k = 0; k < flags; ++k) {
        // A loop rather than a single step, so that groups of size zero are passed over.
        while (group < groups.size() && k >= groupEnd) {
            ++group;
            if (group < groups.size()) groupEnd += groups[group];
        }
        if (group >= groups.size()) break;
        if (drawn[size_t(k)] == 0) --quads[group];
    }
    return quads;
}

// Starts from character positions and turns them into glyph positions by taking out the characters
// that have no glyph. A tag over 2 to 4 with flags 1 0 1 1 starts as first 2, count 2 and ends as
// first 1, count 2.
TTagGlyphRange TagGlyphRange(const FXTag& tag, int32_t startIndex, const std::vector<uint8_t>& drawn) {
    TTagGlyphRange range;
    range.first = tag.startIndex - startIndex;
    range.count = tag.endIndex - tag.startIndex;
    // The tag began in an earlier part of the text: the characters already passed go to skipped
    // and come off the count.
    if (range.first < 0) {
        range.skipped = -range.first;
        range.count += range.first;
        range.first = 0;
    }
    range.count = std::min(range.count, int32_t(drawn.size()));
    int32_t seen = 0;
    for (uint8_t flag : drawn) {
        if (flag == 1) {
            ++seen;
            continue;
        }
        // An undrawn character before the tag moves its first glyph back by one, one inside the
        // tag shortens it, and one after it changes nothing. The comparison works because first is
        // lowered as the walk goes on.
        if (seen < range.first)
            --range.first;
        else if (seen < range.first + range.count)
            --range.count;
    }
    range.first = std::max(range.first, 0);
    range.valid = range.first < int32_t(drawn.size());
    return range;
}

// The tween lasts 1, so t is the progress itself. It is built anew on each call and keeps no state
// between them. Zero, negative and NaN values of t all evaluate at the start.
float EvaluateEasing(int32_t code, float first, float second, float t) {
    TTween tween;
    tween.Init(EaseByIndex(code), false, false, first, second, 1.0);
    tween.Advance(t > 0 ? std::min(t, 1.0f) : 0.0f);
    return float(tween.value);
}

wxString GetTextTagName(const wxString& tagText) {
    // Colour and hover tags are recognised by prefix, because their content follows without a
    // blank: "#ff0000" gives "#" and "hl page" gives "h".
    if (tagText.StartsWith(wxString(L"#"))) return wxString(L"#");
    if (tagText.StartsWith(wxString(L"h"))) return wxString(L"h");
    return tagText.BeforeFirst(' ');
}

// Two blanks in a row yield an empty word, and an empty text yields one empty word, so the result
// has at least one element.
std::vector<wxString> SplitTagWords(const wxString& tagText) {
    std::vector<wxString> words;
    wxString word;
    for (size_t i = 0; i < tagText.Len(); ++i) {
        const wchar_t c = tagText.wc_str()[i];
        if (c == L' ') {
            words.push_back(word);
            word.Clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

// Picks the class from the text only; the words are read later by Parse. Colour and hover match by
// prefix, sub-fonts by the whole text, the others by the whole first word, which is how "t" and
// "tl" stay apart.
std::unique_ptr<FXTag> CreateTextTag(const wxString& tagText) {
    std::unique_ptr<FXTag> tag;
    const wxString head = tagText.BeforeFirst(' ');
    if (tagText.StartsWith(wxString(L"#"))) {
        tag = std::make_unique<ColorTag>();
    } else if (tagText == wxString(L"b") || tagText == wxString(L"0")) {
        tag = std::make_unique<SubfontTag>(0);
    } else if (tagText == wxString(L"i") || tagText == wxString(L"1")) {
        tag = std::make_unique<SubfontTag>(1);
    } else if (tagText.Len() == 1 && tagText.wc_str()[0] >= L'2' && tagText.wc_str()[0] <= L'8') {
        tag = std::make_unique<SubfontTag>(int32_t(tagText.wc_str()[0] - L'0'));
    } else if (tagText.StartsWith(wxString(L"h"))) {
        auto hover = std::make_unique<HoverTag>();
        const wxString rest = tagText.Mid(1);
        // "hl page" stores the link "page" and "hc name" the command "name". Anything else after
        // the h is a tag of its own, so "h#f00" wraps a colour tag; if that inner text is unknown,
        // the hover tag remains with a null inner.
        if (rest.Len() >= 2 && rest.StartsWith(wxString(L"l ")))
            hover->link = rest.Mid(2).ToUtf8();
        else if (rest.Len() >= 2 && rest.StartsWith(wxString(L"c ")))
            hover->command = rest.Mid(2).ToUtf8();
        else
            hover->inner = CreateTextTag(rest);
        tag = std::move(hover);
    } else if (head == wxString(L"t")) {
        tag = std::make_unique<TransitionTag>();
    } else if (head == wxString(L"f") || head == wxString(L"wg")) {
        // The argument is the effect a tag has before its words are parsed: 1 here and 0 for "tl".
        // A word such as "rainbow" can still replace it.
        tag = std::make_unique<EffectTag>(1);
    } else if (head == wxString(L"tl")) {
        tag = std::make_unique<EffectTag>(0);
    } else {
        if (GetLogLevel() >= 0) Log(0, L"tag %s unknown", head.wc_str());
        return nullptr;
    }
    tag->tagText = tagText;
    tag->name = GetTextTagName(tagText);
    return tag;
}

// --- parsing and regions

void ColorTag::Parse(const std::vector<wxString>& words) {
    // A malformed colour leaves 0, because each early return comes before the final assignment.
    colour = 0;
    if (words.empty()) return;
    std::string text = words[0].ToUtf8();
    if (text.empty() || text[0] != '#' || (text.size() != 4 && text.size() != 7)) return;
    // The short form doubles each digit: "#f80" becomes "#ff8800".
    if (text.size() == 4) text = {'#', text[1], text[1], text[2], text[2], text[3], text[3]};
    uint32_t bytes[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int32_t high = HexDigit(text[size_t(1 + 2 * i)]);
        const int32_t low = HexDigit(text[size_t(2 + 2 * i)]);
        if (high < 0 || low < 0) return;
        bytes[i] = uint32_t(high * 16 + low);
    }
    // Red ends up in the lowest byte, so "#ff8800" is stored as 0x0088ff.
    colour = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
}

void ColorTag::Apply(region& target) {
    target.colour = int32_t(colour);
    target.tag = this;
}

void SubfontTag::Apply(region& target) {
    // The region's tag is left alone, so a sub-font takes no part in grouping or in writing shader
    // records.
    target.subfont = subfont;
}

void HoverTag::Parse(const std::vector<wxString>& words) {
    if (!inner) return;
    // The inner tag needs the same range, since Segment and TagGlyphRange read it from the tag
    // they are called with. The range must therefore be set on the hover tag before Parse.
    inner->startIndex = startIndex;
    inner->endIndex = endIndex;
    inner->visibleStart = visibleStart;
    inner->visibleEnd = visibleEnd;
    std::vector<wxString> innerWords = words;
    // Without its leading h, the first word reads as the inner tag expects: "h#f00" becomes
    // "#f00".
    if (!innerWords.empty() && innerWords[0].StartsWith(wxString(L"h"))) innerWords[0] = innerWords[0].Mid(1);
    inner->Parse(innerWords);
}

void HoverTag::Apply(region& target) {
    target.tag = this;
    // An inner colour or sub-font shows only while hovered; other kinds apply at all times. The
    // inner tag comes second, so it can replace the tag set above.
    if (inner && (inner->kind > kTagSubfont || hovered)) inner->Apply(target);
}

// The inner tag is cloned because it has a single owner, while the base copy shares the output, so
// a rectangle found by the copy reaches the original.
HoverTag::HoverTag(const HoverTag& other)
    : FXTag(other), hovered(other.hovered), inner(other.inner ? other.inner->Clone() : nullptr),
      link(other.link), command(other.command) {}

std::unique_ptr<FXTag> HoverTag::Clone() const {
    // The copy constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FXTag>(new HoverTag(*this));
}

void HoverTag::Advance(float seconds) {
    if (inner) inner->Advance(seconds);
}

std::vector<int32_t> HoverTag::Segment(int32_t S, int32_t n, int32_t q, const std::vector<uint8_t>& drawn) {
    // The inner tag decides the grouping, since its own unit mode and covered text apply there.
    if (inner) return inner->Segment(S, n, q, drawn);
    return FXTag::Segment(S, n, q, drawn);
}

// An empty covered text would make the default stagger 1 ÷ 0: all units
// then start together instead.
void TransitionTag::Parse(const std::vector<wxString>& words) {
    duration = 1.0f;
    unitMode = 0;
    // By default the stagger is 1 divided by the text length: 0.25 for four characters. A later
    // "s=" replaces it.
    stagger = coveredText.IsEmpty() ? 0.0f : 1.0f / float(coveredText.Len());
    // Word 0 is the tag's name. The others may come in any order: "t SlideUp d=0.5 ww" gives
    // transition 5, duration 0.5 and unit mode 1. Unknown words are ignored.
    for (size_t i = 1; i < words.size(); ++i) {
        const wxString& word = words[i];
        wxString key;
        float value = 0;
        if (const int32_t kind = IndexIn(kTransitionKinds, word); kind != -1) {
            transition = kind;
        } else if (const int32_t mode = UnitModeOf(word); mode != -1) {
            unitMode = mode;
        } else if (word == wxString(L"rev")) {
            reverse = true;
        } else if (const int32_t ease = IndexIn(kEasingNames, word); ease != -1) {
            easing = ease;
        } else if (SplitSetting(word, key, value)) {
            if (key == wxString(L"d")) duration = value;
            if (key == wxString(L"dl")) delay = value;
            if (key == wxString(L"s")) stagger = value;
            // Codes outside the table read as LinearInOut, so any of them will do.
            if (key == wxString(L"ease")) easing = value >= 0 && value < 33 ? int32_t(value) : -1;
        }
    }
}

void TransitionTag::Apply(region& target) {
    target.tag = this;
}

void EffectTag::Parse(const std::vector<wxString>& words) {
    // Words act in order and the last one wins: "f rainbow ww" groups by word, but "f ww rainbow"
    // by letter, since rainbow and wiggle set the unit mode themselves. Pulse leaves it as it is.
    for (size_t i = 1; i < words.size(); ++i) {
        const wxString& word = words[i];
        wxString key;
        float value = 0;
        if (word == wxString(L"rainbow")) {
            effect = 3;
            unitMode = 2;
        } else if (word == wxString(L"wiggle")) {
            effect = 1;
            unitMode = 2;
        } else if (word == wxString(L"pulse")) {
            effect = 2;
        } else if (const int32_t mode = UnitModeOf(word); mode != -1) {
            unitMode = mode;
        } else if (SplitSetting(word, key, value)) {
            if (key == wxString(L"xs")) xStrength = value;
            if (key == wxString(L"ys")) yStrength = value;
            if (key == wxString(L"ts")) timeScale = value;
            if (key == wxString(L"w")) waveLength = value;
        }
    }
}

void EffectTag::Apply(region& target) {
    target.tag = this;
}
