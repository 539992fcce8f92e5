// The import run's progress as the program shows it: one window from the
// first step to the last, over a main window that stays disabled all the
// while, with Storno there at every moment and a bar that never starts
// over; work begun inside other work stacks no second window; Storno
// pressed at any part of the run stops it and keeps the previous data.
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/ui/QtUserInterface.h"
#include "common/ProgressPlan.h"
#include "db/Database.h"
#include "demo/DemoAgenda.h"
#include "import/ImportRun.h"
#include "import/ui/ProgressDialog.h"
#include "store/DataStore.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace brisvale {

namespace {

// The program's windows, but messages are kept instead of shown: a modal
// box would wait for a person.
class QuietUserInterface : public QtUserInterface {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon, MessageButtons) override {
        messages.push_back(text);
        return MessageAnswer::Ok;
    }
    std::vector<std::string> messages;
};

// The progress windows on screen now.
std::vector<ProgressDialog*> ShownProgressWindows() {
    std::vector<ProgressDialog*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<ProgressDialog*>(widget); dialog && dialog->isVisible()) {
            shown.push_back(dialog);
        }
    }
    return shown;
}

// A demo agenda of two years and the program's folder over an empty
// database, with a stand-in for the main window.
struct Fixture {
    Fixture() {
        DemoOptions options;
        options.years = 2;
        options.documents = 3000;
        options.today = test::D("2026-06-15");
        WriteDemoAgenda(folder / "Agenda.001", options);
        std::filesystem::create_directories(folder / "program");
        Database::Create(folder / "program" / "Brisvale.mdb");
        store = std::make_unique<DataStore>(folder / "program", ui);
        if (!store->OpenDatabase()) throw std::runtime_error("the test database did not open");
        owner.resize(400, 300);
        owner.show();
        ui.SetMainWindow(&owner);
    }
    std::string Agenda() const { return (folder / "Agenda.001").string() + "/"; }

    test::TempFolder folder;
    QuietUserInterface ui;
    std::unique_ptr<DataStore> store;
    QWidget owner;
};

// Looks at the screen at every turn of the event loop while work runs.
class Watcher {
public:
    explicit Watcher(std::function<void()> look) : look_(std::move(look)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look_(); });
        timer_.start(0);
    }

private:
    std::function<void()> look_;
    QTimer timer_;
};

}  // namespace

class ImportProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void OneWindowForTheWholeRunWithStornoThroughout();
    void WorkInsideWorkStacksNoSecondWindow();
    void StornoAtAnyPartStopsTheRun_data();
    void StornoAtAnyPartStopsTheRun();
};

void ImportProgressWindowTest::OneWindowForTheWholeRunWithStornoThroughout() {
    Fixture f;
    std::vector<ProgressDialog*> windows;  // every window seen, once each
    int looks = 0;
    int ownerEnabled = 0;
    int withoutStorno = 0;
    int stacked = 0;
    std::vector<int> positions;
    QStringList lines;
    {
        const Watcher watcher([&] {
            const std::vector<ProgressDialog*> shown = ShownProgressWindows();
            if (shown.empty()) return;
            ++looks;
            if (shown.size() > 1) ++stacked;
            ProgressDialog* window = shown.front();
            if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
            if (f.owner.isEnabled()) ++ownerEnabled;
            if (!window->StornoVisible() || !window->StornoButton()->isEnabled()) ++withoutStorno;
            positions.push_back(window->Position());
            if (lines.isEmpty() || lines.back() != window->FirstLine()) lines << window->FirstLine();
        });
        QVERIFY(f.store->ImportData(f.Agenda()));
    }
    QVERIFY(f.ui.messages.empty());
    QVERIFY(looks > 20);
    QCOMPARE(windows.size(), std::size_t{1});
    QCOMPARE(stacked, 0);
    QCOMPARE(ownerEnabled, 0);
    QCOMPARE(withoutStorno, 0);
    QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    QVERIFY(positions.back() > kPlanRange / 2);
    // The text still names the table and the year, then the rebuild's passes.
    QVERIFY2(lines.contains(QStringLiteral("Importuji vystavené faktury za rok 2026")), qPrintable(lines.join(u'|')));
    QVERIFY2(lines.filter(QStringLiteral("Aktualizuji součtová data: ")).size() > 0, qPrintable(lines.join(u'|')));
    // Gone with the run, and the main window works again.
    QVERIFY(ShownProgressWindows().empty());
    QVERIFY(f.owner.isEnabled());
}

