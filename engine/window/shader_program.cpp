/*
 * Turns two GLSL bodies into a linked OpenGL program, with the dialect's header put before each.
 * The build compiles the vertex stage, then the fragment stage, then links; it stops at the first
 * failure, deletes what it had made and leaves the log in error_. The context must be current
 * while building and when the object is destroyed.
 */
#include "engine/window/shader_program.h"

namespace engine {
namespace {
// Returns 0 on failure, which OpenGL does not use as a shader name.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

std::string glslHeader(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                         : "#version 330 core\n";
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(GlslDialect dialect, const char* vertexBody, const char* fragmentBody) {
    std::string header = glslHeader(dialect);
    // GLSL wants #version ahead of other code, so the header goes first.
    GLuint vertex = compile(GL_VERTEX_SHADER, header + vertexBody, error_);
    if (!vertex) return false;
    GLuint fragment = compile(GL_FRAGMENT_SHADER, header + fragmentBody, error_);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // OpenGL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error_ = std::string("link: ") + log;
        glDeleteProgram(program_);
        // Back to 0 so that the destructor does not delete the same name again.
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine
