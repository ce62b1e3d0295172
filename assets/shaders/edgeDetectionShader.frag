#version 430 core
// Ink outlines from the colour image alone: a Sobel filter on luminance. The line is drawn on the
// darker side of an edge only (with a faint touch on the lighter side), which keeps it about one
// pixel thin; smooth gradients such as the sky stay below the threshold and are left untouched.

in vec2 fragTexcoord;

uniform sampler2D screenTexture;
// The picture's share of the window each way (the render scale). A line one texel wide covers
// 1 / inkShare window pixels once the picture is scaled up; thinned by the share, it carries the
// ink of a one-pixel line, so the outlines weigh the same at any scale.
uniform float inkShare = 1.0;

out vec4 fragColor;

const vec3 inkColor = vec3(0.09, 0.08, 0.12);
const float edgeLow = 0.18;
const float edgeHigh = 0.55;

float luminance(ivec2 pixel, ivec2 size) {
    vec3 rgb = texelFetch(screenTexture, clamp(pixel, ivec2(0), size - 1), 0).rgb;
    return dot(rgb, vec3(0.299, 0.587, 0.114));
}

void main() {
    ivec2 size = textureSize(screenTexture, 0);
    // Read whole texels: the filter must not blur the image it measures.
    ivec2 pixel = ivec2(fragTexcoord * vec2(size));
    float l[9];
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            l[j * 3 + i] = luminance(pixel + ivec2(i - 1, j - 1), size);
        }
    }
    float gx = (l[2] + 2.0 * l[5] + l[8]) - (l[0] + 2.0 * l[3] + l[6]);
    float gy = (l[6] + 2.0 * l[7] + l[8]) - (l[0] + 2.0 * l[1] + l[2]);
    float strength = smoothstep(edgeLow, edgeHigh, length(vec2(gx, gy)));

    float neighbourhood = (l[0] + l[1] + l[2] + l[3] + l[5] + l[6] + l[7] + l[8]) / 8.0;
    float side = l[4] <= neighbourhood ? 1.0 : 0.3;

    vec3 color = texelFetch(screenTexture, pixel, 0).rgb;
    fragColor = vec4(mix(color, inkColor, strength * side * 0.9 * inkShare), 1.0);
}
