#version 430 core
// Static models: hands the fragment stage a world-space normal, the texture coordinate and the
// eye-space position, whose length drives the haze.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texcoord;

uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;

out vec3 fragNormal;
out vec2 fragTexcoord;
out vec3 fragEyePosition;

// The game's model matrices are translate * rotate * scale, so the inverse transpose of their
// 3 x 3 part is that part with each column divided by its squared length: a few operations per
// vertex instead of a general 4 x 4 inverse.
mat3 normalMatrix(mat4 model) {
    mat3 m = mat3(model);
    return mat3(m[0] / dot(m[0], m[0]), m[1] / dot(m[1], m[1]), m[2] / dot(m[2], m[2]));
}

void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    vec4 eye = viewMatrix * world;
    // The inverse transpose keeps normals right under unequal scales.
    fragNormal = normalMatrix(modelMatrix) * normal;
    fragTexcoord = texcoord;
    fragEyePosition = eye.xyz;
    gl_Position = projectionMatrix * eye;
}
