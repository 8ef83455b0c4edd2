// The recording back end's device objects.

#include "RecordingGraphics.h"
#include "RecordingLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// The source without comments.
std::string StripComments(const std::string& source) {
    std::string out;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            // Leaves i on the newline, which the loop then steps over, so the newline is put back
            // by hand. A comment without a closing newline ends the text.
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            out += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            // Steps onto the closing slash; the loop's own increment then passes it.
            ++i;
            // A space stands in for the block comment so that the words on either side of it do
            // not join into one.
            out += ' ';
        } else {
            out += source[i];
        }
    }
    return out;
}

// Text that is all blanks gives an empty string, which lets Declarations drop empty declarators.
std::string Trim(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

bool IsWordChar(char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// "name" and its array size from every declarator of every declaration
// "keyword [precision] type a, b[4];" in the source.
std::vector<std::pair<std::string, int32_t>> Declarations(const std::string& source,
                                                          const std::string& keyword) {
    std::vector<std::pair<std::string, int32_t>> found;
    // Comments go first, so a keyword, comma or semicolon inside one cannot pass for part of a
    // declaration.
    const std::string text = StripComments(source);
    for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
        const size_t end = at + keyword.size();
        // The keyword must stand alone as a word: "uniforms" and "my_uniform" both contain
        // "uniform" and are passed over.
        if ((at > 0 && IsWordChar(text[at - 1])) || end >= text.size() || !std::isspace(uint8_t(text[end])))
            continue;
        const size_t semicolon = text.find(';', end);
        // With no semicolon left in the text, no later match could be a complete declaration
        // either, so the search ends here.
        if (semicolon == std::string::npos) break;
        std::string rest = Trim(text.substr(end, semicolon - end));
        for (const char* precision : {"lowp ", "mediump ", "highp "})
            if (rest.rfind(precision, 0) == 0) rest = Trim(rest.substr(std::strlen(precision)));
        const size_t afterType = rest.find_first_of(" \t\r\n");
        if (afterType == std::string::npos) continue;
        // Everything past the type is the declarator list. "uniform vec4 a, b[4];" leaves " a,
        // b[4]", which the loop below turns into {a, 1} and {b, 4}.
        std::string declarators = rest.substr(afterType);
        size_t start = 0;
        while (start <= declarators.size()) {
            // After the last comma find returns npos, and min turns that into the end of the text.
            // start then becomes size + 1, which ends the loop.
            const size_t comma = std::min(declarators.find(',', start), declarators.size());
            const std::string one = Trim(declarators.substr(start, comma - start));
            const size_t bracket = one.find('[');
            const std::string name = Trim(one.substr(0, bracket));
            // atoi reads literal digits alone, so a size written any other way, such as a named
            // constant, yields 0 and is raised to 1.
            const int32_t size =
                bracket == std::string::npos ? 1 : std::max(1, std::atoi(one.c_str() + bracket + 1));
            if (!name.empty()) found.emplace_back(name, size);
            start = comma + 1;
        }
    }
    return found;
}

} // namespace

// --- buffers

const RecordedUniforms::Map& RecordedUniforms::Empty() {
    // A function static, because Values() returns a reference that has to outlive the call when a
    // draw has no map.
    static const Map none;
    return none;
}

const std::vector<uint8_t>& RecordedBytes::Empty() {
    static const std::vector<uint8_t> none;
    return none;
}

RecordingBuffer::RecordingBuffer(TGraphicsSubSystemRecording& graphics, bool indexBuffer)
    : TBuffer(indexBuffer), m_graphics(graphics), m_id(graphics.NewId()) {
    m_graphics.Register(this);
}

RecordingBuffer::~RecordingBuffer() {
    // An id of 0 means Orphan() was called. The back end behind m_graphics is gone by then, so the
    // reference must not be used.
    if (m_id == 0) return;
    m_graphics.ForgetBuffer(m_id);
    m_graphics.Unregister(this);
}

void RecordingBuffer::Bind() {
    m_graphics.BindBuffer(IsIndexBuffer(), m_id);
}

