/*
 * Compiles a vertex and a fragment source, links them into one program and owns the result until
 * the destructor deletes it. A failure in either step throws with the caller's shader name and
 * GL's log in the message, so a constructed object holds a linked program.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace {
GLuint Compile(GLenum stage, const std::string& source, const std::string& name)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL may report a length of 0 when it has no log; the one zeroed char then still gives the
        // message a terminated, empty string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("Shader " + name + " does not compile: " + log.data());
    }
    return shader;
}
}

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    glLinkProgram(_id);
    // GL only marks an attached shader for deletion and frees it along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(_id, length, nullptr, log.data());
        // A constructor that throws gets no destructor call, so the program is deleted here.
        glDeleteProgram(_id);
        throw std::runtime_error("Shader " + name + " does not link: " + log.data());
    }
}

GlProgram::~GlProgram() { glDeleteProgram(_id); }
