#include "platform/ui/mask.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"

namespace sf {

SF_REGISTER(Mask)

}  // namespace sf
