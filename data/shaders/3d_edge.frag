// Contours: where the input (positions or normals of the model passes)
// changes by more than threshold between taps size steps of offset apart,
// the pixel takes contourColor; elsewhere it stays transparent.
uniform sampler2D _texture;
uniform vec2 offset;
uniform float size;
uniform float threshold;
uniform vec4 contourColor;
varying vec2 v_uv;

void main() {
    vec2 dx = vec2(offset.x * size, 0.0);
    vec2 dy = vec2(0.0, offset.y * size);
    vec4 c = texture2D(_texture, v_uv);
    float change = max(max(distance(c, texture2D(_texture, v_uv + dx)), distance(c, texture2D(_texture, v_uv - dx))),
                       max(distance(c, texture2D(_texture, v_uv + dy)), distance(c, texture2D(_texture, v_uv - dy))));
    gl_FragColor = change > threshold ? contourColor : vec4(0.0);
}
