#pragma once

#include <glm/glm.hpp>

#include <string>

/// One linked GL program built from a vertex and a fragment source file.
///
/// A plain value: copies name the same program, and neither copying nor destroying a `Shader`
/// touches the GL program, which lives until the process ends. Every setter changes the program
/// that is current (call `use()` first) and looks its uniform up by name at each call; a name the
/// program does not declare is silently ignored.
class Shader {
public:
    unsigned int id = 0;  ///< GL program name.

    Shader() = default;
    /// Reads, compiles and links the two files (paths relative to the working directory).
    /// On any failure reports it and ends the process with status 1.
    Shader(const char* vertexPath, const char* fragmentPath);

    void use() const;
    void setInt(const std::string& name, int value) const;
    void setFloat(const std::string& name, float value) const;
    void setVec3(const std::string& name, float x, float y, float z) const;
    void setVec3(const std::string& name, const glm::vec3& value) const;
    void setVec4(const std::string& name, const glm::vec4& value) const;
    void setMat4(const std::string& name, const glm::mat4& value) const;

private:
    /// `files` names the source file(s) of `object` in the failure message.
    static void checkCompileErrors(unsigned int object, const std::string& kind,
                                   const std::string& files);
};
