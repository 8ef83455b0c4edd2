// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Bad reception: rows jitter sideways and snow flickers over the picture;
// the jitter is worst at the pointer's height.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

float Noise(vec2 at) {
    return fract(sin(dot(at, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
    float clock = time + float(renderpass) * 0.25;
    float row = floor(v_pos.y / 2.0);
    float near = 1.0 + 3.0 * exp(-abs(v_pos.y - mouse.y) / 24.0);
    float jitter = (Noise(vec2(row, floor(clock * 30.0))) - 0.5) * 4.0 * near;
    vec4 c = texture2D(composite, v_uv + vec2(jitter / resolution.x, 0.0));
    float snow = Noise(v_pos + fract(clock) * 100.0);
    gl_FragColor = vec4(mix(c.rgb, vec3(snow) * c.a, 0.12), c.a);
}
