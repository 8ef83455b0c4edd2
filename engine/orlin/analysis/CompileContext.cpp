#include "orlin/analysis/CompileContext.h"

#include "orlin/analysis/INode.h"

#include "platform/Log.h"
#include "platform/wxString.h"

void CompileContext::ReportErrors() const {
    if (GetLogLevel() <= 1) return;
    for (const CompileError& error : errors) {
        if (error.level != 1) continue;
        const wxString message = wxString::FromUtf8(error.message.data(), error.message.size());
        Log(2, L"%s: %s", L"<unknown>", message.wc_str());
    }
}

void CompileContext::AddError(const INode* node, std::string message) {
    CompileError error{std::move(message), 1, -1, -1};
    if (node != nullptr) {
        error.firstToken = node->span.firstToken;
        error.lastToken = node->span.lastToken;
    }
    errors.push_back(std::move(error));
}
