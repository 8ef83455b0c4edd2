/*
 * Gives the native tests a common fixture and small owners for script texts. SetUp routes deferred
 * failures into a list, string element cleanup to the text release and the log into a temporary
 * file; TearDown takes all three away again, so a derived fixture calls the base first in SetUp
 * and last in TearDown. Text lends its string to a native as a plain pointer, while TextResult and
 * TakeTexts copy what a native returned and release the original.
 */
#pragma once

// What the natives' tests share: string values as scripts hold them, string
// arrays whose elements free their texts, recorded failures and the log.

#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/ScriptArray.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Releases a script text the test holds.
struct TextRelease {
    void operator()(std::string* text) const { ScriptTextRelease(text); }
    void operator()(std::u32string* text) const { ScriptTextRelease(text); }
};
template <class T> using HeldText = std::unique_ptr<T, TextRelease>;

// A string value the test owns.
struct Text {
    HeldText<std::string> value;
    explicit Text(std::string text = {}) : value(ScriptTextNew(std::move(text))) {}
    const std::string* get() const { return value.get(); }
    // Lets a temporary such as Text("ab") be passed straight to a native. The pointer is good only
    // until the end of that full expression, when the temporary releases its text.
    operator const std::string*() const { return value.get(); }
};

// Takes the text a native wrote into a result slot.
template <class Native, class... Args> std::string TextResult(Native native, Args... args) {
    std::string* slot = nullptr;
    native(&slot, args...);
    // The copy is made before the release below. A slot left null reads as "<null>", which keeps
    // it apart from an empty text.
    std::string text = slot != nullptr ? *slot : std::string("<null>");
    ScriptTextRelease(slot);
    return text;
}

// Copies the texts and leaves the array with its owner. Unlike in TextResult, a null element reads
// as the empty string.
inline std::vector<std::string> ArrayTexts(void* array) {
    std::vector<std::string> texts;
    for (uint64_t i = 0; i < ArrayLength(array); ++i) {
        std::string* text;
        std::memcpy(&text, ArrayElements(array) + i * sizeof text, sizeof text);
        texts.push_back(text != nullptr ? *text : std::string());
    }
    return texts;
}

class NativeTest : public ::testing::Test {
protected:
    // Static, so that the handler in SetUp can reach it without a capture; it therefore outlives a
    // test and is cleared before each one.
    static inline std::vector<std::string> failures;

    void SetUp() override {
        failures.clear();
        TRuntimeFailures handlers;
        handlers.failLater = [](const char* message) { failures.emplace_back(message); };
        SetRuntimeFailures(handlers);
        TElementOps ops;
        // The cleanup gets the address of the array slot, not the text, so Element first reads the
        // pointer out of it.
        ops.cleanup = [](void* element) { ScriptTextRelease(Element(element)); };
        SetStringElementOps(ops);
        m_log = std::tmpfile();
        SetLogFile(m_log);
    }
    void TearDown() override {
        // The log lets go of the file before it is closed; otherwise a later message would write
        // to a closed stream.
        SetLogFile(nullptr);
        std::fclose(m_log);
        SetRuntimeFailures({});
        SetStringElementOps({});
    }

    std::string LogText() {
        // A stream needs a flush or a reposition between writing and reading. Reading to the end
        // leaves the position there, so later messages are appended and the counts of LogLines add
        // up over a test.
        std::fflush(m_log);
        std::rewind(m_log);
        std::string text;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, m_log)) > 0) text.append(chunk, n);
        return text;
    }
    int LogLines() {
        const std::string text = LogText();
        int lines = 0;
        for (char c : text) lines += c == '\n' ? 1 : 0;
        return lines;
    }

    // Releases the array with its texts.
    static std::vector<std::string> TakeTexts(void* array) {
        std::vector<std::string> texts = ArrayTexts(array);
        ScriptObjectRelease(array);
        return texts;
    }

private:
    static std::string* Element(void* element) {
        std::string* text;
        std::memcpy(&text, element, sizeof text);
        return text;
    }
    FILE* m_log = nullptr;
};
