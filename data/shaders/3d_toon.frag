// Cel shading of a skinned model: the diffuse term reads its band from the
// ramp in toonTexture; always opaque.
uniform vec3 lightPosition;
uniform vec4 lightAmbientColor;
uniform vec4 lightDiffuseColor;
uniform int useTexture;
uniform sampler2D _texture;
uniform sampler2D toonTexture;
varying vec3 v_normal;
varying vec4 v_color;
varying vec2 v_uv;

void main() {
    vec3 n = normalize(v_normal);
    vec3 l = normalize(lightPosition);
    l.y = -l.y;
    vec4 base = useTexture == 1 ? texture2D(_texture, v_uv) : v_color;
    vec4 band = texture2D(toonTexture, vec2(max(0.0, dot(n, l)), 0.0));
    vec4 lit = base * lightAmbientColor + base * lightDiffuseColor * band;
    gl_FragColor = vec4(lit.rgb, 1.0);
}
