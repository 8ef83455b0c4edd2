// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Rain on water: each 96-pixel cell gets a drop at a place and time of its
// own, and one more falls under the pointer; their rings spread and fade.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

float Ring(vec2 at, vec2 drop, float age) {
    float radius = age * 60.0;
    float dist = distance(at, drop);
    float inBand = step(radius - 6.0, dist) * step(dist, radius + 6.0);
    return sin((dist - radius) * 0.5) * (1.0 - age) * inBand;
}

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec2 cell = floor(v_pos / 96.0);
    float seed = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
    vec2 drop = (cell + vec2(fract(seed * 7.0), fract(seed * 13.0))) * 96.0;
    float ring = Ring(v_pos, drop, fract(clock * 0.5 + seed)) + Ring(v_pos, mouse, fract(clock * 0.5));
    gl_FragColor = texture2D(composite, v_uv + vec2(ring * 3.0) / resolution);
}
