/*
 * Resolves native names to raw function addresses for compiled script code. FindRuntimeNative
 * searches one constant table, whose entries are made by small helpers: Entry takes a function's
 * address as it is, Text wraps a native that writes its text through a result slot, and
 * RuntimeNative adds the step that raises a recorded failure. An address carries no signature, so
 * the caller must already know the parameters and return type that belong to the name. The table
 * is never written after it is set up, so lookups share no changing state.
 */
#include "orlin/runtime/RuntimeNatives.h"

#include "orlin/runtime/DateTimeNatives.h"
#include "orlin/runtime/DebugNatives.h"
#include "orlin/runtime/DynLibNatives.h"
#include "orlin/runtime/EditorNatives.h"
#include "orlin/runtime/FileNatives.h"
#include "orlin/runtime/GraphicsNatives.h"
#include "orlin/runtime/GraphicsShaderNatives.h"
#include "orlin/runtime/HandlerLists.h"
#include "orlin/runtime/JsonNatives.h"
#include "orlin/runtime/MovieNatives.h"
#include "orlin/runtime/PhysicsNatives.h"
#include "orlin/runtime/PictureNatives.h"
#include "orlin/runtime/RegexNatives.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/SceneObjectNatives.h"
#include "orlin/runtime/SystemNatives.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TweenNatives.h"

#include <cstring>

