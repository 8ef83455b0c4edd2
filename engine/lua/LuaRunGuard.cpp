#include "lua/LuaRunGuard.h"

#include "lua/LuaApi.h"
#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace {

// How often the check is asked: a loop that does nothing else reaches a
// count event some hundred thousand times a second, each costing a clock
// read and a call.
constexpr int kCheckInstructions = 1000;

TLuaRunGuard* g_running = nullptr;

int64_t NowMs() {
    return int64_t(GetTicksMs());
}

} // namespace

TLuaRunGuard::TLuaRunGuard(lua_State* state, size_t growthLimit, Check check)
    : m_state(state), m_limit(growthLimit), m_check(std::move(check)), m_outer(g_running) {
    m_chained = m_outer != nullptr ? m_outer->m_chained : HookOf(state);
    // The outer guard's allocator stays in the chain: both limits hold.
    m_allocate = lua_getallocf(state, &m_allocatorData);
    lua_setallocf(state, Allocate, this);
    m_startMs = NowMs();
    g_running = this;
    InstallHook(state);
}

TLuaRunGuard::~TLuaRunGuard() {
    lua_setallocf(m_state, m_allocate, m_allocatorData);
    g_running = m_outer;
    if (m_outer != nullptr) {
        // What the chained hook made of itself meanwhile is the outer's now.
        m_outer->m_chained = m_chained;
        m_outer->InstallHook(m_state);
        return;
    }
    lua_sethook(m_state, m_chained.hook, m_chained.mask, m_chained.count);
}

void TLuaRunGuard::InstallHook(lua_State* state) {
    const bool chainedCounts =
        m_chained.hook != nullptr && (m_chained.mask & LUA_MASKCOUNT) != 0 && m_chained.count > 0;
    m_every = m_stopping ? 1 : kCheckInstructions;
    if (chainedCounts) m_every = std::min(m_every, m_chained.count);
    lua_sethook(state, Hook, (m_chained.hook != nullptr ? m_chained.mask : 0) | LUA_MASKCOUNT, m_every);
}

TLuaRunGuard::ChainedHook TLuaRunGuard::HookOf(lua_State* thread) {
    const lua_Hook hook = lua_gethook(thread);
    if (hook == nullptr || hook == Hook) return {};
    return {hook, lua_gethookmask(thread), lua_gethookcount(thread)};
}

void TLuaRunGuard::TakeHookSetByLua(lua_State* thread) {
    if (g_running == nullptr || lua_gethook(thread) == Hook) return;
    g_running->m_chained = HookOf(thread);
    g_running->m_counted = 0;
    g_running->InstallHook(thread);
}

TLuaRunGuard::TChainedShown::TChainedShown(lua_State* thread) {
    if (g_running == nullptr || lua_gethook(thread) != Hook) return;
    m_thread = thread;
    const ChainedHook& chained = g_running->m_chained;
    lua_sethook(thread, chained.hook, chained.mask, chained.count);
}

TLuaRunGuard::TChainedShown::~TChainedShown() {
    if (m_thread != nullptr && g_running != nullptr) g_running->InstallHook(m_thread);
}

int64_t TLuaRunGuard::RanMs() const {
    return NowMs() - m_startMs - m_pausedMs;
}

void TLuaRunGuard::Hook(lua_State* state, lua_Debug* record) {
    // A coroutine made under a guard keeps the hook after the guard is gone.
    if (g_running == nullptr) {
        lua_sethook(state, nullptr, 0, 0);
        return;
    }
    g_running->OnEvent(state, record);
}

void TLuaRunGuard::OnEvent(lua_State* state, lua_Debug* record) {
    // Lua that the check runs itself (the question over the editor's window
    // draws and answers clicks) is the program's own, not the guarded run.
    if (m_checking) return;
    if (record->event != LUA_HOOKCOUNT) {
        PassOn(state, record);
        return;
    }
    if ((m_chained.mask & LUA_MASKCOUNT) != 0 && m_chained.count > 0) {
        m_counted += m_every;
        if (m_counted >= m_chained.count) {
            m_counted = 0;
            PassOn(state, record);
        }
    }
    if (!m_stopping) {
        const int64_t asked = NowMs();
        m_checking = true;
        const bool stop = m_check(RanMs());
        m_checking = false;
        m_pausedMs += NowMs() - asked;
        // Code that caught the refusal and went on is stopped all the same.
        if (!stop && !m_refused) return;
        m_stopping = true;
        InstallHook(state);
    }
    // Refused, the smallest block makes Lua raise its memory error.
    lua_newuserdatauv(state, 1, 0);
}

void TLuaRunGuard::PassOn(lua_State* state, lua_Debug* record) {
    if (m_chained.hook == nullptr) return;
    const int64_t began = NowMs();
    m_chained.hook(state, record);
    m_pausedMs += NowMs() - began;
    // The chained hook may have set itself again, with other events, or
    // taken itself off: that is what it wants from now on.
    if (lua_gethook(state) == Hook) return;
    m_chained = HookOf(state);
    InstallHook(state);
}

void* TLuaRunGuard::Allocate(void* data, void* block, size_t oldSize, size_t newSize) {
    auto* guard = static_cast<TLuaRunGuard*>(data);
    // Without a block the old size is the kind of object Lua makes.
    const int64_t growth = int64_t(newSize) - (block != nullptr ? int64_t(oldSize) : 0);
    // What the check runs is counted (its garbage is the state's all the
    // same) but never refused: a refusal there is no fault of the run.
    const bool refusable = growth > 0 && !guard->m_checking;
    if (refusable && guard->m_stopping) return nullptr;
    if (refusable && guard->m_grown + growth > int64_t(guard->m_limit)) {
        guard->m_refused = true;
        return nullptr;
    }
    void* result = guard->m_allocate(guard->m_allocatorData, block, oldSize, newSize);
    if (result != nullptr || newSize == 0) guard->m_grown += growth;
    return result;
}
