#include "render/shader.h"

#include <glad/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/console.h"

namespace {

std::string readWholeFile(std::ifstream& stream) {
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

void compileStage(unsigned int shader, const std::string& source) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
}

}  // namespace

Shader::Shader(const char* vertexPath, const char* fragmentPath) {
    std::ifstream vertexFile(vertexPath);
    std::ifstream fragmentFile(fragmentPath);
    // Name the file that is actually missing, so the player knows which one to look for.
    if (!vertexFile.good()) {
        fatalError(std::string("ERROR: ") + "Failed to open shader file" + vertexPath);
    }
    if (!fragmentFile.good()) {
        fatalError(std::string("ERROR: ") + "Failed to open shader file" + fragmentPath);
    }
    std::string vertexSource = readWholeFile(vertexFile);
    std::string fragmentSource = readWholeFile(fragmentFile);
    vertexFile.close();
    fragmentFile.close();

    unsigned int vertex = glCreateShader(GL_VERTEX_SHADER);
    unsigned int fragment = glCreateShader(GL_FRAGMENT_SHADER);
    if (vertex == 0 || fragment == 0) {
        fatalError(std::string("ERROR: ") + "Failed to create shader");
    }
    compileStage(vertex, vertexSource);
    checkCompileErrors(vertex, "vertex");
    compileStage(fragment, fragmentSource);
    checkCompileErrors(fragment, "fragment");

    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    checkCompileErrors(id, "program");

    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

void Shader::checkCompileErrors(unsigned int object, const std::string& kind) {
    GLint status = 0;
    GLint logLength = 0;
    bool isProgram = kind == "program";
    if (isProgram) {
        glGetProgramiv(object, GL_LINK_STATUS, &status);
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &logLength);
    } else {
        glGetShaderiv(object, GL_COMPILE_STATUS, &status);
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
    std::string head = isProgram ? std::string("Failed to link shader program")
                                 : "Failed to compile " + kind + " shader";
    fatalError("ERROR: " + head + "\n" + std::string(log.data()));
}

void Shader::use() const {
    glUseProgram(id);
}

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