void RecordingBuffer::UploadData(int32_t size, const void* data) {
    // Data goes to whatever buffer is bound, as on a device, so the bind comes first and also
    // updates the tracked binding.
    Bind();
    m_graphics.Record(
        RecordingLine(IsIndexBuffer() ? "IndexBufferData" : "VertexBufferData", {int64_t(m_id), size}));
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Each upload makes a new vector instead of overwriting the old one. Draws already recorded
    // share the old vector and must keep the bytes they saw. A negative size is stored as empty.
    m_bytes = RecordedBytes(std::make_shared<const std::vector<uint8_t>>(bytes, bytes + std::max(size, 0)));
    ++m_uploads;
}

// --- textures

RecordingTexture::RecordingTexture(TGraphicsSubSystemRecording& graphics) : m_graphics(graphics) {}

RecordingTexture::~RecordingTexture() {
    // Covers both a texture that was never created and one that was orphaned; neither has anything
    // to remove from the back end.
    if (m_id == 0) return;
    m_graphics.ForgetTexture(m_id);
    m_graphics.Unregister(this);
}

// Sets the size and format, and takes an id and registers just the first time. A texture created
// again keeps its id, so bindings and lookups by that id still refer to it. The texel storage is
// left to the caller.
void RecordingTexture::Allocate(int32_t bytesPerTexel, int32_t width, int32_t height) {
    m_bytesPerTexel = bytesPerTexel;
    m_width = width;
    m_height = height;
    if (m_id == 0) {
        m_id = m_graphics.NewId();
        m_graphics.Register(this);
    }
}

void RecordingTexture::Create(bool nearestMinFilter, bool nearestMagFilter, bool anisotropicFilter,
                              bool compressed, int32_t bytesPerTexel, int32_t width, int32_t height) {
    Allocate(bytesPerTexel, width, height);
    m_compressed = compressed;
    // Anisotropic filtering overrides the nearest flags: asking for both records nearestMin and
    // nearestMag as false.
    nearestMin = nearestMinFilter && !anisotropicFilter;
    nearestMag = nearestMagFilter && !anisotropicFilter;
    anisotropic = anisotropicFilter;
    wrapMode = kWrapClampToEdge;
    m_graphics.BindTextureOnUnit(0, m_id);
    m_graphics.Record(RecordingLine("CreateTexture", {int64_t(m_id), width, height, bytesPerTexel}));
    // Old texels are dropped at once, while the zeros for the new size wait for Texels(). A
    // compressed texture gets no zeros and stays empty until an upload brings its data.
    m_pixels.clear();
    m_texelsPending = !compressed;
}

// Every partial read or write of the pixels has to come through here first, since until then
// m_pixels may be empty although the texture has a size. It is const, with mutable members behind
// it, so that the const getter can fill the zeros in too.
std::vector<uint8_t>& RecordingTexture::Texels() const {
    if (m_texelsPending) {
        m_pixels.assign(size_t(m_width) * size_t(m_height) * (m_bytesPerTexel == 4 ? 4 : 3), 0);
        m_texelsPending = false;
    }
    return m_pixels;
}

void RecordingTexture::CreateFloat(int32_t width, int32_t height) {
    Allocate(4, width, height);
    m_float = true;
    m_graphics.BindTexture(m_id);
    m_graphics.Record(RecordingLine("CreateFloatTexture", {int64_t(m_id), width, height}));
    // Four floats per texel, made at once: the deferred zeros of Texels() apply to the byte pixels
    // alone.
    m_floatPixels.assign(size_t(width) * size_t(height) * 4, 0.0f);
}

void RecordingTexture::Bind(int32_t unit) {
    m_graphics.BindTextureOnUnit(unit, m_id);
}

