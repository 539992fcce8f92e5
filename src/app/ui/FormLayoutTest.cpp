// Every form of the program at the default font and at larger ones: no
// control covers another, none reaches past the edge of what holds it, and
// each has the room its content asks for. So a form follows the user's font
// and the screen's scaling, and a field added to it needs no arithmetic.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <map>
#include <memory>

#include "app/ui/AboutDialog.h"
#include "common/ui/SettingsBar.h"
#include "detail/ui/OwnItemDialog.h"
#include "import/ui/AgendaDialog.h"
#include "import/ui/ProgressDialog.h"
#include "series/ui/LegendDialog.h"
#include "series/ui/ReserveDialog.h"
#include "series/ui/SeriesParamsDialog.h"
#include "series/ui/ShownSeriesDialog.h"
#include "store/DataStore.h"
#include "support/RecordingUserInterface.h"
#include "support/TempFolder.h"

namespace brisvale {

namespace {

// What the forms need behind them: the program's data over a fresh database
// of its own and a user interface that records what it is told.
class Fixture {
public:
    Fixture() {
        Database::Create(folder_ / "Brisvale.mdb");
        if (!store.OpenDatabase()) throw std::runtime_error("the test database did not open");
    }

    const GraphItem& Series(int type) { return store.Catalogue().At(store.Catalogue().FindSeries(type, -1)); }
    WinePaths Paths() const { return WinePaths(WineEnvironment{(folder_ / "prefix").string(), "/nonexistent-home"}); }

private:
    test::TempFolder folder_;

public:
    test::RecordingUserInterface ui;
    DataStore store{folder_.Path(), ui};
};

using FormMaker = std::function<std::unique_ptr<QWidget>(Fixture&)>;

// Each form as the program opens it, filled as a user sees it at work.
const std::map<QString, FormMaker>& Forms() {
    static const std::map<QString, FormMaker> forms = {
        {"about", [](Fixture&) { return std::make_unique<AboutDialog>(nullptr, [](const QUrl&) { return true; }); }},
        {"own item",
         [](Fixture& fixture) {
             return std::make_unique<OwnItemDialog>(fixture.store.GetDatabase(), fixture.ui, -1, true, 100);
         }},
        {"agenda",
         [](Fixture& fixture) {
             return std::make_unique<AgendaDialog>(nullptr, fixture.ui, fixture.Paths(), "/data/Money/Agenda.001/",
                                                   [](QWidget*, const QString&, const QString&) { return QString(); });
         }},
        {"progress",
         [](Fixture&) {
             auto progress = std::make_unique<ProgressDialog>(QStringLiteral("Import dat z Money"), true);
             progress->SetFirstLine("Importuji bankovní doklady za rok 2026");
             progress->SetSecondLine("1234 z 3000");
             return progress;
         }},
        {"progress without Storno",
         [](Fixture&) {
             auto progress = std::make_unique<ProgressDialog>(QStringLiteral("Přepočet"), false);
             progress->SetFirstLine("Počítám součty");
             return progress;
         }},
        {"legend", [](Fixture& fixture) { return std::make_unique<LegendDialog>(fixture.store, nullptr); }},
        {"series parameters with k",
         [](Fixture& fixture) {
             return std::make_unique<SeriesParamsDialog>(fixture.Series(sum_type::kFreeMoneyWithCoefficient), 100,
                                                         fixture.ui, nullptr);
         }},
        {"series parameters",
         [](Fixture& fixture) {
             return std::make_unique<SeriesParamsDialog>(fixture.Series(sum_type::kFreeMoney), 100, fixture.ui,
                                                         nullptr);
         }},
        {"shown series", [](Fixture& fixture) { return std::make_unique<ShownSeriesDialog>(fixture.store, nullptr); }},
        {"reserve",
         [](Fixture& fixture) {
             return std::make_unique<ReserveDialog>(Amount::FromTenThousandths(0), fixture.ui, nullptr);
         }},
        {"settings bar", [](Fixture&) { return std::make_unique<SettingsBar>(); }},
    };
    return forms;
}

// Whether the checks go on among widget's children: the form and what
// groups its controls, not the inner parts of Qt's compound controls (a
// list's viewport, a date field's arrows).
bool HoldsControls(const QWidget& widget) {
    if (qobject_cast<const QDialog*>(&widget) || qobject_cast<const QGroupBox*>(&widget) ||
        qobject_cast<const QDialogButtonBox*>(&widget) || qobject_cast<const QToolBar*>(&widget)) {
        return true;
    }
    // A plain widget or frame holds a row of controls or a field's arrows.
    const QMetaObject* meta = widget.metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

// The widgets whose whole text must be readable: they get at least the size
// they ask for. A label that shortens its own text says so by ignoring its
// width.
bool ShowsItsText(const QWidget& widget) {
    if (widget.sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) return false;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return !button->text().isEmpty();
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget);
}

// The size widget needs to show what it holds. As in Qt's layouts, a minimum
// size given to the widget stands for the one it hints at, and a maximum
// given to it bounds what it asks for (a button that needs no more than a few
// characters' width beside a wider style's minimum).
QSize NeededSize(const QWidget& widget, int width) {
    QSize needed = widget.minimumSizeHint();
    if (widget.minimumWidth() > 0) needed.setWidth(widget.minimumWidth());
    if (widget.minimumHeight() > 0) needed.setHeight(widget.minimumHeight());
    if (ShowsItsText(widget)) needed = needed.expandedTo(widget.sizeHint().boundedTo(widget.maximumSize()));
    if (widget.hasHeightForWidth()) needed.setHeight(std::max(needed.height(), widget.heightForWidth(width)));
    return needed;
}

QString Describe(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    return QStringLiteral("%1 \"%2\" [%3]")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(), text);
}

QString Rect(const QRect& rect) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// What is wrong with the placement of holder's children and of theirs, one
// line each; empty when nothing is.
QStringList Faults(const QWidget& holder) {
    QStringList faults;
    QList<const QWidget*> children;
    for (const QObject* object : holder.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible()) children << child;
    }
    const QRect room(QPoint(0, 0), holder.size());
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget& child = *children[i];
        const QRect place = child.geometry();
        if (!room.contains(place)) {
            faults << QStringLiteral("%1 %2 reaches past %3 %4")
                          .arg(Describe(child), Rect(place), Describe(holder), Rect(room));
        }
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            if (place.intersects(children[j]->geometry())) {
                faults << QStringLiteral("%1 %2 covers %3 %4")
                              .arg(Describe(child), Rect(place), Describe(*children[j]), Rect(children[j]->geometry()));
            }
        }
        const QSize needed = NeededSize(child, place.width());
        if (place.width() < needed.width() || place.height() < needed.height()) {
            faults << QStringLiteral("%1 %2 is cut off: it needs %3x%4")
                          .arg(Describe(child), Rect(place))
                          .arg(needed.width())
                          .arg(needed.height());
        }
        if (HoldsControls(child)) faults << Faults(child);
    }
    return faults;
}

}  // namespace

class FormLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void FormsFitTheirContent_data();
    void FormsFitTheirContent();

private:
    QFont applicationFont_;
};

void FormLayoutTest::init() {
    applicationFont_ = QApplication::font();
}

void FormLayoutTest::cleanup() {
    QApplication::setFont(applicationFont_);
}

void FormLayoutTest::FormsFitTheirContent_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<double>("scale");
    for (const auto& [name, make] : Forms()) {
        for (const double scale : {1.0, 1.5, 2.0}) {
            QTest::addRow("%s at %g x the font", qPrintable(name), scale) << name << scale;
        }
    }
}

void FormLayoutTest::FormsFitTheirContent() {
    QFETCH(QString, form);
    QFETCH(double, scale);
    QFont font = applicationFont_;
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * scale);
    } else {
        font.setPixelSize(qRound(font.pixelSize() * scale));
    }
    QApplication::setFont(font);

    Fixture fixture;
    const std::unique_ptr<QWidget> widget = Forms().at(form)(fixture);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // BRISVALE_FORM_PICTURES names a folder to keep a picture of each case
    // in, to look at the forms without a display.
    if (const QString pictures = qEnvironmentVariable("BRISVALE_FORM_PICTURES"); !pictures.isEmpty()) {
        widget->grab().save(QDir(pictures).filePath(QStringLiteral("%1-%2.png").arg(form).arg(scale)));
    }
    const QStringList faults = Faults(*widget);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

}  // namespace brisvale

QTEST_MAIN(brisvale::FormLayoutTest)
#include "FormLayoutTest.moc"
