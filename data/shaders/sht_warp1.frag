// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// A swirl around the pointer: the picture turns by up to strength radians
// at the pointer, less further out, and sways slowly.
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
    float radius = 0.3 * resolution.y;
    float amount = strength * (1.0 - smoothstep(0.0, radius, length(fromPointer))) * (1.0 + 0.1 * sin(clock));
    float c = cos(amount);
    float s = sin(amount);
    vec2 turned = vec2(c * fromPointer.x - s * fromPointer.y, s * fromPointer.x + c * fromPointer.y);
    vec2 shift = turned - fromPointer;
    gl_FragColor = texture2D(composite, v_uv + vec2(shift.x, -shift.y) / resolution);
}
