/*
 * Writes the graph page to a file from the command line, without putting a window on the screen.
 * AsksForExport tells whether this mode is wanted; RunCommandLineExport parses the arguments,
 * opens the store, sets up a settings bar and a hidden graph view, gathers the heading and passes
 * view and heading to ExportGraphPage. Complaints go to standard error, and the outcome is
 * returned as the process exit code. The database is closed on every path that follows a
 * successful open.
 */
#include "app/ui/CommandLineExport.h"

#include <QComboBox>
#include <QDate>
#include <iostream>
#include <map>
#include <optional>

#include "app/AgendaTitle.h"
#include "app/ui/GraphPage.h"
#include "app/ui/SaveFile.h"
#include "common/UserInterface.h"
#include "common/ui/SettingsBar.h"
#include "common/ui/SharedResources.h"
#include "graph/ui/GraphView.h"
#include "series/ReserveSettings.h"
#include "series/SeriesSettings.h"
#include "store/DataStore.h"
#include "store/ImportRecord.h"

namespace brisvale {

namespace {

// A caller can tell a command that must be corrected (2) from a well-formed one that failed (1).
constexpr int kExitOk = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

// The size the view is laid out at: a common screen's client area.
constexpr int kPageWidth = 1280;
constexpr int kPageHeight = 800;

// Messages on standard error, progress nowhere: no window may open.
class StandardErrorUserInterface : public UserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override {
        std::cerr << text << '\n';
        // The flag is never reset: one Stop or Exclamation message makes the run end with code 1,
        // even when the page was written.
        if (icon == MessageIcon::Stop || icon == MessageIcon::Exclamation) errorShown_ = true;
        // A question is answered by the safe choice: nothing is changed.
        return buttons != MessageButtons::Ok ? MessageAnswer::No : MessageAnswer::Ok;
    }
    std::unique_ptr<ProgressWindow> OpenProgress(const std::string&, bool) override {
        return std::make_unique<SilentProgressWindow>();
    }
    bool ErrorShown() const { return errorShown_; }

private:
    bool errorShown_ = false;
};

struct ExportRequest {
    QString file;
    QDate date = QDate::currentDate();
    int periodKind = 0;  // the settings bar's item: 0 days, 1 weeks, 2 months
};

// Arguments are read as name and value pairs in any order: "--period week --export out" gives
// periodKind 1, file "out" and today's date. An unknown name, a repeated name or a bad value
// yields nothing, so the caller prints the usage.
std::optional<ExportRequest> ParseRequest(const QStringList& arguments) {
    std::map<QString, QString> options;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        if (name != QStringLiteral("--export") && name != QStringLiteral("--date") &&
            name != QStringLiteral("--period")) {
            return std::nullopt;
        }
        // A name at the end has no value: for "--export" alone, i + 1 is 1 and the size is 1.
        if (i + 1 >= arguments.size() || options.contains(name)) return std::nullopt;
        options[name] = arguments[i + 1];
    }
    ExportRequest request;
    const auto file = options.find(QStringLiteral("--export"));
    if (file == options.end() || file->second.isEmpty()) return std::nullopt;
    request.file = file->second;
    if (const auto date = options.find(QStringLiteral("--date")); date != options.end()) {
        // A day that does not exist, such as 2024-02-30, gives an invalid date and is refused, not
        // moved to a neighbouring day.
        request.date = QDate::fromString(date->second, QStringLiteral("yyyy-MM-dd"));
        if (!request.date.isValid()) return std::nullopt;
    }
    if (const auto period = options.find(QStringLiteral("--period")); period != options.end()) {
        // The numbers are used as indexes into the settings bar's box, so they must follow the
        // order of its items.
        const std::map<QString, int> kinds = {
            {QStringLiteral("day"), 0}, {QStringLiteral("week"), 1}, {QStringLiteral("month"), 2}};
        const auto kind = kinds.find(period->second);
        if (kind == kinds.end()) return std::nullopt;
        request.periodKind = kind->second;
    }
    return request;
}

}  // namespace

// Looks for the word anywhere, even in the place of a value. "--date --export" is thus taken as an
// export request, and parsing then rejects it for lack of a file.
bool AsksForExport(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--export"));
}

// Creates widgets, so a QApplication must exist before the call.
int RunCommandLineExport(const QStringList& arguments, const std::filesystem::path& databasePath,
                         const std::filesystem::path& settingsPath) {
    const std::optional<ExportRequest> request = ParseRequest(arguments);
    if (!request) {
        std::cerr << kExportUsage << '\n';
        return kExitUsage;
    }
    StandardErrorUserInterface ui;
    // Opening a missing database would create one (or take over a copy the
    // running program is compacting); a report only reads what is there.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(databasePath, ec)) {
        std::cerr << "Nemohu otevřít databázi '" << databasePath.string() << "'.\n";
        return kExitError;
    }
    DataStore store(databasePath, settingsPath, ui);
    if (!store.OpenDatabase()) return kExitError;
    // The account series and the settings file's series and coefficient, as
    // the program's start reads them; nothing is written back.
    store.RebuildAccountSeries();

    const SharedResources resources = SharedResources::Create();
    SettingsBar bar;
    bar.PeriodKindBox()->setCurrentIndex(request->periodKind);
    bar.SetReferenceDate(request->date);
    // The date is read back because the bar may not hold the one it was given; going on would draw
    // a page for a different day than the heading states.
    if (bar.ReferenceDate() != request->date) {
        std::cerr << kExportUsage << '\n';
        store.DatabaseFile().CloseDatabase();
        return kExitUsage;
    }
    GraphView view(store, resources, bar);
    // Qt then treats the view as shown, if anything shows it, without placing it on the screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(kPageWidth, kPageHeight);
    view.OnInitialUpdate();
    view.SetReserve(ReadReserve(store.SettingsPath()));

    GraphPageHeading heading;
    heading.agenda = QString::fromStdString(AgendaCompanyName(ReadAgendaFolder(store.SettingsPath(), std::string())));
    heading.periodKind = bar.PeriodKindBox()->currentText();
    heading.referenceDate = request->date.toString(QStringLiteral("dd.MM.yyyy"));
    heading.coefficient = store.Coefficient();
    // The reserve is taken back from the view, so the heading agrees with the graph. An invalid or
    // zero amount leaves the heading's field empty.
    if (const Amount reserve = view.Reserve(); reserve.IsValid() && reserve.value != 0) {
        heading.reserve = QString::fromStdString(FormatAmount(reserve, kUnitHundredth));
    }
    if (const Date last = ReadLastImportDay(store.SettingsPath()); last.IsValid()) {
        heading.lastImport = QString::fromStdString(FormatDate(last));
    }
    const QString reason = ExportGraphPage(request->file, view, heading);
    // Closed before the result is examined, so that success and failure both release the file.
    store.DatabaseFile().CloseDatabase();
    if (!reason.isEmpty()) {
        std::cerr << SaveFailedMessage(request->file, reason).toStdString() << '\n';
        return kExitError;
    }
    return ui.ErrorShown() ? kExitError : kExitOk;
}

}  // namespace brisvale
