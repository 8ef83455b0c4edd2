#include "plugins/PluginRunGuard.h"

#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/ProjectTrust.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/QuitSignal.h"
#include "ui/toolkit/Dialog.h"
#include "window/WindowList.h"

#include <optional>

namespace {

// How long one modal pass waits for input: the quit signal is looked at
// in between.
constexpr int32_t kQuestionPassMs = 100;

std::string Filled(std::string text, const std::string& name, int64_t number) {
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    if (const size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

// Stop (true) or Wait, asked over the editor's window while the plug-in's
// run waits inside its hook; a quit stops it. Nobody to ask: stop.
bool AskToStop(const std::string& question) {
    TMainFrame* frame = MainFrame();
    WindowList* windows = GetWindowList();
    if (frame == nullptr || frame->GetRoot() == nullptr || !CanAskAboutProjects()) return true;
    if (GetLogLevel() > 1) Log(2, L"%s", wxString::FromUtf8(question.data(), question.size()).wc_str());
    auto* box = new OptionDialog(question, TranslateText("#TitlePluginRunsLong"),
                                 TranslateText("#ButtonStop"), TranslateText("#ButtonWait"), "", "");
    box->ShowCloseButton(false);
    std::optional<bool> stop;
    // Escape, or a close without a choice, lets it run on.
    box->ShowModal(frame->GetRoot(), [&stop, box](char) { stop = box->GetChoice() == 0; });
    while (!stop && !QuitSignalled() && !windows->QuitAsked())
        windows->RunModalPass(kQuestionPassMs);
    if (!stop) box->Close(0);
    return *stop || QuitSignalled() || windows->QuitAsked();
}

} // namespace

TPluginRunGuard::TPluginRunGuard(const std::string& name)
    : m_name(name),
      m_guard(EngineLuaState(), kGrowthLimitMiB << 20, [this](int64_t ranMs) { return ShouldStop(ranMs); }) {}

bool TPluginRunGuard::ShouldStop(int64_t ranMs) {
    const bool quitting = QuitSignalled() || (MainFrame() != nullptr && GetWindowList()->QuitAsked());
    if (!quitting && ranMs < m_askAtMs) return false;
    m_ranSeconds = ranMs / 1000;
    if (quitting || AskToStop(Filled(TranslateText("#MsgPluginRunsLong"), m_name, m_ranSeconds))) return true;
    // Wait lets it run that long again from the answer: a run whose checks
    // come seldom (each of its steps a large allocation on a busy machine)
    // was past the next time already and was asked again at once.
    m_askAtMs = ranMs + kAskEveryMs;
    return false;
}

std::string TPluginRunGuard::Failure() {
    if (!m_guard.RefusedMemory() && !m_guard.Stopped()) return std::string();
    // Under the guard still: what the run left behind to finalize cannot
    // start another.
    lua_gc(EngineLuaState(), LUA_GCCOLLECT);
    if (m_guard.RefusedMemory())
        return Filled(TranslateText("#MsgPluginMemoryLimit"), m_name, int64_t(kGrowthLimitMiB));
    return Filled(TranslateText("#MsgPluginStopped"), m_name, m_ranSeconds);
}
