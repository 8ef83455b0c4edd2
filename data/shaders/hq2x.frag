// hq2x-style magnification. Each output pixel lies in one quadrant of a
// source texel; the texel's neighbours toward that quadrant (across, above or
// below, and diagonal) are compared with it and with each other in YUV. The
// four comparisons form a pattern 0 to 15; LUT, sampled at the pattern, holds
// the weights of the texel and of those three neighbours.
uniform sampler2D tex;
uniform sampler2D LUT;
uniform vec2 resolution;
varying vec2 v_uv;

vec3 Yuv(vec4 c) {
    return vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)), dot(c.rgb, vec3(-0.169, -0.331, 0.5)),
                dot(c.rgb, vec3(0.5, -0.419, -0.081)));
}

float Differs(vec4 a, vec4 b) {
    vec3 d = abs(Yuv(a) - Yuv(b));
    return (d.x > 48.0 / 255.0 || d.y > 7.0 / 255.0 || d.z > 6.0 / 255.0) ? 1.0 : 0.0;
}

void main() {
    vec2 texelSize = 1.0 / resolution;
    vec2 pos = v_uv * resolution;
    vec2 center = (floor(pos) + 0.5) * texelSize;
    vec2 toward = (step(0.5, fract(pos)) * 2.0 - 1.0) * texelSize;
    vec4 c = texture2D(tex, center);
    vec4 across = texture2D(tex, center + vec2(toward.x, 0.0));
    vec4 upDown = texture2D(tex, center + vec2(0.0, toward.y));
    vec4 diagonal = texture2D(tex, center + toward);
    float pattern = Differs(c, across) + 2.0 * Differs(c, upDown) + 4.0 * Differs(c, diagonal) +
                    8.0 * Differs(across, upDown);
    vec4 w = texture2D(LUT, vec2((pattern + 0.5) / 16.0, 0.5));
    float total = dot(w, vec4(1.0));
    gl_FragColor = total > 0.0001 ? (c * w.x + across * w.y + upDown * w.z + diagonal * w.w) / total : c;
}
