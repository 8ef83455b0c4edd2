/*
 * Turns stylesheet rules into the look of one widget and animates that look as the widget's state
 * changes. The free functions match the rules against a skin path, sort the declarations into a
 * normal list, state lists and glyph lists, and cache the result per path and class for the
 * current sheet generation. ResolveSkin fetches that result and BuildFaces gives the widget its
 * own copy of the face. From then on UpdateState rebuilds the face from the lists when the state
 * code changes and fades from the old look to the new one. The single face is also reused for the
 * rows of a list, so a row's state has to be updated before its look is read.
 */
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/RedrawRequests.h"

#include "platform/wxString.h"
#include "text/TFreetypeFont.h"
#include "tween/Easing.h"
#include "ui/toolkit/Component.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinPath.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <span>
#include <unordered_map>

namespace {

using DeclarationList = std::vector<CssDeclaration*>;

constexpr int32_t kTransitionMs = 200;
// The four state values are separate bits, so their sum is a unique code from 0 to 15. An enabled
// widget that is hovered and pressed gives 2 + 4 = 6.
constexpr int32_t kStateDisabled = 1;
constexpr int32_t kStateHovered = 2;
constexpr int32_t kStateDown = 4;
constexpr int32_t kStateActive = 8;

// Adds a rule's declarations to a list with the later one winning. A property already in the list
// is replaced at its old position: [color A, opacity] merged with color B gives [color B,
// opacity]. Empty and custom properties are appended without that check, because several of them
// with different meanings share one property id. The list holds pointers into the rule, so the
// sheet must stay alive and its declarations must not move while the list is in use.
void MergeDeclarations(DeclarationList& list, CssRule& rule) {
    for (CssDeclaration& declaration : rule.declarations) {
        if (declaration.property != kCssEmpty && declaration.property != kCssCustom) {
            auto same = std::find_if(list.begin(), list.end(), [&](const CssDeclaration* d) {
                return d->property == declaration.property;
            });
            if (same != list.end()) {
                *same = &declaration;
                continue;
            }
        }
        list.push_back(&declaration);
    }
}

// Compares pointers, not properties: a hover colour that comes from another declaration than the
// normal colour stays, even if both set the same value.
void RemoveSharedDeclarations(DeclarationList& list, const DeclarationList& other) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const CssDeclaration* d) {
                                  return std::find(other.begin(), other.end(), d) != other.end();
                              }),
               list.end());
}

bool IsGlyphName(const std::string& name) {
    return name == "glyph" || name == "glyph2";
}

// The greedy walk on type and class names alone; a selector that ends in a
// glyph may leave that one part over.
bool MatchesIgnoringStates(const CssPath& path, const CssSelector& selector) {
    if (path.empty() || selector.empty()) return path.empty() && selector.empty();
    size_t i = 0;
    for (size_t p = 0; p < path.size(); ++p) {
        // The selector may only run out on the last path part. Path "panel button" matches
        // selector "button", but "button label" does not, since a part is left after the selector
        // is used up.
        if (p > 0 && i == selector.size()) return false;
        if (i < selector.size() && path[p].typeName == selector[i].typeName &&
            path[p].className == selector[i].className)
            ++i;
    }
    if (i == selector.size()) return true;
    return i + 1 == selector.size() && IsGlyphName(selector.back().typeName);
}

bool StartsWithStar(const CssSelector& selector) {
    return !selector.empty() && selector.front().typeName == "*";
}

// The first selector that fits decides where the whole rule goes, and the rest are not looked at,
// so a rule is merged once per call. The path must not be empty: an empty selector then fails the
// match, which is what lets back() be called on the one that passed.
void CollectWidgetRule(CssStateDeclarations& d, CssRule& rule, const CssPath& path) {
    for (const CssSelector& selector : rule.selectors) {
        if (!StartsWithStar(selector) && !MatchesIgnoringStates(path, selector)) continue;
        const CssSelectorPart& last = selector.back();
        if (last.typeName == "glyph") {
            MergeDeclarations(last.state == kCssStateChecked ? d.glyphChecked : d.glyph, rule);
        } else if (last.typeName == "glyph2") {
            MergeDeclarations(d.glyph2, rule);
        } else {
            switch (last.state) {
            case kCssStateHover:
                MergeDeclarations(d.hover, rule);
                break;
            case kCssStateDown:
                MergeDeclarations(d.down, rule);
                break;
            case kCssStateDisabled:
                MergeDeclarations(d.disabled, rule);
                break;
            case kCssStateActive:
                MergeDeclarations(d.active, rule);
                break;
            default:
                // A rule without a state goes into the state lists too, so that sheet order
                // decides between it and state rules. If a hover rule sets red and a later plain
                // rule sets blue, blue replaces red in the hover list as well, and Collect then
                // strips it there as shared with the normal look.
                for (DeclarationList* list : {&d.hover, &d.down, &d.disabled, &d.active, &d.normal})
                    MergeDeclarations(*list, rule);
                break;
            }
        }
        return;
    }
}

// Merges from general to specific: star rules, then rules for the outermost part of the path, then
// those for the widget itself. Later merges replace earlier ones, so this order is the precedence.
// The path needs at least one part, as front() and back() are read unchecked.
void Collect(CssStateDeclarations& d, const CssPath& path) {
    CssStyleSheet& sheet = *d.sheet;
    for (int32_t r : sheet.RulesUnder("*")) {
        CssRule& rule = sheet.rules[size_t(r)];
        if (std::any_of(rule.selectors.begin(), rule.selectors.end(), [&](const CssSelector& s) {
                return StartsWithStar(s) || SelectorMatchesPath(path, s);
            }))
            MergeDeclarations(d.normal, rule);
    }
    for (int32_t r : sheet.RulesUnder(path.front().typeName)) {
        CssRule& rule = sheet.rules[size_t(r)];
        if (!rule.selectors.empty()) MergeDeclarations(d.normal, rule);
    }
    for (int32_t r : sheet.RulesUnder(path.back().typeName))
        CollectWidgetRule(d, sheet.rules[size_t(r)], path);
    // State lists are applied on top of each other, so they may hold only what differs from
    // normal. If the down list kept the plain colour, a widget both hovered and pressed would lose
    // its hover colour to it.
    for (DeclarationList* list : {&d.hover, &d.down, &d.disabled, &d.active})
        RemoveSharedDeclarations(*list, d.normal);
}

// The rules written for the widget's class apply as if the class were its
// skin name, to its normal look only.
void AddClassRules(CssStateDeclarations& d, CssPath path, const std::string& className) {
    size_t last = path.size() - 1;
    // For a glyph the class belongs to the widget around it, so the name before the glyph is
    // replaced: "button glyph" with class "big" is looked up as "big glyph". A path that is only a
    // glyph has its own name replaced.
    if (path[last].typeName == "glyph" && last > 0) --last;
    path[last].typeName = className;
    CssStyleSheet& sheet = *d.sheet;
    for (int32_t r : sheet.RulesUnder(className)) {
        CssRule& rule = sheet.rules[size_t(r)];
        if (std::any_of(rule.selectors.begin(), rule.selectors.end(), [&](const CssSelector& s) {
                return StartsWithStar(s) || SelectorMatchesPath(path, s);
            }))
            MergeDeclarations(d.normal, rule);
    }
}

// var() values take the value of the custom property of that name in the
// same list; the sheet keeps the substitution.
void SubstituteVariables(CssStyleSheet& sheet, DeclarationList& list) {
    for (CssDeclaration* declaration : list)
        for (CssValue& value : sheet.Values(*declaration)) {
            if (value.type != CssValueType::Var) continue;
            for (const CssDeclaration* custom : list) {
                const std::span<const CssValue> own = sheet.Values(*custom);
                if (custom->property != kCssCustom || own.size() < 2 || own[0].text != value.text) continue;
                value = own[1];
                break;
            }
        }
}

void ApplyList(CssFace& face, const CssStyleSheet& sheet, const DeclarationList& list) {
    for (const CssDeclaration* declaration : list)
        face.Apply(sheet, *declaration);
}

// Kept for the whole process, past the static destructors: widgets share
// fonts by family and size, and may still hold one at exit.
std::map<std::string, std::unique_ptr<TFreetypeFont>>& SkinFontCache() {
    static auto* cache = new std::map<std::string, std::unique_ptr<TFreetypeFont>>;
    return *cache;
}

