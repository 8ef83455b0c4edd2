// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Colour grading through a lookup table: LUT is a 256 × 16 strip of 16
// blue slices (red across a slice, green down), mixed in by amount. With the
// pointer inside the screen only its right side is graded, split by a
// pulsing line, for comparing; a pointer at the left edge grades everything.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;
uniform float amount;
uniform sampler2D LUT;

vec3 Lookup(vec3 rgb) {
    float blue = rgb.b * 15.0;
    float slice = floor(blue);
    vec2 at = vec2((rgb.r * 15.0 + 0.5) / 256.0, (rgb.g * 15.0 + 0.5) / 16.0);
    vec3 low = texture2D(LUT, at + vec2(slice / 16.0, 0.0)).rgb;
    vec3 high = texture2D(LUT, at + vec2(min(slice + 1.0, 15.0) / 16.0, 0.0)).rgb;
    return mix(low, high, blue - slice);
}

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec4 c = texture2D(composite, v_uv);
    vec3 straight = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float fade = max(resolution.x / 400.0, 1.0);
    float graded = mouse.x > 0.0 ? smoothstep(mouse.x - fade, mouse.x + fade, v_pos.x) : 1.0;
    vec3 rgb = mix(straight, Lookup(clamp(straight, 0.0, 1.0)), amount * graded);
    float marker = mouse.x > 0.0 ? (1.0 - smoothstep(0.0, fade, abs(v_pos.x - mouse.x))) : 0.0;
    rgb += marker * (0.25 + 0.25 * sin(clock * 3.0));
    gl_FragColor = vec4(rgb * c.a, c.a);
}
