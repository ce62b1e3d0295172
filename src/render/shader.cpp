/*
 * Builds a GL program from a vertex and a fragment source file and sets its uniforms by name. The
 * constructor checks that both files open before reading either, then compiles each stage and
 * links. Each step goes through checkCompileErrors, which passes the driver's log and the file
 * paths to fatalError. The setters act on whichever program is current, so use must come first.
 */
#include "render/shader.h"

#include "common/console.h"

#include <glad/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A directory opens as a stream on this platform and only fails on the first read.
bool openable(const std::ifstream& stream, const char* path) {
    // The error_code overload keeps is_directory from throwing on a path it cannot inspect.
    std::error_code ignored;
    return stream.good() && !std::filesystem::is_directory(path, ignored);
}

std::string readWholeFile(std::ifstream& stream) {
    std::stringstream buffer;
    // Copies every character of the file, newlines included, into one string.
    buffer << stream.rdbuf();
    return buffer.str();
}

void compileStage(unsigned int shader, const std::string& source) {
    const char* text = source.c_str();
    // A null length array tells GL the single source string is null-terminated.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
}

}  // namespace

Shader::Shader(const char* vertexPath, const char* fragmentPath) {
    std::ifstream vertexFile(vertexPath);
    std::ifstream fragmentFile(fragmentPath);
    // Name the file that is actually missing, so the player knows which one to look for.
    if (!openable(vertexFile, vertexPath)) {
        fatalError(std::string("ERROR: ") + "Failed to open shader file" + vertexPath);
    }
    if (!openable(fragmentFile, fragmentPath)) {
        fatalError(std::string("ERROR: ") + "Failed to open shader file" + fragmentPath);
    }
    std::string vertexSource = readWholeFile(vertexFile);
    std::string fragmentSource = readWholeFile(fragmentFile);
    vertexFile.close();
    fragmentFile.close();

    unsigned int vertex = glCreateShader(GL_VERTEX_SHADER);
    unsigned int fragment = glCreateShader(GL_FRAGMENT_SHADER);
    // glCreateShader returns 0 when it cannot create a shader object.
    if (vertex == 0 || fragment == 0) {
        fatalError(std::string("ERROR: ") + "Failed to create shader");
    }
    compileStage(vertex, vertexSource);
    checkCompileErrors(vertex, "vertex", vertexPath);
    compileStage(fragment, fragmentSource);
    checkCompileErrors(fragment, "fragment", fragmentPath);

    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    checkCompileErrors(id, "program", std::string(vertexPath) + ", " + fragmentPath);

    // Deleting the stages after linking only flags them; GL frees them once they are no longer
    // attached to a program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

void Shader::checkCompileErrors(unsigned int object, const std::string& kind,
                                const std::string& files) {
    GLint status = 0;
    GLint logLength = 0;
    // The kind string selects the queries: only "program" reads link status, and any other kind
    // reads compile status.
    bool isProgram = kind == "program";
    if (isProgram) {
        glGetProgramiv(object, GL_LINK_STATUS, &status);
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &logLength);
    } else {
        glGetShaderiv(object, GL_COMPILE_STATUS, &status);
        // glIsShader makes the status false when the object is not a shader name.
        status = status && glIsShader(object);
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &logLength);
    }
    if (status) {
        return;
    }
    // The log arrives null-terminated; one spare byte keeps an empty log a valid string.
    std::vector<char> log(static_cast<size_t>(logLength > 0 ? logLength : 0) + 1, '\0');
    if (logLength > 0) {
        if (isProgram) {
            glGetProgramInfoLog(object, logLength, nullptr, log.data());
        } else {
            glGetShaderInfoLog(object, logLength, nullptr, log.data());
        }
    }
    // For kind "fragment" the head reads "Failed to compile fragment shader".
    std::string head = isProgram ? std::string("Failed to link shader program")
                                 : "Failed to compile " + kind + " shader";
    // The driver's log speaks of line numbers only; the last line says which file they are in.
    std::string where = isProgram ? "ERROR: Shader program failed to link at paths: "
                                  : "ERROR: Shader failed to compile at path: ";
    std::string text = log.data();
    // Ending the log with a newline puts the location line on its own line; an empty log leaves
    // the head directly above it.
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    fatalError("ERROR: " + head + "\n" + text + where + files);
}

void Shader::use() const {
    glUseProgram(id);
}

// Every setter looks its location up on each call; a name the program lacks gives location -1,
// which GL ignores without error.
void Shader::setInt(const std::string& name, int value) const {
    glUniform1i(glGetUniformLocation(id, name.c_str()), value);
}

void Shader::setFloat(const std::string& name, float value) const {
    glUniform1f(glGetUniformLocation(id, name.c_str()), value);
}

void Shader::setVec3(const std::string& name, float x, float y, float z) const {
    glUniform3f(glGetUniformLocation(id, name.c_str()), x, y, z);
}

void Shader::setVec3(const std::string& name, const glm::vec3& value) const {
    glUniform3fv(glGetUniformLocation(id, name.c_str()), 1, glm::value_ptr(value));
}

void Shader::setVec4(const std::string& name, const glm::vec4& value) const {
    glUniform4fv(glGetUniformLocation(id, name.c_str()), 1, glm::value_ptr(value));
}

void Shader::setMat4(const std::string& name, const glm::mat4& value) const {
    glUniformMatrix4fv(glGetUniformLocation(id, name.c_str()), 1, GL_FALSE, glm::value_ptr(value));
}