// The skin font of a face's family and size; null for the interface font.
TFreetypeFont* SkinFontOf(const CssFace& face) {
    // A size of -1 means that none was declared. Only when the family is missing too does the face
    // fall back to the interface font.
    if (face.fontFamily.empty() && face.fontSize == -1.0) return nullptr;
    char key[512];
    // The key joins family and size, so family "Sans" at 14 gives "Sans;14.000000". An undeclared
    // size keeps -1 in the key, though the font is then loaded at 12. The family is cut to 400
    // characters to leave room for the size.
    std::snprintf(key, sizeof key, "%.400s;%f", face.fontFamily.c_str(), face.fontSize);
    std::unique_ptr<TFreetypeFont>& cached = SkinFontCache()[key];
    if (cached == nullptr) {
        cached = std::make_unique<TFreetypeFont>();
        const std::string file = SkinFontPath(CurrentSkinDirectory(), face.fontFamily);
        const float size = face.fontSize == -1.0 ? 12.0f : float(face.fontSize);
        cached->Load(wxString::FromStdString(file), 0xffffff, false, 0xff0000, false, size, 10.0f,
                     wxPoint(1, 1), 0);
        PrepareSkinFont(*cached);
        cached->opacity = face.opacity;
    }
    return cached.get();
}

// The normal and glyph declarations applied to a face and its glyph
// layers; the layers are made when a glyph is declared. Both a path's shared
// look and a widget that brings a face of its own are built by it.
void ApplyLook(const CssStateDeclarations& d, CssFace& face, std::unique_ptr<CssGlyphFaces>& glyphFaces) {
    const CssStyleSheet& sheet = *d.sheet;
    ApplyList(face, sheet, d.normal);
    const auto layer = [&](CssFace CssGlyphFaces::*glyph, const DeclarationList& list) {
        // An empty list makes no layers, so a null glyphFaces tells later code that no glyph was
        // declared or edited.
        if (list.empty()) return;
        if (!glyphFaces) glyphFaces = std::make_unique<CssGlyphFaces>();
        ApplyList((*glyphFaces).*glyph, sheet, list);
    };
    layer(&CssGlyphFaces::glyph, d.glyph);
    layer(&CssGlyphFaces::glyph2, d.glyph2);
    layer(&CssGlyphFaces::glyphChecked, d.glyphChecked);
}

// The look of a widget that starts from the unset face, as the widget's
// own build would make it.
void BuildSharedLook(CssStateDeclarations& d) {
    ApplyLook(d, d.face, d.glyphFaces);
    // Null is stored for the interface font and BuildFaces asks UIFont() instead, so the cached
    // look does not hold on to that font.
    d.font = SkinFontOf(d.face);
}

// A path is its interned node (SkinPath.h): no key is built per widget.
struct PathAndClass {
    const SkinPathNode* path = nullptr;
    std::string className;
    bool operator==(const PathAndClass&) const = default;
};

// Hashing the node's address is enough because equal paths share one node. The nodes must
// therefore outlive the cache entries.
struct PathAndClassHash {
    size_t operator()(const PathAndClass& key) const {
        return std::hash<const void*>()(key.path) ^ (std::hash<std::string>()(key.className) << 1);
    }
};

// What the sheet declares for one skin path and class. Widgets of the same
// path share it: a page of many alike panels matches the rules once per
// path, not once per widget. A new sheet, or a sheet parsed again, starts
// the cache afresh.
struct ResolvedPaths {
    uint64_t generation = 0;
    std::unordered_map<PathAndClass, std::shared_ptr<const CssStateDeclarations>, PathAndClassHash> byPath;
};

ResolvedPaths& ResolvedPathCache() {
    static ResolvedPaths cache;
    return cache;
}