void RecordingTexture::Upload(const void* pixels) {
    m_graphics.BindTextureOnUnit(0, m_id);
    m_graphics.Record(RecordingLine("UploadTexture", {int64_t(m_id), m_width, m_height}));
    ++m_uploads;
    const size_t count = size_t(m_width) * size_t(m_height);
    if (m_float) {
        const auto* values = static_cast<const float*>(pixels);
        // The caller must supply width * height * 4 floats here; a 2x2 texture reads 16.
        m_floatPixels.assign(values, values + count * 4);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    m_pixels.assign(bytes, bytes + count * (m_bytesPerTexel == 3 ? 3 : 4));
    // The whole image has just been replaced. Were the flag left set, the next Texels() call would
    // overwrite it with zeros.
    m_texelsPending = false;
}

void RecordingTexture::SetSampling(bool nearest, int32_t wrap, float r, float g, float b, float a) {
    m_graphics.BindTexture(m_id);
    m_graphics.Record(RecordingLine("Sampling", {int64_t(m_id), nearest ? 1 : 0, wrap}));
    nearestMin = nearestMag = nearest;
    // Any wrap value other than repeat or clamp to border is recorded as clamp to edge. The border
    // colour changes just for clamp to border, so otherwise the earlier one remains.
    wrapMode = wrap == kWrapRepeat || wrap == kWrapClampToBorder ? wrap : kWrapClampToEdge;
    if (wrap == kWrapClampToBorder) border = {r, g, b, a};
}

void RecordingTexture::UploadRect(int32_t x, int32_t y, int32_t width, int32_t height, const void* pixels) {
    m_graphics.BindTextureOnUnit(0, m_id);
    m_graphics.Record(RecordingLine("UploadTextureRect", {int64_t(m_id), x, y, width, height}));
    // The log line and the count come before the bounds check, so a rejected upload shows up in
    // both as well as in the errors.
    ++m_uploads;
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    // For a compressed texture the rectangle is taken as the whole image: x and y play no part in
    // the storage, the texture takes on the given size, and one byte per texel is read.
    if (m_compressed) {
        m_width = width;
        m_height = height;
        m_pixels.assign(bytes, bytes + size_t(width) * size_t(height));
        m_texelsPending = false;
        return;
    }
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > m_width || y + height > m_height) {
        m_graphics.RecordError("UploadRect outside texture " + std::to_string(m_id));
        return;
    }
    const size_t texel = m_bytesPerTexel == 3 ? 3 : 4;
    // Called for its effect: a texture that was just created has no storage yet, and the row
    // copies below index straight into m_pixels.
    Texels();
    // Source rows are tightly packed, while target rows are m_width texels apart. With 4-byte
    // texels and a width of 4, a rectangle 2 wide at (1, 2) has its first row written at byte (2 *
    // 4 + 1) * 4 = 36, 8 bytes long.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(&m_pixels[(size_t(y + row) * size_t(m_width) + size_t(x)) * texel],
                    bytes + size_t(row) * size_t(width) * texel, size_t(width) * texel);
}

void RecordingTexture::SetMipmapFilter(bool nearestMip) {
    m_graphics.BindTexture(m_id);
    nearestMipFilter = nearestMip;
}

void RecordingTexture::GenerateMipmaps() {
    m_graphics.BindTextureOnUnit(0, m_id);
    m_graphics.Record(RecordingLine("GenerateMipmaps", {int64_t(m_id)}));
    mipmapsGenerated = true;
}

// --- render targets

RecordingFramebuffer::~RecordingFramebuffer() {
    // The back end keeps a plain pointer to the current target, which would dangle once this
    // object is gone. The colour texture needs no line here, as its own destructor takes it out of
    // the back end.
    if (m_graphics.GetRenderTarget() == this) m_graphics.SetRenderTarget(nullptr);
    if (m_depthId != 0) m_graphics.ForgetTexture(m_depthId);
}

// Shared by both create calls. It takes a new id on every call, and replacing m_color destroys a
// colour texture still held from before.
void RecordingFramebuffer::Make(bool nearest, bool depth, int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    m_id = m_graphics.NewId();
    m_color = std::make_unique<RecordingTexture>(m_graphics);
    m_color->Allocate(4, width, height);
    m_color->nearestMin = m_color->nearestMag = nearest;
    // These zeros are made at once, unlike an ordinary texture's: clearing, blitting and reading
    // use m_pixels directly without going through Texels().
    m_color->m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
    m_depth = depth;
    if (depth) m_depthId = m_graphics.NewId();
}

