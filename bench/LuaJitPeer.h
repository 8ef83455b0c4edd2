#pragma once

// LuaJIT as a benchmark baseline. Its C API has the same names as the Lua
// 5.4 the engine links, so the two cannot share one program: the `luajit`
// program runs beside the benchmark instead, started once with the Lua
// chunks it is to time. Each Run names one chunk's function over a pipe;
// the peer calls it and writes back the integer it returned. A round trip
// costs tens of microseconds, small beside the milliseconds of each
// program, and is the same in every round. Reload loads a chunk again from
// its text, a new function with none of the old one's compiled traces, as a
// program that has just started has it.

#include <fcntl.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

class TLuaJitPeer {
public:
    // Each program is a Lua chunk that returns the function to time, as
    // the Lua 5.4 baselines are written.
    explicit TLuaJitPeer(const std::vector<std::pair<std::string, std::string>>& programs) {
        std::string driver = "local programs, sources = {}, {}\n";
        for (const auto& [name, chunk] : programs) {
            driver += "programs['" + name + "'] = (function() " + chunk + "\nend)()\n";
            // A long bracket that the chunk does not close.
            std::string level;
            while (chunk.find("]" + level + "]") != std::string::npos) level += "=";
            driver += "sources['" + name + "'] = [" + level + "[" + chunk + "]" + level + "]\n";
        }
        driver += "for line in io.stdin:lines() do\n"
                  "  local reload = line:match('^reload (.+)$')\n"
                  "  if reload then\n"
                  "    local chunk = sources[reload] and load(sources[reload])\n"
                  "    programs[reload] = chunk and chunk()\n"
                  "    io.write(programs[reload] and 'ok' or 'unknown', '\\n') io.flush()\n"
                  "  else\n"
                  "    local f = programs[line]\n"
                  "    io.write(f and string.format('%d', f()) or 'unknown', '\\n') io.flush()\n"
                  "  end\n"
                  "end\n";
        Start(driver);
    }
    ~TLuaJitPeer() {
        if (m_toPeer >= 0) close(m_toPeer);
        std::signal(SIGPIPE, m_sigpipe);
        if (m_fromPeer >= 0) close(m_fromPeer);
        if (m_child > 0) {
            int status = 0;
            waitpid(m_child, &status, 0);
        }
    }
    TLuaJitPeer(const TLuaJitPeer&) = delete;
    TLuaJitPeer& operator=(const TLuaJitPeer&) = delete;

    bool Started() const { return m_child > 0; }

    // The program's result, or nothing when the peer is gone or failed.
    std::optional<int64_t> Run(const std::string& name) {
        std::string reply;
        if (!Ask(name, reply)) return std::nullopt;
        char* end = nullptr;
        const long long value = std::strtoll(reply.c_str(), &end, 10);
        if (reply.empty() || *end != '\0') return std::nullopt;
        return value;
    }

    // True when the chunk loaded again and gave its function.
    bool Reload(const std::string& name) {
        std::string reply;
        return Ask("reload " + name, reply) && reply == "ok";
    }

private:
    // Sends the line and reads the peer's one-line reply.
    bool Ask(const std::string& request, std::string& reply) {
        if (!Started()) return false;
        const std::string line = request + "\n";
        if (write(m_toPeer, line.data(), line.size()) != ssize_t(line.size())) return false;
        char c = 0;
        while (true) {
            const ssize_t got = read(m_fromPeer, &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            if (c == '\n') return true;
            reply += c;
        }
    }

    void Start(const std::string& driver) {
        // A peer that ended fails its Run instead of ending the benchmark.
        m_sigpipe = std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char program[] = "luajit", option[] = "-e";
        std::string text = driver;
        char* argv[] = {program, option, text.data(), nullptr};
        pid_t child = 0;
        const bool started = posix_spawnp(&child, program, &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_toPeer = in[1];
        m_fromPeer = out[0];
        if (started) m_child = child;
    }

    void (*m_sigpipe)(int) = SIG_DFL;
    pid_t m_child = -1;
    int m_toPeer = -1;
    int m_fromPeer = -1;
};
