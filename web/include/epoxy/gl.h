// In a browser the GL functions are WebGL2's, declared by the OpenGL ES 3.0 header: the engine's
// GL code, written against the GL 3.3 core subset that ES 3.0 shares, includes this in place of epoxy.
#pragma once
#include <GLES3/gl3.h>
