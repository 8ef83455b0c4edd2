// Shadow quads under models, placed by the model's projection.
attribute vec4 inPosition;
attribute vec2 inTexCoord;
uniform mat4 modelViewProjectionMatrix;
varying vec2 v_uv;

void main() {
    v_uv = inTexCoord;
    gl_Position = modelViewProjectionMatrix * inPosition;
}
