// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// A lens over the pointer: the picture is magnified by strength inside a
// circle around it, whose size pulses slowly.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;
uniform float strength;

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec2 fromPointer = v_pos - mouse;
    float radius = 0.2 * resolution.y * (1.0 + 0.05 * sin(clock * 2.0));
    float inside = 1.0 - smoothstep(radius * 0.8, radius, length(fromPointer));
    vec2 shift = -fromPointer * (strength / (1.0 + strength)) * inside;
    gl_FragColor = texture2D(composite, v_uv + vec2(shift.x, -shift.y) / resolution);
}
