/*
 * Keeps the fonts in a list in the order they were registered and finds them through a chained
 * hash table from object id to list index. The list only grows while the manager lives, so indexes
 * and font pointers stay valid. Selecting a font sets the current one, which the draw, measure and
 * wrap calls pass their work to; with none selected, drawing and wrapping do nothing and measuring
 * gives 0. Signals draw centred text through the same selection, and one of them changes it.
 */
#include "text/TFontManager.h"

#include "data/store/TTesObjRef.h"
#include "render/math/Matrix3.h"
#include "text/TCFont.h"
#include "text/TextHooks.h"

TFontManager::TFontManager() = default;

// Fonts go in list order; the chains free themselves.
TFontManager::~TFontManager() {
    for (auto& font : m_fonts)
        font.reset();
}

// Registering an id again appends a second font and points the table at it. The earlier font stays
// in the list, so pointers to it, the selection among them, remain good.
void TFontManager::Register(const TTesObjRef& font) {
    m_fonts.push_back(std::make_unique<TCFont>(font, this));
    const uint32_t id = uint32_t(font.GetRef().objectId);
    const int32_t index = int32_t(m_fonts.size()) - 1;
    // The walk holds the address of the link, not the node, so an empty bucket and the end of a
    // chain are extended the same way. Ids 5 and 133 share bucket 5, since 133 modulo 128 is 5.
    std::unique_ptr<Node>* link = &m_buckets[id % kBuckets];
    for (; *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            (*link)->index = index;
            return;
        }
    }
    *link = std::make_unique<Node>(Node{id, index, nullptr});
    ++m_nodeCount;
}

int32_t TFontManager::IndexOf(uint32_t id) const {
    for (const Node* node = m_buckets[id % kBuckets].get(); node != nullptr; node = node->next.get())
        if (node->id == id) return node->index;
    return -1;
}

void TFontManager::LoadFonts(const std::vector<TTesObjRef>& fonts) {
    for (const TTesObjRef& font : fonts)
        Register(font);
}

TCFont* TFontManager::FindFont(const TTesObjRef& font) const {
    const int32_t index = IndexOf(uint32_t(font.GetRef().objectId));
    return index >= 0 ? m_fonts[size_t(index)].get() : nullptr;
}

void TFontManager::SelectFont(const TTesObjRef& font, bool create) {
    // Without create, an unknown font clears the selection; the previous font is not kept.
    m_current = FindFont(font);
    if (m_current != nullptr || !create) return;
    Register(font);
    m_current = m_fonts.back().get();
}

void TFontManager::SelectFontByIndex(int32_t& index) {
    if (m_fonts.empty()) {
        m_current = nullptr;
        return;
    }
    const int32_t count = int32_t(m_fonts.size());
    // The corrected index goes back to the caller. With 4 fonts, any negative index becomes 3 and
    // 6 becomes 2. An empty list leaves the index as it was.
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index %= count;
    m_current = m_fonts[size_t(index)].get();
}

void TFontManager::DrawText(const float* matrix, const wxString& text, int32_t alignment, wxPoint position,
                            bool useMatrix, float alpha) {
    if (m_current == nullptr || text.IsEmpty()) return;
    m_current->DrawText(matrix, text, alignment, position, -1, alpha, useMatrix);
}

void TFontManager::DrawLines(const float* matrix, const std::vector<wxString>& lines,
                             const std::vector<int32_t>& widths, int32_t alignment, wxPoint position,
                             float alpha, bool clamp, bool useMatrix, const std::vector<FXTag*>* tags,
                             const std::vector<int32_t>* lineStarts, int32_t lineIndex) {
    if (m_current == nullptr) return;
    m_current->DrawLines(matrix, lines, widths, alignment, position, alpha, -1, clamp, useMatrix, tags,
                         lineStarts, lineIndex);
}

void TFontManager::MeasureText(const wxString& text, wxSize& size) {
    if (m_current == nullptr) {
        size = wxSize(0, 0);
        return;
    }
    m_current->GetTextWidth(text, size);
}

void TFontManager::MeasureLines(const std::vector<wxString>& lines, wxSize& size) {
    if (m_current == nullptr) {
        size = wxSize(0, 0);
        return;
    }
    m_current->MeasureLines(lines, size);
}

int32_t TFontManager::GetLineHeight() {
    return m_current != nullptr ? m_current->GetLineHeight() : 0;
}

void TFontManager::WrapText(const wxString& text, std::vector<wxString>& lines, bool keepSpace) {
    if (m_current != nullptr) m_current->AutoWrap(text, lines, keepSpace);
}

void TFontManager::WrapLines(std::vector<wxString>& lines, int32_t width) {
    if (m_current == nullptr) return;
    for (size_t i = 0; i < lines.size();) {
        std::vector<wxString> pieces;
        m_current->WrapText(lines[i], pieces, width, false);
        // Fewer than two pieces means the line fits, so the original stays in place, even when no
        // piece came back.
        if (pieces.size() < 2) {
            ++i;
            continue;
        }
        lines.erase(lines.begin() + std::ptrdiff_t(i));
        lines.insert(lines.begin() + std::ptrdiff_t(i), pieces.begin(), pieces.end());
        i += pieces.size();
    }
}

void TFontManager::OnSignal(const SignalRecord& signal, int32_t& handled) {
    // The caller gets the signal's code back when it was one of the two known here, even if no
    // font was there to draw with, and 0 otherwise.
    handled = 0;
    float identity[9];
    Matrix3Identity(identity);
    if (signal.code == 8195) {
        handled = 8195;
        if (m_current != nullptr && signal.text.HasText())
            m_current->DrawText(identity, signal.text, 2, wxPoint(signal.x, signal.y), -1, 1.0f, false);
        return;
    }
    if (signal.code != 8196) return;
    handled = 8196;
    const int32_t index = IndexOf(signal.fontId);
    // The selection stays changed after the signal, and an unknown id leaves no font selected.
    m_current = index >= 0 ? m_fonts[size_t(index)].get() : nullptr;
    std::vector<wxString> lines;
    std::vector<int32_t> widths;
    for (const wxString& line : SplitString(signal.text, L'\n')) {
        wxSize size(0, 0);
        if (m_current != nullptr) m_current->GetTextWidth(line, size);
        widths.push_back(size.width);
        lines.push_back(line);
    }
    TTextSwitches& switches = TextSwitches();
    switches.CopyLinesOnQueue = true;
    const bool clamp = switches.ScreenClampSwitch;
    // Turns off the block clamp in DrawLines, while the clamp argument of true still keeps each
    // TrueType line inside the target's width. The switches are shared by all text drawing, so the
    // old value is put back after the draw.
    switches.ScreenClampSwitch = false;
    if (m_current != nullptr)
        m_current->DrawLines(identity, lines, widths, 2, wxPoint(signal.x, signal.y), 1.0f, -1, true, false,
                             nullptr, nullptr, -1);
    switches.CopyLinesOnQueue = false;
    switches.ScreenClampSwitch = clamp;
}
