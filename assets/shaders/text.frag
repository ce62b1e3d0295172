#version 430 core
// Glyph coverage lives in the red channel. Empty texels are discarded so that the quad writes no
// depth there: the sky, drawn after the text, still fills the space around the letters.

in vec2 fragTexcoord;

uniform sampler2D glyph;
uniform vec3 textColor;

out vec4 fragColor;

void main() {
    float coverage = texture(glyph, fragTexcoord).r;
    if (coverage < 0.02) {
        discard;
    }
    fragColor = vec4(textColor, coverage);
}
