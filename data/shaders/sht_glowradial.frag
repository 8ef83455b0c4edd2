// Radial glow over a chain of passes: like sht_glow, but the blur passes
// smear along the line to the screen's centre (a light-ray look), each tap
// down pixels further out (resolution in pixels).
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
    vec2 tap = normalize(at - 0.5 + vec2(0.00001)) * down / resolution;
    vec4 sum = c * weights.x + texture2D(composite, at - tap) * weights.y +
               texture2D(composite, at - 2.0 * tap) * weights.z + texture2D(composite, at - 3.0 * tap) * weights.w;
    gl_FragColor = renderpass == lastpass ? sum * exposure : sum;
}
