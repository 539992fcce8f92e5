#include "import/ui/AgendaDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <utility>

#include "common/ui/DialogUnits.h"

namespace brisvale {

namespace {

const QString kCaption = QStringLiteral("Výběr agendy");
const QString kColumn = QStringLiteral("Název agendy");
const QString kBrowserTitle = QStringLiteral("Vyberte adresář s agendou Money S3");

// Folder paths are the file system's bytes; on screen they are text.
QString ToText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string ToPath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace

QString AgendaDialog::SystemFolderBrowser(QWidget* owner, const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
}

AgendaDialog::AgendaDialog(QWidget* parent, UserInterface& ui, const WinePaths& paths, const std::string& currentFolder,
                           FolderBrowser browse)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      choice_(paths, ui, currentFolder),
      browse_(browse ? std::move(browse) : FolderBrowser(&AgendaDialog::SystemFolderBrowser)) {
    setWindowTitle(kCaption);
    BuildControls();

    choice_.Open();
    AddMissingRows();
    ShowSelection();
    SizeColumn();
    list_->setFocus();
}

void AgendaDialog::BuildControls() {
    const DialogUnits du(font());
    setFixedSize(du.Size(281, 182));

    list_ = new QTreeWidget(this);
    list_->setGeometry(du.Rect(7, 7, 267, 134));
    list_->setColumnCount(1);
    list_->setHeaderLabels({kColumn});
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    list_->setUniformRowHeights(true);
    list_->setSortingEnabled(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionsClickable(false);
    list_->header()->setSectionsMovable(false);
    list_->header()->setStretchLastSection(true);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &AgendaDialog::OnSelectionChanged);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &AgendaDialog::OnRowDoubleClicked);

    pathLabel_ = new QLabel(this);
    pathLabel_->setGeometry(du.Rect(7, 142, 245, 13));
    pathLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pathLabel_->setIndent(du.X(2));

    browseButton_ = new QPushButton(QStringLiteral("..."), this);
    browseButton_->setGeometry(du.Rect(254, 142, 20, 13));
    connect(browseButton_, &QPushButton::clicked, this, &AgendaDialog::OnBrowse);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setGeometry(du.Rect(169, 161, 50, 14));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &AgendaDialog::OnOk);

    stornoButton_ = new QPushButton(QStringLiteral("Storno"), this);
    stornoButton_->setGeometry(du.Rect(224, 161, 50, 14));
    connect(stornoButton_, &QPushButton::clicked, this, &AgendaDialog::reject);
}

void AgendaDialog::AddMissingRows() {
    const std::vector<AgendaEntry>& entries = choice_.Entries();
    for (auto row = static_cast<std::size_t>(list_->topLevelItemCount()); row < entries.size(); ++row) {
        auto* item = new QTreeWidgetItem(list_, {QString::fromStdString(entries[row].name)});
        item->setToolTip(0, ToText(entries[row].folder));
    }
}

void AgendaDialog::ShowSelection() {
    // Selecting a row here must not put that row's folder into the path: the
    // choice has already set the path, spelled as the user gave it.
    showingSelection_ = true;
    const std::optional<std::size_t> row = choice_.SelectedRow();
    if (row && *row < static_cast<std::size_t>(list_->topLevelItemCount())) {
        QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(*row));
        list_->scrollToItem(item);
        list_->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        list_->clearSelection();
    }
    showingSelection_ = false;
    ShowPath();
}

void AgendaDialog::ShowPath() {
    pathText_ = ToText(choice_.Path());
    // A long path loses its middle rather than its end, where the agenda's
    // own folder is; the whole path is in the tip.
    const int width = pathLabel_->contentsRect().width() - 2 * pathLabel_->indent();
    pathLabel_->setText(pathLabel_->fontMetrics().elidedText(pathText_, Qt::ElideMiddle, width));
    pathLabel_->setToolTip(pathText_);
}

void AgendaDialog::SizeColumn() {
    // Fits the names and the header, and as the only column it also fills
    // the list when they are narrower (it stretches). Done again when a row is
    // added, as its name may be the widest.
    list_->resizeColumnToContents(0);
}

void AgendaDialog::OnBrowse() {
    const QString picked = browse_(this, kBrowserTitle, ToText(choice_.Path()));
    if (picked.isEmpty()) return;
    if (!choice_.SelectAgendaFolder(ToPath(picked), true)) return;
    AddMissingRows();
    ShowSelection();
    SizeColumn();
}

void AgendaDialog::OnSelectionChanged() {
    if (showingSelection_) return;
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    std::optional<std::size_t> row;
    if (!rows.isEmpty()) row = static_cast<std::size_t>(rows.front().row());
    choice_.SetSelectedRow(row);
    ShowPath();
}

void AgendaDialog::OnRowDoubleClicked(QTreeWidgetItem* item) {
    const int row = list_->indexOfTopLevelItem(item);
    if (row >= 0 && static_cast<std::size_t>(row) < choice_.Entries().size()) OnOk();
}

void AgendaDialog::OnOk() {
    if (choice_.Accept()) accept();
}

std::optional<std::string> ShowAgendaDialog(QWidget* parent, UserInterface& ui, const WinePaths& paths,
                                            const std::string& currentFolder) {
    AgendaDialog dialog(parent, ui, paths, currentFolder);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Path();
}

}  // namespace brisvale
