/*
 * Defines the record's constructors and destructor here, where TBuffer and TPictureIO are complete
 * types, as their unique_ptrs need for deletion.
 */
#include "animation/bones/SpineRenderObject.h"

#include "render/backend/TBuffer.h"
#include "render/pictures/TPictureIO.h"

SpineRenderObject::SpineRenderObject() = default;

SpineRenderObject::SpineRenderObject(std::unique_ptr<TPictureIO> picture) : picture(std::move(picture)) {}

SpineRenderObject::~SpineRenderObject() = default;

void DisposeSpineRenderObject(void* record) {
    delete static_cast<SpineRenderObject*>(record);
}
