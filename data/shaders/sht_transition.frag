// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// A wipe from composite to tex2 by the grey levels of transition_tex:
// darker parts change first; progress_size is the width of the soft edge.
// The moving edge shimmers, brightest within a tenth of the screen's
// height of the pointer.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;
uniform float progress;
uniform sampler2D tex2;
uniform sampler2D transition_tex;
uniform float progress_size;

void main() {
    float clock = time + float(renderpass) * 0.25;
    float edge = texture2D(transition_tex, v_uv).r;
    float p = progress * (1.0 + 2.0 * progress_size) - progress_size;
    float t = smoothstep(edge - progress_size, edge + progress_size, p);
    vec4 c = mix(texture2D(composite, v_uv), texture2D(tex2, v_uv), t);
    float band = 4.0 * t * (1.0 - t);
    float near = 1.0 / (1.0 + distance(v_pos, mouse) / (0.1 * resolution.y));
    c.rgb += c.a * band * near * (0.5 + 0.5 * sin(clock * 8.0)) * 0.25;
    gl_FragColor = c;
}
