#pragma once

// A program's start made ready before a test forks. A test forks while
// threads of its own run (the drain of a running program's output, see
// PlayerRun.h), and one of them may hold the allocator's lock at that moment:
// a child that allocates before its exec (setenv, a string) then waits on
// that lock for good, and the program it was to become never starts. So the
// command line and the environment are made here, in the parent, and the
// child only makes system calls on them.

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace playertest {

class PreparedExec {
public:
    // The program with the arguments after its name, in the test's
    // environment.
    PreparedExec(std::string program, const std::vector<std::string>& args) {
        m_args.push_back(std::move(program));
        m_args.insert(m_args.end(), args.begin(), args.end());
        for (char** entry = environ; *entry != nullptr; ++entry)
            m_environment.emplace_back(*entry);
        Point();
    }
    // The pointers are made anew: they must name the moved strings.
    PreparedExec(PreparedExec&& other)
        : m_args(std::move(other.m_args)), m_environment(std::move(other.m_environment)) {
        Point();
    }
    PreparedExec(const PreparedExec&) = delete;
    PreparedExec& operator=(const PreparedExec&) = delete;
    PreparedExec& operator=(PreparedExec&&) = delete;

    // The variable's value; empty when it is unset.
    std::string Get(const std::string& name) const {
        const auto found = Find(name);
        return found == m_environment.end() ? std::string() : found->substr(name.size() + 1);
    }

    void Set(const std::string& name, const std::string& value) {
        const auto found = Find(name);
        if (found == m_environment.end())
            m_environment.push_back(name + "=" + value);
        else
            *found = name + "=" + value;
        Point();
    }

    void Unset(const std::string& name) {
        const auto found = Find(name);
        if (found == m_environment.end()) return;
        m_environment.erase(found);
        Point();
    }

    // In the child, after the fork: its output to outputEnd (unless -1), the
    // folder, then the program. System calls only.
    [[noreturn]] void Exec(const char* workDir, int outputEnd = -1) const {
        if (outputEnd >= 0) {
            dup2(outputEnd, 1);
            dup2(outputEnd, 2);
        }
        if (chdir(workDir) != 0) _exit(127);
        execve(m_argv[0], m_argv.data(), m_envp.data());
        _exit(127);
    }

private:
    std::vector<std::string>::iterator Find(const std::string& name) {
        for (auto entry = m_environment.begin(); entry != m_environment.end(); ++entry)
            if (entry->size() > name.size() && entry->compare(0, name.size(), name) == 0 &&
                (*entry)[name.size()] == '=')
                return entry;
        return m_environment.end();
    }
    std::vector<std::string>::const_iterator Find(const std::string& name) const {
        return const_cast<PreparedExec*>(this)->Find(name);
    }

    // The pointer arrays execve takes, made again after every change.
    void Point() {
        m_argv.clear();
        for (std::string& arg : m_args)
            m_argv.push_back(arg.data());
        m_argv.push_back(nullptr);
        m_envp.clear();
        for (std::string& entry : m_environment)
            m_envp.push_back(entry.data());
        m_envp.push_back(nullptr);
    }

    std::vector<std::string> m_args;
    std::vector<std::string> m_environment;
    std::vector<char*> m_argv;
    std::vector<char*> m_envp;
};

} // namespace playertest
