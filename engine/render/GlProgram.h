#pragma once
#include <string>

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

private:
    GLuint _id = 0;
};
