/*
 * Gives the mask an empty description, as it has no fields.
 */
#include "platform/ui/mask.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"

namespace sf {

void Mask::describe(ClassBuilder<Mask>&) {}

}  // namespace sf
