// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// The picture as a grid of round pearls, each of one sampled colour, on
// black. The grid is anchored at the pointer and each pearl has a sheen.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    float cellSize = max(resolution.y / 90.0, 4.0);
    vec2 cellPos = (v_pos - mouse) / cellSize;
    vec2 cellMid = (floor(cellPos) + 0.5) * cellSize + mouse;
    vec2 toMid = (cellMid - v_pos) / resolution;
    vec2 at = v_uv + vec2(toMid.x, -toMid.y);
    vec4 c = texture2D(composite, at);
    float dist = length(fract(cellPos) - 0.5);
    float pearl = 1.0 - smoothstep(0.4, 0.5, dist);
    float sheen = 1.0 + 0.3 * (1.0 - smoothstep(0.0, 0.2, length(fract(cellPos) - 0.35))) * (0.8 + 0.2 * sin(clock));
    gl_FragColor = c * pearl * sheen;
}
