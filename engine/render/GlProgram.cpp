/*
 * Compiles a vertex and a fragment shader and links them into one program, adapting the source to
 * the context first. The constructor passes both stages through Compile, which asks ContextIsEs
 * whether to rewrite the text with EsSource. A context must be current throughout, and a failure
 * at either step throws with the driver's log.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace {
GLuint Compile(GLenum stage, const std::string& source, const std::string& name)
{
    const GLuint shader = glCreateShader(stage);
    const std::string contextSource = GlProgram::ContextIsEs() ? GlProgram::EsSource(source) : source;
    const char* text = contextSource.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length may be 0; one zeroed char keeps data() a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("Shader " + name + " does not compile: " + log.data());
    }
    return shader;
}
}

// Swaps the version line for four lines, so line numbers in an ES compile log are 3 higher than in
// the core source.
std::string GlProgram::EsSource(std::string_view coreSource)
{
    constexpr std::string_view CoreVersion = "#version 330 core\n";
    if (coreSource.substr(0, CoreVersion.size()) != CoreVersion)
        throw std::invalid_argument("Shader source does not begin with #version 330 core");
    // Fragment shaders of ES have no default float precision; high precision keeps the desktop's results.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n" +
           std::string(coreSource.substr(CoreVersion.size()));
}

bool GlProgram::ContextIsEs()
{
    // A null version string counts as desktop GL.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).substr(0, 9) == "OpenGL ES";
}

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    glLinkProgram(_id);
    // Attached shaders are just marked here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(_id, length, nullptr, log.data());
        // The destructor does not run when a constructor throws, so the program must be deleted
        // here.
        glDeleteProgram(_id);
        throw std::runtime_error("Shader " + name + " does not link: " + log.data());
    }
}

GlProgram::~GlProgram() { glDeleteProgram(_id); }
