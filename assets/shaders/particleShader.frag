#version 430 core
// A round blob, drawn with additive blending: alpha scales what it adds.

in vec2 fragTexcoord;

uniform vec4 color;

out vec4 fragColor;

void main() {
    float radius = length(fragTexcoord - vec2(0.5));
    if (radius > 0.5) {
        discard;
    }
    fragColor = vec4(color.rgb, color.a * (1.0 - smoothstep(0.3, 0.5, radius)));
}