std::shared_ptr<const CssStateDeclarations> MatchDeclarations(std::shared_ptr<CssStyleSheet> sheet,
                                                              const SkinPathNode& node,
                                                              const std::string& className) {
    std::vector<std::string> names;
    node.CollectNames(names);
    const CssPath path = CssPathOfNames(names);
    auto d = std::make_shared<CssStateDeclarations>();
    // The result shares ownership of the sheet, which keeps the declaration pointers in its lists
    // valid after a new sheet becomes current.
    d->sheet = std::move(sheet);
    Collect(*d, path);
    if (!className.empty()) AddClassRules(*d, path, className);
    // Substitution has to follow the last merge, so that custom properties from class rules are
    // seen, and come before the shared look is built, which reads the values.
    for (DeclarationList* list :
         {&d->active, &d->disabled, &d->down, &d->glyph, &d->glyph2, &d->glyphChecked, &d->hover, &d->normal})
        SubstituteVariables(*d->sheet, *list);
    BuildSharedLook(*d);
    return d;
}

std::shared_ptr<const CssStateDeclarations> DeclarationsFor(const SkinPathNode& node,
                                                            const std::string& className) {
    std::shared_ptr<CssStyleSheet> sheet = CurrentStyleSheet();
    ResolvedPaths& cache = ResolvedPathCache();
    if (cache.generation != sheet->Generation()) {
        // Clearing drops only the cache's share of each entry. Widgets that hold one keep it, with
        // its old sheet, until they let go of it.
        cache.byPath.clear();
        cache.generation = sheet->Generation();
    }
    PathAndClass key{&node, className};
    const auto known = cache.byPath.find(key);
    if (known != cache.byPath.end()) return known->second;
    return cache.byPath.emplace(std::move(key), MatchDeclarations(std::move(sheet), node, className))
        .first->second;
}

// An end without a colour borrows the other end's colour with the top byte cleared, so the fade
// does not blend with the bits of CssNoColor itself. Fading from none to 0xff102030 starts at
// 0x102030.
uint32_t TransitionEnd(uint32_t color, uint32_t other) {
    return color == CssNoColor ? (other & 0xffffff) : color;
}

} // namespace

// The owner must not be null and must outlive this object: it is kept as a reference and the
// destructor still calls it to detach.
CssSkinnedObject::CssSkinnedObject(Component* owner) : font(UIFont()), owner(*owner) {
    this->owner.AttachSkin(this);
}

CssSkinnedObject::~CssSkinnedObject() {
    owner.AttachSkin(nullptr);
}

// Takes effect once. While the owner is not under the base container nothing is stored, so a later
// call tries again; after declarations is set, further calls return at once.
void CssSkinnedObject::ResolveSkin() {
    if (declarations) return;
    const SkinPathNode& path = SkinPathOf(owner);
    if (!path.underBaseContainer) return;
    declarations = DeclarationsFor(path, owner.GetSkinClass());
    if (owner.GetSkinned() == this) owner.MarkSkinResolved();

    // Layout numbers come from the normal list alone, so a hover or down rule does not move the
    // widget. Only the first value of a declaration is read, and a property that is not declared
    // leaves the field as it was.
    for (const CssDeclaration* declaration : declarations->normal) {
        if (declaration->values.count == 0) continue;
        const double n = declarations->sheet->Values(*declaration)[0].number;
        switch (declaration->property) {
        case kCssPaddingLeft:
            paddingLeft = float(n);
            break;
        case kCssPaddingTop:
            paddingTop = float(n);
            break;
        case kCssPaddingRight:
            paddingRight = float(n);
            break;
        case kCssPaddingBottom:
            paddingBottom = float(n);
            break;
        case kCssMarginLeft:
            marginLeft = float(n);
            break;
        case kCssMarginTop:
            marginTop = float(n);
            break;
        case kCssMarginRight:
            marginRight = float(n);
            break;
        case kCssMarginBottom:
            marginBottom = float(n);
            break;
        case kCssLineHeight:
            lineHeight = CssNumberToInt(n);
            break;
        case kCssMinHeight:
            minHeight = CssNumberToInt(n);
            break;
        default:
            break;
        }
    }
    BuildFaces();
}

const CssGlyphFaces& CssSkinnedObject::GetGlyphFaces() const {
    // One shared unset set stands in for widgets without glyph layers, so reading does not
    // allocate. It is returned as const because a change would show in each of those widgets.
    static const CssGlyphFaces unset;
    return glyphFaces ? *glyphFaces : unset;
}