bool RecordingFramebuffer::Create(bool nearest, bool depth, bool depthStencil, int32_t width, int32_t height,
                                  bool integerFormat) {
    // A combined depth-stencil target is kept apart from a plain depth one: Make is told there is
    // no depth, so one depth id is taken, not two, and HasDepth() stays false while
    // HasDepthStencil() is true.
    Make(nearest, depth && !depthStencil, width, height);
    m_depthStencil = depthStencil;
    if (depthStencil) m_depthId = m_graphics.NewId();
    m_integerFormat = integerFormat;
    if (integerFormat) m_integerPixels.assign(size_t(width) * size_t(height) * 4, 0);
    m_graphics.Record(RecordingLine("CreateFramebuffer", {int64_t(m_id), width, height}));
    return true;
}

bool RecordingFramebuffer::CreateMultisampled(bool nearest, bool depth, int32_t width, int32_t height) {
    // A depth id from an earlier creation is withdrawn first. It is also zeroed, because Make
    // assigns a new one just when depth is asked for, and the old id would otherwise live on.
    if (m_depthId != 0) m_graphics.ForgetTexture(m_depthId);
    m_depthId = 0;
    Make(nearest, depth, width, height);
    m_multisampled = true;
    m_graphics.Record(RecordingLine("CreateMultisampledFramebuffer", {int64_t(m_id), width, height}));
    return true;
}

void RecordingFramebuffer::Bind() {
    m_graphics.SetRenderTarget(this);
    m_graphics.Record(RecordingLine("BindFramebuffer", {int64_t(m_id)}));
    // Binding a target also resets the viewport to cover all of it, so a caller that wants a
    // smaller viewport must set it after the bind.
    m_graphics.SetViewport(0, 0, m_width, m_height);
}

void RecordingFramebuffer::BindColorTexture(int32_t unit) {
    // Once the colour texture has been taken, this binds id 0, meaning no texture, to the unit.
    m_graphics.BindTextureOnUnit(unit, m_color != nullptr ? m_color->GetId() : 0);
}

void RecordingFramebuffer::BindDepthTexture(int32_t unit) {
    m_graphics.BindTextureOnUnit(unit, m_depthId);
}

void RecordingFramebuffer::BlitTo(TFramebuffer* other) {
    // The cast is unchecked: other must be a non-null target made by this back end.
    auto* target = static_cast<RecordingFramebuffer*>(other);
    m_graphics.Record(RecordingLine("Blit", {int64_t(m_id), int64_t(target->m_id)}));
    // Nothing is scaled here. The pixel arrays are copied whole, so both targets need the same
    // size.
    if (m_color == nullptr || target->m_color == nullptr || target->m_width != m_width ||
        target->m_height != m_height) {
        m_graphics.RecordError("Blit between targets of different sizes or without colour");
        return;
    }
    target->m_color->m_pixels = m_color->m_pixels;
}

void RecordingFramebuffer::GenerateMipmaps() {
    if (m_color != nullptr) m_color->GenerateMipmaps();
}

void RecordingFramebuffer::ReadPixels(uint8_t* buffer) {
    ReadPixelsRect(buffer, 0, 0, m_width, m_height);
}

void RecordingFramebuffer::ReadPixelsRect(void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) {
    m_graphics.Record(RecordingLine("ReadFramebuffer", {int64_t(m_id), x, y, width, height}));
    // On a bad rectangle, or once the colour texture was taken, the caller's buffer is left
    // untouched and an error is recorded.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > m_width || y + height > m_height ||
        m_color == nullptr) {
        m_graphics.RecordError("ReadPixelsRect outside target " + std::to_string(m_id));
        return;
    }
    for (int32_t row = 0; row < height; ++row) {
        const size_t from = (size_t(y + row) * size_t(m_width) + size_t(x)) * 4;
        // Counts channel values, not bytes. For a width of 2 it is 8: a row takes 8 bytes in the
        // normal format and 32 in the integer one, so the integer format needs a buffer of 16
        // bytes per pixel. Output rows are packed without gaps.
        const size_t count = size_t(width) * 4;
        if (m_integerFormat)
            std::memcpy(static_cast<uint32_t*>(buffer) + size_t(row) * count, &m_integerPixels[from],
                        count * 4);
        else
            std::memcpy(static_cast<uint8_t*>(buffer) + size_t(row) * count, &m_color->m_pixels[from], count);
    }
}

TTexture* RecordingFramebuffer::TakeColorTexture() {
    // Ownership passes to the caller, who must delete the texture. The target keeps its id and
    // size but has no colour from here on, and a second call returns null.
    return m_color.release();
}

