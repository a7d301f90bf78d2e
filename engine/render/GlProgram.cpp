/*
 * Builds a shader program from a vertex and a fragment source and looks up its uniforms by name.
 * Each source gets the context's header in front, both are compiled and then linked, and the
 * program id is stored only when all of that succeeds. Until then the id stays 0, so build comes
 * before use and uniform.
 */
#include "engine/render/GlProgram.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine {
namespace {

std::string header(bool gles) {
    // ES sets no default precision for floats in fragment shaders, nor for sampler2DShadow in
    // either stage, so the header states them.
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

GLuint compile(const char* name, GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::error(fmt::format("Shader {} ({}) does not compile: {}", name,
                               kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const char* name, const std::string& vertex, const std::string& fragment, bool gles) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, header(gles) + vertex);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, header(gles) + fragment);
    // Both stages have been compiled by now, so one run logs the errors of each.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        Log::error(fmt::format("Shader {} does not link: {}", name, log));
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

void GlProgram::forget() {
    program_ = 0;
    // Locations belong to one linked program; the next one may number them differently.
    uniforms_.clear();
}

void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A name that is no active uniform gives -1, which is cached as well.
    uniforms_.emplace(name, loc);
    return loc;
}

} // namespace engine
