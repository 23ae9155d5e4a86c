// GLSL programs written in the subset shared by OpenGL 3.3 core and OpenGL ES 3.0: the sources
// carry no #version line; glslHeader() supplies the one for the context in use.
#pragma once

#include <string>

#include "engine/window/gl.h"

namespace engine {

enum class GlslDialect { Desktop330, Es300 };

// "#version 330 core" or "#version 300 es" plus the default precision ES needs.
std::string glslHeader(GlslDialect dialect);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false and error() holds the driver's log.
    bool build(GlslDialect dialect, const char* vertexBody, const char* fragmentBody);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    const std::string& error() const { return error_; }

private:
    GLuint program_ = 0;
    std::string error_;
};

}  // namespace engine
