#version 430 core
// One particle: the unit square shrunk to a small billboard at "offset" that always faces the
// camera (its axes are the view's right and up directions).

layout(location = 0) in vec4 vertex;  // x, y of the unit square; u, v

uniform vec3 offset;
uniform mat4 viewMatrix;
uniform mat4 projectionMatrix;

out vec2 fragTexcoord;

const float particleSize = 0.15;

void main() {
    vec3 right = vec3(viewMatrix[0][0], viewMatrix[1][0], viewMatrix[2][0]);
    vec3 up = vec3(viewMatrix[0][1], viewMatrix[1][1], viewMatrix[2][1]);
    vec2 corner = (vertex.xy - 0.5) * particleSize;
    vec3 world = offset + right * corner.x + up * corner.y;
    fragTexcoord = vertex.zw;
    gl_Position = projectionMatrix * viewMatrix * vec4(world, 1.0);
}