namespace {

// One row of the table. The name points at a string literal and the entry at code, so a row owns
// nothing and an address handed out needs no release.
struct TRuntimeNative {
    const char* name;
    void* entry;
};

// The cast drops the function's type. Changing a native's parameters therefore still compiles
// here, while callers go on passing the old ones, so both sides have to change together. F cannot
// be deduced from an overloaded name, which is why the FileExists row first casts to the signature
// it wants.
template <class F> void* Entry(F* function) { return reinterpret_cast<void*>(function); }

// Compiled code takes a native's text as its return value; these natives
// fill a result slot, as script functions do.
template <auto Native> struct TextResult;
// Matches only natives that return void and take std::string** first; any other native leaves
// TextResult undefined and its row fails to compile. Args are the remaining parameters and become
// those of Entry. For RegexGroupText, Entry takes (or_Regex*, int32_t), so a call with (regex, 1)
// runs RegexGroupText(&text, regex, 1) and returns what the slot then holds.
template <class... Args, void (*Native)(std::string**, Args...)> struct TextResult<Native> {
    static std::string* Entry(Args... args) {
        // A native that leaves the slot untouched makes the call return null.
        std::string* text = nullptr;
        Native(&text, args...);
        // This has to follow the native's return, when its own C++ locals are already destroyed:
        // the handler may leave without coming back, and the slot in this frame is a raw pointer
        // with no destructor that could be skipped.
        RuntimeRaisePendingFailure();
        // The pointer is passed on as the native left it; nothing here releases the text.
        return text;
    }
};
// The native is a template argument because a row holds just one address, with no room for a
// target to forward to. Each native so gets a separate Entry function with the target built in.
template <auto Native> void* Text() { return Entry(&TextResult<Native>::Entry); }

// File.Read(data, len) from compiled code: the string argument is a text
// its variable made its own before the call, which the read lengthens and
// fills in place; an unset variable reads nothing.
int32_t FileReadInPlace(or_File* self, std::string* data, int32_t len) {
    // Returns before FileRead is called, so the file is left untouched.
    if (data == nullptr) return 0;
    // FileRead wants the address of a string pointer, and compiled code passes the string itself.
    // The local slot supplies that address, but a new pointer stored in it would not reach the
    // caller; only changes made to the string object do.
    std::string* slot = data;
    return FileRead(self, &slot, len);
}

// Names must match character for character: "File::Seek(int)" and "File::Seek(int,int)" are
// separate rows, and "Movie::Time=" sets what "Movie::Time" reads. A native that fills a
// std::string** slot needs Text, since with plain Entry the caller's first argument would be taken
// for the slot. A native that reports through RuntimeFailLater, as RegexInit does, is wrapped in
// RuntimeNative so that the failure is raised as soon as it has returned. Names may share one
// address, as the three HandlerListAddAssign rows do.
const TRuntimeNative kRuntimeNatives[] = {
    {"File::OpenRead", Entry(&FileOpenRead)},
    {"File::OpenWrite", Entry(&FileOpenWrite)},
    {"File::OpenAppend", Entry(&FileOpenAppend)},
    {"File::ReadAllText", Text<&FileReadAllText>()},
    {"File::WriteAllText", Entry(&FileWriteAllText)},
    {"File::AppendAllText", Entry(&FileAppendAllText)},
    {"File::Exists", Entry(static_cast<uint8_t (*)(const std::string*)>(&FileExists))},
    {"File::Delete", Entry(&FileDelete)},
    {"File::Rename", Entry(&FileRename)},
    {"File::GetCreationTime", Entry(&FileGetCreationTime)},
    {"File::GetLastAccessTime", Entry(&FileGetLastAccessTime)},
    {"File::GetLastWriteTime", Entry(&FileGetLastWriteTime)},
    {"File::Close", Entry(&FileClose)},
    {"File::Write", Entry(&FileWrite)},
    {"File::Read", Entry(&FileReadInPlace)},
    {"File::Seek(int)", Entry(&FileSeek)},
    {"File::Seek(int,int)", Entry(&FileSeekFrom)},
    {"File::Length", Entry(&FileLength)},
    {"File::Position", Entry(&FilePosition)},
    {"File::IsOpened", Entry(&FileIsOpened)},
    {"Directory::Create", Entry(&DirectoryCreate)},
    {"Directory::Exists", Entry(&DirectoryExists)},
    {"Directory::Delete", Entry(&DirectoryDelete)},
    {"Directory::Rename", Entry(&DirectoryRename)},
    {"Directory::GetFiles", Entry(&DirectoryGetFiles)},
    {"Directory::GetDirectories", Entry(&DirectoryGetDirectories)},
    {"DynLib::Load", Entry(&DynLibLoad)},
    {"DynLib::GetSymbol", Entry(&DynLibGetSymbol)},
    {"Json::Parse", Entry(&JsonParse)},
    {"Json::Serialize", Text<&JsonSerialize>()},
    {"Json::Deserialize", Entry(&JsonDeserialize)},
    {"JsonDocument::GetString", Text<&JsonDocumentGetString>()},
    {"JsonDocument::GetInt", Entry(&JsonDocumentGetInt)},
    {"JsonDocument::Len", Entry(&JsonDocumentLen)},
    {"JsonDocument::IndexInt", Entry(&JsonDocumentIndexInt)},
    {"Regex::Init", Entry(&RuntimeNative<&RegexInit>::Entry)},
    {"Regex::Match", Entry(&RegexMatch)},
    {"Regex::BeforeMatch", Entry(&RegexBeforeMatch)},
    {"Regex::AfterMatch", Entry(&RegexAfterMatch)},
    {"Regex::Group", Entry(&RegexGroup)},
    {"Regex::BeforeMatchText", Text<&RegexBeforeMatchText>()},
    {"Regex::AfterMatchText", Text<&RegexAfterMatchText>()},
    {"Regex::GroupText", Text<&RegexGroupText>()},
    {"Regex::MatchAll", Entry(&RegexMatchAll)},
    {"Regex::Replace", Text<&RegexReplace>()},
    {"Regex::Map", Text<&RegexMap>()},
    {"Regex::Split", Entry(&RegexSplit)},
    {"DateTime::Init()", Entry(&DateTimeInit)},
    {"DateTime::Init(int,int,int)", Entry(&DateTimeInitDate)},
    {"DateTime::Init(int,int,int,int,int,int)", Entry(&DateTimeInitTime)},
    {"DateTime::Parse(string)", Entry(&DateTimeParse)},
    {"DateTime::Parse(string,string)", Entry(&DateTimeParseFormat)},
    {"DateTime::TryParse", Entry(&DateTimeTryParse)},
    {"DateTime::Diff", Entry(&DateTimeDiff)},
    {"DateTime::IsLeapYear", Entry(&DateTimeIsLeapYear)},
    {"DateTime::DaysInMonth", Entry(&DateTimeDaysInMonth)},
    {"DateTime::AddSeconds", Entry(&DateTimeAddSeconds)},
    {"DateTime::AddMinutes", Entry(&DateTimeAddMinutes)},
    {"DateTime::AddHours", Entry(&DateTimeAddHours)},
    {"DateTime::AddDays", Entry(&DateTimeAddDays)},
    {"DateTime::AddMonths", Entry(&DateTimeAddMonths)},
    {"DateTime::AddYears", Entry(&DateTimeAddYears)},
    {"DateTime::ToString(DateTime)", Text<&DateTimeToString>()},
    {"DateTime::ToString(DateTime,string)", Text<&DateTimeToStringFormat>()},
    {"DateTime::Now", Entry(&DateTimeNow)},
    {"DateTime::CurrentMilliseconds", Entry(&DateTimeCurrentMilliseconds)},
    {"DateTime::Seconds", Entry(&DateTimeSeconds)},
    {"DateTime::Minutes", Entry(&DateTimeMinutes)},
    {"DateTime::Hours", Entry(&DateTimeHours)},
    {"DateTime::Day", Entry(&DateTimeDay)},
    {"DateTime::WeekDay", Entry(&DateTimeWeekDay)},
    {"DateTime::YearDay", Entry(&DateTimeYearDay)},
    {"DateTime::Month", Entry(&DateTimeMonth)},
    {"DateTime::Year", Entry(&DateTimeYear)},
    {"EventHandler::Call", Entry(&EventHandlerCallAt)},
    {"IEventHandler::Call", Entry(&IEventHandlerCallAt)},
    {"IIEventHandler::Call", Entry(&IIEventHandlerCallAt)},
    {"EventHandler::AddAssign", Entry(&HandlerListAddAssign)},
    {"IEventHandler::AddAssign", Entry(&HandlerListAddAssign)},
    {"IIEventHandler::AddAssign", Entry(&HandlerListAddAssign)},
    {"EventHandler::SubAssign", Entry(&HandlerListSubAssign)},
    {"IEventHandler::SubAssign", Entry(&HandlerListSubAssign)},
    {"IIEventHandler::SubAssign", Entry(&HandlerListSubAssign)},
    {"TextTextHookList::AddAssign", Entry(&HookListAddAssign)},
    {"TextRenderHookList::AddAssign", Entry(&HookListAddAssign)},
    {"TextTextHookList::SubAssign", Entry(&HookListSubAssign)},
    {"TextRenderHookList::SubAssign", Entry(&HookListSubAssign)},
    {"System::CursorPos", Entry(&SystemGetCursorPos)},
    {"System::CursorPos=", Entry(&SystemSetCursorPos)},
    {"Editor::Message", Entry(&EditorMessage)},
    {"Editor::RegisterActionPart", Entry(&EditorRegisterActionPart)},
    {"Editor::Translation", Entry(&EditorTranslation)},
    {"Debug::Print", Entry(&DebugPrint)},
    {"Tween::Eval", Entry(&TweenEval)},
    {"Graphics::EnableCulling", Entry(&GraphicsGetEnableCulling)},
    {"Graphics::EnableCulling=", Entry(&GraphicsSetEnableCulling)},
    {"Graphics::LoadFromFile", Entry(&GraphicsLoadFromFile)},
    {"Graphics::CreateFramebuffer", Entry(&GraphicsCreateFramebuffer)},
    {"Graphics::ShaderUniform(int,string,int)", Entry(&GraphicsShaderUniformInt)},
    {"Graphics::ShaderUniform(int,string,float)", Entry(&GraphicsShaderUniform1)},
    {"Graphics::ShaderUniform(int,string,float,float)", Entry(&GraphicsShaderUniform2)},
    {"Graphics::ShaderUniform(int,string,float,float,float)", Entry(&GraphicsShaderUniform3)},
    {"Graphics::ShaderUniform(int,string,float,float,float,float)", Entry(&GraphicsShaderUniform4)},
    {"Graphics::ShaderUniform(int,string,mat3)", Entry(&GraphicsShaderUniformMat3)},
    {"Graphics::ShaderUniform(int,string,mat4)", Entry(&GraphicsShaderUniformMat4)},
    {"Graphics::ShaderUniform(int,string,string)", Entry(&GraphicsShaderUniformPicture)},
    {"Graphics::ShaderAttrib", Entry(&GraphicsShaderAttrib)},
    {"Graphics::SetupOffsets", Entry(&GraphicsSetupOffsets)},
    {"Graphics::ShaderUse", Entry(&GraphicsShaderUse)},
    {"Graphics::DrawIndexed", Entry(&GraphicsDrawIndexed)},
    {"Graphics::FontShader", Entry(&GraphicsGetFontShader)},
    {"Graphics::FontShader=", Entry(&GraphicsSetFontShader)},
    {"Shader::Compile(string)", Entry(&RuntimeNative<&ShaderCompile>::Entry)},
    {"Framebuffer::Bind", Entry(&FramebufferBind)},
    {"Framebuffer::Read", Entry(&FramebufferRead)},
    {"Picture::Draw(float,int)", Entry(&PictureDraw)},
    {"Picture::Size", Entry(&PictureGetSize)},
    {"Picture::Position", Entry(&PictureGetPosition)},
    {"Picture::Position=", Entry(&PictureSetPosition)},
    {"Picture::ScaleX", Entry(&PictureGetScaleX)},
    {"Picture::ScaleX=", Entry(&PictureSetScaleX)},
    {"Picture::ScaleY", Entry(&PictureGetScaleY)},
    {"Picture::ScaleY=", Entry(&PictureSetScaleY)},
    {"Picture::Scale", Entry(&PictureGetScale)},
    {"Picture::Scale=", Entry(&PictureSetScale)},
    {"Picture::Rotation", Entry(&PictureGetRotation)},
    {"Picture::Rotation=", Entry(&PictureSetRotation)},
    {"Picture::RotationCenter", Entry(&PictureGetRotationCenter)},
    {"Picture::RotationCenter=", Entry(&PictureSetRotationCenter)},
    {"Picture::ShaderSet", Entry(&PictureGetShaderSet)},
    {"Picture::ShaderSet=", Entry(&PictureSetShaderSet)},
    {"Object::GetBody", Entry(&ObjectGetBody)},
    {"Object::Movie", Entry(&ObjectGetMovie)},
    {"Object::StartMovie", Entry(&ObjectStartMovie)},
    {"Object::GetEntity", Entry(&TesObjGetEntityId)},
    {"Movie::Draw()", Entry(&MovieDraw)},
    {"Movie::Draw(float,float,float,float)", Entry(&MovieDrawRect)},
    {"Movie::Pause", Entry(&MoviePause)},
    {"Movie::Resume", Entry(&MovieResume)},
    {"Movie::Finish", Entry(&MovieFinish)},
    {"Movie::Open", Entry(&MovieOpen)},
    {"Movie::Time", Entry(&MovieGetTime)},
    {"Movie::Time=", Entry(&MovieSetTime)},
    {"Movie::Duration", Entry(&MovieGetDuration)},
    {"Movie::Loop", Entry(&MovieGetLoop)},
    {"Movie::Loop=", Entry(&MovieSetLoop)},
    {"Movie::Blend", Entry(&MovieGetBlend)},
    {"Movie::Blend=", Entry(&MovieSetBlend)},
    {"Movie::Color", Entry(&MovieGetColor)},
    {"Movie::Color=", Entry(&MovieSetColor)},
    {"b2JointDef::Init", Entry(&b2JointDefInit)},
    {"b2MouseJointDef::Init", Entry(&b2MouseJointDefInit)},
    {"b2World::CreateJoint", Entry(&b2WorldCreateJoint)},
    {"b2Body::GravityScale", Entry(&b2BodyGetGravityScale)},
    {"b2Body::GravityScale=", Entry(&b2BodySetGravityScale)},
    {"b2Body::LinearVelocity", Entry(&b2BodyGetLinearVelocity)},
    {"b2Body::LinearVelocity=", Entry(&b2BodySetLinearVelocity)},
    {"b2Body::AngularVelocity", Entry(&b2BodyGetAngularVelocity)},
    {"b2Body::AngularVelocity=", Entry(&b2BodySetAngularVelocity)},
    {"b2Body::Transform", Entry(&b2BodyGetTransform)},
    {"b2Body::EntityID", Entry(&b2BodyGetEntityID)},
    {"b2Fixture::GetAABB", Entry(&b2FixtureGetAABB)},
    {"b2Contact::ResetFriction", Entry(&b2ContactResetFriction)},
    {"b2Contact::ResetRestitution", Entry(&b2ContactResetRestitution)},
};

} // namespace

// The result must be cast back to the type of the entry, which can differ from that of the native:
// for "Regex::GroupText" it is a function that takes (or_Regex*, int32_t) and returns
// std::string*, not the void function RegexGroupText.
void* FindRuntimeNative(const char* name) {
    if (name == nullptr) return nullptr;
    // A linear scan in which the first equal name wins, so a second row with the same name would
    // never be reached. Each lookup may compare against the whole table, which makes it better to
    // keep the address than to look it up for every call.
    for (const TRuntimeNative& native : kRuntimeNatives)
        if (std::strcmp(native.name, name) == 0) return native.entry;
    // A name without its parameter types also ends here when only typed rows exist: "File::Seek"
    // gives null.
    return nullptr;
}
