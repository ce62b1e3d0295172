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

void main() {
    vec4 world = modelMatrix * vec4(position, 1.0);
    vec4 eye = viewMatrix * world;
    // The inverse transpose keeps normals right under the raccoons' unequal scales.
    fragNormal = mat3(transpose(inverse(modelMatrix))) * normal;
    fragTexcoord = texcoord;
    fragEyePosition = eye.xyz;
    gl_Position = projectionMatrix * eye;
}
