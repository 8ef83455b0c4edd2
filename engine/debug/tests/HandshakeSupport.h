#pragma once

// The editor's half of the start-up exchange for tests that play the
// editor: the player's hello proves the test's token, the answer is the
// breakpoints and the editor's proof of the same nonce.

#include "debug/DebugTokenProof.h"
#include "debug/TDebugClient.h"
#include "debug/tests/TestServer.h"

#include <cstdlib>
#include <string>

namespace debugtest {

inline constexpr const char* kTestToken = "0123456789abcdef0123456789abcdef";

// Puts the test's token where a started player finds it.
inline void UseTestToken() {
    setenv(TDebugClient::kDebugTokenVariable, kTestToken, 1);
}

// The editor's proof for the nonce of a hello.
inline std::string EditorAnswer(const std::string& hello, const std::string& token = kTestToken) {
    return DebugProof(token, kEditorProofLabel, hello.substr(0, hello.find(';')));
}

// Reads the hello (log lines aside) and answers it; false when none came
// or it does not prove the token.
inline bool AnswerHello(TestServer& editor, const std::string& breakpoints = std::string()) {
    std::string tag, hello;
    if (!editor.ReadFrameSkippingLog(tag, hello, 5000)) return false;
    std::string nonce;
    if (tag != "INIT" || !CheckPlayerHello(kTestToken, hello, nonce)) return false;
    if (!breakpoints.empty()) editor.SendFrame("LSET", breakpoints);
    editor.SendFrame("STRT", EditorAnswer(hello));
    return true;
}

} // namespace debugtest
