// Glow over a chain of passes. The first pass keeps what is bright, scaled by
// exposure; the passes after it blur that with a separable filter (weights of
// the taps 0 to 3), alternating horizontal and vertical, each down texels of
// the pass's source (resolution in pixels) apart; the last pass scales the
// blur by exposure again for the chain to add it onto the scene. upsideDown
// flips the source vertically for back ends whose targets are stored so.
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
    vec4 c = texture2D(composite, at);
    if (renderpass == firstpass) {
        gl_FragColor = c * smoothstep(0.5, 1.0, dot(c.rgb, vec3(0.299, 0.587, 0.114))) * exposure;
        return;
    }
    bool horizontal = mod(float(renderpass - firstpass), 2.0) > 0.5;
    vec2 tap = (horizontal ? vec2(1.0, 0.0) : vec2(0.0, 1.0)) * down / resolution;
    vec4 sum = c * weights.x;
    sum += (texture2D(composite, at + tap) + texture2D(composite, at - tap)) * weights.y;
    sum += (texture2D(composite, at + 2.0 * tap) + texture2D(composite, at - 2.0 * tap)) * weights.z;
    sum += (texture2D(composite, at + 3.0 * tap) + texture2D(composite, at - 3.0 * tap)) * weights.w;
    gl_FragColor = renderpass == lastpass ? sum * exposure : sum;
}
