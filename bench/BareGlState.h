/*
 * Reads a set of GL state into an object and writes it back when that object is destroyed, so its
 * scope encloses the bare GL calls. A GL context must be current at both ends. State outside the
 * set it reads is not put back. The helper below builds a program, which the caller then owns and
 * deletes.
 */
#pragma once

// For a baseline that calls GL itself beside the renderer: the state such a
// baseline changes, read when it begins and put back when it ends, since the
// renderer's state cache still believes in what it set. And a bare program
// built from two sources.

#include <GL/glew.h>

#include <utility>

class TSavedGlState {
public:
    TSavedGlState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &layout);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendFactors[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendFactors[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFactors[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFactors[3]);
        // A texture binding can only be read for the active unit, so the loop has to switch units.
        // The active unit was therefore read before it and is set again after it.
        for (int i = 0; i < kUnits; ++i) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound[i]);
        }
        glActiveTexture(GLenum(unit));
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        depth = glIsEnabled(GL_DEPTH_TEST);
    }
    ~TSavedGlState() {
        // Rebinding switches the active unit too, so the saved unit is set only after this loop.
        for (int i = 0; i < kUnits; ++i) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, GLuint(bound[i]));
        }
        glActiveTexture(GLenum(unit));
        glUseProgram(GLuint(program));
        glBindVertexArray(GLuint(layout));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        // Color and alpha factors are saved apart, since they may have been set to different
        // values.
        glBlendFuncSeparate(GLenum(blendFactors[0]), GLenum(blendFactors[1]), GLenum(blendFactors[2]),
                            GLenum(blendFactors[3]));
        for (auto [capability, on] : {std::pair{GL_BLEND, blend}, std::pair{GL_SCISSOR_TEST, scissor},
                                      std::pair{GL_DEPTH_TEST, depth}})
            on ? glEnable(capability) : glDisable(capability);
    }
    // A copy would write the same state back a second time, at the end of its own scope.
    TSavedGlState(const TSavedGlState&) = delete;
    TSavedGlState& operator=(const TSavedGlState&) = delete;

private:
    // Covers the 2D textures of units 0 to 2; a baseline that binds on a higher unit needs this
    // raised.
    static constexpr int kUnits = 3;
    GLint program = 0, layout = 0, arrayBuffer = 0, framebuffer = 0, unit = 0, alignment = 4;
    GLint bound[kUnits] = {};
    GLint viewport[4] = {};
    GLint blendFactors[4] = {};
    GLboolean blend = GL_FALSE, scissor = GL_FALSE, depth = GL_FALSE;
};

// A program of the two stages, its attribute 0 named by position; 0 when it
// does not compile or link.
inline GLuint BareGlProgram(const char* vertex, const char* fragment, const char* position) {
    // Compile status is not read here: a stage that failed to compile makes the link fail, and the
    // link status is checked below.
    const auto stage = [](GLenum kind, const char* source) {
        const GLuint made = glCreateShader(kind);
        glShaderSource(made, 1, &source, nullptr);
        glCompileShader(made);
        return made;
    };
    const GLuint stages[2] = {stage(GL_VERTEX_SHADER, vertex), stage(GL_FRAGMENT_SHADER, fragment)};
    const GLuint program = glCreateProgram();
    for (GLuint each : stages)
        glAttachShader(program, each);
    // Has to come before the link, as attribute locations are fixed when the program links.
    glBindAttribLocation(program, 0, position);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes with the program, so nothing is left
    // over on either return.
    for (GLuint each : stages)
        glDeleteShader(each);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
}
