// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Edges glow: the picture's outlines (a Sobel filter on brightness) light up
// in their own colour with a slow pulse, brighter near the pointer.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

float Luma(vec2 at) {
    return dot(texture2D(composite, at).rgb, vec3(0.299, 0.587, 0.114));
}

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec2 dx = vec2(1.0 / resolution.x, 0.0);
    vec2 dy = vec2(0.0, 1.0 / resolution.y);
    float gx = Luma(v_uv + dx - dy) + 2.0 * Luma(v_uv + dx) + Luma(v_uv + dx + dy) - Luma(v_uv - dx - dy) -
               2.0 * Luma(v_uv - dx) - Luma(v_uv - dx + dy);
    float gy = Luma(v_uv - dx + dy) + 2.0 * Luma(v_uv + dy) + Luma(v_uv + dx + dy) - Luma(v_uv - dx - dy) -
               2.0 * Luma(v_uv - dy) - Luma(v_uv + dx - dy);
    float edge = clamp(length(vec2(gx, gy)), 0.0, 1.0);
    float near = 1.0 + 1.0 / (1.0 + distance(v_pos, mouse) / 96.0);
    vec4 c = texture2D(composite, v_uv);
    gl_FragColor = c + vec4(c.rgb + 0.2, 1.0) * edge * (0.6 + 0.4 * sin(clock * 2.0)) * near * c.a;
}
