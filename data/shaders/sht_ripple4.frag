// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Heat haze: a sideways shimmer, strongest at the bottom of the screen and
// around the pointer.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    float haze = v_pos.y / resolution.y + 1.0 / (1.0 + distance(v_pos, mouse) / 48.0);
    float shift = sin(v_pos.y * 0.05 + clock * 5.0) * sin(v_pos.x * 0.013 + clock) * 2.0 * haze;
    gl_FragColor = texture2D(composite, v_uv + vec2(shift / resolution.x, 0.0));
}