// Makes the layers on first use. Calling it before the skin is resolved makes BringsOwnFace true,
// and BuildFaces then works on these layers instead of copying the shared ones.
CssGlyphFaces& CssSkinnedObject::EditGlyphFaces() {
    if (!glyphFaces) glyphFaces = std::make_unique<CssGlyphFaces>();
    return *glyphFaces;
}

// What survives a face's reset (the family, the nine-patch insets) and
// glyph faces made beforehand would make the widget's look differ from the
// shared one.
bool CssSkinnedObject::BringsOwnFace() const {
    if (glyphFaces || !face.fontFamily.empty()) return true;
    return std::any_of(std::begin(face.nineRect), std::end(face.nineRect), [](float v) { return v != 0; });
}

void CssSkinnedObject::BuildFaces() {
    const CssStyleSheet& sheet = *declarations->sheet;
    if (!BringsOwnFace()) {
        face = declarations->face;
        // The layers are copied, not shared, so that edits and fades on this widget do not reach
        // the cached look.
        if (declarations->glyphFaces) glyphFaces = std::make_unique<CssGlyphFaces>(*declarations->glyphFaces);
        font = declarations->font != nullptr ? declarations->font : UIFont();
    } else {
        face.Reset();
        if (glyphFaces)
            for (CssFace* f : {&glyphFaces->glyph, &glyphFaces->glyph2, &glyphFaces->glyphChecked})
                f->Reset();
        ApplyLook(*declarations, face, glyphFaces);
        TFreetypeFont* own = SkinFontOf(face);
        font = own != nullptr ? own : UIFont();
    }

    // A background colour set earlier is kept; only CssNoColor is filled in. With a gradient, the
    // average of its first two stops serves as the single colour.
    if (effectiveBackgroundColor == CssNoColor)
        effectiveBackgroundColor = face.gradientStops.size() >= 2 ? AverageColor(face.gradientStops[0].color,
                                                                                 face.gradientStops[1].color)
                                                                  : face.backgroundColor;
    textColor = int32_t(face.color);
    disabledTextColor = int32_t(face.color);
    skinTextColor = face.color;
    // The disabled text colour starts as the normal one and changes only if the disabled list has
    // its own colour. A colour declaration without values gives the fixed 0xfefefc, and a first
    // value that is not a colour changes nothing.
    for (const CssDeclaration* declaration : declarations->disabled) {
        if (declaration->property != kCssColor) continue;
        const std::span<const CssValue> values = sheet.Values(*declaration);
        if (values.empty())
            disabledTextColor = 0xfefefc;
        else if (values[0].type == CssValueType::Color)
            disabledTextColor = int32_t(values[0].color & 0xffffff);
    }
}

// The resets must come before ResolveSkin: BuildFaces fills the background only while it is
// CssNoColor. If the skin is already resolved, ResolveSkin returns at once and the reset values
// stay.
void CssSkinnedObject::ApplySkinDefaults() {
    effectiveBackgroundColor = CssNoColor;
    textColor = -1;
    font = UIFont();
    ResolveSkin();
}

// Starts again from the normal look and layers the states over it, so nothing of the former state
// is left behind. Disabled shuts out hover, while down and active are added in either case, active
// last and so strongest. Code 6 applies normal, hover, down; code 3 applies normal, disabled. The
// declarations must be resolved before the call.
void CssSkinnedObject::RebuildFace(int32_t code) {
    const CssStyleSheet& sheet = *declarations->sheet;
    face.Reset();
    ApplyList(face, sheet, declarations->normal);
    if (code & kStateDisabled)
        ApplyList(face, sheet, declarations->disabled);
    else if (code & kStateHovered)
        ApplyList(face, sheet, declarations->hover);
    if (code & kStateDown) ApplyList(face, sheet, declarations->down);
    if (code & kStateActive) ApplyList(face, sheet, declarations->active);
    stateCode = code;
    // Has to come last, as the lists above write the same border and background colours.
    ApplyColourOverride();
}

void CssSkinnedObject::SetColourOverride(uint32_t border, uint32_t background) {
    colourOverride = true;
    overrideBorder = border;
    overrideBackground = background;
    ApplyColourOverride();
}

