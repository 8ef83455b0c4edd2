// Cel shading of a skinned model: the diffuse term (0 to 1) looks up the
// light band in toonTexture (a ramp read along x).
uniform vec3 lightPosition;
uniform vec4 lightAmbientColor;
uniform vec4 lightDiffuseColor;
uniform int useTexture;
uniform sampler2D _texture;
uniform sampler2D toonTexture;
varying vec3 v_normal;
varying vec4 v_color;
varying vec2 v_uv;
varying vec3 v_world;

void main() {
    vec4 base = useTexture != 0 ? v_color * texture2D(_texture, v_uv) : v_color;
    float diffuse = max(dot(normalize(v_normal), normalize(lightPosition - v_world)), 0.0);
    vec3 band = texture2D(toonTexture, vec2(diffuse, 0.5)).rgb;
    vec3 lit = base.rgb * (lightAmbientColor.rgb + lightDiffuseColor.rgb * band);
    gl_FragColor = vec4(lit, base.a);
}
