/*
 * Brings a downloaded update to the place of the editor's executable. The offered name is cut to a
 * bare file name inside the temporary folder, the downloaded file is checked against a detached
 * Ed25519 signature, and the executable is then exchanged by renames. InstallUpdateFile does not
 * look at the signature itself, so VerifyUpdateSignature has to succeed before it is called.
 * Failures come back as false or an empty string.
 */
#include "application/UpdateInstall.h"

#include "platform/LibraryFunctions.h"
#include "platform/Log.h"
#include "platform/TStandardPaths.h"
#include "platform/wxString.h"

#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The one list of libsodium functions used here: the table's pointers and the slots that fill them
// both expand from it, so they cannot get out of step.
#define TES_SODIUM_FUNCTIONS(X) X(sodium_init) X(sodium_hex2bin) X(crypto_sign_verify_detached)

struct TSodiumFunctions {
    TES_SODIUM_FUNCTIONS(TES_FUNCTION_POINTER)
};

// libsodium, opened at the first update's check (platform/LibraryFunctions.h)
// rather than mapped at every start. Null when it cannot be opened; no
// update then verifies.
const TSodiumFunctions* Sodium() {
    static TSodiumFunctions table;
    // Runs once; a failure is remembered as well, and later calls return null without trying
    // again.
    static const bool opened = OpenLibraryFunctions({"libsodium.so.23"}, "verify updates",
                                                    {TES_SODIUM_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}

bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void LogInstall(const wchar_t* what, const std::string& path) {
    if (GetLogLevel() >= 0) Log(0, what, wxString::FromUtf8(path.data(), path.size()).wc_str());
}

} // namespace

std::string UpdateFileName(const std::string& offered) {
    const size_t slash = offered.find_last_of('/');
    const std::string last = slash == std::string::npos ? offered : offered.substr(slash + 1);
    // "a/b/setup" gives "setup", while "a/", "." and ".." give no name, so the target is a direct
    // child of the temporary folder.
    if (last.empty() || last == "." || last == "..") return "";
    return last;
}

std::string UpdateTargetPath(const std::string& tempDir, const std::string& offered) {
    const std::string name = UpdateFileName(offered);
    if (name.empty()) return "";
    if (!tempDir.empty() && tempDir.back() == '/') return tempDir + name;
    return tempDir + "/" + name;
}

bool VerifyUpdateSignature(const std::string& path, const std::string& signaturePath,
                           const std::string& publicKeyHex) {
    const TSodiumFunctions* sodium = Sodium();
    // sodium_init gives 1 when it has already run, so only a negative result is a failure.
    if (sodium == nullptr || sodium->sodium_init() < 0) return false;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    size_t keyLength = 0;
    // Two digits per byte, 64 for the 32-byte key. With no characters to ignore and no end
    // pointer, sodium_hex2bin fails at the first character that is not hexadecimal.
    if (publicKeyHex.size() != 2 * sizeof key ||
        sodium->sodium_hex2bin(key, sizeof key, publicKeyHex.data(), publicKeyHex.size(), nullptr, &keyLength,
                               nullptr) != 0 ||
        keyLength != sizeof key)
        return false;
    std::vector<unsigned char> signature;
    std::vector<unsigned char> bytes;
    // The signature file holds raw bytes, not hexadecimal text. Its size must be tested here,
    // because the verifying call takes no signature length and would read past a shorter one.
    if (!ReadWhole(signaturePath, signature) || signature.size() != crypto_sign_BYTES) return false;
    if (!ReadWhole(path, bytes)) return false;
    return sodium->crypto_sign_verify_detached(signature.data(), bytes.data(), bytes.size(), key) == 0;
}

bool InstallUpdateFile(const std::string& downloaded, const std::string& executable) {
    const std::string fresh = executable + ".new";
    const std::string old = executable + ".old";
    std::error_code failed;
    fs::remove(fresh, failed);
    // Beside the program first: the temporary folder may be on another file
    // system, where no rename reaches.
    if (!fs::copy_file(downloaded, fresh, fs::copy_options::overwrite_existing, failed)) {
        LogInstall(L"the new editor could not be put beside '%s'", executable);
        fs::remove(fresh, failed);
        return false;
    }
    // Set while the file still has its ".new" name, so the program does not appear in place before
    // its execute bits are set.
    fs::permissions(fresh, fs::perms(0755), failed);
    fs::remove(old, failed);
    // Linux lets a running program's file be renamed, while writing into it is refused. Until the
    // next rename succeeds, no file has the executable's name.
    fs::rename(executable, old, failed);
    if (failed) {
        LogInstall(L"the running editor '%s' could not make room for the new one", executable);
        fs::remove(fresh, failed);
        return false;
    }
    fs::rename(fresh, executable, failed);
    if (!failed) return true;
    LogInstall(L"the new editor could not take the place of '%s'", executable);
    // Gives the running editor its name back, so that it can be started again after a failed
    // exchange. After a successful one the ".old" file stays until the next install removes it.
    fs::rename(old, executable, failed);
    fs::remove(fresh, failed);
    return false;
}

std::string& ExecutablePathOverride() {
    static std::string path;
    return path;
}

// A path set in the override wins and is returned as it stands.
std::string RunningExecutablePath() {
    if (!ExecutablePathOverride().empty()) return ExecutablePathOverride();
    return RunningProgramPath();
}
