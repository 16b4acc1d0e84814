#include "core/ClearResult.h"

namespace tilewick::core {

const std::shared_ptr<const ClearResult>& ClearResult::None() {
    static const std::shared_ptr<const ClearResult> none = std::make_shared<const ClearResult>(
        std::vector<int32_t>{}, std::vector<int32_t>{}, std::vector<int32_t>{});
    return none;
}

}  // namespace tilewick::core
