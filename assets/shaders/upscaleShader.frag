#version 430 core
// The outlined picture, drawn at a share of the window's size, stretched over the whole window:
// the texture's linear filtering blends each window pixel from the four texels round it.

in vec2 fragTexcoord;

uniform sampler2D screenTexture;

out vec4 fragColor;

void main() {
    fragColor = vec4(texture(screenTexture, fragTexcoord).rgb, 1.0);
}
