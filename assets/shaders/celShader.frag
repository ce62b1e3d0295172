#version 430 core
// Toon shading: the sun's diffuse term falls into three flat bands, times the diffuse texture,
// times the brightness setting; far surfaces fade into the sky's horizon haze, so the far plane
// never cuts the street off with a hard line, wherever the settings put it.

in vec3 fragNormal;
in vec2 fragTexcoord;
// Eye-space position; its length is taken per fragment because distance does not interpolate
// linearly across the street's long triangles.
in vec3 fragEyePosition;

uniform sampler2D textureDiffuse1;
// The animation program shares this file and is never given a brightness: it keeps this value.
uniform float brightness = 1.0;
// The far plane's distance, world units: the haze starts at half of it and is complete just
// short of it.
uniform float farPlane = 60.0;

out vec4 fragColor;

const vec3 sunDirection = normalize(vec3(0.35, 0.85, 0.45));
// Must match the horizon colour of the generated sky.
const vec3 hazeColor = vec3(0.78, 0.89, 0.96);

void main() {
    vec3 albedo = texture(textureDiffuse1, fragTexcoord).rgb;
    float diffuse = max(dot(normalize(fragNormal), sunDirection), 0.0);
    float light = diffuse > 0.55 ? 1.0 : (diffuse > 0.2 ? 0.84 : 0.7);
    vec3 color = albedo * light * brightness;
    // Squared, so the middle distance keeps its colours and only the far end melts away.
    float haze = smoothstep(0.5 * farPlane, farPlane * (59.0 / 60.0), length(fragEyePosition));
    haze *= haze;
    fragColor = vec4(mix(color, hazeColor, haze), 1.0);
}
