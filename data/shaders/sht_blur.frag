// Gaussian blur over a chain of passes: from firstpass on, the passes
// alternate horizontal and vertical taps (weights of the taps 0 to 3, down
// texels apart, resolution in pixels); the last pass scales by exposure.
uniform int renderpass;
uniform int firstpass;
uniform int lastpass;
uniform float down;
uniform int upsideDown;
uniform sampler2D composite;
uniform float exposure;
uniform vec4 weights;
uniform vec2 resolution;
varying vec2 v_uv;

void main() {
    vec2 at = upsideDown != 0 ? vec2(v_uv.x, 1.0 - v_uv.y) : v_uv;
    bool horizontal = mod(float(renderpass - firstpass), 2.0) < 0.5;
    vec2 tap = (horizontal ? vec2(1.0, 0.0) : vec2(0.0, 1.0)) * down / resolution;
    vec4 sum = texture2D(composite, at) * weights.x;
    sum += (texture2D(composite, at + tap) + texture2D(composite, at - tap)) * weights.y;
    sum += (texture2D(composite, at + 2.0 * tap) + texture2D(composite, at - 2.0 * tap)) * weights.z;
    sum += (texture2D(composite, at + 3.0 * tap) + texture2D(composite, at - 3.0 * tap)) * weights.w;
    gl_FragColor = renderpass == lastpass ? sum * exposure : sum;
}
