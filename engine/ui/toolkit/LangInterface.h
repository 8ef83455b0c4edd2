#pragma once

// The language service a text box or script editor holds to understand its
// text. The widget owns the text, carets, drawing and keys; after each edit
// it asks the service to re-read the whole text, and the service writes its
// colour regions, markers and popups back into the widget. Services live
// above the toolkit and implement this; the widget owns and deletes its one.

#include <cstdint>
#include <string>

class TTessarlineObject;

class LangInterface {
public:
    LangInterface() = default;
    LangInterface(const LangInterface&) = delete;
    LangInterface& operator=(const LangInterface&) = delete;
    virtual ~LangInterface() = default;

    // The name of the symbol whose token covers the byte offset, or empty.
    virtual std::string WordAt(int32_t position) = 0;
    // The whole text is about to be replaced.
    virtual void Reset() = 0;
    // After every change of the text: re-read it all.
    virtual void Parse() = 0;
    virtual void OnKeyUp() {}
    virtual void OnMouseUp() {}
    // A character just typed and parsed (13 for Enter).
    virtual void OnChar(uint32_t character) = 0;
    // The data object being edited; may be null.
    virtual void SetContext(TTessarlineObject* object) = 0;
    virtual void OnCursorMoved() = 0;
    // Whether the text is Lua, whose script editor keeps a function outline.
    virtual bool WantsFunctionOutline() const { return false; }
};

// Owns two services and passes every call to the current one, so one editor
// can serve two languages by choosing the other service. The owner sets the
// fields; without a current service every call does nothing.
class LangInterfaceSwitch : public LangInterface {
public:
    LangInterfaceSwitch() = default;
    ~LangInterfaceSwitch() override;

    std::string WordAt(int32_t position) override;
    void Reset() override;
    void Parse() override;
    void OnKeyUp() override;
    void OnMouseUp() override;
    void OnChar(uint32_t character) override;
    void SetContext(TTessarlineObject* object) override;
    void OnCursorMoved() override;
    bool WantsFunctionOutline() const override;

    LangInterface* first = nullptr;   // owned
    LangInterface* second = nullptr;  // owned
    LangInterface* current = nullptr; // one of the two
};
