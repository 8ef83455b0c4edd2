// Bicubic upscaling. kernelTex holds the filter: sampled at a fractional
// position f (0 to 1) its red, green, blue and alpha are the weights of the
// taps at -1, 0, 1 and 2 texels. resolution is the picture's size in texels.
uniform sampler2D texel;
uniform sampler2D kernelTex;
uniform vec2 resolution;
uniform vec4 color;
varying vec2 v_uv;

vec4 Row(vec2 at, vec4 w) {
    vec2 dx = vec2(1.0 / resolution.x, 0.0);
    return texture2D(texel, at - dx) * w.x + texture2D(texel, at) * w.y + texture2D(texel, at + dx) * w.z +
           texture2D(texel, at + 2.0 * dx) * w.w;
}

void main() {
    vec2 pixel = v_uv * resolution - 0.5;
    vec2 f = fract(pixel);
    vec2 base = (floor(pixel) + 0.5) / resolution;
    vec4 wx = texture2D(kernelTex, vec2(f.x, 0.5));
    vec4 wy = texture2D(kernelTex, vec2(f.y, 0.5));
    vec2 dy = vec2(0.0, 1.0 / resolution.y);
    vec4 sum = Row(base - dy, wx) * wy.x + Row(base, wx) * wy.y + Row(base + dy, wx) * wy.z +
               Row(base + 2.0 * dy, wx) * wy.w;
    float norm = dot(wx, vec4(1.0)) * dot(wy, vec4(1.0));
    gl_FragColor = sum / (abs(norm) > 0.0001 ? norm : 1.0) * color;
}
