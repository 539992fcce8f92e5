// The numeric keypad's decimal key in an amount field: it types "." on most
// layouts, which the Czech form of an amount does not take, so it types the
// decimal comma instead.
#pragma once

class QLineEdit;

namespace brisvale {

// From now on the keypad's decimal key types "," into edit. Other keys,
// the main keyboard's full stop among them, type what they always did.
void TypeDecimalCommaFromKeypad(QLineEdit* edit);

}  // namespace brisvale
