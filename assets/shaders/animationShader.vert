#version 430 core
// Keyframe morph for the raccoons: tweenFactor 1 shows pose A (locations 0, 1), 0 shows pose B
// (locations 5, 6). Same outputs as celShader.vert, so both share celShader.frag.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texcoord;
layout(location = 5) in vec3 nextPosition;
layout(location = 6) in vec3 nextNormal;

uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform float tweenFactor;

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
    vec3 blendedPosition = mix(nextPosition, position, tweenFactor);
    vec3 blendedNormal = mix(nextNormal, normal, tweenFactor);
    // Opposite normals can cancel half way; fall back to pose A's rather than divide by zero.
    if (dot(blendedNormal, blendedNormal) < 1e-8) {
        blendedNormal = normal;
    }
    vec4 world = modelMatrix * vec4(blendedPosition, 1.0);
    vec4 eye = viewMatrix * world;
    fragNormal = normalize(normalMatrix(modelMatrix) * normalize(blendedNormal));
    fragTexcoord = texcoord;
    fragEyePosition = eye.xyz;
    gl_Position = projectionMatrix * eye;
}
