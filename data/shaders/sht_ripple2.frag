// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Rings spreading from the pointer, fading with distance.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec2 fromPointer = v_pos - mouse;
    float dist = length(fromPointer);
    float wave = sin(dist * 0.1 - clock * 6.0) * exp(-dist / (0.25 * resolution.x));
    vec2 shift = normalize(fromPointer + vec2(0.0001)) * wave * 6.0;
    gl_FragColor = texture2D(composite, v_uv + vec2(shift.x, -shift.y) / resolution);
}