void CssSkinnedObject::ClearColourOverride() {
    if (!colourOverride) return;
    colourOverride = false;
    // The override wrote over the face's colours and kept no copy, so they are recovered by
    // rebuilding the current state. With a negative stateCode there is no state to rebuild, and
    // the colours stay until the next RebuildFace.
    if (declarations && stateCode >= 0) RebuildFace(stateCode);
}

void CssSkinnedObject::ApplyColourOverride() {
    if (!colourOverride) return;
    face.borderLeftColor = face.borderRightColor = face.borderTopColor = face.borderBottomColor =
        overrideBorder;
    face.backgroundColor = overrideBackground;
    // The gradient is dropped so that it cannot stand in for the flat override background.
    face.gradientStops.clear();
}

// Expects the face to hold the new look already and records one transition for each animated
// property that differs from the earlier one. Other properties jump to their new value at once.
void CssSkinnedObject::AppendTransitions(const CssFace& before, CssTransitionList& list) const {
    auto colour = [&](uint32_t from, uint32_t to, int32_t kind) {
        if (from == to) return;
        CssTransition t;
        t.kind = kind;
        t.fromColor = TransitionEnd(from, to);
        t.toColor = TransitionEnd(to, from);
        list.push_back(std::move(t));
    };
    auto number = [&](float from, float to, int32_t kind) {
        if (from == to) return;
        CssTransition t;
        t.kind = kind;
        t.fromValue = from;
        t.toValue = to;
        list.push_back(std::move(t));
    };
    colour(before.borderLeftColor, face.borderLeftColor, kCssBorderLeft);
    colour(before.borderRightColor, face.borderRightColor, kCssBorderRight);
    colour(before.borderTopColor, face.borderTopColor, kCssBorderTop);
    colour(before.borderBottomColor, face.borderBottomColor, kCssBorderBottom);
    colour(before.color, face.color, kCssColor);
    colour(before.backgroundColor, face.backgroundColor, kCssBackgroundColor);
    // Gradients animate only between two two-stop gradients; otherwise the
    // new stops show at once.
    if (before.gradientStops != face.gradientStops && before.gradientStops.size() >= 2 &&
        face.gradientStops.size() >= 2) {
        CssTransition t;
        t.kind = kCssBackground;
        t.fromStops = before.gradientStops;
        t.toStops = face.gradientStops;
        list.push_back(std::move(t));
    }
    number(before.opacity, face.opacity, kCssOpacity);
    number(before.borderBottomWidth, face.borderBottomWidth, kCssBorderBottomWidth);
}

// Writes one transition's value at eased progress e into the face, where 0 is the start and 1 the
// end. Opacity going from 1 to 0.5 is 0.75 at e = 0.5.
void CssSkinnedObject::ApplyTransition(const CssTransition& t, float e) {
    const uint32_t c = LerpColor(t.fromColor, t.toColor, e);
    switch (t.kind) {
    case kCssBackground:
        // The face may have lost its stops since the transition was recorded, for example through
        // a colour override, so the size is checked again. Stops after the second keep their final
        // colour.
        if (face.gradientStops.size() >= 2)
            for (size_t i = 0; i < 2; ++i)
                face.gradientStops[i].color = LerpColor(t.fromStops[i].color, t.toStops[i].color, e);
        break;
    case kCssBackgroundColor:
        face.backgroundColor = c;
        break;
    case kCssBorderTop:
        face.borderTopColor = c;
        break;
    case kCssBorderLeft:
        face.borderLeftColor = c;
        break;
    case kCssBorderBottom:
        face.borderBottomColor = c;
        break;
    case kCssBorderRight:
        face.borderRightColor = c;
        break;
    case kCssColor:
        face.color = c;
        break;
    case kCssOpacity:
        face.opacity = (1 - e) * t.fromValue + e * t.toValue;
        break;
    case kCssBorderBottomWidth:
        face.borderBottomWidth = (1 - e) * t.fromValue + e * t.toValue;
        break;
    default:
        break;
    }
    // A running fade has just written its own colour, so the override is put back over it. Text
    // colour, opacity and border width are not overridden and go on fading.
    ApplyColourOverride();
}