void ImportProgressWindowTest::WorkInsideWorkStacksNoSecondWindow() {
    QuietUserInterface ui;
    QWidget owner;
    owner.show();
    ui.SetMainWindow(&owner);
    auto outer = ui.OpenProgress("Import dat z Money", true);
    outer->SetRange(0, 100);
    outer->SetPosition(40);
    QCOMPARE(ShownProgressWindows().size(), std::size_t{1});
    {
        auto inner = ui.OpenProgress("Aktualizuji součtová data", true);
        QCOMPARE(ShownProgressWindows().size(), std::size_t{1});
        inner->SetFirstLine("Volné peníze");
        inner->SetSecondLine("3 z 9");
        inner->SetRange(0, 150);
        inner->SetPosition(150);  // the bar belongs to the outer work
        ProgressDialog* window = ShownProgressWindows().front();
        QCOMPARE(window->FirstLine(), QStringLiteral("Volné peníze"));
        QCOMPARE(window->SecondLine(), QStringLiteral("3 z 9"));
        QCOMPARE(window->Position(), 40);
        // Storno pressed in the one window reaches the inner work's check.
        window->StornoButton()->click();
        QVERIFY(inner->CheckCancelled());
        QVERIFY(!outer->CheckCancelled());
    }
    QCOMPARE(ShownProgressWindows().size(), std::size_t{1});
    QVERIFY(!owner.isEnabled());
    outer.reset();
    QVERIFY(ShownProgressWindows().empty());
    QVERIFY(owner.isEnabled());
    // The next piece of work opens a window of its own again.
    auto next = ui.OpenProgress("Aktualizuji součtová data", true);
    QCOMPARE(ShownProgressWindows().size(), std::size_t{1});
    QCOMPARE(ShownProgressWindows().front()->windowTitle(), QStringLiteral("Aktualizuji součtová data"));
}

void ImportProgressWindowTest::StornoAtAnyPartStopsTheRun_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("the address book") << "Importuji adresy partnerů";
    QTest::newRow("a table of the first year") << "Importuji vystavené faktury za rok 2025";
    QTest::newRow("a table of the last year") << "Importuji pokladní doklady za rok 2026";
    QTest::newRow("the rebuild") << "Aktualizuji součtová data: Volné peníze";
}

void ImportProgressWindowTest::StornoAtAnyPartStopsTheRun() {
    QFETCH(QString, line);
    Fixture f;
    QVERIFY(f.store->ImportData(f.Agenda()));
    const auto count = [&](const char* table) {
        return std::get<std::int64_t>(f.store->GetDatabase().QueryValue(std::string("SELECT count(*) FROM ") + table));
    };
    const std::int64_t invoices = count("VFaktury");
    const std::int64_t sums = count("SumTotal");
    f.store->GetDatabase().Execute("DELETE FROM VFaktury");
    f.store->GetDatabase().Execute("DELETE FROM SumTotal");
    bool pressed = false;
    {
        const Watcher watcher([&] {
            const std::vector<ProgressDialog*> shown = ShownProgressWindows();
            if (pressed || shown.empty() || shown.front()->FirstLine() != line) return;
            pressed = true;
            shown.front()->StornoButton()->click();
        });
        QVERIFY(!f.store->ImportData(f.Agenda()));
    }
    QVERIFY(pressed);
    QCOMPARE(f.ui.messages.size(), std::size_t{1});
    QVERIFY(f.ui.messages.front().starts_with(kImportCancelledText));
    // What the run had written is gone: the emptied tables stay empty.
    QCOMPARE(count("VFaktury"), std::int64_t{0});
    QCOMPARE(count("SumTotal"), std::int64_t{0});
    QVERIFY(invoices > 0 && sums > 0);
    QVERIFY(ShownProgressWindows().empty());
    QVERIFY(f.owner.isEnabled());
}

}  // namespace brisvale

QTEST_MAIN(brisvale::ImportProgressWindowTest)
#include "ImportProgressWindowTest.moc"
