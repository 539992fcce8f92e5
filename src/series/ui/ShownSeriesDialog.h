// "Zobrazené údaje": the user moves series between a list of hidden and a
// list of shown ones. The dialog works on a copy of the shown flags and
// writes them into the catalogue only on OK.
#pragma once

#include <QDialog>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace brisvale {

class DataStore;

class ShownSeriesDialog : public QDialog {
    Q_OBJECT
public:
    // Takes the working flags from the catalogue of store, which must outlive
    // the dialog, and fills both lists.
    ShownSeriesDialog(DataStore& store, QWidget* parent);

    // OK: writes every working flag into its series' shown field and closes.
    void accept() override;

    // After OK: whether any series' shown field got a new value.
    bool Changed() const { return changed_; }
    // The working flag of each series, in catalogue order (1 shown, 0 hidden).
    const std::vector<int>& Flags() const { return flags_; }

    // The controls, for the tests that drive the dialog.
    QListWidget* HiddenList() const { return hidden_; }
    QListWidget* ShownList() const { return shown_; }
    QPushButton* ShowAllButton() const { return showAll_; }
    QPushButton* ShowSelectedButton() const { return showSelected_; }
    QPushButton* HideSelectedButton() const { return hideSelected_; }
    QPushButton* HideAllButton() const { return hideAll_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    // Rebuilds both lists from the working flags, in catalogue order.
    void Fill();
    void SetAll(int flag);
    // Gives every selected entry of list the flag, then refills.
    void SetSelected(QListWidget* list, int flag);
    // A double-click moves the selected entries and the one clicked.
    void MoveOnDoubleClick(QListWidget* list, QListWidgetItem* item, int flag);

    DataStore& store_;
    std::vector<int> flags_;
    bool changed_ = false;
    QListWidget* hidden_ = nullptr;
    QListWidget* shown_ = nullptr;
    QPushButton* showAll_ = nullptr;
    QPushButton* showSelected_ = nullptr;
    QPushButton* hideSelected_ = nullptr;
    QPushButton* hideAll_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Runs the dialog modally over parent. True when the user pressed OK and
// that changed which series are shown; the caller then rebuilds its rows and
// its chart. Storno changes nothing.
bool ShowShownSeriesDialog(DataStore& store, QWidget* parent);

}  // namespace brisvale
