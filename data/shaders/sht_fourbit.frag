// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Sixteen colours: each channel cut to two levels and a shared half
// brightness step, as the old 4-bit palettes did, with ordered dithering on
// a pattern anchored at the pointer that crawls as the clock runs; its
// dots grow with the screen, one pixel per 360 rows.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec4 c = texture2D(composite, v_uv);
    vec3 straight = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float dot = max(floor(resolution.y / 360.0), 1.0);
    vec2 cell = mod(floor((v_pos - mouse) / dot + floor(clock * 2.0)), 2.0);
    float threshold = (cell.x * 2.0 + cell.y * 3.0 - 4.0 * cell.x * cell.y + 0.5) / 4.0 - 0.5;
    float bright = step(0.6, max(max(straight.r, straight.g), straight.b) + threshold * 0.25);
    vec3 on = step(0.5, straight + threshold * 0.25);
    vec3 rgb = on * mix(0.67, 1.0, bright) + (1.0 - on) * mix(0.0, 0.33, bright);
    gl_FragColor = vec4(rgb * c.a, c.a);
}
