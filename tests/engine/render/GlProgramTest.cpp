/*
 * Checks how shader sources written for desktop GL 3.30 core become GLSL ES 3.00. The first test
 * compares text alone and needs no GL. The second opens a hidden ES window through EsContext and
 * builds a GlDevice in it, so the driver's own compiler judges the shaders; it is skipped where no
 * such context can be made.
 */
#include "engine/render/GlProgram.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/BlockShader.h"
#include "content/CornersShader.h"
#include "engine/render/GlDevice.h"
#include "tests/engine/render/TestShader.h"

TEST(GlProgramEsSource, TheCoreVersionLineBecomesEsWithPrecisions)
{
    struct Case {
        const char* name;
        const char* core;
        const char* es;
    };
    const Case cases[] = {
        {"a fragment shader", "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n",
         "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
         "out vec4 c;\nvoid main() { c = vec4(1.0); }\n"},
        {"only the version line", "#version 330 core\n",
         "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlProgram::EsSource(c.core), c.es);
    }
    // The version line has to be the first line and match in full: empty text, a missing "core",
    // code ahead of the line and text that is already ES are each refused, not passed through.
    for (const char* bad :
         {"", "#version 330\nvoid main() {}\n", "void main() {}\n#version 330 core\n", "#version 300 es\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GlProgram::EsSource(bad), std::invalid_argument);
    }
}

namespace {
// An OpenGL ES 3.0 context (what WebGL2 is) on Mesa's offscreen driver, made current; empty when this
// machine has none.
struct EsContext {
    EsContext()
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        // Set only once SDL's video has started, so the destructor quits no more than this object
        // began.
        started = true;
        // SDL reads these attributes when it creates the window and context, so they have to be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window)
            context = SDL_GL_CreateContext(window);
        if (context)
            SDL_GL_MakeCurrent(window, context);
    }
    // Undone in reverse: the context goes before its window, and both before SDL's video. The
    // reset keeps a window opened later in this process from asking for an ES profile.
    ~EsContext()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_GL_ResetAttributes();
        if (started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};
}

// The page's WebGL2 compiles the same shaders in their ES form: every shader of the engine and of the
// game compiles and links in a real ES 3.0 context.
TEST(GlProgramEsSource, EveryShaderCompilesInAnEsContext)
{
    // The results are dropped; the calls matter for what they do before the device is built, so
    // keep them above it.
    BlockShader::Name();
    CornersShader::Name();
    GlowShader();
    // Declared ahead of the device, so it is destroyed after it, and the device goes while its
    // context still exists.
    EsContext es;
    if (!es.context)
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << SDL_GetError();
    ASSERT_TRUE(GlProgram::ContextIsEs()) << glGetString(GL_VERSION);
    std::unique_ptr<GlDevice> device;
    ASSERT_NO_THROW(device = std::make_unique<GlDevice>());
    // GLSL cannot assign an int to a vec4, so this source has to fail. That shows compile errors
    // do reach the caller, without which the check above would prove little.
    EXPECT_THROW(GlProgram("#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
                           "#version 330 core\nout vec4 c;\nvoid main() { c = 1; }\n", "int to vec4"),
                 std::runtime_error);
}
