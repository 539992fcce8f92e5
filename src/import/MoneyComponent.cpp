#include "import/MoneyComponent.h"

#include <iconv.h>

namespace brisvale {

bool CheckMoneyComponent() {
    iconv_t converter = iconv_open("UTF-8", "CP1250");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(converter);
    return true;
}

}  // namespace brisvale
