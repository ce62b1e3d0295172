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
// Both programs' vertex stages take it too; here it only tells where the far plane is.
uniform mat4 projectionMatrix;

out vec4 fragColor;

const vec3 sunDirection = normalize(vec3(0.35, 0.85, 0.45));
// Must match the horizon colour of the generated sky.
const vec3 hazeColor = vec3(0.78, 0.89, 0.96);

// The far plane's distance, world units, read back from the perspective projection: with near n
// and far f, [2][2] is -(f + n) / (f - n) and [3][2] is -2fn / (f - n). When n is so small beside
// f that [2][2] rounds to -1 the far plane is too far to tell, and no haze is drawn.
float farPlane() {
    float denominator = projectionMatrix[2][2] + 1.0;
    return denominator < -1e-20 ? projectionMatrix[3][2] / denominator : 1e20;
}

void main() {
    vec3 albedo = texture(textureDiffuse1, fragTexcoord).rgb;
    float diffuse = max(dot(normalize(fragNormal), sunDirection), 0.0);
    float light = diffuse > 0.55 ? 1.0 : (diffuse > 0.2 ? 0.84 : 0.7);
    vec3 color = albedo * light * brightness;
    // Squared, so the middle distance keeps its colours and only the far end melts away.
    // The haze starts at half the far plane's distance and is complete just short of it.
    float far = farPlane();
    float haze = smoothstep(0.5 * far, far * (59.0 / 60.0), length(fragEyePosition));
    haze *= haze;
    fragColor = vec4(mix(color, hazeColor, haze), 1.0);
}
