/*
 * Watches a line edit's key presses through an event filter and replaces the keypad's period or
 * comma with a typed comma.
 */
#include "common/ui/DecimalComma.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace brisvale {

namespace {

class KeypadCommaFilter : public QObject {
public:
    // The edit is also the filter's parent, so it deletes the filter and edit_ stays valid for the
    // filter's use.
    explicit KeypadCommaFilter(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool keypad = (key->modifiers() & Qt::KeypadModifier) != 0;
            if (keypad && (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma)) {
                edit_->insert(QStringLiteral(","));
                // Stops the event here; passed on, it would type the key's own character as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
};

}  // namespace

void TypeDecimalCommaFromKeypad(QLineEdit* edit) {
    edit->installEventFilter(new KeypadCommaFilter(edit));
}

}  // namespace brisvale
