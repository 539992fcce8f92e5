/*
 * Tests for the code page 1250 converter by opening one and discarding it.
 */
#include "import/MoneyComponent.h"

#include "common/CodePage.h"

namespace brisvale {

bool CheckMoneyComponent() {
    return TextConverter::Open("UTF-8", "CP1250").has_value();
}

}  // namespace brisvale
