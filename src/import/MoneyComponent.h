// Whether the reader of Money's tables can work on this machine.
#pragma once

namespace brisvale {

inline constexpr char kMoneyComponentMissing[] =
    "Na tomto počítači pravděpodobně není komponenta Money (mon2kdbe.dll). Program bude ukončen!";

// True when the Money reader can be created: the reader itself is built in,
// but the text of Money's tables can only be read while the system's
// converter from code page 1250 (the agendas' code page) is there.
bool CheckMoneyComponent();

}  // namespace brisvale
