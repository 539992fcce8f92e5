// The modal dialog "Výběr agendy": the agendas of the Money installation in a
// list, the chosen agenda folder under it, a folder browser for an agenda
// outside the list, OK and Storno. The window only shows AgendaChoice and
// passes the user's actions to it; the messages go through UserInterface.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "import/AgendaDiscovery.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brisvale {

class UserInterface;

class AgendaDialog : public QDialog {
    Q_OBJECT
public:
    // Asks the user for a folder: owner is the window the browser belongs
    // to, title its caption, startFolder the folder shown first (may be
    // empty). Returns the folder picked, or an empty text when the user gave
    // up.
    using FolderBrowser = std::function<QString(QWidget* owner, const QString& title, const QString& startFolder)>;

    // The system's folder browser (QFileDialog), offering folders only.
    static QString SystemFolderBrowser(QWidget* owner, const QString& title, const QString& startFolder);

    // Builds the dialog and does what it does as it opens: lists the agendas
    // of the installation under paths (showing the stop message through ui
    // when there is none, before the window appears) and selects the agenda
    // of currentFolder when that folder holds one; otherwise currentFolder is
    // shown as it is and no row is selected. browse is called by the button
    // "..."; an empty function means SystemFolderBrowser. ui must outlive the
    // dialog.
    AgendaDialog(QWidget* parent, UserInterface& ui, const WinePaths& paths, const std::string& currentFolder,
                 FolderBrowser browse = {});

    // The agenda folder shown under the list; after OK the chosen one, in
    // its normal form (NormaliseFolder).
    const std::string& Path() const { return choice_.Path(); }
    // The listed agendas, one per row of the list.
    const std::vector<AgendaEntry>& Entries() const { return choice_.Entries(); }
    // The selected row, none when no row is selected.
    std::optional<std::size_t> SelectedRow() const { return choice_.SelectedRow(); }
    // The whole text of the static under the list (it may show it shortened).
    QString PathText() const { return pathText_; }

    // The controls, for those who drive the dialog as a user would.
    QTreeWidget* List() const { return list_; }
    QLabel* PathLabel() const { return pathLabel_; }
    // The line over the list that says no Money installation was found
    // (kNoMoneyText); hidden when one was.
    QLabel* NoMoneyLabel() const { return noMoneyLabel_; }
    QPushButton* BrowseButton() const { return browseButton_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* StornoButton() const { return stornoButton_; }

private:
    void BuildControls();
    // Adds a row for every entry of the choice that has none yet.
    void AddMissingRows();
    // Makes the list show the choice's selected row (or none) and the static
    // show its path, without the list's selection signal changing the path.
    void ShowSelection();
    void ShowPath();
    void SizeColumn();

    void OnBrowse();
    void OnSelectionChanged();
    void OnRowDoubleClicked(QTreeWidgetItem* item);
    void OnOk();

    AgendaChoice choice_;
    FolderBrowser browse_;
    QString pathText_;
    bool showingSelection_ = false;
    QTreeWidget* list_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QLabel* noMoneyLabel_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* stornoButton_ = nullptr;
};

// What the agenda dialog says, in itself, on a machine without Money.
inline constexpr char kNoMoneyText[] =
    "Na tomto počítači nebyla nalezena instalace Money S3. Složku s agendou můžete vybrat tlačítkem „...“.";

// Shows the agenda dialog modally over parent with currentFolder as the
// current agenda folder. Returns the chosen agenda folder (normal form, ending
// in the separator) after OK, nullopt after Storno, Esc or the close box.
// Messages go through ui.
std::optional<std::string> ShowAgendaDialog(QWidget* parent, UserInterface& ui, const WinePaths& paths,
                                            const std::string& currentFolder);

}  // namespace brisvale
