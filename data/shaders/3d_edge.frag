// Contours from the normal pass's depth: a 3 × 3 Laplacian at the step
// offset; where its length exceeds threshold the pixel takes contourColor.
// A border of one texel stays clear.
uniform sampler2D _texture;
uniform float size;
uniform float offset;
uniform float threshold;
uniform vec4 contourColor;
varying vec2 v_uv;

void main() {
    vec2 texel = v_uv * size;
    vec4 laplace = vec4(0.0);
    if (texel.x >= 1.0 && texel.x <= size - 1.0 && texel.y >= 1.0 && texel.y <= size - 1.0) {
        laplace = 8.0 * texture2D(_texture, v_uv);
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                if (i != 0 || j != 0) laplace -= texture2D(_texture, v_uv + vec2(float(i), float(j)) * offset);
    }
    gl_FragColor = length(laplace.rgb) > threshold ? contourColor : vec4(0.0);
}
