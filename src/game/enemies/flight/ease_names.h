/*
 * Supplies the table that pairs each spelling used in content with its curve. The specialization
 * has to be declared before code that would instantiate EnumNames<Ease>, so a source that
 * describes an Ease field needs this header first. The spellings are data: changing one here
 * leaves content with the old spelling unmatched.
 */
#pragma once
// Ease curves by name, for the ease fields that content sets ("Linear", "InOutBounce", ...).
#include "platform/core/field_types.h"
#include "platform/tween/ease.h"

namespace sf {

template <>
struct EnumNames<Ease> {
    static const std::vector<std::pair<const char*, Ease>>& list() {
        // Built at the first call and shared by reference afterwards, so a caller may keep the
        // reference until the program ends.
        static const std::vector<std::pair<const char*, Ease>> l{
            {"Linear", Ease::Linear},
            {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
            {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
            {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
            {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
            {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
            {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
            {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
            {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
            {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
            {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
        };
        return l;
    }
};

}  // namespace sf
