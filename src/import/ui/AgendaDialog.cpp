#include "import/ui/AgendaDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "common/ui/FormSizes.h"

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
    noMoneyLabel_->setVisible(!choice_.MoneyInstalled());
    AddMissingRows();
    ShowSelection();
    SizeColumn();
    list_->setFocus();
}

void AgendaDialog::BuildControls() {
    list_ = new QTreeWidget(this);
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
    // Room for long agenda names and a good many of them; a list's own size
    // hint knows nothing of the font.
    list_->setMinimumSize(CharactersWide(*list_, 66), LinesHigh(*list_, 16));
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &AgendaDialog::OnSelectionChanged);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &AgendaDialog::OnRowDoubleClicked);

    noMoneyLabel_ = new QLabel(QString::fromUtf8(kNoMoneyText), this);
    noMoneyLabel_->setObjectName(QStringLiteral("NoMoney"));
    noMoneyLabel_->setWordWrap(true);
    // As wide as the list, however long the text: it must not widen the dialog.
    noMoneyLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    noMoneyLabel_->setMinimumHeight(noMoneyLabel_->fontMetrics().lineSpacing() * 2);

    pathLabel_ = new QLabel(this);
    pathLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pathLabel_->setTextFormat(Qt::PlainText);
    pathLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pathLabel_->setIndent(pathLabel_->fontMetrics().averageCharWidth() / 2);
    // The path is shortened to the label's width (ShowPath), so its length
    // must not widen the dialog.
    pathLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    browseButton_ = new QPushButton(QStringLiteral("..."), this);
    // Three dots need no more than a few characters' width beside the path.
    browseButton_->setFixedWidth(CharactersWide(*browseButton_, 5));
    browseButton_->setAccessibleName(QStringLiteral("Vybrat složku s agendou"));
    browseButton_->setToolTip(QStringLiteral("Vybrat složku s agendou"));
    // Enter belongs to OK also while the button has the keyboard.
    browseButton_->setAutoDefault(false);
    connect(browseButton_, &QPushButton::clicked, this, &AgendaDialog::OnBrowse);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &AgendaDialog::OnOk);

    stornoButton_ = new QPushButton(QStringLiteral("Storno"), this);
    connect(stornoButton_, &QPushButton::clicked, this, &AgendaDialog::reject);

    // The path and its browse button as one line under the list; the path
    // as tall as the button beside it.
    auto* path = new QHBoxLayout;
    path->addWidget(pathLabel_, 1);
    path->addWidget(browseButton_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(stornoButton_);

    // The dialog cannot be resized: it is as large as its content.
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(noMoneyLabel_);
    layout->addWidget(list_);
    layout->addLayout(path);
    layout->addLayout(buttons);
    // The path is shortened to the width the label gets, so the controls are
    // placed before it is first shown.
    layout->activate();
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
    // The folder is chosen: what is left is to confirm it.
    okButton_->setFocus(Qt::OtherFocusReason);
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
