#pragma once
#include <string>
#include <string_view>

#include <epoxy/gl.h>

// A linked GL shader program. Compile or link errors throw with GL's log, so a broken shader stops
// the start-up loudly instead of drawing nothing.
class GlProgram {
public:
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

    // The shaders are written once, in GLSL 3.30 core. OpenGL ES 3.0 (WebGL2 in a browser) takes the same
    // text under its own version line with precision statements; nothing else differs.
    static std::string EsSource(std::string_view coreSource);
    // Whether the current context is OpenGL ES (WebGL2 in the page), whose shaders get EsSource's form.
    static bool ContextIsEs();

private:
    GLuint _id = 0;
};
