#pragma once

// The debug link's proofs of its run's token. The editor that starts a
// player hands it a token; neither side sends it: the player's "INIT"
// carries a fresh nonce and a keyed digest (HMAC-SHA1) of its own label and
// the nonce under the token, the editor's "STRT" the digest of the other
// label and the same nonce. A program without the token can make neither,
// and a proof seen once tells nothing of the next.
//
// A player started by hand (a network player on another command line) has
// no token in its environment: it reads the one its editor writes at start
// into a file only the user can read, named by the debugger's port.

#include <string>

inline constexpr const char* kPlayerProofLabel = "Tessarline debug player;";
inline constexpr const char* kEditorProofLabel = "Tessarline debug editor;";

// 40 lower-case hex digits of the digest of label + nonce under the token.
std::string DebugProof(const std::string& token, const char* label, const std::string& nonce);
// 32 hex digits from the system's random source; empty when it gives none.
std::string NewDebugNonce();
// Byte for byte, in a time that tells nothing of where they differ.
bool SameDebugProof(const std::string& expected, const std::string& given);

// The "INIT" payload: the nonce, ";", the player's proof.
std::string PlayerHello(const std::string& token, const std::string& nonce);
// The nonce of a hello whose proof the token makes; false for any other.
bool CheckPlayerHello(const std::string& token, const std::string& hello, std::string& nonce);

// "<data home>/Tessarline Editor/debugger-<port>.token".
std::string DebugTokenFilePath(int port);
// Writes the token readable and writable by the user alone (replacing an
// earlier file whole); false, with a log line, when it cannot.
bool WriteDebugTokenFile(int port, const std::string& token);
// The token of the file, empty when there is none or it is no token.
std::string ReadDebugTokenFile(int port);
void RemoveDebugTokenFile(int port);
