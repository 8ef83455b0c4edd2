// A run of Lua code that someone else wrote (a plug-in) and the program
// must be able to stop: while the guard lives, a count hook asks the
// owner's check every thousand instructions whether to stop, and an
// allocator on the state refuses to let the state grow by more than a
// limit, so that Lua raises "not enough memory". The hook is chained with
// the one the state had (the debugger's): that one still sees every event
// it asked for, and may set itself again as it likes.
// A stop is raised as Lua's memory error at every further instruction: a
// run cannot go on by catching it, and it is the one error Lua raises
// without calling a message handler, which would run with every hook off
// (it is called from inside the hook) and could loop for good. The owner
// names the cause (Stopped, RefusedMemory). Lua that the check itself runs
// (a question drawn over the program's window) is neither checked nor
// refused memory. Both hook and allocator go when
// the guard does. Main thread only; a guard made while another lives takes
// its place until it goes.
// The guarded code keeps Lua's debug library whole: a hook it sets itself
// (debug.sethook, even to none) goes behind the guard's, which stays in
// front, and debug.gethook reports the hook the code set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

struct lua_State;
struct lua_Debug;

class TLuaRunGuard {
public:
    // Given the milliseconds the code has run (the time spent in the check
    // and in the chained hook left out): true to stop it.
    using Check = std::function<bool(int64_t ranMs)>;

    TLuaRunGuard(lua_State* state, size_t growthLimit, Check check);
    ~TLuaRunGuard();
    TLuaRunGuard(const TLuaRunGuard&) = delete;
    TLuaRunGuard& operator=(const TLuaRunGuard&) = delete;

    // Whether the allocator refused to let the state grow past the limit.
    bool RefusedMemory() const { return m_refused; }
    // Whether the run is being stopped: the check said so, or the code went
    // on after the refusal.
    bool Stopped() const { return m_stopping; }

    // For debug.sethook, after it set the thread's hook: what it set is
    // chained behind the running guard's hook, which goes back in front.
    // Nothing when no guard runs.
    static void TakeHookSetByLua(lua_State* thread);

    // For debug.gethook: while one lives, the thread shows the hook the
    // running guard passes events on to in place of the guard's.
    class TChainedShown {
    public:
        explicit TChainedShown(lua_State* thread);
        ~TChainedShown();
        TChainedShown(const TChainedShown&) = delete;
        TChainedShown& operator=(const TChainedShown&) = delete;

    private:
        lua_State* m_thread = nullptr;
    };

private:
    struct ChainedHook {
        void (*hook)(lua_State*, lua_Debug*) = nullptr;
        int mask = 0;
        int count = 0;
    };

    static void Hook(lua_State* state, lua_Debug* record);
    // The thread's hook as the chain takes it: the guard's own hook, left on
    // a coroutine by an earlier guard, is none.
    static ChainedHook HookOf(lua_State* thread);
    static void* Allocate(void* guard, void* block, size_t oldSize, size_t newSize);

    lua_State* m_state;
    size_t m_limit;
    Check m_check;
    TLuaRunGuard* m_outer;
    ChainedHook m_chained;
    // The instructions between two count events, and those counted towards
    // the chained hook's own count event.
    int m_every = 0;
    int64_t m_counted = 0;
    void* (*m_allocate)(void*, void*, size_t, size_t) = nullptr;
    void* m_allocatorData = nullptr;
    // What the state grew by since the guard began (negative once it gave
    // back more than it took).
    int64_t m_grown = 0;
    bool m_refused = false;
    bool m_stopping = false;
    // While the check runs: what runs then is not the guarded code's.
    bool m_checking = false;
    int64_t m_startMs = 0;
    int64_t m_pausedMs = 0;

    void OnEvent(lua_State* state, lua_Debug* record);
    void PassOn(lua_State* state, lua_Debug* record);
    void InstallHook(lua_State* state);
    int64_t RanMs() const;
};