void RecordingFramebuffer::ClearColor(const std::array<float, 4>& color) {
    // Each channel is converted once: a clear fills megabytes.
    if (m_integerFormat) {
        // Integer channels are not scaled by 255: negatives become 0 and fractions are cut off, so
        // 3.7 is stored as 3. The byte pixels of the colour texture stay as they were.
        std::array<uint32_t, 4> texel{};
        for (size_t c = 0; c < 4; ++c)
            texel[c] = uint32_t(std::max(color[c], 0.0f));
        for (size_t i = 0; i < m_integerPixels.size(); ++i)
            m_integerPixels[i] = texel[i % 4];
        return;
    }
    if (m_color == nullptr) return;
    std::array<uint8_t, 4> texel{};
    // Clamped to 0..1, then rounded to the nearest byte: 0.5 gives 127.5 and is stored as 128.
    for (size_t c = 0; c < 4; ++c)
        texel[c] = uint8_t(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
    for (size_t i = 0; i < m_color->m_pixels.size(); ++i)
        m_color->m_pixels[i] = texel[i % 4];
}

// --- shaders

RecordingShader::RecordingShader(TGraphicsSubSystemRecording& graphics)
    : TShaderProgram(graphics.GetCache()), m_graphics(graphics) {}

RecordingShader::~RecordingShader() {
    // A program name of -1 means that no program was made, so there is nothing to withdraw.
    if (GetProgramName() != -1) m_graphics.ForgetProgram(uint32_t(GetProgramName()));
}

bool RecordingShader::LoadByName(const char* name) {
    const bool loaded = TShaderProgram::LoadByName(name);
    if (loaded) m_loadedName = name;
    return loaded;
}

bool RecordingShader::LoadByNameOnFirstUse(const char* name) {
    const bool loaded = TShaderProgram::LoadByNameOnFirstUse(name);
    // A name that is already set stays, whereas LoadByName replaces it on every success.
    if (loaded && m_loadedName.empty()) m_loadedName = name;
    return loaded;
}

int32_t RecordingShader::CreateProgram(const char* fragment, const char* vertex, const char* geometry,
                                       const char* /*varying*/) {
    m_graphics.Record("CompileProgram");
    // A failed compile returns before anything is changed, so the sources and declarations of an
    // earlier program stay readable.
    if (m_graphics.CompilesFail()) return -1;
    m_fragment = fragment != nullptr ? fragment : "";
    m_vertex = vertex != nullptr ? vertex : "";
    // The newlines between the stages keep a line comment at the end of one source from swallowing
    // the start of the next.
    const std::string all = m_vertex + "\n" + m_fragment + "\n" + (geometry != nullptr ? geometry : "");
    m_uniforms.clear();
    m_attributes.clear();
    int32_t next = 0;
    for (const auto& [name, size] : Declarations(all, "uniform")) {
        // A uniform declared in several stages is one uniform with one location; the first
        // declaration decides its size.
        if (Locate(m_uniforms, name.c_str()) != -1) continue;
        m_uniforms.push_back({name, size, next});
        // An array takes one location per element. For "uniform mat4 a; uniform vec4 b[3]; uniform
        // int c;" a gets 0, b gets 1 to 3 and c gets 4.
        next += size;
    }
    next = 0;
    for (const auto& [name, size] : Declarations(m_vertex, "attribute"))
        m_attributes.push_back({name, size, next++});
    return int32_t(m_graphics.NewId());
}

// Resolves "name" and "name[i]" alike: a bare name means element 0. With b[3] at location 1, "b"
// gives 1 and "b[2]" gives 3, while "b[3]" is out of range and gives -1, as an unknown name does.
int32_t RecordingShader::Locate(const std::vector<Declared>& declared, const char* name) {
    const std::string text = name;
    const size_t bracket = text.find('[');
    const std::string base = text.substr(0, bracket);
    const int32_t element = bracket == std::string::npos ? 0 : std::atoi(text.c_str() + bracket + 1);
    for (const Declared& d : declared)
        if (d.name == base && element >= 0 && element < d.size) return d.location + element;
    return -1;
}

int32_t RecordingShader::QueryUniformLocation(const char* name) {
    return Locate(m_uniforms, name);
}

int32_t RecordingShader::QueryAttribLocation(const char* name) {
    return Locate(m_attributes, name);
}

void RecordingShader::MakeCurrent() {
    m_graphics.UseProgram(uint32_t(GetProgramName()), this);
}

// The reverse of Locate: finds the uniform whose run of locations holds this one. The pointer
// leads into m_uniforms and is good until the next successful CreateProgram.
const RecordingShader::Declared* RecordingShader::DeclaredAt(int32_t location) const {
    for (const Declared& d : m_uniforms)
        if (location >= d.location && location < d.location + d.size) return &d;
    return nullptr;
}

void RecordingShader::WriteUniform(int32_t location, TUniformKind kind, int32_t count, const void* values) {
    // Setting location -1 is silently ignored, as OpenGL does, so callers may set uniforms that a
    // shader does not declare.
    if (location == -1) return;
    const Declared* declared = DeclaredAt(location);
    if (declared == nullptr) {
        m_graphics.RecordError("uniform location " + std::to_string(location) + " not in the program");
        return;
    }
    RecordedUniform value;
    value.kind = kind;
    value.count = count;
    // Floats per element, indexed by the value of the kind, so the table has to follow the order
    // of TUniformKind. An entry of 3 with a count of 2 copies 6 floats.
    static const int32_t kFloats[] = {1, 1, 2, 3, 4, 9, 16};
    const size_t n = size_t(count) * size_t(kFloats[int(kind)]);
    if (kind == TUniformKind::Int) {
        const auto* ints = static_cast<const int32_t*>(values);
        value.ints.assign(ints, ints + count);
    } else {
        const auto* floats = static_cast<const float*>(values);
        value.floats.assign(floats, floats + n);
    }
    std::string line = "Uniform " + declared->name;
    // A write that starts past element 0 is logged with its index: location 3 of an array that
    // starts at 1 is "[2]".
    if (location != declared->location) line += "[" + std::to_string(location - declared->location) + "]";
    for (int32_t i : value.ints)
        line += RecordingLine("", {i});
    for (float f : value.floats)
        line += RecordingLine("", {f});
    m_graphics.Record(line);
    // Stored under the first location written. Three elements set in one call form a single entry
    // with a count of 3, not three entries. The stored values are exact, while the log's %g form
    // rounds to six digits.
    m_values[location] = std::move(value);
    // Drops the cached map so that the next draw gets the new value. Draws already recorded hold
    // their own reference to the old map and keep what they saw.
    m_valuesByName.reset();
}

std::vector<std::string> RecordingShader::GetDeclaredUniforms() const {
    std::vector<std::string> names;
    for (const Declared& d : m_uniforms)
        names.push_back(d.size > 1 ? d.name + "[" + std::to_string(d.size) + "]" : d.name);
    // An array of one element is listed like a plain variable, without brackets.
    return names;
}

std::vector<std::string> RecordingShader::GetDeclaredAttributes() const {
    std::vector<std::string> names;
    for (const Declared& d : m_attributes)
        names.push_back(d.name);
    return names;
}

const RecordedUniform* RecordingShader::FindUniform(const std::string& name) const {
    const int32_t location = Locate(m_uniforms, name.c_str());
    // An unknown name gives -1, which is never a key since WriteUniform returns early on it, so
    // the result is null. An element is found just when some write started at it: after setting
    // all of b in one call, "b" is found and "b[1]" is not.
    const auto found = m_values.find(location);
    return found != m_values.end() ? &found->second : nullptr;
}

std::shared_ptr<const std::map<std::string, RecordedUniform>> RecordingShader::GetUniformValues() const {
    // The map is built on the first request after a change and then handed out again as is. It is
    // never altered once returned, which is what lets many draws share it.
    if (m_valuesByName) return m_valuesByName;
    auto values = std::make_shared<std::map<std::string, RecordedUniform>>();
    for (const auto& [location, value] : m_values) {
        const Declared* d = DeclaredAt(location);
        std::string name = d->name;
        if (location != d->location) name += "[" + std::to_string(location - d->location) + "]";
        (*values)[name] = value;
    }
    m_valuesByName = std::move(values);
    return m_valuesByName;
}
