// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Chromatic aberration: red, green and blue are taken a little apart along
// the line from the pointer, more with distance; the split breathes slowly.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec2 fromPointer = (v_pos - mouse) / resolution;
    vec2 split = vec2(fromPointer.x, -fromPointer.y) * (0.01 + 0.003 * sin(clock));
    vec4 c = texture2D(composite, v_uv);
    gl_FragColor = vec4(texture2D(composite, v_uv + split).r, c.g, texture2D(composite, v_uv - split).b, c.a);
}