// Each call moves time on by one frame interval, so a list should be advanced once per frame.
// Values are applied before finished entries are removed, and the clamp makes the last step land
// exactly on the end. At 16 ms a frame, the 13th call reaches 208 ms, applies progress 1 and drops
// the entry.
void CssSkinnedObject::AdvanceTransitions(CssTransitionList& list) {
    for (CssTransition& t : list) {
        t.elapsed += UiFrameInterval();
        const float progress = std::clamp(float(t.elapsed) / float(kTransitionMs), 0.0f, 1.0f);
        ApplyTransition(t, float(EaseQuadOut(progress)));
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const CssTransition& t) { return t.elapsed >= kTransitionMs; }),
               list.end());
    // The next step needs another frame, so redraws are requested until the list is empty.
    if (!list.empty()) RequestRedraw();
}

void CssSkinnedObject::UpdateOwnState(bool enabled, bool hovered, bool down, bool active) {
    UpdateState(enabled, hovered, down, active, -1);
}

void CssSkinnedObject::UpdateState(bool enabled, bool hovered, bool down, bool active, int32_t row) {
    if (!declarations) return;
    const int32_t code = (enabled ? 0 : kStateDisabled) + (hovered ? kStateHovered : 0) +
                         (down ? kStateDown : 0) + (active ? kStateActive : 0);
    if (row < 0) {
        if (code != stateCode) {
            // The face still shows the fade as far as it got, so the new fade starts from what is
            // on screen. The snapshot must be taken before RebuildFace overwrites it.
            const CssFace before = face.TransitionSnapshot();
            transitions.clear();
            RebuildFace(code);
            AppendTransitions(before, transitions);
        }
        AdvanceTransitions(transitions);
        return;
    }
    const size_t r = size_t(row);
    if (itemStateCodes.size() <= r) {
        // A row seen for the first time starts as state 0, so if it is already hovered it fades in
        // from the normal look. Row 4 grows both vectors to 5 entries, which keeps them the same
        // length.
        itemStateCodes.resize(r + 1, 0);
        itemTransitions.resize(r + 1);
    }
    // The rows share one face, which may still hold the state of the row updated before, so this
    // row's last known state is put back first.
    if (itemStateCodes[r] != stateCode) RebuildFace(itemStateCodes[r]);
    std::unique_ptr<CssTransitionList>& rowList = itemTransitions[r];
    if (code != itemStateCodes[r]) {
        // An interrupted fade is replayed at its current progress, without moving time on, so the
        // snapshot below holds this row's half-faded look rather than its finished state.
        if (rowList) {
            for (const CssTransition& t : *rowList)
                ApplyTransition(
                    t, float(EaseQuadOut(std::clamp(float(t.elapsed) / float(kTransitionMs), 0.0f, 1.0f))));
            rowList->clear();
        }
        const CssFace before = face.TransitionSnapshot();
        RebuildFace(code);
        itemStateCodes[r] = code;
        if (!rowList) rowList = std::make_unique<CssTransitionList>();
        AppendTransitions(before, *rowList);
    }
    if (!rowList) return;
    AdvanceTransitions(*rowList);
    // Freeing the finished list leaves null for idle rows, which both the return above and
    // ReapplyItemTransitions read as nothing running.
    if (rowList->empty()) rowList.reset();
}

// Puts the end values of a row's running fades into the face without advancing or removing them.
// Returns false, with the face untouched, for a negative or unknown row and for one with no list.
bool CssSkinnedObject::ReapplyItemTransitions(int32_t row) {
    if (row < 0 || size_t(row) >= itemTransitions.size() || !itemTransitions[size_t(row)]) return false;
    for (const CssTransition& t : *itemTransitions[size_t(row)])
        ApplyTransition(t, 1.0f);
    return true;
}

uint32_t CssSkinnedObject::GetTextColor() const {
    // -1 means that no text colour was set, and the font's own colour is used. A skin colour of
    // 0xffffffff turns into the same -1 when BuildFaces stores it.
    if (textColor != -1) return uint32_t(textColor);
    const TFreetypeFont* own = font != nullptr ? font : UIFont();
    return own->colour;
}

void CssSkinnedObject::SetMargin(float margin) {
    SetMargins(margin, margin, margin, margin);
}

void CssSkinnedObject::SetMargins(float left, float top, float right, float bottom) {
    marginLeft = left;
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
}
