#pragma once

// Makes the pictures behind shader samplers TPictureIO pictures: file
// textures load through the picture classes (and share their sprite cache).
// The renderer registers it when it registers itself as the picture host.

void RegisterPictureShaderFactory();
