// What a frame of the player does before it takes the window's events: it
// empties the game's Lua stack, and a font whose glyph atlas has filled up
// starts it afresh, so that the texts after it get their glyphs again.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/FramePump.h"
#include "game/control/PlayerState.h"
#include "game/control/tests/GameControlFixture.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"
#include "text/TFreetypeFont.h"
#include "text/tests/TextTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using controltest::GameControlTest;

void AddTrueTypeFont(TTessarlineGame& root, float size) {
    TTesObjRef font = root.CreateObject(eFonts, TTesObjRef(), -1, false);
    font.SetName(TUtf8String::FromCStr("large"));
    font.SetBool(xn::FontTrueTypeFont, true, kSetAlways);
    font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromCStr(texttest::kSans), kSetAlways);
    font.SetFloat(xn::FontSize, size, kSetAlways);
}

// One frame of the running player, the window shown and focused.
void RunOneFrame() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    TPlayerState& state = PlayerState();
    state.running = state.windowVisible = state.hasFocus = true;
    RunFrame();
    EXPECT_TRUE(state.running);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int64_t FlushLimit(TFreetypeFont& glyphs) {
    return int64_t(0.9 * double(glyphs.GetAtlas().GetWidth()) * double(glyphs.GetAtlas().GetHeight()));
}

TEST_F(GameControlTest, AFontWhoseAtlasFilledUpStartsItAfreshInTheNextFrame) {
    ASSERT_TRUE(texttest::FontsPresent());
    ASSERT_TRUE(SaveAndLoad("game.ked", [](TTessarlineGame& root) { AddTrueTypeFont(root, 120); }));
    const std::vector<std::unique_ptr<TCFont>>& fonts = control->GetFontManager()->GetFonts();
    ASSERT_EQ(fonts.size(), 1u);
    TFreetypeFont* glyphs = fonts[0]->GetTrueTypeFont();
    ASSERT_NE(glyphs, nullptr);
    ASSERT_TRUE(glyphs->IsLoaded());
    // Latin letters at this size fill the atlas, past its limit or up to a
    // glyph it has no room for.
    const auto filled = [&] {
        return glyphs->GetAtlas().GetUsedArea() > FlushLimit(*glyphs) || glyphs->IsAtlasFull();
    };
    for (uint32_t ch = 'A'; ch < 0x250 && !filled(); ch = ch == '~' ? 0xA1 : ch + 1)
        glyphs->GetGlyph(ch);
    ASSERT_TRUE(filled());

    RunOneFrame();
    EXPECT_EQ(glyphs->GlyphCount(), 0u) << "the game draws no text with it";
    EXPECT_EQ(glyphs->GetAtlas().GetUsedArea(), 0);
    EXPECT_GT(glyphs->GetGlyph('A').x1, 0) << "placed again in the emptied atlas";
}

TEST_F(GameControlTest, WhatTheLastFrameLeftOnTheLuaStackIsGoneInTheNext) {
    ASSERT_TRUE(SaveAndLoad("game.ked"));
    ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
    lua_State* lua = EngineLuaState();
    lua_pushinteger(lua, 1);
    lua_pushstring(lua, "left behind");
    lua_newtable(lua);
    RunOneFrame();
    EXPECT_EQ(lua_gettop(lua), 0);
    CloseLuaState();
}

} // namespace
