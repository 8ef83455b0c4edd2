/*
 * Turns what a running build has to say into events for the progress target, log lines and lines
 * in the report file. The posting functions go through Post, which drops the event while
 * BuildProgressEventTarget is null; sub positions are thinned out first by the time kept in
 * LastSubPositionTick. The report handle and the first fault share one mutex, so one thread can
 * write a line while another swaps the report. Opening and closing the file stays with the caller
 * of SetBuildReport.
 */
#include "build/BuildProgress.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/QuitSignal.h"
#include "ui/toolkit/PostedEvents.h"

#include <mutex>
#include <optional>
#include <string>

std::atomic<EventHandler*> BuildProgressEventTarget{nullptr};
std::atomic<bool> BuildCancelRequested{false};

namespace {

// The time of the last step shown; empty lets the next step through
// whatever the clock reads (a process only milliseconds old reads under the
// throttle's span).
std::optional<uint32_t>& LastSubPositionTick() {
    static std::optional<uint32_t> tick;
    return tick;
}

// Guards both RunningReport and RunningFault. A std::mutex is not recursive, so code that holds it
// must not call WriteBuildReportLine or NoteBuildFault.
std::mutex& ReportLock() {
    static std::mutex lock;
    return lock;
}

std::FILE*& RunningReport() {
    static std::FILE* report = nullptr;
    return report;
}

wxString& RunningFault() {
    static wxString fault;
    return fault;
}

void Post(int32_t kind, int32_t position, int32_t extra, const wxString& text = wxString()) {
    EventHandler* target = BuildProgressEventTarget.load();
    if (target == nullptr) return;
    BuildProgressEvent report;
    report.step = kind;
    report.position = position;
    report.extra = extra;
    report.text = text;
    PostEvent(target, BuildJobEvent(report));
}

} // namespace

void RequestBuildCancel() {
    BuildCancelRequested.store(true, std::memory_order_relaxed);
}

bool BuildWasCancelled() {
    return BuildCancelRequested.load(std::memory_order_relaxed) || QuitSignalled();
}

void PostBuildMessage(const wxString& text) {
    // The text is passed as an argument of %ls, so a percent sign in a path is printed and not
    // read as a format.
    if (GetLogLevel() > 1) Log(2, L"%ls", text.wc_str());
    Post(kBuildMessage, 0, 0, text);
}

void PostBuildFault(const wxString& text) {
    if (GetLogLevel() >= 0) Log(0, L"%ls", text.wc_str());
    Post(kBuildMessage, 0, 0, text);
}

void PostBuildLogLine(void*, const wxString& text) {
    PostBuildMessage(text);
}

void PostBuildMainPosition(int32_t position) {
    Post(kBuildMainPosition, position, kBuildMainRangeTotal);
}

void PostBuildMainRange(int32_t range) {
    Post(kBuildMainRange, 0, range);
}

void PostBuildSubPosition(int32_t position) {
    const uint32_t now = uint32_t(GetTicksMs());
    // The unsigned difference survives the counter's wrap: from 4294967290 to 10 it is 16 and
    // passes, while 15 is still dropped. A dropped position is not sent later.
    if (LastSubPositionTick().has_value() && now - *LastSubPositionTick() <= 15) return;
    LastSubPositionTick() = now;
    Post(kBuildSubPosition, position, 0);
}

void PostBuildSubRange(int32_t range) {
    Post(kBuildSubRange, 0, range);
}

void PostBuildFinished() {
    Post(kBuildFinished, 0, 0);
}

void PostBuildCancelled() {
    Post(kBuildCancelled, 0, 0);
}

void ResetBuildSubPositionTick() {
    LastSubPositionTick().reset();
}

void SetBuildReport(std::FILE* report) {
    const std::lock_guard<std::mutex> guard(ReportLock());
    RunningReport() = report;
}

void WriteBuildReportLine(const wxString& line) {
    std::string bytes = line.ToUtf8();
    bytes += "\r\n";
    const std::lock_guard<std::mutex> guard(ReportLock());
    // Without a report the line is dropped. One write under the lock keeps lines from different
    // threads apart.
    if (RunningReport() != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), RunningReport());
}

void ReportMissingFile(const wxString& path) {
    const wxString line = wxString(L"Missing: ") + path;
    WriteBuildReportLine(line);
    PostBuildMessage(line);
}

void NoteBuildFault(const wxString& text) {
    const std::lock_guard<std::mutex> guard(ReportLock());
    if (RunningFault().IsEmpty()) RunningFault() = text;
}

wxString TakeBuildFault() {
    const std::lock_guard<std::mutex> guard(ReportLock());
    // Read and emptied under one lock, so a fault that another thread notes meanwhile is kept for
    // the next call.
    wxString fault = RunningFault();
    RunningFault() = wxString();
    return fault;
}

void BuildProgressReceiver::PostBuildProgress(const BuildProgressEvent& event) {
    if (event.step == kBuildSubPosition) PostBuildSubPosition(event.position);
}
