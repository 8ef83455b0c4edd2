// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Colour bleeding: red and blue are pulled apart sideways, and a slow wobble
// runs through the rows; the bleeding grows toward the pointer.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    float near = 1.0 + 2.0 / (1.0 + distance(v_pos, mouse) / 64.0);
    float wobble = sin(v_pos.y * 0.02 + clock * 2.0) * 1.5;
    vec2 bleed = vec2((2.0 * near + wobble) / resolution.x, 0.0);
    vec4 c = texture2D(composite, v_uv);
    float red = texture2D(composite, v_uv + bleed).r;
    float blue = texture2D(composite, v_uv - bleed).b;
    gl_FragColor = vec4(red, c.g, blue, c.a);
}
